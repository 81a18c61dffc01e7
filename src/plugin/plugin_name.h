#pragma once
// "name.dll/parameters": the library is the text before the first '/', the parameters the text
// after it (empty without one).
#include <string>
#include <string_view>

namespace talemill {

struct PluginName {
  std::string dll;
  std::string parameters;
};

inline PluginName SplitPluginName(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return PluginName{std::string(text), {}};
  return PluginName{std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

}  // namespace talemill
