#pragma once
#include "script/command_table.h"

namespace talemill {

// The script commands of the plugin subsystem.
CommandSpan PluginCommands();

}  // namespace talemill
