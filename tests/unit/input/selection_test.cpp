// The selection loop played through the headless back end: menu mode's layout, keys and
// cancel, and what a normal selection lends to the right-click action and the backlog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "graphics/compose.h"
#include "input/list_text.h"
#include "input/selection.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "headless_engine.h"
#include "test_support.h"
#include "text/click_wait.h"

namespace talemill::test {
namespace {

using Engine = HeadlessEngine;

Engine MakeEngine(const std::string& name, const std::string& timeline) {
  Engine e = MakeHeadlessEngine("selection/" + name, timeline);
  InitGraphics(*e.st);
  return e;
}

// Three texts of 8 bytes on a 640 x 480 screen with a 16-pixel step and 18-pixel lines: the
// hit area runs from x 288 to 351, the lines from y 222, 240 and 258.
const std::vector<std::string> kItems = {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC"};

int RunMenu(EngineState& st) {
  MenuLook look;
  look.glyphWidth = look.glyphHeight = 16;
  look.xStep = 16;
  look.lineHeight = 18;
  BeginMenuLists(st, look);
  const int chosen = RunSelection(st, kItems, 0, 0);
  EndMenuLists(st);
  return chosen;
}

TEST(MenuSelection, ClicksKeysAndCancel) {
  const struct {
    const char* what;
    const char* timeline;
    int expected;
  } cases[] = {
      {"a click on the second line", "100 click 300 245\n", 1},
      {"the left edge is inside", "100 click 288 260\n", 2},
      {"the right edge is outside, then a click inside", "100 click 352 245\n200 click 351 245\n", 1},
      {"above the first line nothing is chosen", "100 click 300 221\n200 click 300 222\n", 0},
      {"Down from nothing lights the first, Enter takes it", "100 move 10 10\n200 key Down\n400 key Return\n", 0},
      {"Up from nothing wraps to the last", "100 move 10 10\n200 key Up\n400 key Space\n", 2},
      {"a right click cancels", "100 move 300 245\n200 rclick 300 245\n", -1},
      {"Escape cancels", "100 key Escape\n", -1},
  };
  for (const auto& c : cases) {
    Engine e = MakeEngine("menu", c.timeline);
    EXPECT_EQ(RunMenu(*e.st), c.expected) << c.what;
    EXPECT_FALSE(InMenuLists(*e.st));
  }
}

TEST(MenuSelection, APendingResetEndsIt) {
  Engine e = MakeEngine("menu_reset", "");
  SetPendingWork(*e.st, PendingWork::Reset);
  EXPECT_EQ(RunMenu(*e.st), 0);
}

int actionCalls = 0;
bool actionTakesOver = false;
bool CountingAction(EngineState&) {
  ++actionCalls;
  return actionTakesOver;
}
int backlogViews = 0;
bool CountingBacklog(EngineState&) {
  ++backlogViews;
  return true;
}

TEST(Selection, RightClickAndWheelLendTheirActions) {
  // Texts on lines 0 and 1 of the default window (origin 21, 16; steps 26, 28).
  const std::vector<std::string> texts = {"AAAA", "BBBB"};
  for (const bool takesOver : {false, true}) {
    Engine e = MakeEngine(takesOver ? "takes_over" : "goes_on",
                          "100 rclick 5 5\n200 wheel 1\n300 wheel -1\n400 click 30 50\n");
    actionCalls = backlogViews = 0;
    actionTakesOver = takesOver;
    SetSelectionRightClickAction(*e.st, CountingAction);
    RegisterBacklogViewer(*e.st, CountingBacklog);
    const int chosen = RunSelection(*e.st, texts, 0, 0);
    EXPECT_EQ(actionCalls, 1);
    if (takesOver) {
      EXPECT_EQ(chosen, -1);
      EXPECT_EQ(backlogViews, 0);
    } else {
      EXPECT_EQ(chosen, 1);
      EXPECT_EQ(backlogViews, 1);  // only the turn away from the player
    }
  }
}

}  // namespace
}  // namespace talemill::test
