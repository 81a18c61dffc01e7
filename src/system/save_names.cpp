/*
 * Decides whether a name from a save stays beneath the game folder. SafeResourceName cuts an image
 * tag down to its file part, and SafePath tests that part piece by piece.
 */
#include "system/save_names.h"

namespace talemill {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool SafePath(std::string_view path) {
  if (path.empty()) return true;
  if (IsSeparator(path[0])) return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // `a/../b` fails at its second piece, while `a..b` passes.
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool SafeResourceName(std::string_view name) {
  if (!name.empty() && name[0] == ':') {
    const size_t semi = name.find(';');
    if (semi == std::string_view::npos) return true;  // no file (a text sprite, a colour)
    name = name.substr(semi + 1);
  }
  return SafePath(name);
}

}  // namespace talemill
