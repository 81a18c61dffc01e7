#pragma once
// The save files' part of the system record: the snapshot of the last save point, the save
// folder and the load hooks. Plain data.
#include <string>

namespace talemill {

struct SaveState {
  bool savePointsOn = true;   // `saveon` / `saveoff`
  std::string snapshot;       // the saved-state block of the last save point (and its trailer)
  int snapshotPos = 0;        // ReadPos of that save point
  std::string screenshot;     // its background copy of `bgcpy` as a BMP file, empty for none
  bool trailerAppended = false;
  bool haveSnapshot = false;
  std::string loadGosubLabel; // `loadgosub`
  bool loadHappened = false;
  bool saving = false;        // a slot is being written (a fatal error meanwhile saves nothing)
};

}  // namespace talemill
