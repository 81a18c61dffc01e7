/*
 * Looks up one ini value in a single forward pass, cutting the text into lines and following which
 * section it is in. The work is done on views into the caller's text, and just the value found is
 * copied out.
 */
#include "script/ini_reader.h"

namespace talemill {

namespace {

std::string_view Trim(std::string_view s) {
  // '\r' counts as blank because lines are cut at '\n' alone; without it a CR LF file would keep a
  // '\r' at the end of its values.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds A to Z only, for example 'A' (65) + 32 = 'a' (97); other bytes must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  bool inSection = false;
  bool sectionSeen = false;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = Trim(text.substr(0, nl));
    // The npos case needs its own branch: npos + 1 wraps to 0, and the last line would be read
    // again without end.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // A '[' line without ']' is passed over and leaves the current section in force.
      if (close == std::string_view::npos) continue;
      if (inSection) break;  // the first matching section has ended
      inSection = !sectionSeen && SameName(Trim(line.substr(1, close - 1)), section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // The length test keeps a lone quote from serving as both ends. Blanks inside the quotes
    // survive, since trimming came first.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace talemill
