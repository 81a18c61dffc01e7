/*
 * Joins a message box's title and text, converted from Shift-JIS, into one string and writes it to
 * standard error in a single call.
 */
#include "platform/platform.h"
#include <cstdio>
#include <string>

#include "platform/cp932.h"

namespace talemill::platform {

void PrintBoxReport(std::string_view titleSjis, std::string_view textSjis) {
  std::string out = "talemill: " + SjisToUtf8(titleSjis) + ": ";
  const std::string text = SjisToUtf8(textSjis);
  bool lineStart = false;
  for (char c : text) {
    if (c == '\r') continue;
    if (lineStart && c != '\n') out += "  ";  // the lines after the first, indented
    lineStart = c == '\n';
    out += c;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // Trailing newlines were dropped above, so exactly one ends the report.
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

}  // namespace talemill::platform
