#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace talemill::platform {

namespace {

// Length of the UTF-8 sequence led by `c` (1 for a stray byte, so the caller skips it).
size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC2) return 2;
  return 1;
}

// Converts through iconv; on a byte it cannot convert, appends `replacement` and skips
// `skip(byte)` bytes of input.
template <typename SkipFn>
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    SkipFn skip) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter in this C library: keep the ASCII and mark the rest.
    for (unsigned char c : in) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(replacement);
    return out;
  }
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[1024];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a character cut at the end): replace and go on.
    out += replacement;
    size_t n = skip(static_cast<unsigned char>(*src));
    if (n > srcLeft) n = srcLeft;
    src += n;
    srcLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", [](unsigned char) { return size_t{1}; });
}

std::string Utf8ToSjis(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8, "?", Utf8SequenceLength);
}

}  // namespace talemill::platform
