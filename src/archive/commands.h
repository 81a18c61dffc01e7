#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the archive subsystem.
CommandSpan ArchiveCommands();

}  // namespace talemill
