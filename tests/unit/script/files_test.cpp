/*
 * Plays short scripts, each test in its own directory, and compares the variables, the exit result
 * and the bytes on disk with what the csv, file and ini commands should leave behind. PlayScript
 * takes the definitions part, the game part and the directory, and hands back both the result and
 * the engine, so a test can look at engine state after the script has ended. The last two tests
 * call the ini lookup and the process functions directly, with no script in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/process.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/ini_reader.h"
#include "script/script_keys.h"
#include "script_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

// XOR with one key byte undoes itself, so the same helper builds scrambled input for a read and
// the expected bytes of a write. The cast to uint8_t keeps bytes such as 0x82 from being
// sign-extended where char is signed.
std::string Scramble(std::string s) {
  for (char& c : s) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyData);
  return s;
}

TEST(CsvCommands, WriteThenReadBack) {
  std::string dir = MakeTestDir("csv_round_trip");
  // The row mixes the argument forms: %5 is still 0, so %5+1 writes 1, $1 is still empty and
  // leaves nothing between its commas, and both aliases are written as their values. The file is
  // created as Out.csv and reopened as out.csv, so the lookup has to ignore case.
  Played p = PlayScript("numalias ten,10\nstralias word,\"w\"",
                        "csvopen \"Out.csv\",\"w\"\n"
                        "csvwrite 1,-2,%5+1,\"a b\",$1,ten,word\n"
                        "csvwrite \"あ\"\n"
                        "csvclose\n"
                        "csvopen \"out.csv\",\"r\"\n"
                        "csvread %10,%11,%12,$10,$11,%13,$12\n"
                        "csveof %20\n"
                        "csvread $13\n"
                        "csveof %21\n"
                        "csvread $14\n"
                        "csveof %22\n"
                        "csvclose",
                        dir);
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  // CR LF stands between rows, not after the last one. The hiragana of the script ends up as its
  // two Shift_JIS bytes, 82 A0.
  EXPECT_EQ(ReadFile(dir + "/Out.csv"), "1,-2,1,a b,,10,w\r\n\x82\xa0");
  const auto& n = p.st->script.numVars;
  const auto& s = p.st->script.strVars;
  EXPECT_EQ(n[10], 1);
  EXPECT_EQ(n[11], -2);
  EXPECT_EQ(n[12], 1);
  EXPECT_EQ(s[10], "a b");
  EXPECT_EQ(s[11], "");
  EXPECT_EQ(n[13], 10);
  EXPECT_EQ(s[12], "w");
  // One row is still unread here, so the end is not reported yet.
  EXPECT_EQ(n[20], 0);
  EXPECT_EQ(s[13], "\x82\xa0");
  EXPECT_EQ(n[21], 1);  // that read reached the end
  // Reading past the end is no error: the script goes on and the variable is empty.
  EXPECT_EQ(s[14], "");
  EXPECT_EQ(n[22], 1);
  // An empty name is how the engine state shows that no csv file is open.
  EXPECT_TRUE(p.st->script.csv.name.empty());
}

TEST(CsvCommands, ScrambledModes) {
  std::string dir = MakeTestDir("csv_scrambled");
  Played p = PlayScript("", "csvopen \"s.csv\",\"wc\"\ncsvwrite 12,\"x\"\ncsvwrite 3\ncsvclose", dir);
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  // The comma and the line break are scrambled along with the fields.
  EXPECT_EQ(ReadFile(dir + "/s.csv"), Scramble("12,x\r\n3"));
  // Blanks inside a number field are dropped, so " 4 5\t" reads as 45 and the intlimit range 0 to
  // 9 brings it down to 9. In the second field 0x82 is a lead byte, so the comma behind it does
  // not end the field. The third value comes from the next line: one csvread may run across a line
  // break.
  WriteFile(dir + "/in.csv", Scramble(" 4 5\t,\x82,z\r\nnext"));
  p = PlayScript("intlimit 1,0,9", "csvopen \"in.csv\",\"rc\"\ncsvread %1,$2,$3\ncsvclose", dir);
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  EXPECT_EQ(p.st->script.numVars[1], 9);  // 45, then the limits
  EXPECT_EQ(p.st->script.strVars[2], "\x82,z");  // the byte after a lead byte is taken with it
  EXPECT_EQ(p.st->script.strVars[3], "next");
}

TEST(CsvCommands, LinesReachTheFileWithoutClose) {
  std::string dir = MakeTestDir("csv_unclosed");
  // There is no csvclose, and p still holds the engine when the file is read, so the rows must be
  // on disk before the engine is destroyed.
  Played p = PlayScript("", "csvopen \"u.csv\",\"w\"\ncsvwrite 1,2\ncsvwrite 3", dir);
  EXPECT_EQ(p.result.code, 0);
  EXPECT_EQ(ReadFile(dir + "/u.csv"), "1,2\r\n3");
}

TEST(CsvCommands, FieldsHold511Bytes) {
  std::string dir = MakeTestDir("csv_long_field");
  // The first 511 of the 600 bytes are kept and the other 89 are dropped up to the comma. They
  // must not spill into $1, which still gets the second field.
  WriteFile(dir + "/long.csv", std::string(600, 'x') + ",y");
  Played p = PlayScript("", "csvopen \"long.csv\",\"r\"\ncsvread $0,$1\ncsvclose", dir);
  EXPECT_EQ(p.st->script.strVars[0], std::string(511, 'x'));
  EXPECT_EQ(p.st->script.strVars[1], "y");
}

TEST(CsvCommands, ArchiveCopyIsRemovedOnClose) {
  std::string dir = MakeTestDir("csv_archive");
  // The engine is built by hand because the extractResource hook has to be in place before the
  // script runs.
  auto st = MakeScriptEngine("*define\ngame\n*start\ncsvopen \"packed.csv\",\"r\"\ncsvread $0\ncsvclose\nend\n");
  st->shell.gameDir = dir;
  st->TempFolder = dir + "/tmp";
  fs::create_directories(st->TempFolder);
  // Stands in for the archive: packed.csv is not in the game directory, so csvopen gets its file
  // from this hook, which writes a temporary copy and returns its path through hostPath.
  st->script.calls.extractResource = [](EngineState& e, std::string_view, std::string& hostPath) {
    hostPath = e.TempFolder + "/copy.csv";
    WriteFile(hostPath, "from archive");
    return true;
  };
  // The define section runs first, then the jump to the start label sets the read position for the
  // game part.
  RunResult r = RunCatchingExit(*st, [&] {
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(st->script.strVars[0], "from archive");
  // The engine is still alive, so the copy was removed by the script's run and not by a
  // destructor.
  EXPECT_FALSE(fs::exists(st->TempFolder + "/copy.csv"));
}

TEST(CsvCommands, Errors) {
  std::string dir = MakeTestDir("csv_errors");
  struct Case {
    std::string game, title, message;
  };
  // Names that climb out with ".." or start at the root fail with the same message as a missing
  // file.
  const Case cases[] = {
      {"csvread $0", "エラー", "csvファイルを開いていません。"},
      {"csvwrite 1", "エラー", "csvファイルを開いていません。"},
      {"csvopen \"a.csv\",\"w\"\ncsvopen \"b.csv\",\"w\"", "エラー", "CSVファイルを二つ同時に開こうとしました。"},
      {"csvopen \"missing.csv\",\"r\"", "エラー", "csvファイルが開けません。"},
      {"csvopen \"a.csv\",\"x\"", "エラー", "csvファイルが開けません。"},
      {"csvopen \"../outside.csv\",\"w\"", "エラー", "csvファイルが開けません。"},
      {"csvopen \"/tmp/outside.csv\",\"w\"", "エラー", "csvファイルが開けません。"},
      {"csvopen \"a.csv\",\"w\"\ncsvwrite nothing", "エラー", "csvwriteの指定が間違っています。"},
      {"csvopen \"a.csv\",\"w\"\ncsvclose\ncsvopen \"a.csv\",\"r\"\ncsvread ?1", "エラー", "csvreadの指定が間違っています。"},
      {"csveof 0", "構文エラー", "csveofの第一引数は数字変数です。"},
  };
  // Each case plays in a new engine, so a file left open by a failed case does not affect the
  // next. The directory is shared, and a.csv stays in it.
  for (const Case& c : cases) {
    Played p = PlayScript("", c.game, dir);
    EXPECT_EQ(p.result.code, 1) << c.game;
    EXPECT_EQ(p.result.title, c.title) << c.game;
    EXPECT_EQ(p.result.message, c.message) << c.game;
  }
  CsvFile closedAfterwards;
  EXPECT_TRUE(closedAfterwards.name.empty());
}

TEST(FileCommands, CreateReadRemove) {
  std::string dir = MakeTestDir("file_commands");
  // The length is given because construction from the bare literal would stop at the embedded
  // zero: 4 + 1 + 5 = 10 bytes.
  WriteFile(dir + "/Data/Note.TXT", std::string("text\0after", 10));
  // Lower case and backslashes must still find Data/Note.TXT. The ".." names and the missing file
  // raise no error, so the script runs to its end with code 0.
  Played p = PlayScript("",
                        "fileexist %0,\"data\\note.txt\"\nfileexist %1,\"none.txt\"\n"
                        "readfile $0,\"data\\note.txt\"\n"
                        "filecreate \"made.txt\"\nfileexist %2,\"made.txt\"\n"
                        "fileremove \"made.txt\"\nfileexist %3,\"made.txt\"\n"
                        "filecreate \"..\\escape.txt\"\nfileremove \"data\\..\\data\\note.txt\"\n"
                        "labelexist %4,*Start\nlabelexist %5,*nowhere\n"
                        "readfile $1,\"none.txt\"",
                        dir);
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  const auto& n = p.st->script.numVars;
  EXPECT_EQ(n[0], 1);
  EXPECT_EQ(n[1], 0);
  EXPECT_EQ(p.st->script.strVars[0], "text");  // ends at the zero byte
  EXPECT_EQ(n[2], 1);
  EXPECT_EQ(n[3], 0);
  EXPECT_EQ(n[4], 1);
  EXPECT_EQ(n[5], 0);
  EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape.txt"));
  EXPECT_TRUE(fs::exists(dir + "/Data/Note.TXT"));  // a ".." name is never removed
}

TEST(FileCommands, ChkDbgLooksForItsMarker) {
  std::string dir = MakeTestDir("chkdbg");
  // The marker's presence alone decides: the same script gives 0 before the empty file exists and
  // 1 after. A literal in place of the variable is an error.
  Played p = PlayScript("chkdbg %0", "", dir);
  EXPECT_EQ(p.st->script.numVars[0], 0);
  WriteFile(dir + "/58027394", "");
  p = PlayScript("chkdbg %0", "", dir);
  EXPECT_EQ(p.st->script.numVars[0], 1);
  p = PlayScript("chkdbg 0", "", dir);
  EXPECT_EQ(p.result.message, "chkdbgの第一引数は数字変数です。");
}

TEST(FileCommands, GetIni) {
  std::string dir = MakeTestDir("getini");
  // The same key in [Other] must be passed over. Section and key match in either case, and the
  // blanks and quotes around the value are removed.
  WriteFile(dir + "/game.ini", "; settings\r\n[Other]\r\nName=no\r\n[Main]\r\n  name = \"Hello World\"  \r\nsize=12\r\n");
  Played p = PlayScript("",
                        "getini $0,\"game.ini\",\"main\",\"NAME\"\ngetini $1,\"game.ini\",\"Main\",\"size\"\n"
                        "getini $2,\"game.ini\",\"Main\",\"none\"\ngetini $3,\"none.ini\",\"a\",\"b\"",
                        dir);
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  EXPECT_EQ(p.st->script.strVars[0], "Hello World");
  EXPECT_EQ(p.st->script.strVars[1], "12");
  EXPECT_EQ(p.st->script.strVars[2], "");
  EXPECT_EQ(p.st->script.strVars[3], "");
}

TEST(IniReader, Values) {
  struct Case {
    std::string text, section, key;
    std::optional<std::string> value;
  };
  // A key with nothing after '=' yields an empty string, a line without '=' yields no value;
  // getini returns "" for a missing key, so the difference is tested here. Quotes go only as a
  // pair, and the first match wins, even over a later section of the same name.
  const Case cases[] = {
      {"[a]\nk=v\n", "a", "k", "v"},
      {"[A]\r\nK = v w \r\n", "a", "k", "v w"},
      {"[a]\nk='q'\n", "a", "k", "q"},
      {"[a]\nk=\"q\n", "a", "k", "\"q"},
      {"[a]\n;k=v\n", "a", "k", std::nullopt},
      {"k=v\n[a]\n", "a", "k", std::nullopt},
      {"[a]\nk=1\n[b]\nk=2\n", "b", "k", "2"},
      {"[a]\nk=1\n[b]\n[a]\nk=2\n", "a", "k", "1"},
      {"[a]\nk=1\nk=2\n", "a", "k", "1"},
      {"[a]\nk=\n", "a", "k", ""},
      {"[a]\nkey\n", "a", "key", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindIniValue(c.text, c.section, c.key), c.value) << c.text;
}

TEST(Processes, ArgumentVectorsAndWaiting) {
  using platform::SplitCommandLine;
  // Quotes only group: they may open in the middle of a word, so c"d e" becomes cd e, and an empty
  // pair still counts as an argument.
  EXPECT_EQ(SplitCommandLine("prog a  b"), (std::vector<std::string>{"prog", "a", "b"}));
  EXPECT_EQ(SplitCommandLine("\"my prog\" \"a b\" c\"d e\""), (std::vector<std::string>{"my prog", "a b", "cd e"}));
  EXPECT_EQ(SplitCommandLine("x \"\""), (std::vector<std::string>{"x", ""}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());

  std::string dir = MakeTestDir("process");
  // Words are passed as they are: no shell sees the ';'.
  int64_t pid = platform::StartProcess({"touch", "made; rm -rf x"}, dir);
  // Stops here on failure, so that the wait below never gets -1 as a process id.
  ASSERT_GT(pid, 0);
  // touch runs on its own, so its file can be looked for only after the wait.
  EXPECT_TRUE(platform::WaitForProcess(pid, 10000));
  EXPECT_TRUE(fs::exists(dir + "/made; rm -rf x"));
  // A program that cannot be found is reported by the start itself.
  EXPECT_EQ(platform::StartProcess({"no-such-program-here"}, dir), -1);
}

}  // namespace
}  // namespace talemill::test
