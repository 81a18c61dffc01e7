/*
 * Checks how the text of a timeline becomes a list of entries ordered by due time. A line holds a
 * time, an action and the action's arguments, and a time with a plus sign counts from the line
 * before it. A bad line makes the whole parse fail with a message that begins with its line
 * number.
 */
#include <gtest/gtest.h>

#include "platform/timeline.h"

namespace talemill::platform {
namespace {

// The times resolve to 100, 150, 150, 400, 410, 415 and 1000. The comment line and the blank line
// make no entry, and a line may end in CR LF.
TEST(ParseTimeline, AbsoluteRelativeAndComments) {
  std::vector<TimelineEntry> tl;
  std::string error;
  ASSERT_TRUE(ParseTimeline("# a comment line\n"
                            "100 click 10 20   # trailing comment\n"
                            "+50 key Return\n"
                            "\n"
                            "+0 char hello world\n"
                            "400 answer no\r\n"
                            "+10 snap title\n"
                            "+5 wheel -2\n"
                            "1000 close\n",
                            tl, error))
      << error;
  ASSERT_EQ(tl.size(), 7u);
  EXPECT_EQ(tl[0].time, 100u);
  EXPECT_EQ(tl[0].action, TimelineAction::Click);
  EXPECT_EQ(tl[0].x, 10);
  EXPECT_EQ(tl[0].y, 20);
  EXPECT_EQ(tl[1].time, 150u);
  EXPECT_EQ(tl[1].key, Key::Return);
  EXPECT_EQ(tl[2].time, 150u);
  // The text runs to the end of the line, inner space included.
  EXPECT_EQ(tl[2].text, "hello world");
  EXPECT_EQ(tl[3].answer, BoxAnswer::No);
  EXPECT_EQ(tl[4].time, 410u);
  EXPECT_EQ(tl[4].text, "title");
  // A wheel entry carries its signed amount in x, the field that holds the column for a click.
  EXPECT_EQ(tl[5].x, -2);
  EXPECT_EQ(tl[6].action, TimelineAction::Close);
}

// The times are 500, 100, 100 and 101. Relative times must be worked out in file order before
// sorting; done afterwards, D would follow A. B and C share a time and keep their file order.
TEST(ParseTimeline, EntriesFallDueInTimeOrder) {
  std::vector<TimelineEntry> tl;
  std::string error;
  ASSERT_TRUE(ParseTimeline("500 key A\n100 key B\n100 key C\n+1 key D\n", tl, error));
  ASSERT_EQ(tl.size(), 4u);
  EXPECT_EQ(tl[0].key, Key::B);
  EXPECT_EQ(tl[1].key, Key::C);
  EXPECT_EQ(tl[2].key, Key::D);  // 101: relative to the line before it in the file
  EXPECT_EQ(tl[3].key, Key::A);
}

// A letter or digit names its own key, so "7" gives Num7. The names are those of the Key values
// otherwise, which is why "Enter" is refused in the next test.
TEST(ParseTimeline, KeyNames) {
  const std::pair<const char*, Key> cases[] = {
      {"Return", Key::Return}, {"BackSpace", Key::BackSpace}, {"PageDown", Key::PageDown},
      {"RAlt", Key::RAlt},     {"Q", Key::Q},                 {"7", Key::Num7},
      {"F12", Key::F12},
  };
  for (const auto& [name, key] : cases) {
    std::vector<TimelineEntry> tl;
    std::string error;
    ASSERT_TRUE(ParseTimeline(std::string("0 keydown ") + name + "\n", tl, error)) << name << ": " << error;
    EXPECT_EQ(tl[0].key, key) << name;
  }
}

TEST(ParseTimeline, BadLinesNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc click 1 2", "line 1: \"abc\" is not a time"},
      {"# ok\n10 jump", "line 2: unknown action \"jump\""},
      {"10 click 1", "line 1: click wants X Y"},
      {"10 click 1 2 3", "line 1: click wants X Y"},
      {"10 key Enter", "line 1: key wants a key name"},
      {"10 keydown", "line 1: keydown wants a key name"},
      {"10 answer maybe", "line 1: answer wants ok, cancel, yes or no"},
      {"10 snap ../escape", "line 1: snap wants a picture name without folders"},
      {"10 close now", "line 1: close takes no arguments"},
      {"10 char", "line 1: char wants some text"},
      {"10 wheel x", "line 1: wheel wants a whole number"},
      {"-5 close", "line 1: \"-5\" is not a time"},
      {"\n\n+x close", "line 3: \"+x\" is not a time"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<TimelineEntry> tl;
    std::string error;
    EXPECT_FALSE(ParseTimeline(text, tl, error)) << text;
    // rfind from position 0 can match only at the start, so the error has to begin with the
    // message but may go on after it.
    EXPECT_EQ(error.rfind(message, 0), 0u) << text << " gave: " << error;
  }
}

}  // namespace
}  // namespace talemill::platform
