/*
 * Plays short scripts through PlayScript and checks what the data commands leave in the number and
 * string variables, or which error they raise. The success tables go through ExpectNumbers and
 * ExpectStrings, which play each row on its own and then look at one variable in the returned
 * engine state. The error tables expect exit code 1 and compare the message word for word, so a
 * change of wording breaks them. Random results are compared with a second generator that starts
 * from the same state.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/random.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// One numeric row: define and game are the two script parts given to PlayScript, and var is the
// index in numVars that must hold value after the run. The index must name an existing variable, 0
// to 4095.
struct NumCase {
  std::string define, game;
  int var;
  int value;
};

// Takes a half-open range, so end is one past the last row. The ASSERT leaves only this helper: a
// script that fails hides the rows after it, but the calling test goes on. A wrong value is
// reported and the loop continues.
void ExpectNumbers(const NumCase* begin, const NumCase* end) {
  for (const NumCase* c = begin; c != end; ++c) {
    Played p = PlayScript(c->define, c->game);
    ASSERT_EQ(p.result.code, 0) << c->game << "\n" << p.result.message;
    EXPECT_EQ(p.st->script.numVars[static_cast<size_t>(c->var)], c->value) << c->game;
  }
}

struct StrCase {
  std::string game;
  int var;
  std::string value;
};

// The string twin of ExpectNumbers. The define part is always empty here, so a row that needs an
// alias, a limit or an array can't use this helper.
void ExpectStrings(const StrCase* begin, const StrCase* end) {
  for (const StrCase* c = begin; c != end; ++c) {
    Played p = PlayScript("", c->game);
    ASSERT_EQ(p.result.code, 0) << c->game << "\n" << p.result.message;
    EXPECT_EQ(p.st->script.strVars[static_cast<size_t>(c->var)], c->value) << c->game;
  }
}

TEST(DataCommands, Numbers) {
  // Arithmetic wraps at 32 bits: 65536 * 65536 is 2^32 and leaves 0. Division drops the fraction,
  // so -7 / 2 is -3, and the remainder keeps the sign of the left side. Angles are in degrees and
  // results in thousandths, so sin 30 gives 500. mov10 from %4086 fills up to %4095, the last
  // variable. movl fills the row ?1[1] with 4, 5, 6, so elements 0 and 2 add up to 10 while row 0
  // stays 0.
  const NumCase cases[] = {
      {"", "mov %5,3*4", 5, 12},
      {"intlimit 5,0,10", "mov %5,20", 5, 10},
      {"intlimit 5,0,10", "mov %5,-3", 5, 0},
      {"", "mov3 %1,7,8,9", 3, 9},
      {"", "mov10 %4086,1,2,3,4,5,6,7,8,9,10", 4095, 10},
      {"", "mov %0,5 : add %0,-7", 0, -2},
      {"", "mov %0,2147483647 : add %0,1", 0, INT_MIN},
      {"", "mov %0,10 : sub %0,3", 0, 7},
      {"", "mov %0,65536 : mul %0,65536", 0, 0},
      {"", "mov %0,-7 : div %0,2", 0, -3},
      {"", "mov %0,-7 : mod %0,3", 0, -1},
      {"", "inc %0 : inc %0 : dec %1", 0, 2},
      {"", "dec %1", 1, -1},
      {"", "sin %0,30", 0, 500},
      {"", "cos %0,90", 0, 0},
      {"", "tan %0,45", 0, 1000},
      {"", "sin %0,-30", 0, -500},
      {"", "cos %0,60", 0, 500},
      {"", "tan %0,90", 0, INT_MIN},  // just past a right angle: saturates
      {"", "tan %0,-90", 0, INT_MAX},
      {"", "getversion %0", 0, 282},
      {"", "rnd2 %0,5,5", 0, 5},
      {"dim ?1[2]", "mov ?1[2],6 : mov %0,?1[2]", 0, 6},
      {"dim ?1[1][2]", "movl ?1[1],4,5,6 : mov %0,?1[1][0]+?1[1][2]", 0, 10},
      {"dim ?1[1][2]", "movl ?1[1],4,5,6 : mov %0,?1[0][2]", 0, 0},
  };
  ExpectNumbers(std::begin(cases), std::end(cases));
}

// mov and add read `%N,value` in one pass when the value is one operand; every other form, and
// every edge of that one, must give what the general readers give.
TEST(DataCommands, PlainVariableArgumentsAtTheirEdges) {
  // With the limit 0 to 10, 5 + 20 is cut to 10, so add must apply limits as mov does. In the row
  // with add %1 ,%1 the target is also the operand and 5 becomes 10. The last row shows that
  // reading stops right at the colon, since the mov after it still has to run.
  const NumCase cases[] = {
      {"", "mov %1,5", 1, 5},
      {"", "mov %1 , \t5", 1, 5},
      {"", "mov %0001,7", 1, 7},
      {"", "mov %00001,7", 1, 7},  // five digits: the general reader
      {"", "mov %4095,3", 4095, 3},
      {"", "mov %2,4 : mov %1,%2", 1, 4},
      {"", "mov %1,2+3", 1, 5},
      {"", "mov %1,-4", 1, -4},
      {"", "mov %1,123456789", 1, 123456789},
      {"", "mov %1,1234567890", 1, 1234567890},  // ten digits: the general reader
      {"numalias ten,10", "mov %1,ten", 1, 10},
      {"numalias one,1", "mov %one,6", 1, 6},
      {"", "mov %1,7 mod 4", 1, 3},
      {"intlimit 1,0,10", "mov %1,20", 1, 10},
      {"intlimit 1,0,10", "mov %1,5 : add %1,20", 1, 10},
      {"", "mov %1,5 : add %1 ,%1", 1, 10},
      {"", "mov %1,2147483647 : add %1,1", 1, INT_MIN},
      {"", "add %1,%4095 : mov %2,1", 2, 1},
  };
  ExpectNumbers(std::begin(cases), std::end(cases));
  // 4096 is one past the last variable. The other two rows put a blank or a semicolon where the
  // comma belongs, and neither may be taken as a separator.
  const char* errors[][2] = {
      {"mov %4096,1", "数字変数の番号が範囲を超えています（0～4095 指定値4096）"},
      {"add %4096,1", "数字変数の番号が範囲を超えています（0～4095 指定値4096）"},
      {"mov %1 5", "コンマが必要なところにコンマが有りません。"},
      {"add %1;5", "コンマが必要なところにコンマが有りません。"},
  };
  for (const auto& e : errors) {
    Played p = PlayScript("", e[0]);
    EXPECT_EQ(p.result.code, 1) << e[0];
    EXPECT_EQ(p.result.message, e[1]) << e[0];
  }
}

TEST(DataCommands, RandomNumbersComeFromTheEngineGenerator) {
  // Each command takes one number from the generator, rnd first and rnd2 second, so the expected
  // values below must be drawn once each and in the same order.
  Played p = PlayScript("", "rnd %0,100 : rnd2 %1,-5,5");
  RandomGenerator g;  // the state a fresh engine starts with
  EXPECT_EQ(p.st->script.numVars[0], NextRandom(g) % 100);
  // Both ends of rnd2 can come up: -5 to 5 is 11 values, hence the remainder by 11 and the shift
  // by -5.
  EXPECT_EQ(p.st->script.numVars[1], -5 + NextRandom(g) % 11);
  // %1 works as a flag: a result outside 0 to 2 in any of the 200 draws sets it to 1, and nothing
  // sets it back.
  p = PlayScript("", "for %2=1 to 200\nrnd %0,3\nif %0<0 mov %1,1\nif %0>2 mov %1,1\nnext");
  EXPECT_EQ(p.st->script.numVars[1], 0);
}

TEST(DataCommands, Strings) {
  // mid counts from 0, so start 2 and length 3 in "abcdef" give "cde". A length past the end is
  // shortened, while a start at or past the end, or a negative start or length, gives an empty
  // string. split keeps empty fields: "a,b,,c" has four, so "c" lands in $3 and the fifth target
  // ends up empty.
  const StrCase cases[] = {
      {"mov $0,\"ab\"+\"cd\"", 0, "abcd"},
      {"mov $0,\"ab\" : add $0,\"cd\"", 0, "abcd"},
      {"itoa $0,-120", 0, "-120"},
      {"itoa2 $0,-120", 0, "－１２０"},
      {"itoa2 $0,7", 0, "７"},
      {"mid $0,\"abcdef\",2,3", 0, "cde"},
      {"mid $0,\"abcdef\",6,3", 0, ""},
      {"mid $0,\"abcdef\",7,3", 0, ""},
      {"mid $0,\"abcdef\",4,100", 0, "ef"},
      {"mid $0,\"abcdef\",-1,3", 0, ""},
      {"mid $0,\"abcdef\",1,-3", 0, ""},
      {"split \"a,b,,c\",\",\",$0,$1,$2,$3,%4", 1, "b"},
      {"split \"a,b,,c\",\",\",$0,$1,$2,$3,%4", 3, "c"},
      {"split \"a,b,,c\",\",\",$0,$1,$2,$3,$4", 4, ""},
      {"split \"\x82\x2c,z\",\",\",$0,$1", 0, "\x82\x2c"},  // a trail byte is never the separator
      {"getret $0", 0, ""},
      {"getreg $0,\"Software\\x\",\"name\"", 0, ""},
  };
  ExpectStrings(std::begin(cases), std::end(cases));
  // atoi skips leading blanks, stops at the first character that is no digit and stops at INT_MAX
  // where add would wrap. len counts bytes, so two Japanese characters give 4. split converts a
  // field to a number when its target is a number variable.
  const NumCase numbers[] = {
      {"", "atoi %0,\"  -42abc\"", 0, -42},
      {"", "atoi %0,\"x\"", 0, 0},
      {"", "atoi %0,\"99999999999999999999\"", 0, INT_MAX},
      {"", "len %0,\"あい\"", 0, 4},
      {"", "cmp %0,\"a\",\"a\"", 0, 0},
      {"", "cmp %0,\"a\",\"b\"", 0, -1},
      {"", "cmp %0,\"b\",\"a\"", 0, 1},
      {"", "cmp %0,\"あ\",\"z\"", 0, 1},
      {"", "split \"a,b,,c\",\",\",$0,$1,$2,$3,%4", 4, 0},
      {"", "split \"12|-3|x\",\"|\",%0,%1,%2", 1, -3},
      {"intlimit 0,0,5", "split \"12\",\",\",%0", 0, 12},  // no limits applied
      {"", "split \"99999999999\",\",\",%0", 0, INT_MAX},
  };
  ExpectNumbers(std::begin(numbers), std::end(numbers));
}

TEST(DataCommands, StringsAreCutAt2047Bytes) {
  // 2000 + 100 bytes would be 2100, so the last 53 are dropped.
  Played p = PlayScript("", "mov $0,\"" + std::string(2000, 'a') + "\"\nadd $0,\"" + std::string(100, 'b') + "\"");
  EXPECT_EQ(p.st->script.strVars[0].size(), 2047u);
  // The added character takes two bytes and would end at 2048. Cutting at 2047 would leave half of
  // it, so the whole character is dropped and the length stays 2046.
  p = PlayScript("", "mov $0,\"" + std::string(2046, 'a') + "\"\nadd $0,\"あ\"");
  EXPECT_EQ(p.st->script.strVars[0], std::string(2046, 'a'));
}

TEST(DataCommands, Errors) {
  struct Case {
    std::string define, game, title, message;
  };
  const std::string syntax = "構文エラー";
  // mov3 from %4094 fits two values and fails on the third, so the message names 4096 and not the
  // number in the script. The widest rnd2 row gets its lower end from -2147483647 - 1; the full
  // 32-bit range is refused even though its ends are in order.
  const Case cases[] = {
      {"", "mov 0,1", syntax, "movの第一引数は数字／文字変数／配列です。"},
      {"", "mov3 $0,1,2,3", syntax, "mov3の第一引数は数字変数です。"},
      {"", "mov10 0,1,2,3,4,5,6,7,8,9,10", syntax, "mov10の第一引数は数字変数です。"},
      {"", "mov3 %4094,1,2,3", "エラー", "数字変数の番号が範囲を超えています（0～4095 指定値4096）"},
      {"dim ?1[1][2]", "movl 1[1],1,2,3", "エラー", "movlの第一引数は?数字です。"},
      {"dim ?1[1][2]", "movl ?1[1],1,2", syntax, "コンマが必要なところにコンマが有りません。"},
      {"", "add 0,1", syntax, "addの第一引数は数字／文字変数です。"},
      {"", "sub 0,1", syntax, "subの第一引数は数字変数です。"},
      {"", "mul 0,1", syntax, "mulの第一引数は数字変数です。"},
      {"", "div 0,1", syntax, "divの第一引数は数字変数です。"},
      {"", "mod 0,1", syntax, "modの第一引数は数字変数です。"},
      {"", "div %0,0", "０除算エラー", "０で除算しました。"},
      {"", "mod %0,0", "０除算エラー", "０で剰余演算しました。"},
      {"", "inc 0", syntax, "incの引数は数字変数です。"},
      {"", "dec 0", syntax, "decの引数は数字変数です。"},
      {"", "rnd 0,1", syntax, "rndの第一引数は数字変数です。"},
      {"", "rnd %0,0", "エラー", "rndの範囲は1以上の数字です（指定値0）"},
      {"", "rnd2 0,1,2", syntax, "rnd2の第一引数は数字変数です。"},
      {"", "rnd2 %0,5,4", "エラー", "rnd2の範囲が間違っています（最小値5 最大値4）"},
      {"", "mov %1,-2147483647 : rnd2 %0,%1-1,2147483647", "エラー",
       "rnd2の範囲が広すぎます（最小値-2147483648 最大値2147483647）"},
      {"", "sin 0,1", syntax, "sinの第一引数は数字変数です。"},
      {"", "cos 0,1", syntax, "cosの第一引数は数字変数です。"},
      {"", "tan 0,1", syntax, "tanの第一引数は数字変数です。"},
      {"", "getversion 0", syntax, "getversionの第一引数は数字変数です。"},
      {"", "getret 0", syntax, "getretの第一引数は数字／文字変数／配列です。"},
      {"", "itoa %0,1", syntax, "itoaの第一引数は文字変数です。"},
      {"", "itoa2 %0,1", syntax, "itoaの第一引数は文字変数です。"},
      {"", "atoi $0,\"1\"", syntax, "itoaの第一引数は文字変数です。"},
      {"", "len $0,\"1\"", syntax, "lenの第一引数は数字変数です。"},
      {"", "mid %0,\"1\",0,1", syntax, "midの第一引数は文字変数です。"},
      {"", "cmp $0,\"1\",\"2\"", syntax, "cmpの第一引数は数字変数です。"},
      {"", "split \"a\",\"::\",$0", "エラー", "splitの分割文字は一文字です"},
      {"", "split \"a\",\",\",?1[0]", "エラー", "splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）"},
      {"", "getreg %0,\"a\",\"b\"", syntax, "getregの第一引数は文字変数です。"},
      {"", "getini %0,\"a\",\"b\",\"c\"", syntax, "getiniの第一引数は文字変数です。"},
      {"", "readfile %0,\"a\"", syntax, "readfileの第一引数は文字変数です。"},
  };
  // These checks don't stop the loop, so one run reports every row that differs.
  for (const Case& c : cases) {
    Played p = PlayScript(c.define, c.game);
    EXPECT_EQ(p.result.code, 1) << c.game;
    EXPECT_EQ(p.result.title, c.title) << c.game;
    EXPECT_EQ(p.result.message, c.message) << c.game;
  }
}

}  // namespace
}  // namespace talemill::test
