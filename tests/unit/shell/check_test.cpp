// `talemill check`: each fault in a small script, reported with its file and line.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "pack_commands.h"
#include "script/dispatch.h"
#include "script/script_keys.h"
#include "shell/check/check.h"
#include "shell/check/context.h"
#include "shell/command_sets.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// Literals with a u8 prefix are char8_t arrays in C++20, which std::string does not accept.
// Reading them through a const char pointer leaves their UTF-8 bytes as they are, which is what
// the report's text is compared with; a plain literal holding Japanese would compare Shift-JIS
// bytes instead.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct GameFile {
  std::string name;
  std::string bytes;  // plain literals are Shift-JIS
};

// The findings' lines, without the closing count line.
std::vector<std::string> Findings(const std::string& dir) {
  // The findings are taken from the formatted report rather than from the result's fields, so
  // these tests also pin the wording, the file:line prefix and the order of the lines.
  const CheckResult result = CheckGame(dir);
  std::vector<std::string> lines;
  const std::string report = FormatCheckReport(result, dir);
  size_t pos = 0;
  // Relies on the report ending in a newline: were the last one absent, find would give npos, nl +
  // 1 would wrap to 0 and the loop would start again from the top.
  while (pos < report.size()) {
    const size_t nl = report.find('\n', pos);
    lines.push_back(report.substr(pos, nl - pos));
    pos = nl + 1;
  }
  // The closing line is there even when nothing was found ("no problems found"), so there is a
  // line to drop and a clean game gives an empty vector.
  lines.pop_back();
  return lines;
}

// The name becomes a folder under check/, so each game needs a name of its own, the table's case
// names included, or two tests would write into the same place.
std::string MakeGame(const std::string& name, const std::vector<GameFile>& files) {
  const std::string dir = MakeTestDir("check/" + name);
  for (const GameFile& f : files) WriteFile(dir + "/" + f.name, f.bytes);
  return dir;
}

constexpr char kHead[] = "*define\ngame\n*start\n";  // lines 1-3 of 0.txt

struct Case {
  // Doubles as the game's folder name and as the test's name suffix, so it must be unique and hold
  // just letters, digits and underscores, as GoogleTest demands of parameter names.
  const char* name;
  std::string body;                    // 0.txt from line 4 on
  // Whole report lines in report order; empty means the body must pass without a finding.
  std::vector<std::string> expected;   // UTF-8
};

// Cases come as faults and near misses that must stay silent. Names match whatever their case:
// ":a;Pic.BMP" finds pic.bmp once the part up to the semicolon is dropped, and *TWICE collides
// with *twice. Half-width text is judged by its byte count: "OK" is two bytes and fills one cell,
// a warning; "ABC" is three, so the C pairs with the next character, an error; "A@" loses its wait
// code to the pairing.
std::vector<Case> Cases() {
  return {
      {"clean", "bg \"pic.bmp\",1\nこんにちは。\\\nend\n", {}},
      {"unknown_command", "frobnicate 1\nend\n", {"0.txt:4: error: unknown command \"frobnicate\""}},
      {"define_only_in_game", "resetmenu\nend\n",
       {"0.txt:4: error: \"resetmenu\" is a define-block command (it is unknown in the game block)"}},
      {"missing_jump_target", "goto *nowhere\nend\n", {"0.txt:4: error: no label *nowhere for this jump"}},
      {"jump_target_case_and_literal", "gosub *START\ngoto \"*Start\"\nend\n", {}},
      {"missing_choice_target", U8(u8"") + "select \"はい\",*start,\"いいえ\",*gone\nend\n",
       {"0.txt:4: error: no label *gone for this jump"}},
      {"statement_after_colon", "mov %0,1:goto *later\nend\n", {"0.txt:4: error: no label *later for this jump"}},
      {"statement_after_if", "if %0 == 1 goto *later\nend\n", {"0.txt:4: error: no label *later for this jump"}},
      {"duplicate_label", "*twice\n*TWICE\nend\n", {"0.txt:5: error: label *twice is defined twice (first at 0.txt:4)"}},
      {"missing_picture", "bg \"nothing.bmp\",1\nld c,\":a;Pic.BMP\",1\nend\n",
       {"0.txt:4: error: no file \"nothing.bmp\" (neither in the game folder nor in the archives)"}},
      {"missing_rule_image", "print 18,500,\"rule.bmp\"\nend\n",
       {"0.txt:4: error: no file \"rule.bmp\" (neither in the game folder nor in the archives)"}},
      {"missing_voice_shortcut", "dvhello\nend\n",
       {"0.txt:4: error: no file \"voice\\hello.wav\" (neither in the game folder nor in the archives)"}},
      {"missing_movie", "mpegplay \"op.mpg\",1\nmovie stop\nend\n",
       {"0.txt:4: error: no file \"op.mpg\" (neither in the game folder nor in the archives)"}},
      {"cd_track_is_no_file", "play \"*2\"\nend\n", {}},
      {"string_sprite_is_no_file", "lsp 1,\":s/20,20,0;#ffffff文字\",0,0\nend\n", {}},
      {"half_width_pair", "「OKです」\\\nend\n",
       {U8(u8"0.txt:4: warning: half-width text \"OK\" is drawn two characters to a cell (write it full-width)")}},
      {"half_width_odd", "「ABCです」\\\nend\n",
       {U8(u8"0.txt:4: error: half-width text \"ABC\" has an odd number of bytes: its last byte pairs with the "
           u8"next character and garbles it")}},
      {"half_width_swallows_wait", "これはA@\nend\n",
       {U8(u8"0.txt:4: error: half-width text \"A@\" takes the code \"@\" into its last cell, so the code is "
           u8"shown instead of acting")}},
      {"text_codes_are_no_text", "#ffe080「$1と%2」#ffffff!w100!sd_@\\\nend\n", {}},
      {"ruby_without_rubyon", "(幼馴染/おさななじみ)の葵\\\nend\n",
       {U8(u8"0.txt:4: error: ruby \"(base/reading)\" in text, but the script never turns ruby on (rubyon): the "
           u8"brackets pair up with the characters and garble the line")}},
      {"ruby_with_rubyon", "rubyon\n(幼馴染/おさななじみ)の葵\\\nend\n", {}},
      {"slash_inside_text", "あ/い\\\nend\n",
       {"0.txt:4: error: \"/\" in text must end the line (it joins the next line to this one)"}},
      {"log_tests_of_nothing", "if lchk *nowhere goto *start\nnotif fchk \"gone.bmp\" end\nif fchk \"pic.bmp\" end\nend\n",
       {"0.txt:4: warning: lchk *nowhere names no label (the test is never true)",
        "0.txt:5: warning: fchk \"gone.bmp\" names no file (the test is never true)"}},
      {"user_command", "greet 1\nend\n*greet\nreturn\n", {"0.txt:4: error: unknown command \"greet\""}},
  };
}

class CheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(CheckCases, ReportsEachFaultWithFileAndLine) {
  const Case& c = GetParam();
  // Each case gets pic.bmp, so a body can name a picture that exists. Two bytes are enough for it,
  // since these cases turn on whether the name is found and not on the image's content.
  const std::string dir = MakeGame(c.name, {{"0.txt", kHead + c.body}, {"pic.bmp", "BM"}});
  // Comparing the full vectors makes an extra finding fail the test just as a lost one does.
  EXPECT_EQ(Findings(dir), c.expected);
}

// The generator replaces GoogleTest's running index with the case's name, so a failure reads as
// .../missing_picture and not as a number.
INSTANTIATE_TEST_SUITE_P(Faults, CheckCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(Check, DefineBlockSettingsAndUserCommands) {
  const std::string dir = MakeGame("define_block", {{"0.txt",
                                                      "*define\ndefsub greet\ndefsub lonely\nrubyon\n"
                                                      "game\n*start\ngreet 1,2\nresetmenu\nend\n*greet\nreturn\n"}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{
                               "0.txt:3: error: defsub lonely has no label *lonely (the routine the command runs)",
                               "0.txt:8: error: \"resetmenu\" is a define-block command (it is unknown in the game block)",
                           }));
}

TEST(Check, PicturesOfKindsTheEngineDoesNotRead) {
  const std::string body = "bg \"room.png\",1\nlsp 1,\":a;pic.bmp\",0,0\nend\n";
  // room.png is present in the folder, so the finding can come from its kind alone and not from a
  // missing file.
  const std::string plain = MakeGame("png_picture", {{"0.txt", kHead + body}, {"pic.bmp", "BM"}, {"room.png", "PNG"}});
  EXPECT_EQ(Findings(plain), (std::vector<std::string>{
                                 "0.txt:4: error: picture \"room.png\" is of a kind the engine does not read (it "
                                 "reads .bmp, .jpg, .jpeg and .spb; an image plug-in named by spi reads others)",
                             }));
  // An image plug-in may read it; the checker cannot tell, so it says nothing.
  const std::string withPlugin =
      MakeGame("png_picture_plugin", {{"0.txt", "*define\nspi \"png.dll|png\"\ngame\n*start\n" + body},
                                      {"pic.bmp", "BM"}, {"room.png", "PNG"}, {"png.dll", "x"}});
  EXPECT_EQ(Findings(withPlugin), std::vector<std::string>{});
}

TEST(Check, AScriptSavedAsUtf8IsNamedFirst) {
  // The head is plain ASCII, the same bytes in both encodings, so the Japanese line is what tells
  // UTF-8 from Shift-JIS.
  const std::string dir =
      MakeGame("utf8_script", {{"0.txt", std::string(kHead) + U8(u8"こんにちは、世界。\\\nend\n")}});
  const std::vector<std::string> lines = Findings(dir);
  // Stops the test here, because lines[0] below would be out of range on an empty list. Later
  // lines are not compared: text read in the wrong encoding may well bring findings of its own.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "0.txt:1: error: this file reads as UTF-8, but scripts are Shift-JIS (CP932): convert it, e.g. iconv -f "
            "UTF-8 -t CP932 0.txt > converted.txt");
  // The same words in Shift-JIS are not taken for UTF-8.
  EXPECT_TRUE(Findings(MakeGame("sjis_script", {{"0.txt", std::string(kHead) + "こんにちは、世界。\\\nend\n"}})).empty());
}

TEST(Check, TextInTheDefineBlock) {
  const std::string dir = MakeGame("define_text", {{"0.txt", "*define\nあ\ngame\n*start\nend\n"}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{"0.txt:2: error: text in the define block (it holds commands "
                                                     "only; the game block starts at *start)"}));
}

TEST(Check, ArchivesPresentButNeverEnabled) {
  const std::string dir = MakeGame("archives_off", {{"0.txt", ";mode800\n*define\ngame\n*start\nend\n"}, {"arc.tma", ""}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{
                               "0.txt:2: error: arc.tma is in the game folder but the define block never enables "
                               "the archives: add \"tma\" to it"}));
  const std::string on = MakeGame("archives_on", {{"0.txt", "*define\ntma\ngame\n*start\nend\n"}, {"arc.tma", ""}});
  EXPECT_TRUE(Findings(on).empty());
}

// A scrambled script keeps its carriage returns: the engine reads each one as a line of text of
// its own, and the report shows it as an escape.
TEST(Check, CarriageReturnsOfAScrambledScriptAreShownAsEscapes) {
  std::string text = "*define\r\ngame\n*start\nend\n";
  // XOR with one key byte undoes itself, so applying the key to plain text yields the bytes that
  // the same operation turns back into the script. The cast to uint8_t keeps a negative char from
  // being sign-extended first.
  for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyDat);
  const std::string dir = MakeGame("scrambled_crlf", {{"tmscript.dat", text}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{
                               "tmscript.dat:1: error: text in the define block (it holds commands only; the game "
                               "block starts at *start)"}));
  std::string odd = "*define\ngame\n*start\n\x01\xef\n\\\nend\n";
  for (char& c : odd) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyDat);
  const std::string oddDir = MakeGame("scrambled_control", {{"tmscript.dat", odd}});
  EXPECT_EQ(Findings(oddDir), (std::vector<std::string>{
                                  U8(u8"tmscript.dat:4: error: half-width text \"\\x01\" has an odd number of bytes: its "
                                     u8"last byte pairs with the next character and garbles it")}));
}

// Files in archives are found with the shift the define block gives (tm2: one leading byte).
TEST(Check, FilesInArchivesPackedWithAShift) {
  const std::string dir = MakeGame("shifted_archive", {{"0.txt", "*define\ntm2\ngame\n*start\n"
                                                                "readfile $0,\"TEXT/greeting.txt\"\n"
                                                                "readfile $0,\"text\\missing.txt\"\nend\n"}});
  // The source lies under src/, not at the path the script names, so the file can be found only
  // through the archive.
  WriteFile(dir + "/src/text/greeting.txt", "hello");
  // The 1 is the shift and has to agree with tm2 in the script above; with another value the
  // checker would look for names in the wrong form.
  pack::PackOptions opts{dir + "/src", dir + "/arc.tma", 1, {}, false};
  std::ostringstream err;
  // A failed packing ends the test with the packer's own message, instead of a puzzling list of
  // missing files further down.
  ASSERT_EQ(pack::PackFolder(opts, err), 0) << err.str();
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{
                               "0.txt:6: error: no file \"text\\missing.txt\" (neither in the game folder nor in "
                               "the archives)"}));
}

// With an archive plug-in (`arc`), a file the checker cannot find may be inside its archive.
TEST(Check, ArchivePluginsMakeMissingFilesWarnings) {
  const std::string dir = MakeGame("archive_plugin", {{"0.txt", "*define\narc \"pics.pak|reader.dll\"\ngame\n"
                                                                "*start\nbg \"inner.bmp\",1\nend\n"}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{
                               "0.txt:5: warning: no file \"inner.bmp\" in the game folder or the archives (an "
                               "archive plug-in may hold it)"}));
}

TEST(Check, LinesCountWithinEachFileAndNamesTheFileRead) {
  // Numbers may have gaps, and labels are shared between the files: the goto *a in 0.txt is
  // satisfied by 05.txt. Counting restarts in each file, and the report keeps the name as it is on
  // disk, 05.txt and not 5.txt.
  const std::string dir = MakeGame("files", {{"0.txt", "*define\ngame\n*start\ngoto *a\n"},
                                             {"05.txt", "\n*a\ngoto *b\n"},
                                             {"12.txt", "; the end\n\nfoo\n"}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{"05.txt:3: error: no label *b for this jump",
                                                     "12.txt:3: error: unknown command \"foo\""}));
}

TEST(Check, ScrambledScriptIsNamedInTheReport) {
  std::string text = "*define\ngame\n*start\nnope\n";
  for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyDat);
  const std::string dir = MakeGame("scrambled", {{"tmscript.dat", text}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{"tmscript.dat:4: error: unknown command \"nope\""}));
  // Without 0.txt the loader takes the scrambled file even when other numbered files lie there.
  const std::string beside = MakeGame("scrambled_beside", {{"tmscript.dat", text}, {"5.txt", "ignored\n"}});
  // Had 5.txt been read, its word "ignored" would have added an unknown command to this list.
  EXPECT_EQ(Findings(beside), (std::vector<std::string>{"tmscript.dat:4: error: unknown command \"nope\""}));
}

TEST(Check, MissingStartAndDefineLabels) {
  const std::string dir = MakeGame("no_labels", {{"0.txt", "; nothing\n"}});
  EXPECT_EQ(Findings(dir), (std::vector<std::string>{
                               "0.txt:1: error: no *define label (the engine starts the define block there)",
                               "0.txt:1: error: no *start label (the game block starts there)"}));
}

TEST(Check, ReportClosesWithTheCounts) {
  const std::string dir = MakeGame("counts", {{"0.txt", "*define\ngame\n*start\n「OK」\\\nnope\nend\n"}});
  const CheckResult result = CheckGame(dir);
  EXPECT_EQ(result.errors, 1);
  EXPECT_EQ(result.warnings, 1);
  // The second argument is the name shown in the closing line; a fixed word keeps the expected
  // text free of the test folder's path.
  const std::string report = FormatCheckReport(result, "game");
  // The search starts at size - 2 to step over the final newline, so it stops at the one before
  // the last line. With a single line it would give npos, and npos + 1 is 0, the start of the
  // report.
  EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1), "game: 1 error, 1 warning\n");
  const std::string clean = MakeGame("clean_count", {{"0.txt", "*define\ngame\n*start\nend\n"}});
  EXPECT_EQ(FormatCheckReport(CheckGame(clean), "game"), "game: no problems found\n");
}

// Guards the checker's table of argument shapes against drifting from the engine's commands: a
// misspelt or renamed entry would describe a command that no script can call.
TEST(Check, EveryArgumentShapeNamesACommandOfTheEngine) {
  auto st = std::make_unique<EngineState>();
  RegisterAllCommands(*st);
  for (std::string_view name : check::ArgumentShapeCommands()) {
    // EXPECT rather than ASSERT, so one run lists each name that has no command.
    EXPECT_NE(FindCommand(*st, name), nullptr) << name;
  }
}

}  // namespace
}  // namespace talemill::test
