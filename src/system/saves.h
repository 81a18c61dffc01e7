#pragma once
// Save points, the snapshot they take, and saving and loading slots.
#include <string>

namespace talemill {

struct EngineState;

// Before each statement of the game: at the top of an empty page with save points on, the
// state becomes the snapshot a save writes. Statements that only compute are passed over (the
// statement after them is a save point too), so the state is copied only before one that may
// wait, type or change what a save keeps.
void SavePointCheck(EngineState& st);
// The text window is at the top of an empty page again (or save points came on): a save point
// is due before the next statement.
void NoteSavePointDue(EngineState& st);
// Makes the running state the snapshot, at the current read position.
void TakeSnapshot(EngineState& st);
// Writes the snapshot to the slot (and `tail` after it, for `savegame2`), replacing the file
// atomically. The return value (`getret`) becomes 0, or 1 when the save failed; a failed save
// leaves the slot's old file as it was.
bool SaveToSlot(EngineState& st, int slot, const std::string& tail = std::string());
// The slot a fatal error saves into when `errorsave` is on.
constexpr int kErrorSaveSlot = 999;
// A fatal error's save (`errorsave`): the snapshot of the last save point into slot 999, as
// any save writes it. Nothing when there is no save point of the running game yet (the define
// block, before the first page) or when the error came from inside a save; a failed write is
// not reported (the error box follows). True when the slot was written.
bool SaveAfterFatalError(EngineState& st);
// Loads the slot. A missing file changes nothing (false); a damaged or foreign file shows
// "セーブデータが壊れています。" and changes nothing (false).
bool LoadFromSlot(EngineState& st, int slot);
// Host path of the slot's file ("save%d.dat") or screenshot (".ss") for reading, when it
// exists.
bool FindSlotFile(EngineState& st, int slot, const char* extension, std::string& hostPath);
// `saveoff`, `csel`, the text routines: no save points until `saveon`; the snapshot stays.
void StopSavePoints(EngineState& st);
// The soft reset's share: save points on, no snapshot.
void ResetSaves(EngineState& st);
// Start-up: the save-point work the execution loop runs.
void SystemStartUp(EngineState& st);

}  // namespace talemill
