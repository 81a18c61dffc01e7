#include "core/sjis.h"

// Plain literals are stored as CP932 by the build (scripts/cp932_literals.py). A build that
// skipped that step would show every message in the wrong encoding: it must not build at all.
static_assert(sizeof("起動エラー") == 11 && "起動エラー"[0] == '\x8b' && "起動エラー"[1] == '\x4e' &&
                  "ア"[0] == '\x83' && "ア"[1] == '\x41',
              "narrow literals are not CP932: build through scripts/cp932_literals.py (CMakeLists.txt sets it)");

namespace talemill {

void TruncateSjis(std::string& s, size_t maxBytes) {
  if (s.size() <= maxBytes) return;
  size_t i = 0;
  while (i < maxBytes) {
    size_t n = SjisCharLen(s, i);
    if (i + n > maxBytes) break;
    i += n;
  }
  s.resize(i);
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsSjisLead(c) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace talemill
