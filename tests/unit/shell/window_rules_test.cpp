// The window procedure's rules for the menu bar, full screen and the click-wait modes, and the
// window commands, played through the headless back end.
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/platform.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/variables.h"
#include "shell/commands.h"
#include "shell/menu.h"
#include "shell/shell.h"
#include "test_support.h"

namespace talemill::test {
namespace {

using platform::Event;
using platform::EventType;

// Drives the window procedure and the menu commands on a headless engine and checks the menu, text
// and input state they leave behind. Input comes in two ways: as timed lines in a timeline file,
// which take effect while PumpUntil moves the virtual clock forward, or as hand-made events given
// straight to WindowProc. Commands posted by a key need a further pump before their effect shows,
// while RunMenuCommand acts at once. The script tests run the define part first, jump to the start
// label and then run the game part, which leaves by an EngineExit exception. The transcript shows
// what the back end was asked to display.
struct Engine {
  std::string dir;
  // Declared before st so that it is destroyed after it: the engine state holds a bare pointer to
  // this object.
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;
  std::string Transcript() const { return ReadFile(dir + "/transcript.jsonl"); }
};

// Builds an engine in its own test folder. The timeline is handed to the back end as a file, and
// the script steps are left out when no script is given, so a test without one has no commands
// registered and no label table.
Engine MakeEngine(const std::string& name, const std::string& timeline, const std::string& script = "") {
  Engine e;
  e.dir = MakeTestDir("window_rules/" + name);
  platform::Options o;
  o.headless = true;
  o.transcriptFile = e.dir + "/transcript.jsonl";
  o.timelineFile = e.dir + "/timeline.txt";
  // The file is written first, because the back end is given its path and not its text.
  WriteFile(o.timelineFile, timeline);
  std::string error;
  e.backEnd = platform::CreateHeadless(o, error);
  // Recorded but not fatal: gtest's ASSERT macros return without a value, so they cannot be used
  // in a function that returns an Engine.
  EXPECT_TRUE(e.backEnd) << error;
  e.st = std::make_unique<EngineState>();
  EngineState& st = *e.st;
  st.platform = e.backEnd.get();
  st.shell.gameDir = e.dir;
  InstallEngine(st);
  BuildResourceMenu(st.shell.menu);
  if (!script.empty()) {
    // The text and its length go in before the steps that work on the script, and the label table
    // comes last; GotoLabel depends on it to find "start".
    st.ScriptText = script;
    st.ScriptLength = static_cast<int>(script.size());
    PrepareScriptStart(st);
    RegisterCommands(st, ScriptCommands());
    RegisterCommands(st, ShellCommands());
    BuildLabelTable(st);
  }
  // Returning moves the two owning pointers but not the objects they own, so st.platform still
  // points to the right back end.
  return e;
}

// Pumps until the virtual clock reaches `ms`.
void PumpUntil(EngineState& st, uint64_t ms) {
  while (st.platform->NowMs() < ms) PumpMessage(st, PumpVariant::B);
}

// Builds an event for WindowProc without going through the timeline. The tests that send a mouse
// move pass Left just to fill the parameter.
Event Mouse(EventType type, platform::MouseButton button, int x, int y) {
  Event ev;
  ev.type = type;
  ev.button = button;
  ev.x = x;
  ev.y = y;
  return ev;
}

// Sends the clicks straight to WindowProc, so no pumping is needed. One case has both modes on,
// and a single click must end them both.
TEST(WindowRules, AClickInSkipOrAutoModeOnlyStopsTheMode) {
  struct Case {
    bool skip, autoMode;
    platform::MouseButton button;
  };
  const Case cases[] = {
      {true, false, platform::MouseButton::Left},
      {false, true, platform::MouseButton::Left},
      {true, true, platform::MouseButton::Right},
      {false, true, platform::MouseButton::Right},
  };
  for (const Case& c : cases) {
    // A new engine per case, so a click flag set by the last check of one case cannot leak into
    // the next.
    Engine e = MakeEngine("modes", "");
    EngineState& st = *e.st;
    st.text.skipMode = c.skip;
    st.text.autoMode = c.autoMode;
    WindowProc(st, Mouse(EventType::MouseUp, c.button, 10, 10));
    // The click is used up by leaving the mode: neither button's flag may be set, or a waiting
    // script would take it as its own click.
    EXPECT_FALSE(st.input.leftClick);
    EXPECT_FALSE(st.input.rightClick);
    EXPECT_FALSE(st.text.skipMode);
    EXPECT_FALSE(st.text.autoMode);
    // The next click is a click again.
    WindowProc(st, Mouse(EventType::MouseUp, c.button, 10, 10));
    // Either flag will do, as the same check serves the left and the right button cases.
    EXPECT_TRUE(st.input.leftClick || st.input.rightClick);
  }
}

// The character arrives at 10 and the pump goes on to 20, which leaves time for the posted
// command. The last message being Menu shows that skip mode came through the menu command and not
// straight from the key.
TEST(WindowRules, TypingNStartsSkipModeThroughThePostedMenuCommand) {
  Engine e = MakeEngine("n_key", "10 char n\n");
  EngineState& st = *e.st;
  PumpUntil(st, 20);
  EXPECT_TRUE(st.text.skipMode);
  EXPECT_EQ(st.input.lastMessage, LastMessage::Menu);
}

// Three key groups at 10, 100 and 200, with the checks at 50, 150 and 250 between and after them.
// A time with a plus counts from the line before, so the first group is Alt down at 10, Return at
// 11 and Alt up at 12. The second group uses the right Alt key, which must work like the left.
TEST(WindowRules, AltEnterTogglesFullScreenAndBack) {
  Engine e = MakeEngine("alt_enter",
                        "10 keydown LAlt\n+1 key Return\n+1 keyup LAlt\n"
                        "100 keydown RAlt\n+1 key Return\n+1 keyup RAlt\n"
                        "200 key Return\n");
  EngineState& st = *e.st;
  PumpUntil(st, 50);
  EXPECT_TRUE(st.shell.menu.fullScreen);
  // Full screen and window are ticked as a pair: turning one on has to clear the other.
  EXPECT_TRUE(MenuTicked(st.shell.menu, kCmdFullScreen));
  EXPECT_FALSE(MenuTicked(st.shell.menu, kCmdWindow));
  EXPECT_FALSE(st.input.leftClick) << "Alt+Enter is no click";
  PumpUntil(st, 150);
  EXPECT_FALSE(st.shell.menu.fullScreen);
  EXPECT_TRUE(MenuTicked(st.shell.menu, kCmdWindow));
  PumpUntil(st, 250);
  EXPECT_FALSE(st.shell.menu.fullScreen) << "Enter alone is a click";
  EXPECT_TRUE(st.input.leftClick);
  const std::string t = e.Transcript();
  EXPECT_NE(t.find("\"kind\":\"window\",\"mode\":\"full\",\"scale\":1"), std::string::npos) << t;
  EXPECT_NE(t.find("\"kind\":\"window\",\"mode\":\"window\",\"scale\":1"), std::string::npos) << t;
}

// Held down, Alt+Enter switches once: the key's repeats do nothing.
TEST(WindowRules, HeldAltEnterSwitchesOnce) {
  // The timeline has no keyup, so Alt stays down while the test sends Return by hand.
  Engine e = MakeEngine("alt_enter_held", "10 keydown LAlt\n");
  EngineState& st = *e.st;
  // Alt has to be seen as pressed before Return arrives, or Return would be a plain Enter.
  PumpUntil(st, 20);
  Event enter;
  enter.type = EventType::KeyDown;
  enter.key = platform::Key::Return;
  WindowProc(st, enter);
  PumpUntil(st, 30);  // the switch is a posted command
  EXPECT_TRUE(st.shell.menu.fullScreen);
  enter.repeat = true;
  // Five is odd on purpose of the check: if each repeat toggled the mode, five would end in a
  // window, while an even number would end in full screen again and hide the error.
  for (int i = 0; i < 5; ++i) WindowProc(st, enter);
  PumpUntil(st, 50);
  EXPECT_TRUE(st.shell.menu.fullScreen) << "a repeat switched back";
}

// After a switch the window sees a mouse move at (0, 1), as if the pointer had moved there.
TEST(WindowRules, ASwitchPostsAMouseMoveAtZeroOne) {
  // The pointer is first moved to (300, 200), so that (0, 1) afterwards can only come from the
  // switch and not from a starting value.
  Engine e = MakeEngine("switch_mouse_move", "10 move 300 200\n20 keydown LAlt\n+1 key Return\n+1 keyup LAlt\n");
  EngineState& st = *e.st;
  // Stops between the move at 10 and the Alt key at 20, to check the position before the switch.
  PumpUntil(st, 15);
  EXPECT_EQ(st.input.mouseY, 200);
  PumpUntil(st, 40);
  EXPECT_TRUE(st.shell.menu.fullScreen);
  EXPECT_EQ(st.input.mouseX, 0);
  EXPECT_EQ(st.input.mouseY, 1);
  EXPECT_TRUE(st.shell.menu.barShown) << "the move at y 1 shows the bar in full screen";
}

// The keys are those that switch to full screen in the toggle test, so the title makes the
// difference. It is set before the pump, as the first key comes at 10.
TEST(WindowRules, AltEnterIsIgnoredUnderATitleBeginningWithTawa) {
  Engine e = MakeEngine("tawa", "10 keydown LAlt\n+1 key Return\n+1 keyup LAlt\n");
  EngineState& st = *e.st;
  st.shell.menu.title = "TAWA game";
  PumpUntil(st, 50);
  EXPECT_FALSE(st.shell.menu.fullScreen);
}

// Calls RunMenuCommand and WindowProc directly, so each result can be checked without moving the
// clock.
TEST(WindowRules, InFullScreenTheBarShowsWhileTheMouseIsInTheTopTwentyPixels) {
  Engine e = MakeEngine("bar", "");
  EngineState& st = *e.st;
  MenuState& menu = st.shell.menu;
  WindowProc(st, Mouse(EventType::MouseMove, platform::MouseButton::Left, 5, 100));
  EXPECT_TRUE(menu.barShown) << "a window always shows its bar";
  RunMenuCommand(st, kCmdFullScreen);
  ASSERT_TRUE(menu.fullScreen);
  EXPECT_FALSE(menu.barShown) << "full screen starts with the bar hidden";
  const struct {
    // The edge lies between 19, which shows the bar, and 20, which hides it. A y above the screen,
    // such as -3, counts as the top. It comes after 300, so the bar must really reappear.
    int y;
    bool shown;
  } moves[] = {{19, true}, {0, true}, {20, false}, {300, false}, {-3, true}, {21, false}};
  for (const auto& m : moves) {
    WindowProc(st, Mouse(EventType::MouseMove, platform::MouseButton::Left, 100, m.y));
    EXPECT_EQ(menu.barShown, m.shown) << "y " << m.y;
  }
  // The last move, to y 21, left the bar hidden, so it is the Alt release that shows it here.
  Event altUp;
  altUp.type = EventType::KeyUp;
  altUp.key = platform::Key::LAlt;
  WindowProc(st, altUp);
  EXPECT_TRUE(menu.barShown) << "releasing Alt shows the bar";
  RunMenuCommand(st, kCmdWindow);
  EXPECT_FALSE(menu.fullScreen);
  EXPECT_TRUE(menu.barShown);
}

// y 3 lies within the twenty pixels that would otherwise show the bar, so the removed flag must
// win over the mouse position.
TEST(WindowRules, ARemovedBarStaysAwayInFullScreen) {
  Engine e = MakeEngine("removed", "");
  EngineState& st = *e.st;
  st.shell.menu.removed = true;
  RunMenuCommand(st, kCmdFullScreen);
  WindowProc(st, Mouse(EventType::MouseMove, platform::MouseButton::Left, 100, 3));
  EXPECT_FALSE(st.shell.menu.barShown);
}

TEST(MenuCommands, SettingsAndTheirTicks) {
  // The answers are used in order, one per box: ok closes the version box, no answers the first
  // reset question and yes the second. Adding a command that opens a box means adding its answer
  // at the right place.
  Engine e = MakeEngine("settings", "0 answer ok\n0 answer no\n0 answer yes\n");
  EngineState& st = *e.st;
  MenuState& menu = st.shell.menu;
  RunMenuCommand(st, kCmdTextFast);
  EXPECT_EQ(st.text.speedMenuIndex, 2);
  EXPECT_TRUE(MenuTicked(menu, kCmdTextFast));
  EXPECT_FALSE(MenuTicked(menu, kCmdTextNormal));
  RunMenuCommand(st, kCmdSoundOff);
  EXPECT_FALSE(menu.soundOn);
  EXPECT_TRUE(MenuTicked(menu, kCmdSoundOff) && !MenuTicked(menu, kCmdSoundOn));
  RunMenuCommand(st, kCmdCdOff);
  EXPECT_FALSE(menu.cdOn);
  EXPECT_TRUE(MenuTicked(menu, kCmdCdOff) && !MenuTicked(menu, kCmdCdOn));
  RunMenuCommand(st, kCmdAuto);
  EXPECT_TRUE(st.text.autoMode);
  // The page setting is tried twice with the same command, first with autoclick on and then off,
  // so the refusal is shown to depend on autoclick alone.
  st.text.autoClick = true;
  RunMenuCommand(st, kCmdClickPage);
  EXPECT_FALSE(st.text.pageAtATime) << "ignored while autoclick is active";
  st.text.autoClick = false;
  RunMenuCommand(st, kCmdClickPage);
  EXPECT_TRUE(st.text.pageAtATime);
  EXPECT_TRUE(MenuTicked(menu, kCmdClickPage) && !MenuTicked(menu, kCmdClickDefault));
  // The scale commands have consecutive ids, so the one after kCmdScale1 sets scale 2.
  RunMenuCommand(st, kCmdScale1 + 1);
  EXPECT_EQ(menu.scale, 2);
  EXPECT_TRUE(MenuTicked(menu, kCmdScale1 + 1) && !MenuTicked(menu, kCmdScale1));
  st.script.versionText = "版1";
  st.script.creditText = "作者";
  RunMenuCommand(st, kCmdVersion);
  // The box joins the version and credit texts with a line break, which JSON writes as a backslash
  // and an n. The cast is needed where u8 literals are char8_t and not char.
  const std::string about = reinterpret_cast<const char*>(u8"\"title\":\"バージョン情報\",\"text\":\"版1\\n作者\"");
  EXPECT_NE(e.Transcript().find(about), std::string::npos) << e.Transcript();
  // Reset asks first: No leaves it, Yes requests it.
  RunMenuCommand(st, kCmdReset);
  EXPECT_FALSE(IsWorkPending(st, PendingWork::Reset));
  RunMenuCommand(st, kCmdReset);
  EXPECT_TRUE(IsWorkPending(st, PendingWork::Reset));
  const std::string title = reinterpret_cast<const char*>(u8"\"title\":\"リセット確認\"");  // the transcript is UTF-8
  EXPECT_NE(e.Transcript().find(title), std::string::npos);
}

// The four answers go to the first four boxes in order: no and cancel store 0, yes and ok store 1.
// The message box stores nothing, and the script must still get past it to its end.
TEST(WindowCommands, QuestionBoxesStoreTheAnswer) {
  Engine e = MakeEngine("boxes", "0 answer no\n0 answer yes\n0 answer cancel\n0 answer ok\n",
                        "*define\ngame\n*start\n"
                        "yesnobox %1,\"a\",\"b\"\nyesnobox %2,\"a\",\"b\"\n"
                        "okcancelbox %3,\"a\",\"b\"\nokcancelbox %4,\"a\",\"b\"\nmesbox \"done\",\"c\"\nend\n");
  EngineState& st = *e.st;
  // Stays -1 if the script returns without throwing, so the exit code check cannot pass by
  // accident.
  int code = -1;
  try {
    ExecuteScript(st, ExecMode::Define);
    GotoLabel(st, "start");
    // The end command leaves by an exception. The variables are read after the catch, from the
    // engine state declared outside the try block.
    ExecuteScript(st, ExecMode::Game);
  } catch (const EngineExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, kExitOk);
  EXPECT_EQ(GetNumVar(st, 1), 0);
  EXPECT_EQ(GetNumVar(st, 2), 1);
  EXPECT_EQ(GetNumVar(st, 3), 0);
  EXPECT_EQ(GetNumVar(st, 4), 1);
}

// Asks for the mode before, between and after the two menu commands, so the switch must have taken
// effect by the next statement. The exit code is not looked at; the three variables carry the
// result.
TEST(WindowCommands, IsFullFollowsMenuFullAndMenuWindow) {
  Engine e = MakeEngine("isfull", "",
                        "*define\ngame\n*start\n"
                        "isfull %1\nmenu_full\nisfull %2\nmenu_window\nisfull %3\nend\n");
  EngineState& st = *e.st;
  try {
    ExecuteScript(st, ExecMode::Define);
    GotoLabel(st, "start");
    ExecuteScript(st, ExecMode::Game);
  } catch (const EngineExit&) {
  }
  EXPECT_EQ(GetNumVar(st, 1), 0);
  EXPECT_EQ(GetNumVar(st, 2), 1);
  EXPECT_EQ(GetNumVar(st, 3), 0);
}

}  // namespace
}  // namespace talemill::test
