// The input dialog's checks and the settings dialogs' effects on the stored settings, played
// through the headless back end.
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/dialogs.h"
#include "shell/menu.h"
#include "shell/shell.h"
#include "test_support.h"

namespace talemill::test {
namespace {

TEST(InputDialogChecks, NumbersAndFullWidthText) {
  struct Case {
    const char* text;
    bool number, fullWidth;
  };
  const Case cases[] = {
      {"", true, true},       {"-12", true, false},  {"12", true, false},     {"1-2", false, false},
      {"--1", false, false},  {"1a", false, false},  {"あい", false, true},    {"aあ", false, false},
      {"あa", false, false},  {"ｱ", false, false},   {"-", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumberAnswer(c.text), c.number) << c.text;
    EXPECT_EQ(AllFullWidth(c.text), c.fullWidth) << c.text;
  }
}

struct Engine {
  std::string dir;
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;
};

Engine MakeEngine(const std::string& name, const std::string& timeline) {
  Engine e;
  e.dir = MakeTestDir("dialogs/" + name);
  platform::Options o;
  o.headless = true;
  o.transcriptFile = e.dir + "/transcript.jsonl";
  o.timelineFile = e.dir + "/timeline.txt";
  WriteFile(o.timelineFile, timeline);
  std::string error;
  e.backEnd = platform::CreateHeadless(o, error);
  EXPECT_TRUE(e.backEnd) << error;
  e.st = std::make_unique<EngineState>();
  e.st->platform = e.backEnd.get();
  e.st->shell.gameDir = e.dir;
  InstallEngine(*e.st);
  return e;
}

// A speed outside the range moves to the nearest bound when the dialog opens; closing stores
// the position as the speed and as the first entry of the speed table.
TEST(SettingsDialogs, TextSpeedIsClampedIntoItsRangeAndStored) {
  Engine e = MakeEngine("text_speed", "10 key Left\n+1 key Return\n");
  EngineState& st = *e.st;
  st.text.speedDialogMin = 10;
  st.text.speedDialogMax = 50;
  st.text.window.speed = 80;
  RunSettingsDialog(st, kCmdTextSpeedDialog);
  EXPECT_EQ(st.text.window.speed, 49);
  EXPECT_EQ(st.text.speedTable[0], 49);
}

TEST(SettingsDialogs, AutoSpeedMovementsStoreNothingUntilClosed) {
  Engine e = MakeEngine("auto_speed", "10 key Right\n+1 key Right\n+1 key Escape\n");
  EngineState& st = *e.st;
  st.text.autoModeDialogMin = 100;
  st.text.autoModeDialogMax = 200;
  st.text.autoModeTime = 50;
  RunSettingsDialog(st, kCmdAutoSpeedDialog);
  EXPECT_EQ(st.text.autoModeTime, 102);
}

TEST(InputDialog, TheVariableEditorStoresIntoTheNumberedVariable) {
  Engine e = MakeEngine("variable_editor", "10 char 7\n+1 key Return\n+1 char 12345\n+1 key Return\n");
  EngineState& st = *e.st;
  OpenVariableEditor(st);
  EXPECT_EQ(st.script.numVars[7], 12345);
}

}  // namespace
}  // namespace talemill::test
