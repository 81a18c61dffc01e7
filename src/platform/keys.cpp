/*
 * Translates between keys and their names through one table indexed by the Key value.
 */
#include <array>

#include "platform/platform.h"

namespace talemill::platform {

namespace {
// The order must match the Key enumerators: Return is 1, A is 18. A missing name would leave a
// null pointer at the end, which KeyFromName cannot compare.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "",       "Return", "Escape", "Space", "Tab",   "BackSpace", "Up",    "Down",   "Left",   "Right",
    "PageUp", "PageDown", "LCtrl", "RCtrl", "LShift", "RShift",  "LAlt",  "RAlt",   "A",      "B",
    "C",      "D",      "E",      "F",     "G",     "H",         "I",     "J",      "K",      "L",
    "M",      "N",      "O",      "P",     "Q",     "R",         "S",     "T",      "U",      "V",
    "W",      "X",      "Y",      "Z",     "0",     "1",         "2",     "3",      "4",      "5",
    "6",      "7",      "8",      "9",     "F1",    "F2",        "F3",    "F4",     "F5",     "F6",
    "F7",     "F8",     "F9",     "F10",   "F11",   "F12",       "Insert",
};
}  // namespace

Key KeyFromName(std::string_view name) {
  // Index 0 is the empty name of Key::None, so the search starts after it.
  for (size_t i = 1; i < kKeyNames.size(); ++i) {
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  }
  return Key::None;
}

const char* KeyName(Key k) {
  size_t i = static_cast<size_t>(k);
  // Key::Count and anything above it give an empty name.
  return i < kKeyNames.size() ? kKeyNames[i] : "";
}

}  // namespace talemill::platform
