#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the script subsystem.
CommandSpan ScriptCommands();

}  // namespace talemill
