#pragma once
// Reports on standard error, in UTF-8, for the player's terminal.
#include <string_view>

namespace talemill::platform {

// "talemill: TITLE: first line" and the text's other lines indented below it (Shift-JIS in).
void PrintBoxReport(std::string_view titleSjis, std::string_view textSjis);

}  // namespace talemill::platform
