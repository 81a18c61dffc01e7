/*
 * Maps label names to offsets in ScriptText and jumps to them. BuildLabelTable scans the loaded
 * script, borrowing ReadPos as its cursor, and keeps the offsets in a vector whose positions are
 * the values in the name index. Lookups lower-case the given name first to match the stored
 * tokens. The table has to be rebuilt whenever ScriptText changes.
 */
#include "script/labels.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/readers.h"

namespace talemill {

void BuildLabelTable(EngineState& st) {
  ScriptState& s = st.script;
  s.labels.clear();
  s.labelIndex.Clear();
  const char* p = st.ScriptText.c_str();
  const char* end = p + std::strlen(p);  // an embedded NUL ends the script, as for the loop
  int pos = 0;
  for (;;) {
    char c = p[pos];
    if (c == '\0') break;
    if (c == '\t' || c == '\n' || c == ' ') {
      ++pos;
      continue;
    }
    // Only blanks may stand before the '*', so a '*' after other text on a line starts no label.
    if (c != '*') {
      // Anything else on the line is no label: skip to its newline.
      const void* nl = std::memchr(p + pos, '\n', static_cast<size_t>(end - (p + pos)));
      pos = nl ? static_cast<int>(static_cast<const char*>(nl) - p) : static_cast<int>(end - p);
      continue;
    }
    st.ReadPos = pos + 1;
    std::string_view name = ReadTokenView(st);
    if (s.labelIndex.Find(name, s.tokenHash) != NameTable::kMissing) {
      FatalErrorF(st, "エラー", "ラベル*%sの多重定義です。", s.token);
    }
    if (static_cast<int>(s.labels.size()) >= kMaxLabels) FatalError(st, "エラー", "ラベルが5000を超えました。");
    pos = st.ReadPos;  // blanks after the name are already skipped
    // The offset is that of the text after the label: "*start" at offset 0 has its newline at 6,
    // so 7 is stored.
    if (p[pos] == '\n') ++pos;
    // Must come before push_back, as the current size is the index the new entry will get, and
    // before another token replaces tokenHash.
    s.labelIndex.Insert(name, s.tokenHash, static_cast<int>(s.labels.size()));
    s.labels.push_back({pos, std::string(name)});
  }
  // The scan moved ReadPos; put it back to the start of the script.
  st.ReadPos = 0;
}

bool FindLabel(const EngineState& st, std::string_view name) {
  return st.script.labelIndex.Find(AsciiLower(name)) != NameTable::kMissing;
}

void GotoLabel(EngineState& st, std::string_view name) {
  std::string lower = AsciiLower(name);
  int i = st.script.labelIndex.Find(lower);
  if (i == NameTable::kMissing) {
    std::string given(name);
    FatalErrorF(st, "ラベルエラー", "ラベル*%sは存在しません", given.c_str());
  }
  st.ReadPos = st.script.labels[static_cast<size_t>(i)].offset;
  if (st.script.calls.logLabel) st.script.calls.logLabel(st, lower);
}

}  // namespace talemill
