#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace talemill::platform {
namespace {

// Engine sources store narrow literals as CP932, so "終了" below is Shift-JIS bytes.
TEST(Cp932, ConvertsBothWays) {
  const std::string sjis = "終了しますか？ ok";
  const std::string utf8 = "\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F ok";
  EXPECT_EQ(SjisToUtf8(sjis), utf8);
  EXPECT_EQ(Utf8ToSjis(utf8), sjis);
  EXPECT_EQ(Utf8ToSjis(SjisToUtf8("①～－")), "①～－");  // CP932's own characters
}

TEST(Cp932, BadBytesAreReplacedNotFatal) {
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");           // a lead byte cut at the end
  EXPECT_EQ(SjisToUtf8("\x82\x20z"), "\xEF\xBF\xBD z");       // a lead byte with no trail byte
  EXPECT_EQ(Utf8ToSjis("x\xFFy"), "x?y");                     // not UTF-8
  EXPECT_EQ(Utf8ToSjis("\xF0\x9F\x98\x80!"), "?!");           // no CP932 form
  EXPECT_EQ(SjisToUtf8(""), "");
}

}  // namespace
}  // namespace talemill::platform
