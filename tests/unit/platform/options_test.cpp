/*
 * Runs command lines through ParseOptions and checks the Options fields it fills, or the refusal
 * and message it gives. The tests share Parse, which turns a list of words into the argc and argv
 * form that main receives. ParseDateTime is tested directly, for the weekday it works out from a
 * date.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace talemill::platform {
namespace {

bool Parse(std::vector<std::string> words, Options& out, std::string& error) {
  words.insert(words.begin(), "talemill");
  // The pointers are taken only after the program name is inserted, since the insertion may move
  // the strings and leave earlier pointers dangling.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(ParseOptions, Defaults) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.gameDir, ".");
  EXPECT_FALSE(o.gameDirGiven);  // a bare start plays the working folder only when it holds a script
  EXPECT_FALSE(o.version);
  EXPECT_EQ(o.maxMs, 600000u);
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.date, "2000-01-01 00:00:00");
  EXPECT_EQ(o.scale, 1);
}

TEST(ParseOptions, EveryOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--timeline", "t.txt", "--transcript", "out.jsonl", "--frames", "fr", "--max-ms",
                     "2500", "--seed", "4294967295", "--date", "2024-02-29 23:59:58", "--scale", "3", "game"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.timelineFile, "t.txt");
  EXPECT_EQ(o.transcriptFile, "out.jsonl");
  EXPECT_EQ(o.framesDir, "fr");
  EXPECT_EQ(o.maxMs, 2500u);
  // The largest 32-bit value is still accepted; one more, 4294967296, is among the refused cases
  // below.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.date, "2024-02-29 23:59:58");
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.gameDir, "game");
  EXPECT_TRUE(o.gameDirGiven);
}

TEST(ParseOptions, VersionAndHelpStopTheStart) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--version"}, o, error));
  EXPECT_TRUE(o.version);
  ASSERT_TRUE(Parse({"--help"}, o, error));
  EXPECT_TRUE(o.help);
}

TEST(ParseOptions, BadCommandLines) {
  // February 29 is refused here because 2023 is no leap year, while the same day in 2024 passes
  // above.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},          {"--timeline"},         {"--max-ms", "0"},  {"--max-ms", "12x"},
      {"--seed", "-1"},     {"--seed", "4294967296"}, {"--date", "2023-02-29 00:00:00"},
      {"--date", "2000-01-01"}, {"--date", "2000-01-01 24:00:00"}, {"--scale", "0"}, {"a", "b"},
  };
  for (const auto& words : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
    Options o;
    std::string error;
    EXPECT_FALSE(Parse(words, o, error)) << words[0];
    EXPECT_FALSE(error.empty()) << words[0];
  }
}

TEST(ParseDateTime, FillsTheWeekday) {
  // Weekdays count from Sunday as 0, so Saturday 2000-01-01 gives 6.
  const std::pair<const char*, int> cases[] = {
      {"2000-01-01 00:00:00", 6}, {"2024-02-29 12:00:00", 4}, {"1999-12-31 23:59:59", 5}, {"2026-12-18 10:00:00", 5}};
  for (const auto& [text, weekday] : cases) {
    LocalDateTime dt;
    ASSERT_TRUE(ParseDateTime(text, dt)) << text;
    EXPECT_EQ(dt.weekday, weekday) << text;
  }
}

}  // namespace
}  // namespace talemill::platform
