// The save cases' expected files that must be the same: the frame before a save and after its
// load, and a save written again at the same point after its load. (The runner checks each
// against the run; this checks that the goldens themselves still agree.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace talemill::test {
namespace {

const std::filesystem::path kCases = std::filesystem::path(TALEMILL_SOURCE_DIR) / "tests" / "games" / "system";

std::string Bytes(const std::filesystem::path& p) {
  std::string s;
  EXPECT_TRUE(platform::ReadWholeFile(p.string(), s)) << p;
  return s;
}

TEST(SaveGoldens, WhatASaveKeepsComesBackTheSame) {
  const struct {
    const char* a;
    const char* b;
  } pairs[] = {
      {"save_load_round_trip/expected/frames/before_save.png", "save_load_round_trip/expected/frames/after_load.png"},
      {"save_load_round_trip/expected/files/save1.dat", "save_load_round_trip/expected/files/save2.dat"},
      {"right_click_menu_save_and_load/expected/frames/page_one.png",
       "right_click_menu_save_and_load/expected/frames/after_load.png"},
      {"demo_save_quit_and_load_after_restart/expected/frames/page_one.png",
       "demo_save_quit_and_load_after_restart/restart/expected/frames/page_one.png"},
  };
  for (const auto& p : pairs) {
    const std::string a = Bytes(kCases / p.a), b = Bytes(kCases / p.b);
    EXPECT_FALSE(a.empty()) << p.a;
    EXPECT_TRUE(a == b) << p.a << " and " << p.b << " differ";
  }
}

}  // namespace
}  // namespace talemill::test
