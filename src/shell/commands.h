#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the shell subsystem.
CommandSpan ShellCommands();

}  // namespace talemill
