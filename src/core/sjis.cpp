#include "core/sjis.h"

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
