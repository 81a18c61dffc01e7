#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the graphics subsystem.
CommandSpan GraphicsCommands();

}  // namespace talemill
