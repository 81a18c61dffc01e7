// The label table the way the engine builds it: a '*' that starts a line (after blanks, tabs or
// empty lines) defines the label named after it; names compare in lower case.
#include "shell/check/context.h"

namespace talemill::check {

void CollectLabels(Context& cx) {
  Cursor c{cx.text, 0};
  for (;;) {
    const char ch = c.Cur();
    if (ch == '\0') return;
    if (ch == '\t' || ch == '\n' || ch == ' ') {
      ++c.pos;
      continue;
    }
    if (ch != '*') {
      c.SkipToLineEnd();
      continue;
    }
    const int at = c.pos++;
    const std::string name = ReadName(c);
    auto [it, added] = cx.labels.try_emplace(name, LabelDef{at});
    if (!added) {
      cx.Error(at, "label *" + name + " is defined twice (first at " + cx.where.Where(it->second.pos) + ")");
    }
  }
}

void UseLabel(Context& cx, int pos, std::string_view name) {
  std::string lower;
  for (char ch : name) lower += static_cast<char>(kCharTables.lower[static_cast<uint8_t>(ch)]);
  if (!cx.labels.count(lower)) cx.Error(pos, "no label *" + lower + " for this jump");
}

}  // namespace talemill::check
