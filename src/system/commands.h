#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the system subsystem.
CommandSpan SystemCommands();
// Saving and loading (save_commands.cpp).
CommandSpan SaveCommands();
// The system menu (menu_commands.cpp).
CommandSpan SystemMenuCommands();

}  // namespace talemill
