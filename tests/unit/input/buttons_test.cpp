/*
 * Runs short scripts through the real interpreter and checks the button, choice and wait code by
 * the state and exit messages they leave behind. PlayInput wraps a script body in a define block
 * and a start label, registers the input commands and runs it to its end or its first error. Other
 * tests call RunDescriptor or DeadlineReached directly, or run the define block alone.
 * RunCatchingExit turns an engine exit into a RunResult, so an expected error can be compared by
 * title and message.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/engine_state.h"
#include "input/buttons.h"
#include "input/commands.h"
#include "input/wait_common.h"
#include "script/command_table.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/variables.h"
#include "../script/script_test_engine.h"

namespace talemill::test {
namespace {

// Plays `game` with the input commands added (no window: waits return at once).
struct InputPlayed {
  // The engine is kept with the result so that tests can look at its state after the script has
  // stopped.
  std::unique_ptr<TestEngine> st;
  RunResult result;
};

InputPlayed PlayInput(const std::string& game) {
  InputPlayed p;
  // The added end stops a body that runs through, giving an exit with code 0; tests read any other
  // code as a script error.
  p.st = MakeScriptEngine("*define\ngame\n*start\n" + game + "\nend\n", false);
  TestEngine& st = *p.st;
  // The commands must be registered before either section is executed, or the script would meet
  // names the engine does not know.
  RegisterCommands(st, InputCommands());
  p.result = RunCatchingExit(st, [&] {
    // Labels come first because GotoLabel looks up start, and the define section runs before the
    // game section as in a real start-up.
    BuildLabelTable(st);
    ExecuteScript(st, ExecMode::Define);
    GotoLabel(st, "start");
    ExecuteScript(st, ExecMode::Game);
  });
  return p;
}

// The expected values match the low 32 bits of now minus deadline, read as a signed number. For
// now 5 and deadline 0xFFFFFFF0 the difference wraps to 0x15, which is positive, so the deadline
// is reached. With the two swapped across the wrap it is negative, so it is not. 0x7FFFFFFF past a
// deadline of 0 is the largest lead that still counts as reached.
TEST(DeadlineReached, ComparesThroughAWrappingClock) {
  const struct {
    uint64_t now, deadline;
    bool reached;
  } cases[] = {
      {999, 1000, false},
      {1000, 1000, true},
      {1001, 1000, true},
      {0x1'0000'0005, 0xFFFF'FFF0, true},   // the low 32 bits wrapped past the deadline
      {0xFFFF'FFF0, 0x1'0000'0005, false},  // the deadline lies beyond the wrap
      {5, 0xFFFF'FFF0, true},               // a 32-bit clock that wrapped after the deadline
      {0x7FFF'FFFF, 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(DeadlineReached(c.now, c.deadline), c.reached) << c.now << " " << c.deadline;
}

TEST(ButtonTable, HoldsFiveHundredElevenAndRefusesTheNext) {
  InputPlayed ok = PlayInput("for %0=1 to 511\nbtn %0,0,0,10,10,0,0\nnext");
  ASSERT_TRUE(ok.result.exited) << ok.result.message;
  EXPECT_EQ(ok.result.code, 0) << ok.result.message;
  EXPECT_EQ(ok.st->input.buttons.table.size(), 511u);

  // The 512th definition must stop the script with the message and add nothing, so the table stays
  // at 511.
  InputPlayed over = PlayInput("for %0=1 to 512\nbtn %0,0,0,10,10,0,0\nnext");
  EXPECT_EQ(over.result.title, "エラー");
  EXPECT_EQ(over.result.message, "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？");
  EXPECT_EQ(over.st->input.buttons.table.size(), 511u);
}

TEST(ButtonTable, DefinitionsAndTheirKinds) {
  InputPlayed p = PlayInput(
      "btn 7,10,20,30,40,50,60\nbtn 8,0,0,5,5,0,0\ndelbtn 8\nmaskbtn 3\nbtnarea -40\ngetzxc\nbtntime 900\n"
      "spbtn 5,1\nexbtn 2000,2,\"P1\"\nspbtn2 1000,9");
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  const ButtonState& b = p.st->input.buttons;
  ASSERT_EQ(b.table.size(), 2u);  // free sprites and numbers past 999 name no button
  // Edges are inclusive: left 10 plus width 30 minus 1 is 39, and top 20 plus height 40 minus 1 is
  // 59.
  EXPECT_EQ(b.table[0].right, 39);
  EXPECT_EQ(b.table[0].bottom, 59);
  // delbtn keeps the entry of button 8 in the table and moves its left edge to 999, which is why
  // the count above is still two.
  EXPECT_EQ(b.table[1].left, 999);
  EXPECT_EQ(b.options.mask, 3);
  EXPECT_EQ(b.options.area, -40);
  EXPECT_TRUE(b.options.getZxc);
  EXPECT_EQ(b.options.timeout, 900);

  // Button 2 is defined after btndef clear, so the empty table shows that btncancel drops it. The
  // key option and the timeout were set before the clear and must be back at false and -1.
  InputPlayed cleared = PlayInput("btn 1,0,0,5,5,0,0\ngetzxc\nbtntime 10\nbtndef clear\nbtn 2,0,0,5,5,0,0\nbtncancel 5");
  ASSERT_EQ(cleared.result.code, 0) << cleared.result.message;
  const ButtonState& c = cleared.st->input.buttons;
  EXPECT_TRUE(c.table.empty());
  EXPECT_FALSE(c.options.getZxc);
  EXPECT_EQ(c.options.timeout, -1);
}

TEST(Descriptors, BadOnesStopWithTheirMessages) {
  const struct {
    const char* descriptor;
    const char* title;
    const char* message;
  } cases[] = {
      {"Q1", "エラー", "拡張ボタン指定が間違っています：Q1"},
      {"P1,", "エラー", "拡張ボタン指定が間違っています：P1,"},
      {"S1(a.wav)", "エラー", "拡張ボタン指定が間違っています：S1(a.wav)"},
      {"S1,(a.wav", "エラー", "拡張ボタン指定が間違っています：S1,(a.wav"},
      {"M1,2", "エラー", "拡張ボタン指定が間違っています：M1,2"},
      {"C12345678901234567890", "構文エラー", "数字が長すぎます。:12345678901234567890"},
  };
  // Each descriptor gets its own engine, as a run that ended in an exit should not colour the next
  // one. The overlong number has a different title, and its message quotes the digits without the
  // leading C.
  for (const auto& c : cases) {
    auto st = MakeScriptEngine("*define\ngame\n*start\nend\n");
    RunResult r = RunCatchingExit(*st, [&] { RunDescriptor(*st, c.descriptor); });
    EXPECT_EQ(r.title, c.title) << c.descriptor;
    EXPECT_EQ(r.message, c.message) << c.descriptor;
  }
}

TEST(Descriptors, GoodOnesLeaveFreeAndOutsideSpritesAlone) {
  auto st = MakeScriptEngine("*define\ngame\n*start\nend\n");
  // Small and capital letters, and blanks or tabs between parts, are all accepted. Free sprites,
  // numbers such as 5000 or a range up to 99999, and an empty sound name must be passed over
  // without an exit.
  RunResult r = RunCatchingExit(*st, [&] { RunDescriptor(*st, " c0-99999 M5,10,20\tp7 P5000,1 s60,(x.wav) S3,()"); });
  EXPECT_FALSE(r.exited) << r.message;
}

TEST(Choices, NextCselLooksPastBlanksAndComments) {
  const struct {
    const char* after;
    int expected;
  } cases[] = {
      {"csel \"a\",*x", 1},
      {"  ; a comment\n\n   CSEL \"a\",*x", 1},
      {"cselgoto 0", 0},
      {"mov %1,1", 0},
  };
  for (const auto& c : cases) {
    // nextcsel runs inside the subroutine but judges the text after the gosub, where the script
    // will return. It puts 1 in %5 if the next command there is csel in either case, and 0
    // otherwise; cselgoto must not match by its first four letters.
    InputPlayed p = PlayInput(std::string("gosub *sub\n") + c.after + "\nend\n*sub\nnextcsel %5\nend\n*x\nend");
    ASSERT_EQ(p.result.code, 0) << p.result.message;
    EXPECT_EQ(GetNumVar(*p.st, 5), c.expected) << c.after;
  }
}

TEST(Choices, ColoursMustBeColours) {
  auto st = MakeScriptEngine("*define\nselectcolor #112233,#445566\nmenuselectcolor #010203,#040506,#070809\ngame\n*start\nend\n", false);
  RegisterCommands(*st, InputCommands());
  RunResult r = RunCatchingExit(*st, [&] {
    BuildLabelTable(*st);
    ExecuteScript(*st, ExecMode::Define);
  });
  // Colours are stored as 0xRRGGBB, in the order the command gives them.
  EXPECT_EQ(st->input.choice.litColour, 0x112233);
  EXPECT_EQ(st->input.choice.unlitColour, 0x445566);
  EXPECT_EQ(st->input.choice.menuThirdColour, 0x070809);

  // Only the first colour lacks its #, which is enough to stop the script with an error naming the
  // command.
  auto bad = MakeScriptEngine("*define\nselectcolor 112233,#445566\ngame\n*start\nend\n", false);
  RegisterCommands(*bad, InputCommands());
  RunResult rb = RunCatchingExit(*bad, [&] {
    BuildLabelTable(*bad);
    ExecuteScript(*bad, ExecMode::Define);
  });
  EXPECT_EQ(rb.title, "エラー");
  EXPECT_EQ(rb.message, "selectcolorのパラメータが違います。");
}

}  // namespace
}  // namespace talemill::test
