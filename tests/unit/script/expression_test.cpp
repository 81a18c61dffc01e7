/*
 * Checks how numeric expressions and if conditions are read from ScriptText at ReadPos: the
 * result, the error, and the place where reading stops. Tables of fixed texts first set out the
 * grammar. Seeded random texts then go through the normal entries, ReadNumber and EvalCondition,
 * and through their full readers, and both must agree. Agreement alone would also hold if a
 * shortcut never answered, so FastReadNumber and FastReadComparison are called directly as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>

#include "script/expression.h"
#include "script/readers.h"
#include "script/variables.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

struct ValueCase {
  std::string text;
  int value;
  // The default stands for the end of the text, where Cur gives a zero character.
  char after = '\0';  // where the expression stops
};

TEST(ReadNumber, Values) {
  // A minus sign where an operand should stand reads as 0 followed by a subtraction, with the
  // usual precedence. So 2*-3 is 2*0-3 = -3, and 2--3 is 2-0-3 = -1. INT_MIN / -1 doesn't fit in
  // 32 bits and must give INT_MIN. With the values set below, %1+%2*3-(4 mod 3) is 5 + 6 - 1 = 10.
  const ValueCase cases[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"7 mod 3", 1},
      {"7 MOD 3", 1},
      {"7 mod\t3", 1},
      {"-7/2", -3},
      {"-7 mod 3", -1},
      {"2*-3", -3},
      {"2--3", -1},
      {"-2*3", -6},
      {"10,20", 10, ','},
      {"1 + 2 ", 3},
      {"6/2*3", 9},
      {"1-2-3", -4},
      {"2*3+4*5", 26},
      {"((2))", 2},
      {"%1+%2*3-(4 mod 3)", 10},
      {"%1 == 5", 5, '='},
      {"7 mod3", 7, 'm'},  // mod needs a blank after it
      {"5 abc", 5, 'a'},
      {"2147483647+1", INT_MIN},
      {"65536*65536", 0},
      {"%3/%4", INT_MIN},  // INT_MIN / -1
      {"%3 mod %4", 0},
      {"big*2", 2000},
      {"(1)+(2)", 3},
      {"1\n2", 1, '\n'},
  };
  for (const ValueCase& c : cases) {
    auto st = MakeScriptEngine(c.text);
    st->script.numVars[1] = 5;
    st->script.numVars[2] = 2;
    st->script.numVars[3] = INT_MIN;
    st->script.numVars[4] = -1;
    DefineNumberAlias(*st, "big", 1000);
    EXPECT_EQ(ReadNumber(*st), c.value) << c.text;
    // Commands go on reading where the expression stopped, so the stopping place matters as much
    // as the value. Trailing blanks are passed over, but a newline is not.
    EXPECT_EQ(st->Cur(), c.after) << c.text;
  }
}

TEST(ReadNumber, NegationAfterModIsAZeroAtTheAdditiveLevel) {
  // 7 mod -3 reads as 7 mod 0 - 3: a remainder by zero.
  auto st = MakeScriptEngine("7 mod -3");
  ExpectFatal(*st, [&] { ReadNumber(*st); }, "０除算エラー", "０で剰余演算しました。");
}

TEST(ReadNumber, Errors) {
  struct Case {
    std::string text, title, message;
  };
  // A line end in place of an operand has its own title and message, different from those for the
  // end of the text. The 300 nested brackets are balanced, yet they must end in an ordinary script
  // error.
  const Case cases[] = {
      {"(1+2", "エラー", "式のカッコの対応が間違っています"},
      {"1+2)", "エラー", "式のカッコの対応が間違っています"},
      {")(1", "エラー", "式が間違っています"},
      {"1+", "エラー", "式が間違っています"},
      {"*3", "エラー", "式が間違っています"},
      {"+5", "エラー", "式が間違っています"},
      {"mod 3", "エラー", "式が間違っています"},
      {"()", "エラー", "式が間違っています"},
      {"2(3)", "エラー", "式のカッコの対応が間違っています"},  // "(" keeps the after-operand state: 3 ends it
      {"", "エラー", "式が間違っています"},
      {"1+\n", "構文エラー", "数字がくるべきところに数字がありません。"},
      {"1/0", "０除算エラー", "０で除算しました。"},
      {"1/(2-2)", "０除算エラー", "０で除算しました。"},
      {"5 mod 0", "０除算エラー", "０で剰余演算しました。"},
      {std::string(300, '(') + "1" + std::string(300, ')'), "エラー", "式が間違っています"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    ExpectFatal(*st, [&] { ReadNumber(*st); }, c.title, c.message);
    // The message must also be left in the engine, and this check prints the text of the row that
    // failed.
    EXPECT_EQ(st->message, c.message) << c.text;
  }
}

TEST(ReadNumber, NestedExpressionsInSubscripts) {
  auto st = MakeScriptEngine("?1[1+1]*2+?1[?1[0]]");
  // The highest index is 3, so the array has the four elements filled in below.
  const int maxima[] = {3};
  DeclareArray(*st, 1, maxima, 1);
  st->script.arrays[0].elements = {3, 0, 5, 7};
  // The first subscript is 1+1, so it picks 5. The second reads ?1[0], which is 3, and so picks 7.
  // That makes 5*2 + 7 = 17.
  EXPECT_EQ(ReadNumber(*st), 5 * 2 + 7);
  // A subscript is read while the outer expression is still unfinished. Entries left behind by any
  // level would show up in these two lists.
  EXPECT_TRUE(st->script.exprTokens.empty());
  EXPECT_TRUE(st->script.exprStack.empty());
}

TEST(EvalCondition, Terms) {
  struct Case {
    std::string text;
    ConditionMode mode;
    bool result;
  };
  using M = ConditionMode;
  // notif negates each term and not the whole condition. With %0 = 1 and %1 = 2, "%0==5 && %1==2"
  // has one false and one true term, so notif fails, although the negated whole would be true. A
  // single = or & means the same as a doubled one.
  const Case cases[] = {
      {"%0==1 && %1>=2", M::If, true},
      {"%0==1 && %1>=3", M::If, false},
      {"%0=1 & %1<>2", M::If, false},
      {"%0!=2", M::If, true},
      {"%0<2&&%0<=1&&%0>0&&%0>=1", M::If, true},
      {"%0>1", M::If, false},
      {"%0==1 && %1==2", M::NotIf, false},
      {"%0==5 && %1==6", M::NotIf, true},
      {"%0==5 && %1==2", M::NotIf, false},
      {"$0==\"abc\"", M::If, true},
      {"$0 == \"abd\"", M::If, false},
      {"\"b\" > \"a\"", M::If, true},
      {"\"ab\" < \"abc\"", M::If, true},   // a prefix is smaller
      {"\"\x82\xa0\" > \"z\"", M::If, true},  // bytes compare unsigned
      {"-1 < 0", M::If, true},
      {"%0 ! %1", M::If, false},  // '!' without '=' is a false term
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    st->script.numVars[0] = 1;
    st->script.numVars[1] = 2;
    st->script.strVars[0] = "abc";
    EXPECT_EQ(EvalCondition(*st, c.mode), c.result) << c.text;
  }
}

TEST(EvalCondition, StopsAfterTheDecidingTerm) {
  auto st = MakeScriptEngine("%0==2 && %1==2 mov");
  EXPECT_FALSE(EvalCondition(*st, ConditionMode::If));
  // %0 is still 0, so the first term decides and the rest is left unread. A caller that wants the
  // next line has to skip it.
  EXPECT_EQ(st->Cur(), '&');
  st = MakeScriptEngine("%0==1 && %1==2 mov");
  st->script.numVars[0] = 1;
  st->script.numVars[1] = 2;
  EXPECT_TRUE(EvalCondition(*st, ConditionMode::If));
  // When all terms hold, the position is past the blank, right on the command to run.
  EXPECT_EQ(st->Cur(), 'm');
}

TEST(EvalCondition, Errors) {
  struct Case {
    std::string text;
    bool defineMode;
    std::string message;
  };
  // Both aliases are defined below, so these rows don't fail because of an unknown name. A term
  // that starts with f or l is taken for fchk or lchk, and no alias is looked up.
  const Case cases[] = {
      {"%0 1", false, "if条件式が間違っています。"},
      {"%0", false, "if条件式が間違っています。"},  // the text ends where the operator should be
      {"foo==1", false, "if条件式が間違っています。"},  // an alias starting with f is refused
      {"lval==1", false, "if条件式が間違っています。"},
      {"fchk \"a.bmp\"", true, "fchk条件式は、定義ブロックでは使えません。"},
      {"lchk *a", true, "lchk条件式は、定義ブロックでは使えません。"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    DefineNumberAlias(*st, "foo", 1);
    DefineNumberAlias(*st, "lval", 1);
    st->script.defineMode = c.defineMode;
    ExpectFatal(*st, [&] { EvalCondition(*st, ConditionMode::If); }, "エラー", c.message);
  }
}

TEST(EvalCondition, LogTermsAskTheLogs) {
  auto st = MakeScriptEngine("fchk \"bg\\a.bmp\" && lchk *seen");
  // The hook gets the file name without its quotes, and the label hook below gets the name without
  // its asterisk. Both must answer true for the condition to hold.
  st->script.calls.isFileLogged = [](EngineState&, std::string_view name) { return name == "bg\\a.bmp"; };
  st->script.calls.isLabelLogged = [](EngineState&, std::string_view name) { return name == "seen"; };
  EXPECT_TRUE(EvalCondition(*st, ConditionMode::If));
}

}  // namespace
}  // namespace talemill::test

namespace talemill::test {
namespace {

// What one read produced, in a form that can be compared whole: the defaulted operator looks at
// all four fields.
struct Outcome {
  bool fatal = false;
  std::string message;
  int value = 0;
  int endPos = 0;
  bool operator==(const Outcome&) const = default;
};

// Sets the text and the position anew on each call, so that one engine can serve thousands of
// reads. Variables, aliases and arrays carry over, which lets both readers see the same state.
Outcome Evaluate(TestEngine& st, const std::string& text, bool full) {
  st.ScriptText = text;
  st.ReadPos = 0;
  Outcome o;
  RunResult r = RunCatchingExit(st, [&] { o.value = full ? FullReadNumber(st) : ReadNumber(st); });
  o.fatal = r.exited;
  o.message = r.exited ? r.message : "";
  // After an error the place that counts is the reported one, since ReadPos may have stopped
  // elsewhere.
  o.endPos = o.fatal ? st.errorPos : st.ReadPos;
  // A failed read has no value, so both sides get 0 and only the error and its position are
  // compared.
  if (o.fatal) o.value = 0;
  return o;
}

// The one-pass shortcut must agree with the full reader on values, errors and end positions,
// and must itself answer most ordinary expressions (else the comparison proves little).
TEST(ReadNumber, ShortcutAgreesWithTheFullReader) {
  // Pieces listed twice come up more often. Many sit on a border: four and five digit variable
  // numbers, nine and ten digit literals, and names that begin like mod.
  const char* pieces[] = {"1", "23", "0", "7", "%1", "%8", "%9", "%0", "%%1", "%0004", "%00004", "%4095", "ten",
                          "modx", "mo", "+", "-", "-", "*", "*", "/", "/", " mod ", "MOD\t", " mod\n", "mod",
                          "(", "(", ")", ")", " ", "\t", "\n", ",", ":", "4294967296", "1234567890", "123456789",
                          "%4096", "=", "x", "?1[0]", "2147483647", "-2147483648"};
  // The fixed seed makes a failure repeatable, though the texts can differ between standard
  // libraries because the distributions are not specified exactly.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1), len(1, 12);
  auto st = MakeScriptEngine("", false);
  const int32_t values[] = {0, 1, -1, 2, -2, 3, 7, -7, INT_MIN, INT_MAX, 65536, -65536};
  std::uniform_int_distribution<size_t> pickValue(0, std::size(values) - 1);
  DefineNumberAlias(*st, "ten", 10);
  DefineNumberAlias(*st, "modx", 3);
  const int maxima[] = {3};
  DeclareArray(*st, 1, maxima, 1);
  int agreed = 0, answered = 0;
  constexpr int kRounds = 40000;
  for (int i = 0; i < kRounds; ++i) {
    // New values each round bring in zero divisors and INT_MIN / -1. They also make %%1 point at
    // valid and invalid variable numbers.
    for (int v = 0; v < 10; ++v) st->script.numVars[v] = values[pickValue(rng)];
    st->script.numVars[4095] = values[pickValue(rng)];
    std::string text;
    for (size_t n = len(rng); n > 0; --n) text += pieces[pick(rng)];
    Outcome quick = Evaluate(*st, text, false), full = Evaluate(*st, text, true);
    EXPECT_EQ(quick.fatal, full.fatal) << text;
    EXPECT_EQ(quick.message, full.message) << text;
    EXPECT_EQ(quick.value, full.value) << text;
    EXPECT_EQ(quick.endPos, full.endPos) << text;
    // Adds 1 when all fields are equal, so the total must reach the number of rounds.
    agreed += quick == full;
    // Evaluate has moved the position, so the text must be set up again before the shortcut is
    // called by itself.
    st->ScriptText = text;
    st->ReadPos = 0;
    int value = 0;
    RunResult r = RunCatchingExit(*st, [&] { answered += FastReadNumber(*st, value); });
    // The shortcut may decline a text, but it may raise an error only where the full reader raises
    // one too.
    EXPECT_FALSE(r.exited && !full.fatal) << text;
  }
  EXPECT_EQ(agreed, kRounds);
  // More than 4000 of the 40000 texts must be answered by the shortcut itself. If this fails after
  // a change to the pieces, the mix may have become too odd to prove much.
  EXPECT_GT(answered, kRounds / 10);
}

// Expressions the shortcut must answer itself, with the full reader's results.
TEST(ReadNumber, ShortcutAnswersOrdinaryExpressions) {
  // Includes the longest forms the shortcut handles, %0004 with four digits and 999999999 with
  // nine, and texts where reading must stop early, such as "1 2".
  const char* texts[] = {"%1+%2*3-(4 mod 3)\n", "1", "%4095,", "-5", "2*-3", "2--3", "(((1)))", "7 MOD\t3",
                         "%8/%9", "%8 mod %9", "ten*ten", "999999999+1", "%0004", "1 2", "3 mod\n4"};
  auto st = MakeScriptEngine("", false);
  st->script.numVars[1] = 5;
  st->script.numVars[2] = 7;
  st->script.numVars[8] = INT_MIN;
  st->script.numVars[9] = -1;
  DefineNumberAlias(*st, "ten", 10);
  for (const char* text : texts) {
    // The full reader supplies the expected value and end position. It must succeed first, or
    // there would be nothing to compare with.
    Outcome full = Evaluate(*st, text, true);
    ASSERT_FALSE(full.fatal) << text;
    st->ScriptText = text;
    st->ReadPos = 0;
    int value = 0;
    EXPECT_TRUE(FastReadNumber(*st, value)) << text;
    EXPECT_EQ(value, full.value) << text;
    EXPECT_EQ(st->ReadPos, full.endPos) << text;
  }
}

}  // namespace
}  // namespace talemill::test

namespace talemill::test {
namespace {

// The counterpart of Outcome for conditions, with the truth of the condition in place of a number.
struct ConditionOutcome {
  bool fatal = false;
  std::string message;
  bool holds = false;
  int endPos = 0;
  bool operator==(const ConditionOutcome&) const = default;
};

// Works as Evaluate does, with the mode passed on to whichever reader is chosen. After an error
// holds is false on both sides.
ConditionOutcome EvaluateCondition(TestEngine& st, const std::string& text, ConditionMode mode, bool full) {
  st.ScriptText = text;
  st.ReadPos = 0;
  ConditionOutcome o;
  RunResult r =
      RunCatchingExit(st, [&] { o.holds = full ? FullEvalCondition(st, mode) : EvalCondition(st, mode); });
  o.fatal = r.exited;
  o.message = r.exited ? r.message : "";
  o.endPos = o.fatal ? st.errorPos : st.ReadPos;
  if (o.fatal) o.holds = false;
  return o;
}

// The shortcut for numeric comparisons must agree with the full condition reader on results,
// errors and where reading stops, in both modes.
TEST(EvalCondition, ShortcutAgreesWithTheFullReader) {
  // Besides numbers and comparison signs there are strings, a lone "!", and the alias foo, which a
  // condition refuses. They lead to texts the numeric shortcut can't settle alone.
  const char* pieces[] = {"1",  "0",   "3",   "%0",   "%1",  "%2",  "%4095", "%4096", "-", "+", "*", " mod ", "/",
                          "(",  ")",   " ",   "\t",   "==",  "=",   "!=",    "!",     "<>", "<", "<=", ">", ">=",
                          "&&", "&",   " && ", "ten", "foo", "\"a\"", "$0",  "add",   "\n", ":", "10", "999999999",
                          "1234567890"};
  std::mt19937 rng(54321);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1), len(1, 10);
  auto st = MakeScriptEngine("", false);
  const int32_t values[] = {0, 1, -1, 2, 3, 10, INT_MIN, INT_MAX};
  std::uniform_int_distribution<size_t> pickValue(0, std::size(values) - 1);
  DefineNumberAlias(*st, "ten", 10);
  DefineNumberAlias(*st, "foo", 1);
  st->script.strVars[0] = "a";
  int agreed = 0, rounds = 0;
  for (int i = 0; i < 20000; ++i) {
    for (int v = 0; v < 3; ++v) st->script.numVars[v] = values[pickValue(rng)];
    std::string text;
    for (size_t n = len(rng); n > 0; --n) text += pieces[pick(rng)];
    // Each text is read in both modes with the same variables, so 20000 texts give 40000
    // comparisons.
    for (ConditionMode mode : {ConditionMode::If, ConditionMode::NotIf}) {
      ConditionOutcome quick = EvaluateCondition(*st, text, mode, false);
      ConditionOutcome full = EvaluateCondition(*st, text, mode, true);
      EXPECT_EQ(quick.fatal, full.fatal) << text;
      EXPECT_EQ(quick.message, full.message) << text;
      EXPECT_EQ(quick.holds, full.holds) << text;
      EXPECT_EQ(quick.endPos, full.endPos) << text;
      agreed += quick == full;
      ++rounds;
    }
  }
  EXPECT_EQ(agreed, rounds);
}

// Comparisons the shortcut must answer itself (the first term of each condition).
TEST(EvalCondition, ShortcutAnswersNumericComparisons) {
  struct Case {
    const char* text;
    bool holds;
    char after;
  };
  // The shortcut reads a single term, so "%0==1&&%1>=2" stops at the first & with true. With %0 =
  // 1 and %1 = 2, 1 mod 3 is 1, which makes the first row false, and 2*2 > 3 is true.
  const Case cases[] = {{"%0 mod 3 == 0 add", false, 'a'}, {"%0==1&&%1>=2", true, '&'}, {"1<>2", true, '\0'},
                        {"%0 <= %1 + 1", true, '\0'},      {"%1*2 > 3 mov", true, 'm'},   {"(%0) = 1", true, '\0'},
                        {"-1 < 0", true, '\0'},            {"%0 >= 2\n", false, '\n'},   {"ten>9", true, '\0'}};
  auto st = MakeScriptEngine("", false);
  st->script.numVars[0] = 1;
  st->script.numVars[1] = 2;
  DefineNumberAlias(*st, "ten", 10);
  for (const Case& c : cases) {
    st->ScriptText = c.text;
    st->ReadPos = 0;
    // Starts from the wrong answer, so a shortcut that returns true without storing a result is
    // caught.
    bool holds = !c.holds;
    EXPECT_TRUE(FastReadComparison(*st, holds)) << c.text;
    EXPECT_EQ(holds, c.holds) << c.text;
    EXPECT_EQ(st->Cur(), c.after) << c.text;
  }
}

}  // namespace
}  // namespace talemill::test
