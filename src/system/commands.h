#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the system subsystem.
CommandSpan SystemCommands();
// Saving and loading (save_commands.cpp).
CommandSpan SaveCommands();

}  // namespace talemill
