/*
 * Checks that a save made from an engine parses back to the same values and bytes, and that
 * damaged, foreign or ill-fitting files are refused. SaveBytes captures the block and the trailer
 * from an engine and joins them in one string, which ParseSaveFile reads against the script of the
 * engine it is given. The trailer keeps the read position as a line and a count of colons, so a
 * file is valid only for a script that has such a place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../script/script_test_engine.h"
#include "core/engine_state.h"
#include "system/save_block.h"
#include "system/save_names.h"

namespace talemill::test {
namespace {

constexpr const char* kScript = "*define\ngame\n*start\nmov %1,2 : mov %2,3\nmov %3,4\nend\n";

// A save of the engine as it stands, with its read position at `pos`.
std::string SaveBytes(const EngineState& st, int pos) {
  std::string out;
  SaveBlock b = CaptureSaveBlock(st);
  WriteSaveBlock(out, b);
  SaveTrailer t = CaptureSaveTrailer(st, pos);
  WriteSaveTrailer(out, t);
  return out;
}

// Gives -1 when the text is not in the script, since npos is cut down to an int.
int Find(const EngineState& st, const char* text) { return static_cast<int>(st.ScriptText.find(text)); }

std::unique_ptr<TestEngine> BusyEngine() {
  auto st = MakeScriptEngine(kScript);
  st->script.numVars[5] = -77;
  st->script.strVars[6] = "\x82\xa0text";
  st->graphics.slots[3].tag = ":c/2,100,0;sp\\a.bmp";
  st->graphics.slots[3].x = 12;
  st->graphics.slots[3].visible = true;
  st->graphics.slots[4].tag = "bklg";  // a text sprite: saved as nothing
  st->graphics.backgroundName = "#102030";
  st->sound.musicName = "bgm\\x.ogg";
  st->sound.musicKeptInSaves = true;
  return st;
}

TEST(SaveFile, ParsesWhatItWroteAndWritesTheSameBytesAgain) {
  auto st = BusyEngine();
  const int pos = Find(*st, "mov %2");
  const std::string bytes = SaveBytes(*st, pos);
  ParsedSave parsed;
  ASSERT_TRUE(ParseSaveFile(*st, bytes, parsed));
  EXPECT_EQ(parsed.readPos, Find(*st, ": mov %2") + 1);  // after the colon; the loop passes the blank
  EXPECT_EQ(parsed.trailer.line, 3);
  EXPECT_EQ(parsed.trailer.colons, 1);
  EXPECT_EQ(parsed.block.script.numbers[5], -77);
  EXPECT_EQ(parsed.block.script.strings[6], "\x82\xa0text");
  EXPECT_EQ(parsed.block.graphics.sprites[3].tag, ":c/2,100,0;sp\\a.bmp");
  EXPECT_EQ(parsed.block.graphics.sprites[4].tag, "");
  EXPECT_EQ(parsed.block.sound.musicName, "bgm\\x.ogg");
  // Writing the parsed parts again also covers the fields that have no check of their own above.
  std::string again;
  WriteSaveBlock(again, parsed.block);
  WriteSaveTrailer(again, parsed.trailer);
  EXPECT_EQ(again, bytes);
  // The savegame2 tail is accepted after the trailer.
  EXPECT_TRUE(ParseSaveFile(*st, bytes + "\"memo\"*", parsed));
}

// Offsets into the file of a few fields (item numbers as the layout counts them).
constexpr size_t kCursorTagAt = 24;  // item 9, after eight integers

// Overwrites four bytes in place, lowest first, so the file keeps its length and only the one
// value is wrong.
void PutInt(std::string& s, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(SaveFile, RefusesDamagedAndForeignFiles) {
  auto st = BusyEngine();
  const std::string good = SaveBytes(*st, Find(*st, "mov %3"));
  ParsedSave parsed;
  // The untouched save must pass, or the refusals below would prove nothing about the single
  // change made in each.
  ASSERT_TRUE(ParseSaveFile(*st, good, parsed));
  const size_t n = good.size();
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badVersion = good;
  PutInt(badVersion, 0, 2);
  // Inserts 300 letters in front of a string's own bytes, so its end mark comes too late for the
  // field.
  std::string longString = good.substr(0, kCursorTagAt) + std::string(300, 'a') + good.substr(kCursorTagAt);
  std::string lineTooFar = good;
  // The last eight bytes are the line and the colon count, and in this save the backlog count lies
  // at n - 16. The script has nowhere near 99 lines.
  PutInt(lineTooFar, n - 8, 99);
  std::string colonTooFar = good;
  // The save stands at "mov %3", on a line without a colon, so a count of 2 cannot be met.
  PutInt(colonTooFar, n - 4, 2);
  std::string negativeLine = good;
  PutInt(negativeLine, n - 8, -1);
  std::string hugeBacklog = good;
  // Reading must stop at the end of the data instead of trusting the count for a loop or an
  // allocation.
  PutInt(hugeBacklog, n - 16, 0x7FFFFFFF);
  const Case cases[] = {
      {"empty", ""},
      {"cut in the block", good.substr(0, 1000)},
      {"cut in the trailer", good.substr(0, n - 3)},
      {"version", badVersion},
      {"string longer than its field", longString},
      {"line past the script", lineTooFar},
      {"colon past the line", colonTooFar},
      {"negative line", negativeLine},
      {"backlog count past the file", hugeBacklog},
      {"bytes after the trailer", good + "junk"},
      {"another engine's file", std::string(n, '\x7f')},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseSaveFile(*st, c.bytes, parsed)) << c.what;
}

TEST(SaveFile, RefusesStacksThatDoNotFit) {
  auto st = BusyEngine();
  auto withStack = [&](std::vector<int32_t> stack) {
    std::string out;
    SaveBlock b = CaptureSaveBlock(*st);
    // Only the stack is swapped and the rest stays valid, so the result depends on the stack
    // alone.
    b.script.stack = std::move(stack);
    WriteSaveBlock(out, b);
    SaveTrailer t = CaptureSaveTrailer(*st, 0);
    WriteSaveTrailer(out, t);
    ParsedSave parsed;
    return ParseSaveFile(*st, out, parsed);
  };
  // Two plain return positions, both inside the script.
  EXPECT_TRUE(withStack({5, 10}));
  EXPECT_TRUE(withStack({1, 10, 1, -20}));  // a loop frame: variable, end, step, -offset
  // One past the script's length is already refused as a return position.
  EXPECT_FALSE(withStack({st->ScriptLength + 1}));
  EXPECT_FALSE(withStack({5000, 10, 1, -20}));  // no such variable
  // Each entry would be a valid position by itself; it is their number that is refused.
  EXPECT_FALSE(withStack(std::vector<int32_t>(1001, 3)));
}

TEST(SaveFile, ResourceNamesStayInTheGameFolder) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"bg\\a.bmp", true},
      {":c/3,100,0;sprite\\b.bmp", true},
      {"#ff0000", true},
      {":s/24,24,0;#ffffff\x81\x40", true},
      {"", true},
      {"..\\secret.bmp", false},
      {"bg\\..\\..\\x.bmp", false},
      {"/etc/passwd", false},
      {"\\\\server\\share\\x.bmp", false},
      {"c:\\windows\\x.bmp", false},
      {":a;../x.bmp", false},
  };
  // In a sprite tag the file name follows the semicolon, so that part has to be checked as well:
  // ":a;../x.bmp" is refused although the tag does not begin with a path. Colours and the empty
  // name lead to no file and pass.
  for (const auto& c : cases) EXPECT_EQ(SafeResourceName(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace talemill::test
