// The text engine's waits on a millisecond clock that wraps round at 32 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/engine_state.h"
#include "text/click_wait.h"
#include "text/text_engine.h"
#include "text_test_fonts.h"
#include "../graphics/graphics_test_util.h"

namespace talemill {
namespace {

// The clock shows the low 32 bits of a counter that starts 200 ms before the wrap.
class WrappingClock : public test::ClockPlatform {
 public:
  static constexpr uint64_t kStart = 0xFFFF'FF38;
  WrappingClock() { now = kStart; }
  uint64_t NowMs() override { return static_cast<uint32_t>(now); }
  uint64_t Spent() const { return now - kStart; }
};

// A pump that only lets the clock run; a wait still going after 10 s is ended from outside, so a
// wait that misses its deadline fails the test instead of hanging it.
int PumpClockOnly(EngineState& st, PumpVariant) {
  auto& clock = static_cast<WrappingClock&>(*st.platform);
  platform::Event ev;
  clock.PollEvent(ev);
  if (clock.Spent() > 10000) st.shell.ShutdownInProgress = true;
  return 0;
}

struct WrapEngine {
  WrappingClock clock;
  EngineState st;
  WrapEngine() {
    st.platform = &clock;
    st.hooks.pump = PumpClockOnly;
  }
};

TEST(WaitClock, MsBetweenCountsAcrossTheWrap) {
  EXPECT_EQ(MsBetween(100, 350), 250u);
  EXPECT_EQ(MsBetween(0xFFFF'FF38, 0x12C), 500u);
  EXPECT_EQ(MsBetween(0xFFFF'FF38, 0x1'0000'012C), 500u);
}

TEST(WaitClock, WaitsThatSpanTheWrapEndOnTime) {
  struct Case {
    const char* what;
    void (*setUp)(TextState&);
    void (*wait)(EngineState&);
    uint64_t ms;
  };
  const Case cases[] = {
      {"timed wait", [](TextState&) {}, [](EngineState& st) { TimedWait(st, 500, false); }, 500},
      {"clickable timed wait", [](TextState&) {}, [](EngineState& st) { TimedWait(st, 400, true); }, 400},
      {"autoclick",
       [](TextState& t) {
         t.autoClick = true;
         t.autoClickTime = 300;
       },
       ClickWait, 300},
      {"auto mode",
       [](TextState& t) {
         t.autoMode = true;
         t.autoModeTime = 600;
       },
       ClickWait, 600},
      {"auto mode by characters",
       [](TextState& t) {
         t.autoMode = true;
         t.autoModeTime = -50;
         t.statementChars = 9;
       },
       ClickWait, 450},
  };
  for (const Case& c : cases) {
    WrapEngine e;
    c.setUp(e.st.text);
    c.wait(e.st);
    EXPECT_FALSE(e.st.shell.ShutdownInProgress) << c.what << ": the wait missed its end";
    EXPECT_GE(e.clock.Spent(), c.ms) << c.what;
    EXPECT_LE(e.clock.Spent(), c.ms + 10) << c.what;
  }
}

// Each character waits its time in full, also the one whose wait spans the wrap.
TEST(WaitClock, TheTextSpeedWaitSpansTheWrap) {
  WrapEngine e;
  TextState& t = e.st.text;
  t.pageFace = test::kGothicFontFile;
  t.window.speed = 150;
  DrawDisplayText(e.st, "\x82\xa0\x82\xa2");  // two characters: the second waits across the wrap
  EXPECT_GE(e.clock.Spent(), 300u);
  EXPECT_LE(e.clock.Spent(), 320u);
}

}  // namespace
}  // namespace talemill
