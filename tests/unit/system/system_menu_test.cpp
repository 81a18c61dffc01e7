/*
 * Runs short scripts through the system menu's commands and reads back the engine state they
 * leave: the menu's items, slots and layout, the right-click mode, and the labels of save slots.
 * Play builds a script from a define part and a game part, runs both and hands over the finished
 * engine, so that a test can go on to send it a right click or ask for a label. Scripts with a bad
 * keyword are run without Play, because there the fatal error is the result wanted.
 */
#include <gtest/gtest.h>

#include "../script/script_test_engine.h"
#include "core/engine_state.h"
#include "script/execute.h"
#include "script/labels.h"
#include "system/commands.h"
#include "system/system_menu.h"

namespace talemill::test {
namespace {

// The define block and the game from *start, with the system menu's commands.
std::unique_ptr<TestEngine> Play(const std::string& define, const std::string& game) {
  // The label after `end` gives rgosub a target that the game part never runs into by itself.
  auto st = MakeScriptEngine("*define\n" + define + "\ngame\n*start\n" + game + "\nend\n*menu_routine\nend\n");
  RegisterCommands(*st, SystemMenuCommands());
  RunCatchingExit(*st, [&] {
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  return st;
}

TEST(SystemMenuCommands, DefineTheMenuAndItsTexts) {
  auto st = Play("rmenu \"save it\",SAVE,\"load it\",load,\"bye\",end\nsavenumber 25\nsavename \"S\",\"L\",\"slot\"\n"
                 "menusetwindow 20,22,4,6,1,0,#102030",
                 "");
  const SystemMenuState& m = st->system.menu;
  ASSERT_EQ(m.items.size(), 3u);
  EXPECT_EQ(m.items[0].label, "save it");
  EXPECT_EQ(m.items[0].action, kActSave);
  EXPECT_EQ(m.items[2].action, kActEnd);
  EXPECT_EQ(m.mode, RightClickMode::Menu);
  EXPECT_EQ(m.slotCount, 20);  // held to 20
  EXPECT_EQ(m.slotPrefix, "slot");
  // From menusetwindow 20,22,4,6: glyph size plus spacing, so 20 + 4 across and 22 + 6 down.
  EXPECT_EQ(m.xStep, 24);
  EXPECT_EQ(m.lineHeight, 28);
  EXPECT_EQ(m.colour, 0x102030);
  EXPECT_EQ(Play("savenumber 0", "")->system.menu.slotCount, 1);
  EXPECT_EQ(Play("roff", "")->system.menu.mode, RightClickMode::Off);
  EXPECT_EQ(Play("rlookback", "")->system.menu.mode, RightClickMode::Backlog);
  EXPECT_FALSE(Play("", "rmode 0")->system.menu.rightClickEnabled);
}

TEST(SystemMenuCommands, BadKeywordsStopTheScript) {
  auto st = MakeScriptEngine("*define\nrmenu \"a\",sleep\ngame\n");
  RegisterCommands(*st, SystemMenuCommands());
  ExpectFatal(*st, [&] { ExecuteScript(*st, ExecMode::Define); }, "エラー", "rmenu命令へのパラメータが間違っています。");
  st = MakeScriptEngine("*define\ngame\n*start\nsystemcall sleep\n");
  RegisterCommands(*st, SystemMenuCommands());
  ExpectFatal(*st, [&] {
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  }, "エラー", "systemcall命令へのパラメータが間違っています。");
}

TEST(RightClick, TheRoutineOfRgosubIsCalledUnlessRightClicksAreOff) {
  auto st = Play("rgosub *menu_routine", "");
  // The place where the script stopped; the call must keep it in its frame as the place to return
  // to.
  const int before = st->ReadPos;
  EXPECT_TRUE(RightClickInWait(*st));
  EXPECT_EQ(st->script.frames.size(), 1u);
  EXPECT_EQ(st->script.frames[0].offset, before);
  EXPECT_NE(st->ReadPos, before);
  EXPECT_FALSE(st->system.menu.insideMenu);  // cleared on the way out

  st = Play("rgosub *menu_routine", "rmode 0");
  EXPECT_FALSE(RightClickInWait(*st));
  EXPECT_TRUE(st->script.frames.empty());
  // `systemcall rmenu` is a right click: nothing while right clicks are disabled.
  RunSystemCall(*st, kActRightClick);
  EXPECT_TRUE(st->script.frames.empty());
}

TEST(SlotLabels, PrefixNumberAndDashesForAnEmptySlot) {
  auto st = Play("savename \"S\",\"L\",\"P\"\nsavenumber 12", "");
  const std::string dashes = [] {
    std::string d;
    for (int i = 0; i < 12; ++i) d += "\x81\x7c";
    return d;
  }();
  // Starts true, so the false expected below can only come from SlotLabel writing it.
  bool exists = true;
  // Below 10 a full-width space keeps the columns when there are more than nine slots.
  EXPECT_EQ(SlotLabel(*st, 3, &exists), "P\x81\x40\x82\x52\x81\x40" + dashes);
  EXPECT_FALSE(exists);
  // Two digits fill both columns, so no space is put before them; a caller that doesn't need the
  // flag passes null.
  EXPECT_EQ(SlotLabel(*st, 12, nullptr), "P\x82\x50\x82\x51\x81\x40" + dashes);
}

}  // namespace
}  // namespace talemill::test
