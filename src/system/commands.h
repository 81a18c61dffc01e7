#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the system subsystem.
CommandSpan SystemCommands();

}  // namespace talemill
