#include "shell/command_sets.h"

#include "archive/commands.h"
#include "graphics/commands.h"
#include "input/commands.h"
#include "input/traps.h"
#include "plugin/commands.h"
#include "script/commands.h"
#include "shell/commands.h"
#include "sound/commands.h"
#include "system/commands.h"
#include "text/commands.h"

namespace talemill {

std::vector<CommandSpan> AllCommandTables() {
  return {ScriptCommands(), ShellCommands(), TextCommands(), GraphicsCommands(), ArchiveCommands(),
          SoundCommands(), InputCommands(), TrapCommands(), SystemCommands(), PluginCommands()};
}

void RegisterAllCommands(EngineState& st) {
<<<<<<< HEAD
  for (CommandSpan table : AllCommandTables()) RegisterCommands(st, table);
=======
  for (CommandSpan table : {ScriptCommands(), ShellCommands(), TextCommands(), GraphicsCommands(),
                            ArchiveCommands(), SoundCommands(), InputCommands(), TrapCommands(), SystemCommands(), SaveCommands(),
                            PluginCommands()}) {
    RegisterCommands(st, table);
  }
>>>>>>> main
}

}  // namespace talemill
