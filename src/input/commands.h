#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the input subsystem.
CommandSpan InputCommands();

}  // namespace talemill
