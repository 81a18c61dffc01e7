#pragma once
// FatalError: the one way to report a script error. It never returns: it builds the box text
// (message, blank line, file and line, excerpt), runs the shutdown steps, shows the box and
// ends the run with exit code 1.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

[[noreturn]] void FatalError(EngineState& st, std::string_view title, std::string_view message);

// printf-style message; %s arguments are Shift-JIS bytes copied as they are.
[[noreturn]] void FatalErrorF(EngineState& st, std::string_view title, const char* format, ...)
    __attribute__((format(printf, 3, 4)));


}  // namespace talemill
