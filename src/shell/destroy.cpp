// The destroy handling: the last steps of every run, whatever ended it.
#include "core/engine_state.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "plugin/dll_cache.h"
#include "plugin/ogg_player_binding.h"
#include "script/csv.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "text/shown_text.h"

namespace talemill {

void DestroyHandling(EngineState& st, int exitCode) {
  // The transcript hears of the page the run ended on.
  ReportShownText(st, "exit");
  // 1. The ogg player's Finalize.
  ReleaseOggPlayer(st);
  ReleaseDllCache(st);
  // 2. A movie still playing is stopped with the rest of the sound in step 5, its temporary
  //    file removed.
  // 3. A temporary CSV copy is closed and deleted (data commands).
  CloseCsvFile(st);
  // 4. The sound device goes; the persistent files are written: read history, global
  //    variables, environment settings, file and label logs (persistent files).
  WritePersistentFiles(st);
  // 5. The menu goes; all sound, the wave player and the CD stop (sound).
  SoundShutdown(st);
  // 6. The desktop's display mode comes back after full screen (window modes).
  // 7. The temporary folder, with whatever is left in it.
  platform::RemoveTree(st.TempFolder);
  st.TempFolder.clear();
  platform::ReleaseInstanceLock(st.shell.tempFolderLockFd);
  platform::ReleaseInstanceLock(st.shell.instanceLockFd);
  // 8. The back end's closing work: exit.png and the exit line (headless).
  if (st.platform) st.platform->Finish(exitCode);
}

}  // namespace talemill
