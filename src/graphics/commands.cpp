#include "graphics/commands.h"

namespace talemill {

namespace {
const CommandDef kCommands[] = {
    {"", nullptr},  // placeholder: no commands yet
};
}  // namespace

CommandSpan GraphicsCommands() { return CommandSpan(kCommands, 0); }

}  // namespace talemill
