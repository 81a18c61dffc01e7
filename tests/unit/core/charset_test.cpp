// Plain literals are CP932 bytes in every build; u8 literals stay UTF-8 (scripts/cp932_literals.py).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace talemill::test {
namespace {

struct LiteralCase {
  std::string_view literal;
  std::string_view bytes;
};

TEST(Charset, PlainLiteralsAreCp932) {
  const LiteralCase cases[] = {
      {"起動エラー", "\x8b\x4e\x93\xae\x83\x47\x83\x89\x81\x5b"},
      {"ｱｲｳ", "\xb1\xb2\xb3"},                       // half-width katakana: one byte each
      {"あ1", "\x82\xa0" "1"},                        // a digit after a character stays a digit
      {"\x41い", "A\x82\xa2"},                        // escapes as written, then the character
      {"～－￥", "\x81\x60\x81\x7c\x81\x8f"},          // the full-width forms Windows uses
      {"①Ⅰ№", "\x87\x40\x87\x54\x87\x82"},         // NEC row 13
      {"髙﨑", "\xfb\xfc\xfa\xb1"},                    // IBM extensions, never the NEC selection
      {"a\"う\"", "a\"\x82\xa4\""},                    // quotes inside the literal
  };
  for (const LiteralCase& c : cases) EXPECT_EQ(std::string(c.literal), std::string(c.bytes)) << c.bytes.size();
  EXPECT_EQ('\x82', "あ"[0]);  // /* a comment */ "か" stays as it is
}

TEST(Charset, U8LiteralsStayUtf8) {
  const std::u8string_view u8 = u8"はい";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(u8.data()), u8.size()), "\xe3\x81\xaf\xe3\x81\x84");
  EXPECT_EQ(std::string_view(R"(raw)"), "raw");
}

}  // namespace
}  // namespace talemill::test
