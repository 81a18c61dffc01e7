/*
 * Checks the text of the fatal error box: the message, the file and line of the read position, and
 * the script text leading up to it. PlainScript and ScrambledScript lay out ScriptText and
 * FileEndTable by hand, PointAt sets ReadPos, and Box creates the files whose presence decides how
 * a file number is written. The excerpt starts at the third newline before ReadPos, or at offset 0
 * if there are fewer, and stops just before ReadPos.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_state.h"
#include "shell/shell.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// A script laid out as the loader lays out plain files: each file's text, then one newline;
// a missing number adds only the newline.
struct ScriptFile {
  int number;
  std::string text;
};

std::unique_ptr<EngineState> PlainScript(const std::vector<ScriptFile>& files) {
  auto st = std::make_unique<EngineState>();
  for (int i = 0; i < 100; ++i) {
    for (const ScriptFile& f : files) {
      if (f.number == i) st->ScriptText += f.text;
    }
    // Taken before the newline is added, so the entry is the offset of the newline that closes
    // file i. With "one\n" as file 0 and no others, entries 0, 1 and 2 are 4, 5 and 6.
    st->FileEndTable[static_cast<size_t>(i)] = static_cast<int>(st->ScriptText.size());
    st->ScriptText += '\n';
  }
  st->ScriptText += '\0';
  return st;
}

// The zero entries put each offset above 0 past the end of files 0 to 98, while the last entry
// lies beyond the texts used here.
std::unique_ptr<EngineState> ScrambledScript(const std::string& text) {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = text + '\n' + '\0';
  st->FileEndTable.fill(0);
  st->FileEndTable[99] = 16777215;
  return st;
}

// ReadPos at the first byte of `marker` (after `skip` bytes of it).
void PointAt(EngineState& st, const std::string& marker, int skip = 0) {
  // The first occurrence counts, so the marker must be present and must not appear earlier in the
  // text.
  st.ReadPos = static_cast<int>(st.ScriptText.find(marker)) + skip;
}

struct BoxCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  std::unique_ptr<EngineState> (*make)();
  std::vector<std::string> filesInFolder;
  std::string expected;
};

std::string Box(EngineState& st, const std::vector<std::string>& files, const char* testName) {
  st.shell.gameDir = MakeTestDir(std::string("fatal_box/") + testName);
  // The content does not matter, as the excerpt is taken from ScriptText; the box needs the names.
  for (const std::string& f : files) WriteFile(st.shell.gameDir + "/" + f, "x");
  return BuildErrorBoxText(st, "message");
}

TEST(BuildErrorBoxText, TableOfLocations) {
  const BoxCase cases[] = {
      {"first_line_of_0",
       [] {
         auto st = PlainScript({{0, "bad line here\nsecond\n"}});
         PointAt(*st, "line");
         return st;
       },
       {"0.txt"},
       "message\n\n0.txt line:1\nbad "},
      {"zero_padded_file_counts_its_own_lines",
       [] {
         auto st = PlainScript({{5, "l1\nl2\nl3\nerr here\n"}});
         PointAt(*st, "here");
         return st;
       },
       {"05.txt"},
       "message\n\n05.txt line:4\n\n|l2\n|l3\n>err "},
      {"plain_name_when_it_exists",
       [] {
         auto st = PlainScript({{0, "a\nb\n"}, {12, "x\ny\nz\nw!\n"}});
         PointAt(*st, "w!", 1);
         return st;
       },
       {"0.txt", "12.txt"},
       "message\n\n12.txt line:4\n\n|y\n|z\n>w"},
      {"fewer_than_three_newlines_start_at_offset_0",
       [] {
         auto st = PlainScript({{0, "one\ntwo three\n"}});
         PointAt(*st, "three");
         return st;
       },
       {"0.txt"},
       "message\n\n0.txt line:2\none\n>two "},
      {"error_right_after_a_newline",
       [] {
         auto st = PlainScript({{0, "one\ntwo\n"}});
         PointAt(*st, "two");
         return st;
       },
       {"0.txt"},
       "message\n\n0.txt line:2\none\n>"},
      {"scrambled_table_steps_one_file_per_offset",
       [] {
         auto st = ScrambledScript("x\ny\nz");
         PointAt(*st, "z");
         return st;
       },
       {},
       "message\n\n03.txt line:2\nx\n|y\n>"},
      {"file_number_stops_at_99",
       [] {
         auto st = ScrambledScript(std::string(150, 'a') + "\nbad");
         PointAt(*st, "bad", 1);
         return st;
       },
       {},
       "message\n\n099.txt line:2\n" + std::string(150, 'a') + "\n>b"},
      {"file_number_stops_at_99_even_past_the_table",
       [] {
         auto st = ScrambledScript(std::string(120, 'a') + "\nbad");
         // Now the text runs past the last entry as well, and the number must still stay at 99.
         st->FileEndTable[99] = 0;
         PointAt(*st, "bad", 2);
         return st;
       },
       {"99.txt"},
       "message\n\n99.txt line:2\n" + std::string(120, 'a') + "\n>ba"},
      {"read_position_past_the_end_is_clamped",
       [] {
         auto st = PlainScript({{0, "only"}});
         st->ReadPos = 1 << 30;
         return st;
       },
       {"0.txt"},
       // The whole text: the last file-end newlines shown, the location in file 99.
       "message\n\n099.txt line:2\n\n|\n|\n>"},
  };
  for (const BoxCase& c : cases) {
    auto st = c.make();
    EXPECT_EQ(Box(*st, c.filesInFolder, c.name), c.expected) << c.name;
  }
}

TEST(BuildErrorBoxText, FileNamesAreFoundWhateverTheirCase) {
  auto st = PlainScript({{0, "a\n"}, {3, "oops\n"}});
  PointAt(*st, "oops", 2);
  // The match ignores case and the name is shown in lower case; without a match it would read
  // 03.txt. The three newlines shown are those closing files 0, 1 and 2.
  EXPECT_EQ(Box(*st, {"0.TXT", "3.TXT"}, "case"), "message\n\n3.txt line:1\n\n|\n|\n>oo");
}

// A long line of the box is cut at a character's start and marked "…"; shorter lines and the
// line breaks stay as they are.
TEST(CutLongLines, CutsEachLongLineOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string text;
    size_t max;
    std::string expected;
  };
  // The bound counts the bytes of one line without its newline, and the mark is added on top. In
  // "aあい" each kana takes two bytes, so 4 falls inside the second one and the cut moves back to 3.
  const Case cases[] = {
      {"short lines stay", "ab\ncd\n", 4, "ab\ncd\n"},
      {"exactly the bound", "abcd", 4, "abcd"},
      {"one byte over", "abcde", 4, "abcd…"},
      {"each line on its own", "abcdef\nxy\nuvwxyz", 3, "abc…\nxy\nuvw…"},
      {"the bound inside a character", "aあい", 4, "aあ…"},
      {"the bound after a character", "あいう", 4, "あい…"},
      {"a lone lead byte at the end", std::string("abc") + '\x82', 3, std::string("abc") + "…"},
      {"empty", "", 4, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutLongLines(c.text, c.max), c.expected) << c.name;
}

TEST(BuildErrorBoxText, AMegabyteLineGivesABoundedBox) {
  auto st = PlainScript({{0, "*define\n" + std::string(2000000, 'a') + "\n"}});
  // Searching from 10 passes over the newline at offset 7 that ends "*define", so the position is
  // the end of the two-million-byte line.
  st->ReadPos = static_cast<int>(st->ScriptText.find('\n', 10));
  const std::string text = BuildErrorBoxText(*st, "message");
  EXPECT_LT(text.size(), 1000u);
  EXPECT_NE(text.find("aaaa…"), std::string::npos);
}

}  // namespace
}  // namespace talemill::test
