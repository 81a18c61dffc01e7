#pragma once
// Reading one value from the text of an ini file: "[section]" lines, "key=value" lines, and ';'
// comment lines. Section and key names compare without regard to ASCII case; blanks around
// names and values are dropped, and a value in matching double or single quotes loses them.
// The first matching key of the first matching section wins.
#include <optional>
#include <string>
#include <string_view>

namespace talemill {

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

}  // namespace talemill
