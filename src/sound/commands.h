#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the sound subsystem.
CommandSpan SoundCommands();
// The movie commands (`mpegplay`, `mpegplay2`, `movie`, `avi`, `swf`).
CommandSpan MovieCommands();

}  // namespace talemill
