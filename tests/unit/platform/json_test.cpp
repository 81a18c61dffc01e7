#include <gtest/gtest.h>

#include "platform/json.h"

namespace talemill::platform {
namespace {

TEST(JsonString, EscapesAndRepairs) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines\r\ttab", "\"two\\nlines\\r\\ttab\""},
      {std::string("nul\0and\x01\x1f\x7f", 10), "\"nul\\u0000and\\u0001\\u001f\\u007f\""},
      // UTF-8 stays as it is: U+7D42 U+4E86, and a four-byte character.
      {"\xE7\xB5\x82\xE4\xBA\x86 \xF0\x9F\x98\x80", "\"\xE7\xB5\x82\xE4\xBA\x86 \xF0\x9F\x98\x80\""},
      // Bytes that are not UTF-8 (a stray Shift-JIS lead, an overlong, a cut sequence) become U+FFFD.
      {"a\x82z", "\"a\xEF\xBF\xBDz\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"cut\xE7\xB5", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(JsonString(in), out) << in;
}

}  // namespace
}  // namespace talemill::platform
