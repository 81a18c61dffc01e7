/*
 * Writes sets of script files into a new directory, runs LoadScript and checks the joined text,
 * the table of file ends and the plain text flag. Numbered text files are joined with a newline
 * after each number, while a scrambled script is loaded as one block. The last test covers the
 * options LoadScript takes from the first line.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/load_script.h"
#include "script/script_keys.h"
#include "script_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// XOR is its own inverse, so this makes what the loader has to undo. The .dat and .zat files use
// separate key constants, passed in by the caller.
std::string Scramble(const std::string& text, uint8_t key) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
  return out;
}

// The files and gameDir must be in place before LoadScript runs. The engine starts with empty text
// and no label table, since loading supplies the text.
std::unique_ptr<TestEngine> Load(const std::string& caseName, const Files& files) {
  std::string dir = MakeTestDir("load_script_" + caseName);
  for (const auto& [name, bytes] : files) WriteFile(dir + "/" + name, bytes);
  auto st = MakeScriptEngine("", false);
  st->shell.gameDir = dir;
  LoadScript(*st);
  return st;
}

// The text of file i as loaded (between the previous file's newline and its own).
std::string FileText(const TestEngine& st, int i) {
  // Each table entry is the offset of that file's closing newline, so the next file begins one
  // byte later. With "a\nb" as file 0 the entry is 3; a missing file 1 then begins and ends at 4
  // and comes out empty.
  int begin = i == 0 ? 0 : st.FileEndTable[static_cast<size_t>(i - 1)] + 1;
  return st.ScriptText.substr(static_cast<size_t>(begin), static_cast<size_t>(st.FileEndTable[static_cast<size_t>(i)] - begin));
}

TEST(LoadScript, ChoiceOfSource) {
  struct Case {
    std::string name;
    Files files;
    std::string start;  // the script's first bytes
    bool plain;
  };
  // Only 0.txt or 00.txt selects the text files; 1.txt by itself leaves the choice to the
  // scrambled script. Among those, .zat goes before .dat.
  const Case cases[] = {
      {"text_beats_dat", {{"0.txt", "plain"}, {"tmscript.dat", Scramble("dat", kScrambleKeyDat)}}, "plain\n", true},
      {"double_zero", {{"00.txt", "zero"}, {"tmscript.dat", Scramble("dat", kScrambleKeyDat)}}, "zero\n", true},
      {"zat_beats_dat",
       {{"tmscript.zat", Scramble("zat", kScrambleKeyZat)}, {"tmscript.dat", Scramble("dat", kScrambleKeyDat)}},
       "zat\n",
       false},
      {"dat_alone", {{"tmscript.dat", Scramble("dat", kScrambleKeyDat)}}, "dat\n", false},
      {"upper_case_names", {{"TMSCRIPT.DAT", Scramble("dat", kScrambleKeyDat)}}, "dat\n", false},
      {"other_files_only", {{"1.txt", "one"}, {"tmscript.dat", Scramble("dat", kScrambleKeyDat)}}, "dat\n", false},
  };
  for (const Case& c : cases) {
    auto st = Load(c.name, c.files);
    // Only the beginning is compared, because plain text goes on with the newlines of the
    // remaining numbers.
    EXPECT_EQ(st->ScriptText.substr(0, c.start.size()), c.start) << c.name;
    EXPECT_EQ(st->ScriptIsPlainText, c.plain) << c.name;
    EXPECT_EQ(st->ScriptLength, static_cast<int>(st->ScriptText.size())) << c.name;
  }
}

TEST(LoadScript, NumberedFilesAndTheirEnds) {
  // The literal is split after \x1a because the escape would otherwise swallow the 'a' of "after"
  // as another hex digit.
  auto st = Load("numbered", {{"0.txt", "a\r\nb"}, {"5.txt", "five"}, {"05.txt", "not me"}, {"7.txt", "x\ry\r\n"},
                              {"9.txt", "before\x1a" "after"}, {"99.txt", "last"}});
  EXPECT_EQ(FileText(*st, 0), "a\nb");      // CR LF becomes LF
  EXPECT_EQ(FileText(*st, 1), "");          // a missing number adds only its newline
  EXPECT_EQ(FileText(*st, 5), "five");      // 5.txt wins over 05.txt
  EXPECT_EQ(FileText(*st, 7), "x\ry\n");    // a lone CR stays
  EXPECT_EQ(FileText(*st, 9), "before");    // 0x1A ends the file
  EXPECT_EQ(FileText(*st, 99), "last");
  EXPECT_EQ(st->ScriptText.back(), '\n');
  EXPECT_EQ(st->FileEndTable[99], static_cast<int>(st->ScriptText.size()) - 1);
}

TEST(LoadScript, LowNumbersAlsoComeFromTwoDigitNames) {
  // File 3 exists only as 03.txt and is still found. A three-digit name is not tried, so 010.txt
  // does not compete with 10.txt.
  auto st = Load("two_digit", {{"0.txt", "zero"}, {"03.txt", "three"}, {"10.txt", "ten"}, {"010.txt", "no"}});
  EXPECT_EQ(FileText(*st, 3), "three");
  EXPECT_EQ(FileText(*st, 10), "ten");
}

TEST(LoadScript, ScrambledKeepsCarriageReturns) {
  auto st = Load("scrambled_cr", {{"tmscript.zat", Scramble("*define\r\ngame\r\n", kScrambleKeyZat)}});
  // Unlike plain text, CR LF is left alone here, but one newline is still added at the end.
  EXPECT_EQ(st->ScriptText, "*define\r\ngame\r\n\n");
  // These entries are no file boundaries, so FileText must not be used on a scrambled script: for
  // file 99 it would begin at 0 + 1 and lose the first byte.
  EXPECT_EQ(st->FileEndTable[0], 0);
  EXPECT_EQ(st->FileEndTable[98], 0);
  EXPECT_EQ(st->FileEndTable[99], 16777215);
}

TEST(LoadScript, NoScriptGivesOneHundredNewlines) {
  auto st = Load("empty", {});
  // Each of the numbers 0 to 99 adds its newline even with no file at all, and loading raises no
  // error.
  EXPECT_EQ(st->ScriptText, std::string(100, '\n'));
  EXPECT_TRUE(st->ScriptIsPlainText);
}

TEST(LoadScript, FirstLineOptions) {
  struct Case {
    std::string name, firstLine;
    int width, height, boundary;
  };
  // Without options the result is 640 by 480 with a boundary of 200. A value is held within 0 to
  // 4096, so 99999 gives 4096 and -5 gives 0, and "value" without digits gives 0 rather than the
  // default. The ';' must be the very first byte of the script.
  const Case cases[] = {
      {"mode800_value", ";mode800,value500\n", 800, 600, 500},
      {"mode400", ";mode400\n", 400, 300, 200},
      {"mode320", ";mode320 and more\n", 320, 240, 200},
      {"value_alone", ";value300\n", 640, 480, 300},
      {"value_no_digits", ";value\n", 640, 480, 0},
      {"value_blanks_sign", ";value  +42\n", 640, 480, 42},
      {"value_without_mode", ";abcdefg,value500\n", 640, 480, 200},  // ",value" needs a mode
      {"value_too_large", ";value99999\n", 640, 480, 4096},
      {"value_negative", ";value-5\n", 640, 480, 0},
      {"upper_case_is_no_option", ";MODE800\n", 640, 480, 200},
      {"not_first", "\n;mode800\n", 640, 480, 200},
  };
  for (const Case& c : cases) {
    auto st = Load(c.name, {{"0.txt", c.firstLine}});
    EXPECT_EQ(st->ScreenWidth, c.width) << c.name;
    EXPECT_EQ(st->ScreenHeight, c.height) << c.name;
    EXPECT_EQ(st->GlobalBoundary, c.boundary) << c.name;
  }
}

}  // namespace
}  // namespace talemill::test
