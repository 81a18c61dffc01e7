// The soft reset: the engine's start state, then the read position at *start.
#include "archive/archive.h"
#include "core/engine_state.h"
#include "core/pending_work.h"
#include "script/work_cost.h"
#include "graphics/compose.h"
#include "input/input_init.h"
#include "input/traps.h"
#include "system/saves.h"
#include "system/system_menu.h"
#include "script/csv.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/variables.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "text/text_init.h"

namespace talemill {

void SoftReset(EngineState& st) {
  ChargeWork(st, kSoftResetCostMs);
  // 1. The pre-text routine mark; the sphide range (sprites).
  // 2. An open CSV file closes (a temporary copy is deleted) (data commands).
  CloseCsvFile(st);
  // 3. The archive set opens when archives are on (archives).
  OpenArchiveSet(st);
  ResetTraps(st);
  ResetSaves(st);
  ResetSystemMenu(st);
  // 4. Traps, indentation, text hiding, humanorder, buttons, loop music, backlog on.
  InputSoftReset(st);
  // 5. All sound stops at once; the sound thread starts; the CD stops (sound).
  StopEverySound(st);
  // 6. Save points on; text mode and right-click mode 1; abort flags, skip and auto modes,
  //    effect speed, pending trap labels (each subsystem, as it comes).
  TextSoftReset(st);
  ClearPendingWork(st, PendingWork::Reset);
  // 7. Backlog and histories cleared; font, cursors and text window back to their defaults.
  // 8. The off-screen surfaces and the window go black; pictures and sprites are forgotten.
  ResetGraphics(st);
  // 9. Local variables.
  ResetLocalVariables(st);
  // 10. The read position at *start.
  GotoLabel(st, "start");
  // 11. The call stack empties; monocro and nega go off.
  ResetScriptRun(st);
}

}  // namespace talemill
