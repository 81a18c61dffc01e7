/*
 * Checks the script's variables, arrays and aliases, reached through a define block run by
 * RunDefine or through direct calls to the setters and readers. To read an expression afterwards,
 * a test puts it into ScriptText and sets ReadPos to 0, because the readers start at ReadPos.
 * Errors are checked with ExpectFatal, which leaves the engine usable for further calls.
 */
#include <gtest/gtest.h>

#include "script/execute.h"
#include "script/labels.h"
#include "script/readers.h"
#include "script/variables.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// Runs a define block made of `lines`, then `game`.
void RunDefine(TestEngine& st, const std::string& lines) {
  // The engine arrives prepared for another text, so the script start and the labels have to be
  // set up again before anything runs.
  st.ScriptText = "*define\n" + lines + "\ngame\n";
  PrepareScriptStart(st);
  BuildLabelTable(st);
  ExecuteScript(st, ExecMode::Define);
}

TEST(IntLimit, ClampsEveryStore) {
  auto st = MakeScriptEngine("");
  RunDefine(*st, "intlimit 5,0,10");
  struct Case {
    int stored, kept;
  };
  // Both limits are inclusive: 10 and 0 stay as they are, 20 drops to 10 and -3 rises to 0.
  const Case cases[] = {{20, 10}, {-3, 0}, {7, 7}, {10, 10}, {0, 0}};
  for (const Case& c : cases) {
    SetNumVar(*st, 5, c.stored);
    EXPECT_EQ(GetNumVar(*st, 5), c.kept) << c.stored;
  }
  SetNumVar(*st, 6, 99);  // other variables are free
  EXPECT_EQ(GetNumVar(*st, 6), 99);
}

TEST(IntLimit, UpperMinusOneRemovesBothLimits) {
  auto st = MakeScriptEngine("");
  // The upper bound -1 lifts the lower bound 0 as well, so -50 is kept below.
  RunDefine(*st, "intlimit 5,0,10\nintlimit 5,0,-1");
  SetNumVar(*st, 5, -50);
  EXPECT_EQ(GetNumVar(*st, 5), -50);
}

TEST(IntLimit, VariableNumberIsChecked) {
  auto st = MakeScriptEngine("");
  ExpectFatal(*st, [&] { RunDefine(*st, "intlimit 4096,0,1"); }, "エラー",
              "数字変数の番号が範囲を超えています（0～4095 指定値4096）");
}

TEST(Dim, ElementsAndRanges) {
  auto st = MakeScriptEngine("");
  RunDefine(*st, "dim ?1[2][3]");
  const ScriptArray* a = FindArray(*st, 1);
  ASSERT_NE(a, nullptr);
  // The declared numbers are the highest subscripts, not sizes: [2][3] gives (2+1) * (3+1) = 12
  // elements.
  EXPECT_EQ(a->elements.size(), 12u);
  st->ScriptText = "1[2][3]";
  st->ReadPos = 0;
  // Element 2 * 4 + 3 = 11, the last one. The text begins at the array number, after the "?".
  ReadArrayElement(*st) = 42;
  EXPECT_EQ(a->elements.back(), 42);
  st->ScriptText = "1[1][2]";
  st->ReadPos = 0;
  ReadArrayElement(*st) = 9;
  EXPECT_EQ(a->elements[1 * 4 + 2], 9);
  st->ScriptText = "1[3][0]";
  st->ReadPos = 0;
  ExpectFatal(*st, [&] { ReadArrayElement(*st); }, "エラー",
              "配列の添字が宣言された範囲を超えています（第1次元 最大値2 指定値3）");
}

TEST(Dim, WholeLastDimension) {
  auto st = MakeScriptEngine("");
  RunDefine(*st, "dim ?7[2][3]");
  st->ScriptText = "7[1]";
  st->ReadPos = 0;
  // One subscript is given for two dimensions. The `true` passed to CheckArrayRef accepts the
  // missing last one, and the offset takes it as 0: 1 * 4 + 0 = 4, the start of row 1.
  ArrayRef ref = ReadArrayRef(*st);
  EXPECT_EQ(&CheckArrayRef(*st, ref, true), FindArray(*st, 7));
  EXPECT_EQ(ArrayOffset(*FindArray(*st, 7), ref.subscripts, ref.count), 4);
}

TEST(Dim, Errors) {
  struct Case {
    std::string lines, message;
  };
  // The sizes in the last case multiply to about 10^10 elements, more than a 32-bit int can count.
  const Case cases[] = {
      {"dim 1[2]", "Dim文の第一引数は~数字です。"},
      {"dim ?1[2]\ndim ?1[3]", "配列変数の二重宣言です。"},
      {"dim ?1[-1]", "配列の大きさの指定が間違っています（第1次元 最大値-1）"},
      {"dim ?1[100000][100000]", "配列が大きすぎます。"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine("");
    ExpectFatal(*st, [&] { RunDefine(*st, c.lines); }, "エラー", c.message);
  }
}

TEST(Dim, The4097thArrayIsRefused) {
  std::string lines;
  // The loop includes kMaxArrays, so it declares one array too many. Each [0] holds a single
  // element, which keeps the total size small and leaves the number of arrays as the limit that is
  // hit.
  for (int i = 0; i <= kMaxArrays; ++i) lines += "dim ?" + std::to_string(i) + "[0]\n";
  auto st = MakeScriptEngine("");
  ExpectFatal(*st, [&] { RunDefine(*st, lines); }, "エラー", "配列変数が多すぎます。");
  EXPECT_EQ(st->script.arrays.size(), static_cast<size_t>(kMaxArrays));
}

TEST(Aliases, DefinedOnceInAnyCase) {
  auto st = MakeScriptEngine("");
  RunDefine(*st, "numalias Top,3*4\nstralias Name,\"x\"+\"y\"");
  // Lookup ignores case, and the alias holds the value of its expression, 3 * 4 = 12.
  st->ScriptText = "TOP";
  st->ReadPos = 0;
  EXPECT_EQ(ReadNumber(*st), 12);
  st->ScriptText = "name";
  st->ReadPos = 0;
  EXPECT_EQ(ReadString(*st), "xy");

  struct Case {
    std::string lines, message;
  };
  const Case cases[] = {
      {"numalias a,1\nnumalias A,2", "数字エイリアスaが二重定義されています。"},
      {"stralias s,\"1\"\nstralias S,\"2\"", "文字列エイリアスsが二重定義されています。"},
  };
  for (const Case& c : cases) {
    auto e = MakeScriptEngine("");
    ExpectFatal(*e, [&] { RunDefine(*e, c.lines); }, "エラー", c.message);
  }
}

TEST(Aliases, TablesHold10000Names) {
  auto st = MakeScriptEngine("");
  for (int i = 0; i < kMaxAliases; ++i) DefineNumberAlias(*st, "n" + std::to_string(i), i);
  ExpectFatal(*st, [&] { DefineNumberAlias(*st, "one_more", 1); }, "エラー", "数字エイリアスが多すぎます。");
  // The number table is already full, so these definitions succeed only because string aliases are
  // counted separately.
  for (int i = 0; i < kMaxAliases; ++i) DefineStringAlias(*st, "s" + std::to_string(i), "");
  ExpectFatal(*st, [&] { DefineStringAlias(*st, "one_more", ""); }, "エラー", "文字列エイリアスが多すぎます。");
}

TEST(Variables, LocalResetStopsAtTheBoundary) {
  struct Case {
    int boundary;
    int lastCleared;  // -1: none
  };
  // Boundary 500 clears 0 to 499. 9999 lies past the last variable, so everything up to 4095 is
  // cleared; 0 and -5 clear nothing.
  const Case cases[] = {{500, 499}, {0, -1}, {200, 199}, {9999, 4095}, {-5, -1}};
  for (const Case& c : cases) {
    auto st = MakeScriptEngine("");
    st->GlobalBoundary = c.boundary;
    for (int i = 0; i < kVariableCount; ++i) {
      st->script.numVars[i] = 1;
      st->script.strVars[i] = "g";
    }
    ResetLocalVariables(*st);
    if (c.lastCleared >= 0) {
      EXPECT_EQ(GetNumVar(*st, c.lastCleared), 0) << c.boundary;
      EXPECT_EQ(GetStrVar(*st, c.lastCleared), "") << c.boundary;
    }
    // When all variables were cleared, there is no next one to look at.
    if (c.lastCleared + 1 < kVariableCount) {
      EXPECT_EQ(GetNumVar(*st, c.lastCleared + 1), 1) << c.boundary;
      EXPECT_EQ(GetStrVar(*st, c.lastCleared + 1), "g") << c.boundary;
    }
  }
}

TEST(Variables, StringsAreCutOnACharacterBoundary) {
  auto st = MakeScriptEngine("");
  // 2046 + 2 = 2048 bytes, one more than the 2047 that fit. Cutting at 2047 would leave the lead
  // byte 0x82 alone, so the whole character is dropped.
  SetStrVar(*st, 3, std::string(2046, 'a') + "\x82\xa0");
  EXPECT_EQ(GetStrVar(*st, 3), std::string(2046, 'a'));
  SetStrVar(*st, 3, std::string(3000, 'b'));
  EXPECT_EQ(GetStrVar(*st, 3).size(), 2047u);
}

}  // namespace
}  // namespace talemill::test
