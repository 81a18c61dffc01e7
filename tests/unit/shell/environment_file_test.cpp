// The environment file applied at start: the menu's own commands bring the settings in line.
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "text/click_wait.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "system/memory_formats.h"
#include "system/read_history.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// Carries settings from an environment file into an engine and back to disk. Each test writes
// envdata into its folder, has MakeEngine build a headless engine with the resource menu, and then
// calls ApplyEnvironment, WritePersistentFiles or both. The order matters: a write before the
// environment was applied leaves the file as it is. The back end is declared before the state, so
// the state, which points to it, is destroyed first.
struct Engine {
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;
};

Engine MakeEngine(const std::string& dir) {
  Engine e;
  platform::Options o;
  o.headless = true;
  o.transcriptFile = dir + "/transcript.jsonl";
  std::string error;
  e.backEnd = platform::CreateHeadless(o, error);
  EXPECT_TRUE(e.backEnd) << error;
  e.st = std::make_unique<EngineState>();
  e.st->platform = e.backEnd.get();
  e.st->shell.gameDir = dir;
  InstallEngine(*e.st);
  // ApplyEnvironment works through the menu and the test looks at its ticks, so the menu has to be
  // there first.
  BuildResourceMenu(e.st->shell.menu);
  return e;
}

TEST(EnvironmentFile, AppliedThroughTheMenuAndWrittenBackUnchanged) {
  const std::string dir = MakeTestDir("shell/environment_applied");
  EnvSettings want;
  want.soundOn = 0;
  want.textSpeed = 2;
  want.pageAtATime = 1;
  want.readSkipOn = 0;
  want.voiceAttenuation = 40;
  want.seAttenuation = 10;
  want.musicAttenuation = 70;
  want.bgmDownMode = 1;
  want.saveFolder = "save";
  want.autoModeTime = 2500;
  want.cdDrive = "E:\\";
  want.fontFace = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // the default face
  WriteFile(dir + "/envdata", EncodeEnv(want));
  Engine e = MakeEngine(dir);
  EngineState& st = *e.st;
  ApplyEnvironment(st);
  EXPECT_FALSE(st.shell.menu.soundOn);
  EXPECT_TRUE(MenuTicked(st.shell.menu, kCmdSoundOff));
  EXPECT_EQ(TextSpeedIndex(st), 2);
  EXPECT_TRUE(TextPageAtATime(st));
  EXPECT_FALSE(ReadSkipOn(st));
  // The file stores attenuations while these getters return volumes: 100 - 40 = 60, 100 - 10 = 90
  // and 100 - 70 = 30.
  EXPECT_EQ(VoiceVolume(st), 60);
  EXPECT_EQ(EffectVolume(st), 90);
  EXPECT_EQ(MusicSetVolume(st), 30);
  EXPECT_TRUE(BgmDownMode(st));
  EXPECT_EQ(st.text.autoModeTime, 2500);
  // Written back, the same bytes: nothing was lost on the way.
  WritePersistentFiles(st);
  EXPECT_EQ(ReadFile(dir + "/envdata"), EncodeEnv(want));
}

TEST(EnvironmentFile, NinetyNineThousandNineHundredNinetyNineMeansNoAutoModeWait) {
  const std::string dir = MakeTestDir("shell/environment_auto_zero");
  EnvSettings env;
  env.autoModeTime = 0;  // written as 99999
  WriteFile(dir + "/envdata", EncodeEnv(env));
  Engine e = MakeEngine(dir);
  // A value other than 0 beforehand shows that the 0 checked below came from the file.
  e.st->text.autoModeTime = 1000;
  ApplyEnvironment(*e.st);
  EXPECT_EQ(e.st->text.autoModeTime, 0);
}

TEST(EnvironmentFile, NotWrittenBeforeItWasRead) {
  const std::string dir = MakeTestDir("shell/environment_kept");
  // These bytes are no encoded environment, so a write by the engine would be noticed.
  WriteFile(dir + "/envdata", "player's own");
  Engine e = MakeEngine(dir);
  WritePersistentFiles(*e.st);  // a run that ended before the environment was applied
  EXPECT_EQ(ReadFile(dir + "/envdata"), "player's own");
}

}  // namespace
}  // namespace talemill::test
