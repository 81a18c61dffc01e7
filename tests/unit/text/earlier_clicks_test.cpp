// A click or key made before a wait began does not end it: the releases and characters still
// queued when the wait starts are removed.
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "headless_engine.h"
#include "test_support.h"
#include "text/click_wait.h"

namespace talemill::test {
namespace {

using Engine = HeadlessEngine;

Engine MakeEngine(const std::string& name, const std::string& timeline) {
  return MakeHeadlessEngine("earlier_clicks/" + name, timeline);
}

// At 10 ms the pointer moves and the player clicks (or presses Space); the engine takes the move
// and then starts the wait. Only the input at 300 ms may end it.
TEST(EarlierClicks, InputQueuedWhenAWaitStartsDoesNotEndIt) {
  struct Case {
    const char* what;
    const char* earlier;
    void (*wait)(EngineState&);
  };
  const Case cases[] = {
      {"click wait, earlier click", "10 click 5 5", ClickWait},
      {"click wait, earlier Space", "10 key Space", ClickWait},
      {"clickable timed wait, earlier click", "10 click 5 5", [](EngineState& st) { TimedWait(st, 1000, true); }},
  };
  for (const Case& c : cases) {
    Engine e = MakeEngine("queued", std::string("10 move 5 5\n") + c.earlier + "\n300 click 6 6\n");
    EngineState& st = *e.st;
    st.platform->SleepMs(10);
    ASSERT_EQ(PumpOneMessage(st, PumpVariant::C), 1) << c.what;  // the move
    st.input.leftClick = false;
    c.wait(st);
    EXPECT_GE(st.platform->NowMs(), 300u) << c.what << ": ended by the input from before the wait";
    EXPECT_LT(st.platform->NowMs(), 400u) << c.what;
  }
}

TEST(EarlierClicks, TheHeadlessQueueDropsOnlyWhatIsAskedAndKeepsTheHeldState) {
  Engine e = MakeEngine("drop", "5 mousedown 1 1\n10 mouseup 1 1\n10 rclick 2 2\n10 keydown Space\n10 char x\n");
  platform::Platform& p = *e.st->platform;
  p.SleepMs(10);
  platform::Event ev;
  ASSERT_TRUE(p.PollEvent(ev));
  EXPECT_EQ(ev.type, platform::EventType::MouseDown);
  p.DropQueuedInput(platform::kQueuedLeftRelease | platform::kQueuedCharacters);
  EXPECT_FALSE(p.MouseButtonHeld(platform::MouseButton::Left)) << "the dropped release still lets go";
  EXPECT_TRUE(p.KeyHeld(platform::Key::Space)) << "the dropped press still holds the key";
  std::vector<platform::EventType> left;
  while (p.PollEvent(ev) && left.size() < 8) left.push_back(ev.type);
  const std::vector<platform::EventType> want = {platform::EventType::MouseDown, platform::EventType::MouseUp};
  EXPECT_EQ(left, want) << "the right click stays";
}

}  // namespace
}  // namespace talemill::test
