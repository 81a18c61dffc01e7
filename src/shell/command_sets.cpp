/*
 * Collects the subsystems' command tables into one list and registers them in list order, so a new
 * table takes effect here once its function joins that list.
 */
#include "shell/command_sets.h"

#include "archive/commands.h"
#include "graphics/commands.h"
#include "input/commands.h"
#include "input/traps.h"
#include "plugin/commands.h"
#include "script/commands.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "sound/commands.h"
#include "system/commands.h"
#include "text/commands.h"

namespace talemill {

std::vector<CommandSpan> AllCommandTables() {
  return {ScriptCommands(), ShellCommands(), DialogCommands(), TextCommands(), GraphicsCommands(), ArchiveCommands(),
          SoundCommands(), MovieCommands(), InputCommands(), TrapCommands(), SystemCommands(), SaveCommands(),
          SystemMenuCommands(), PluginCommands()};
}

// EngineInit calls this ahead of its restart loop, so `definereset` does not run it again.
void RegisterAllCommands(EngineState& st) {
  for (CommandSpan table : AllCommandTables()) RegisterCommands(st, table);
}

}  // namespace talemill
