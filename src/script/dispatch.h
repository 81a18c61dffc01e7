#pragma once
// The dispatcher: runs one command by name.
#include <cstdint>
#include <string_view>

namespace talemill {

struct EngineState;
struct CommandDef;

// Runs the command `name` (lower case, as ReadToken gives it; `hash` is HashName(name)).
// User commands come first unless the name begins with '_'; define-only commands are known only
// in define mode; an unknown name is a fatal error.
void Dispatch(EngineState& st, std::string_view name, uint32_t hash);

// The registered built-in command of that name, whatever the mode; nullptr when there is none.
const CommandDef* FindCommand(const EngineState& st, std::string_view name);

}  // namespace talemill
