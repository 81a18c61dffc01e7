#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the text subsystem.
CommandSpan TextCommands();

}  // namespace talemill
