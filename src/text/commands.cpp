#include "text/commands.h"

namespace talemill {

namespace {
const CommandDef kCommands[] = {
    {"", nullptr},  // placeholder: no commands yet
};
}  // namespace

CommandSpan TextCommands() { return CommandSpan(kCommands, 0); }

}  // namespace talemill
