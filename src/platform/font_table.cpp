// The CP932-to-Unicode table, built once from glibc iconv, and a Shift-JIS to UTF-8 helper.
#include <iconv.h>

#include "platform/font_engine.h"

namespace talemill::platform {

namespace {

// Decodes CP932 through one flat array, filled up front by running each candidate code through
// iconv. Lookups index it by the single byte or by lead << 8 | trail, so filling and decoding
// share one test for lead bytes. An entry of 0 means no character.
bool IsLead(unsigned c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

char32_t ConvertOne(iconv_t cd, const char* bytes, size_t length) {
  char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
  char32_t out = 0;
  char* inPtr = in;
  size_t inLeft = length;
  char* outPtr = reinterpret_cast<char*>(&out);
  size_t outLeft = sizeof(out);
  // Resets the conversion state, so that a failed code cannot affect the next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 0) return 0;
  return out;
}

// For example, U+3042 takes the three-byte branch and becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void BuildCp932Table(FontEngine& fonts) {
  // Sized before iconv is opened, so that lookups stay in range and ASCII still converts if
  // opening fails.
  fonts.cp932.assign(0x10000, 0);
  for (unsigned c = 0x20; c < 0x7F; ++c) fonts.cp932[c] = c;  // ASCII as it is, whatever iconv says of 0x5C
  // Naming the byte order keeps iconv from writing a byte order mark into the four-byte output.
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  for (unsigned c = 0xA1; c <= 0xDF; ++c) {
    const char b = static_cast<char>(c);
    fonts.cp932[c] = ConvertOne(cd, &b, 1);
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLead(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      fonts.cp932[lead << 8 | trail] = ConvertOne(cd, pair, 2);
    }
  }
  iconv_close(cd);
}

std::string Cp932ToUtf8(const FontEngine& fonts, std::string_view sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned c = static_cast<unsigned char>(sjis[i]);
    // A lead byte that ends the text is looked up alone, finds 0 and is dropped.
    if (IsLead(c) && i + 1 < sjis.size()) c = c << 8 | static_cast<unsigned char>(sjis[++i]);
    const char32_t u = fonts.cp932[c];
    if (u) AppendUtf8(out, u);
  }
  return out;
}

// Codes past the table, or a table not yet built, give 0.
char32_t Cp932ToUnicode(const FontEngine& fonts, unsigned code) {
  return code < fonts.cp932.size() ? fonts.cp932[code] : 0;
}

}  // namespace talemill::platform
