#include "input/commands.h"

namespace talemill {

namespace {
const CommandDef kCommands[] = {
    {"", nullptr},  // placeholder: no commands yet
};
}  // namespace

CommandSpan InputCommands() { return CommandSpan(kCommands, 0); }

}  // namespace talemill
