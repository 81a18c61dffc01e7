// --audio-out on the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"

namespace talemill {
namespace {

// Parses a made-up command line and checks that a relative output path is joined to the current
// folder and that the usage text lists the option.
TEST(AudioOutOption, IsKeptAsAnAbsolutePathBecauseTheEngineEntersTheGameFolder) {
  std::vector<std::string> words = {"talemill", "--headless", "--audio-out", "mix.wav", "game"};
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must stay unchanged while argv is used.
  for (std::string& w : words) argv.push_back(w.data());
  platform::Options opts;
  std::string error;
  ASSERT_TRUE(platform::ParseOptions(static_cast<int>(argv.size()), argv.data(), opts, error)) << error;
  EXPECT_EQ(opts.audioOutFile, (std::filesystem::current_path() / "mix.wav").string());
  EXPECT_NE(std::string(platform::UsageText()).find("--audio-out FILE.wav"), std::string::npos);
}

}  // namespace
}  // namespace talemill
