/*
 * Feeds archive commands to the engine as script text and checks the settings they leave in
 * st->archive. DefineEngine wraps the commands in a define block and registers their table; each
 * test then executes the script in Define mode and reads the fields back.
 */
#include "archive/archive.h"
#include "archive/commands.h"
#include "script/command_table.h"
#include "script/execute.h"
#include "../script/script_test_engine.h"

namespace talemill::test {
namespace {

std::unique_ptr<TestEngine> DefineEngine(const std::string& define) {
  auto st = MakeScriptEngine("*define\n" + define + "\ngame\n*start\nend\n");
  RegisterCommands(*st, ArchiveCommands());
  return st;
}

TEST(ArchiveCommands, Settings) {
  struct Case {
    std::string define;
    bool on, shift1, shift2;
    std::string folder, second;
  };
  // Exactly one trailing backslash is dropped from a folder: the script's "data\" becomes data,
  // while "a\b\\" keeps one and becomes a\b\. The first row pins the defaults.
  const Case cases[] = {
      {"", false, false, false, "", ""},
      {"tma", true, false, false, "", ""},
      {"tm2", true, true, false, "", ""},
      {"tm3", true, false, true, "", ""},
      {"tm2 : tm3", true, true, true, "", ""},
      {"tmadir \"data\\\"", false, false, false, "data", ""},
      {"tmadir \"a\\b\\\\\"", false, false, false, "a\\b\\", ""},
      {"addtmadir \"add\\\"", false, false, false, "", "add"},
  };
  for (const Case& c : cases) {
    auto st = DefineEngine(c.define);
    RunCatchingExit(*st, [&] { ExecuteScript(*st, ExecMode::Define); });
    EXPECT_FALSE(st->fatal) << c.define << ": " << st->message;
    EXPECT_EQ(st->archive.archivesOn, c.on) << c.define;
    EXPECT_EQ(st->archive.shift1, c.shift1) << c.define;
    EXPECT_EQ(st->archive.shift2, c.shift2) << c.define;
    EXPECT_EQ(st->archive.archiveFolder, c.folder) << c.define;
    EXPECT_EQ(st->archive.secondArchiveFolder, c.second) << c.define;
  }
}

TEST(ArchiveCommands, PluginListsAreLowercasedAndLimited) {
  auto st = DefineEngine("arc \"Movies.DAT|TmilUnarc.dll\" : spi \"IFPNG.SPI|PNG\"");
  RunCatchingExit(*st, [&] { ExecuteScript(*st, ExecMode::Define); });
  ASSERT_EQ(st->archive.archivePlugins.size(), 1u);
  EXPECT_EQ(st->archive.archivePlugins[0], "movies.dat|tmilunarc.dll");
  EXPECT_EQ(ImagePluginFor(*st, "png"), "ifpng.spi");

  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "spi \"a.spi|x\"\n";
  // A new engine starts with empty lists, so the fifty lines fill the image plug-in list exactly.
  // The command after them is the 51st: it is fatal, and the list stays at 50.
  st = DefineEngine(fifty + "spi \"b.spi|y\"");
  ExpectFatal(*st, [&] { ExecuteScript(*st, ExecMode::Define); }, "エラー", "SPI設定が多すぎます。");
  EXPECT_EQ(st->archive.imagePlugins.size(), 50u);
}

}  // namespace
}  // namespace talemill::test
