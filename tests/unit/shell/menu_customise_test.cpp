/*
 * Runs define blocks that contain menu commands and checks the menu tree they leave behind.
 * DefineBlock builds a script engine, registers the shell commands next to the script ones and
 * fills in the resource menu, but executes nothing. The tests call ExecuteScript themselves, which
 * lets them expect an error from it or change settings before ticks are worked out again.
 */
#include <gtest/gtest.h>

#include "../script/script_test_engine.h"
#include "script/command_table.h"
#include "script/execute.h"
#include "shell/commands.h"
#include "shell/menu.h"

namespace talemill::test {
namespace {

std::unique_ptr<TestEngine> DefineBlock(const std::string& body) {
  // The body must be empty or end with a newline, because "game" follows it directly and has to
  // start a line.
  auto st = MakeScriptEngine("*define\n" + body + "game\n*start\nend\n");
  RegisterCommands(*st, ShellCommands());
  BuildResourceMenu(st->shell.menu);
  return st;
}

TEST(MenuCustomise, InsertedItemsAppearInReverseOrder) {
  // Each item is inserted at the front, so the last one comes first. The item kind may be a bare
  // word or a quoted string, in upper or lower case.
  auto st = DefineBlock("resetmenu\ninsertmenu \"版情報\",VERSION\ninsertmenu \"おわり\",\"end\"\n");
  ExecuteScript(*st, ExecMode::Define);
  const auto& bar = st->shell.menu.bar;
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0].caption, "おわり");
  EXPECT_EQ(bar[0].command, kCmdEnd);
  EXPECT_EQ(bar[1].caption, "版情報");
  EXPECT_EQ(bar[1].command, kCmdVersion);
  EXPECT_TRUE(st->shell.menu.customised);
}

TEST(MenuCustomise, DepthFillsTheFirstSubmenuWithTicksFromTheSettings) {
  // SUB puts an empty popup at the front of the bar. The final 1 sends the next three items into
  // it, again each at the front, so they end up as speed, on, off.
  auto st = DefineBlock(
      "resetmenu\ninsertmenu \"終了\",END\ninsertmenu \"音\",SUB\n"
      "insertmenu \"オフ\",WAVEOFF,1\ninsertmenu \"オン\",waveon,1\ninsertmenu \"速度\",TEXTSPEED,1\n");
  ExecuteScript(*st, ExecMode::Define);
  const auto& bar = st->shell.menu.bar;
  ASSERT_EQ(bar.size(), 2u);
  ASSERT_TRUE(bar[0].popup);
  ASSERT_EQ(bar[0].children.size(), 3u);
  EXPECT_EQ(bar[0].children[0].command, kCmdTextSpeedDialog);
  EXPECT_EQ(bar[0].children[1].command, kCmdSoundOn);
  EXPECT_TRUE(bar[0].children[1].ticked);  // sound starts on
  EXPECT_FALSE(bar[0].children[2].ticked);
  EXPECT_TRUE(st->text.speedMenuAdded);
}

TEST(MenuCustomise, GameTicksTheBuiltMenuFromTheSettingsTheDefineBlockLeft) {
  auto st = DefineBlock(
      "resetmenu\ninsertmenu \"速\",TEXTFAST\ninsertmenu \"普\",TEXTMIDDLE\ninsertmenu \"版\",VERSION\n");
  ExecuteScript(*st, ExecMode::Define);  // ends at `game`
  EXPECT_TRUE(MenuTicked(st->shell.menu, kCmdTextNormal));
  st->text.speedMenuIndex = 2;  // as a later define command would leave it
  // The ticks made at `game` no longer match the index. This call works them out again, so it has
  // to clear the normal speed as well as tick the fast one.
  MenuAtDefineEnd(*st);
  EXPECT_TRUE(MenuTicked(st->shell.menu, kCmdTextFast));
  EXPECT_FALSE(MenuTicked(st->shell.menu, kCmdTextNormal));
  EXPECT_FALSE(MenuTicked(st->shell.menu, kCmdVersion));
}

TEST(MenuCustomise, KillMenuRemovesTheBarItemAtThatPosition) {
  // Positions refer to the bar as each command finds it: ten items become nine, then eight.
  // Position 40 is past the end and changes nothing.
  auto st = DefineBlock("killmenu 0\nkillmenu 8\nkillmenu 40\n");
  ExecuteScript(*st, ExecMode::Define);
  const auto& bar = st->shell.menu.bar;
  ASSERT_EQ(bar.size(), 8u);
  EXPECT_EQ(bar.front().caption, "フォント");
  EXPECT_EQ(bar.back().caption, "バージョン情報");  // "終了" was at 8 after the first removal
}

TEST(MenuCustomise, Errors) {
  struct Case {
    std::string body, message;
  };
  const Case cases[] = {
      {"resetmenu\nresetmenu\n", "resetmenuは一度だけしか使えません。"},
      {"insertmenu \"a\",END\n", "resetmenuを使わないとメニューをカスタムできません。"},
      {"resetmenu\ninsertmenu \"a\",QUIT\n", "メニューカスタマイズ指定が間違っています。"},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case, since a resetmenu already used would change the error the next
    // one raises.
    auto st = DefineBlock(c.body);
    ExpectFatal(*st, [&] { ExecuteScript(*st, ExecMode::Define); }, "エラー", c.message);
  }
}

TEST(MenuCustomise, DeleteMenuTakesTheBarOffAndSkipsTheFontListing) {
  auto st = DefineBlock("deletemenu\n");
  ExecuteScript(*st, ExecMode::Define);
  EXPECT_TRUE(st->shell.menu.removed);
  AddInstalledFontsToMenu(*st);
  EXPECT_TRUE(st->shell.menu.fontFaces.empty());
}

TEST(MenuFonts, InstalledFacesComeBeforeDefault) {
  auto st = DefineBlock("");
  AddInstalledFontsToMenu(*st);
  // No define block has run, so the bar is still the resource menu, with the fonts at position 1.
  const MenuNode& fonts = st->shell.menu.bar[1];
  ASSERT_FALSE(st->shell.menu.fontFaces.empty());  // the build installs the IPA gothic
  ASSERT_EQ(fonts.children.size(), st->shell.menu.fontFaces.size() + 1);
  EXPECT_EQ(fonts.children.front().command, 0);
  EXPECT_EQ(fonts.children.back().command, kCmdFontDefault);
  EXPECT_TRUE(fonts.children.back().ticked);

  // Installed faces take command numbers from 0, matching their index in fontFaces. The default
  // face is kept as an empty name.
  RunMenuCommand(*st, 0);
  EXPECT_EQ(st->shell.menu.fontFace, st->shell.menu.fontFaces[0]);
  EXPECT_TRUE(MenuTicked(st->shell.menu, 0));
  EXPECT_FALSE(MenuTicked(st->shell.menu, kCmdFontDefault));
  RunMenuCommand(*st, kCmdFontDefault);
  EXPECT_TRUE(st->shell.menu.fontFace.empty());
  EXPECT_FALSE(MenuTicked(st->shell.menu, 0));
}

}  // namespace
}  // namespace talemill::test
