#include "archive/commands.h"

namespace talemill {

namespace {
const CommandDef kCommands[] = {
    {"", nullptr},  // placeholder: no commands yet
};
}  // namespace

CommandSpan ArchiveCommands() { return CommandSpan(kCommands, 0); }

}  // namespace talemill
