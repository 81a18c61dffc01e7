#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the sound subsystem.
CommandSpan SoundCommands();

}  // namespace talemill
