#include "shell/commands.h"

namespace talemill {

namespace {
const CommandDef kCommands[] = {
    {"", nullptr},  // placeholder: no commands yet
};
}  // namespace

CommandSpan ShellCommands() { return CommandSpan(kCommands, 0); }

}  // namespace talemill
