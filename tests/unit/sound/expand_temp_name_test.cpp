// Sound expansion plug-ins write into the temporary folder: a wave file for the sound channels
// and the music, a MIDI file for the MIDI player, each named so, and gone once it was read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/engine_state.h"
#include "encoders.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "sound_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// What the fake expander saw: the file it was handed and the file it was asked to write.
struct ExpandCall {
  std::string source;
  std::string output;
  bool outputExistedBefore = false;
};
ExpandCall g_call;
std::string g_wave;

bool FakeExpand(EngineState&, std::string_view, const std::string& source, const std::string& output) {
  g_call.source = source;
  g_call.output = output;
  g_call.outputExistedBefore = std::filesystem::exists(output);
  return platform::WriteFileAtomic(output, g_wave);
}

TEST(SoundExpansion, TheTemporaryFileIsNamedForWhatThePluginWritesAndRemoved) {
  struct Case {
    const char* statement;
    const char* output;
  };
  const Case cases[] = {
      {"play \"music.xmd\"", "Tmiltmp.mid"},
      {"playonce \"music.xmd\"", "Tmiltmp.mid"},
      {"wave \"se.xmd\"", "Tmiltmp.wav"},
      {"dwave 1,\"se.xmd\"", "Tmiltmp.wav"},
      {"bgm \"music.xmd\"", "Tmiltmp.wav"},
  };
  for (const Case& c : cases) {
    auto e = MakeSoundEngine("expand_temp_name");
    EngineState& st = *e->st;
    st.TempFolder = MakeTestDir("sound/expand_temp_name_tmp");
    g_wave = SquareWav(44100, 2, 4410, 8000, 100);
    g_call = ExpandCall{};
    RegisterSoundExpander(st, FakeExpand);
    ASSERT_FALSE(e->Run("soundpressplgin \"x.dll|xmd\"", true).exited) << c.statement;
    e->WriteGameFile("music.xmd", "a");
    e->WriteGameFile("se.xmd", "b");
    // A file left behind by an earlier run is replaced, not read.
    ASSERT_TRUE(platform::WriteFileAtomic(st.TempFolder + "/" + c.output, "stale"));
    ASSERT_FALSE(e->Run(c.statement).exited) << c.statement;
    EXPECT_EQ(g_call.output, st.TempFolder + "/" + c.output) << c.statement;
    EXPECT_FALSE(g_call.outputExistedBefore) << c.statement;
    EXPECT_EQ(std::filesystem::path(g_call.source).parent_path(), std::filesystem::path(e->gameDir)) << c.statement;
    EXPECT_FALSE(std::filesystem::exists(g_call.output)) << c.statement;
    EXPECT_TRUE(std::filesystem::is_empty(st.TempFolder)) << c.statement;
    // What the plug-in wrote is what plays.
    bool started = false;
    for (const std::string& line : e->TakeLines()) started = started || line.find("event=start") != std::string::npos;
    EXPECT_TRUE(started) << c.statement;
  }
}

// Only the archive holds the file: the plug-in is handed a copy in the temporary folder, and
// both the copy and what the plug-in wrote are gone afterwards.
TEST(SoundExpansion, AFileFromTheArchivesIsHandedOverAsACopyThatIsRemoved) {
  auto e = MakeSoundEngine("expand_from_archive");
  EngineState& st = *e->st;
  st.TempFolder = MakeTestDir("sound/expand_from_archive_tmp");
  g_wave = SquareWav(44100, 2, 4410, 8000, 100);
  g_call = ExpandCall{};
  RegisterSoundExpander(st, FakeExpand);
  ASSERT_FALSE(e->Run("soundpressplgin \"x.dll|xmd\"", true).exited);
  pack::PackedEntry entry;
  entry.name = "se\\chime.xmd";
  entry.stored = "packed";
  entry.expandedSize = 6;
  e->WriteGameFile("arc.tma", pack::WriteTma({entry}));
  st.archive.archivesOn = true;
  ASSERT_FALSE(e->Run("dwave 1,\"se\\chime.xmd\"").exited);
  EXPECT_EQ(std::filesystem::path(g_call.source).parent_path(), std::filesystem::path(st.TempFolder));
  EXPECT_EQ(g_call.output, st.TempFolder + "/Tmiltmp.wav");
  EXPECT_FALSE(std::filesystem::exists(g_call.source));
  EXPECT_TRUE(std::filesystem::is_empty(st.TempFolder));
  bool started = false;
  for (const std::string& line : e->TakeLines()) started = started || line.find("event=start") != std::string::npos;
  EXPECT_TRUE(started);
}

}  // namespace
}  // namespace talemill::test
