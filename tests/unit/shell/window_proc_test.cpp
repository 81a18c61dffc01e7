/*
 * Feeds platform events to WindowProc and checks the input state they leave, then tests closing
 * and the message pump. MakeEngine gives each test a headless back end, with an optional timeline
 * file that supplies events and dialog answers. The back end's clock moves by exact amounts, so
 * the pump's waits can be compared to the millisecond, and its transcript shows which boxes were
 * answered and how the run ended.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/shell.h"
#include "test_support.h"

namespace talemill::test {
namespace {

using platform::Event;
using platform::EventType;

// The back end is declared before the state so that it is destroyed after it; the state keeps a
// plain pointer to it.
struct Engine {
  std::string dir;
  std::unique_ptr<platform::Platform> backEnd;
  std::unique_ptr<EngineState> st;
  std::string Transcript() const { return ReadFile(dir + "/transcript.jsonl"); }
};

Engine MakeEngine(const std::string& name, const std::string& timeline = "") {
  Engine e;
  e.dir = MakeTestDir("window_proc/" + name);
  platform::Options o;
  o.headless = true;
  o.transcriptFile = e.dir + "/transcript.jsonl";
  // Without a timeline no file is named, and the test passes its events to WindowProc directly.
  if (!timeline.empty()) {
    o.timelineFile = e.dir + "/timeline.txt";
    WriteFile(o.timelineFile, timeline);
  }
  std::string error;
  e.backEnd = platform::CreateHeadless(o, error);
  EXPECT_TRUE(e.backEnd) << error;
  e.st = std::make_unique<EngineState>();
  e.st->platform = e.backEnd.get();
  e.st->shell.gameDir = e.dir;
  InstallEngine(*e.st);
  return e;
}

Event MouseEvent(EventType type, platform::MouseButton button, int x, int y) {
  Event ev;
  ev.type = type;
  ev.button = button;
  ev.x = x;
  ev.y = y;
  return ev;
}

TEST(WindowProc, LeftReleaseClicksAndStoresThePosition) {
  Engine e = MakeEngine("left");
  EngineState& st = *e.st;
  // The press is noted as the last message but is no click yet; the release makes the click and
  // supplies its position.
  WindowProc(st, MouseEvent(EventType::MouseDown, platform::MouseButton::Left, 30, 40));
  EXPECT_FALSE(st.input.leftClick);
  EXPECT_EQ(st.input.lastMessage, LastMessage::LeftDown);
  WindowProc(st, MouseEvent(EventType::MouseUp, platform::MouseButton::Left, 31, 41));
  EXPECT_TRUE(st.input.leftClick);
  EXPECT_EQ(st.input.clickX, 31);
  EXPECT_EQ(st.input.clickY, 41);
  // For a mouse button the input value is the x coordinate.
  EXPECT_EQ(st.input.lastInputValue, 31);
  EXPECT_EQ(st.input.lastMessage, LastMessage::LeftUp);
  WindowProc(st, MouseEvent(EventType::MouseUp, platform::MouseButton::Right, 1, 2));
  EXPECT_TRUE(st.input.rightClick);
}

TEST(WindowProc, ClickDuringSkipOnlyStopsSkipping) {
  Engine e = MakeEngine("skip");
  EngineState& st = *e.st;
  st.text.skipMode = true;
  // The release is used up by ending skip mode, so a script waiting for a click does not see one.
  WindowProc(st, MouseEvent(EventType::MouseUp, platform::MouseButton::Left, 5, 5));
  EXPECT_FALSE(st.input.leftClick);
  EXPECT_FALSE(st.text.skipMode);
}

TEST(WindowProc, SpaceAndReturnClickAndTypedCharactersAreStored) {
  Engine e = MakeEngine("keys");
  EngineState& st = *e.st;
  Event key;
  key.type = EventType::KeyDown;
  key.key = platform::Key::Return;
  WindowProc(st, key);
  EXPECT_TRUE(st.input.leftClick);
  EXPECT_EQ(st.input.lastInputValue, '\r');
  // Cleared by hand, because the click from Return would otherwise still be set when the A key is
  // checked.
  st.input.leftClick = false;
  key.key = platform::Key::A;
  WindowProc(st, key);
  EXPECT_FALSE(st.input.leftClick);
  Event text;
  text.type = EventType::Text;
  text.text = "\xE3\x81\x82";  // U+3042, 0x82A0 in Shift-JIS
  WindowProc(st, text);
  EXPECT_EQ(st.input.lastMessage, LastMessage::Char);
  // The event carries UTF-8, while the stored value is the two Shift-JIS bytes as one number, lead
  // byte high.
  EXPECT_EQ(st.input.lastInputValue, 0x82A0);
  text.text = "n";
  WindowProc(st, text);
  PostedMessage posted;
  // Typing "n" does not run the skip command at once: it is posted and waits in the queue until it
  // is taken.
  ASSERT_TRUE(TakePostedMessage(st, posted));
  EXPECT_EQ(posted.command, kCmdSkip);
}

TEST(WindowProc, WheelAndMove) {
  Engine e = MakeEngine("wheel");
  EngineState& st = *e.st;
  Event ev;
  ev.type = EventType::Wheel;
  ev.wheel = -120;
  WindowProc(st, ev);
  EXPECT_EQ(st.input.wheelDelta, -120);
  EXPECT_EQ(st.input.lastInputValue, -120);
  WindowProc(st, MouseEvent(EventType::MouseMove, platform::MouseButton::Left, 7, 9));
  EXPECT_EQ(st.input.mouseX, 7);
  EXPECT_EQ(st.input.mouseY, 9);
}

TEST(RequestClose, NoCarriesOnYesEndsWithZero) {
  // One answer is queued, so the first box gets "no" and RequestClose returns with the engine
  // still running.
  Engine e = MakeEngine("close", "0 answer no\n");
  EngineState& st = *e.st;
  RequestClose(st);
  EXPECT_FALSE(st.shell.ShutdownInProgress);
  int code = -1;
  try {
    RequestClose(st);  // nothing queued: the first button, Yes
  } catch (const EngineExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, kExitOk);
  EXPECT_TRUE(st.shell.ShutdownInProgress);
  EXPECT_TRUE(st.shell.destroyed);
  const std::string box = "\"kind\":\"box\",\"title\":\"\xE7\xB5\x82\xE4\xBA\x86\xE7\xA2\xBA\xE8\xAA\x8D\"";
  const std::string t = e.Transcript();
  EXPECT_NE(t.find(box), std::string::npos) << t;
  EXPECT_NE(t.find("\"answer\":\"no\""), std::string::npos) << t;
  // The exit line must follow the "yes" answer directly, with nothing recorded in between.
  EXPECT_NE(t.find("\"answer\":\"yes\"}\n{\"t\":0,\"kind\":\"exit\",\"code\":0}\n"), std::string::npos) << t;
}

TEST(PumpMessage, TheThreeVariantsSpendTheClockAsTheySay) {
  Engine e = MakeEngine("pump", "20 move 1 1\n");
  EngineState& st = *e.st;
  platform::Platform& p = *e.backEnd;
  EXPECT_EQ(PumpMessage(st, PumpVariant::C), 0);
  // An empty poll costs 1 ms, which explains the sums below: 1 + (1 + 5) = 7, then 7 + (2 + 1) =
  // 10.
  EXPECT_EQ(p.NowMs(), 1u);  // the empty poll
  EXPECT_EQ(PumpMessage(st, PumpVariant::B), 0);
  EXPECT_EQ(p.NowMs(), 7u);  // empty poll, then 5 ms
  EXPECT_EQ(PumpMessage(st, PumpVariant::A), 0);
  EXPECT_EQ(p.NowMs(), 10u);  // 2 ms first, then the empty poll
  // 10 + 8 = 18, so the 2 ms that variant A waits first end exactly at 20. The poll then finds the
  // event and adds no time.
  p.SleepMs(8);
  EXPECT_EQ(PumpMessage(st, PumpVariant::A), 1);  // 2 ms reach the event at 20
  EXPECT_EQ(p.NowMs(), 20u);
  EXPECT_EQ(st.input.lastMessage, LastMessage::MouseMove);
  // Posting a close request is a way to get an entry into the queue; the next two lines turn it
  // into a menu command, so no closing box opens.
  PostCloseRequest(st);
  st.shell.menu.posted.front().close = false;  // a posted menu command comes first
  st.shell.menu.posted.front().command = 999999;
  EXPECT_EQ(PumpMessage(st, PumpVariant::C), 1);
  EXPECT_EQ(st.input.lastMessage, LastMessage::Menu);
}

}  // namespace
}  // namespace talemill::test
