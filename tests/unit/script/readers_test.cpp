/*
 * Tests the readers that take names, numbers, strings, labels, colours and commas from the script
 * text. A typical case puts its text into a new engine, calls one reader at ReadPos and checks the
 * value, and where it matters also the byte the reader stops at. Bad input ends in a fatal error,
 * whose title and message are compared. The last two tests hold the quick number reader against
 * ReadOperand and check the token buffer that name lookups rely on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/char_class.h"
#include "core/name_table.h"
#include "script/readers.h"
#include "script/fast_readers.h"
#include "script/variables.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// The operands the operand tables read: %<three> = 3, %3 = 7, the alias BIG = 1000, and
// ?1[1] = 11 in a one-dimensional array ?1[0..2].
void GiveOperandsValues(TestEngine& st, int three) {
  // The parameter is the number of the variable that receives 3, so it must not be 3 itself: the
  // next line would overwrite it with 7. Together they give "%%0" a chain to follow: variable 0
  // holds 3, and variable 3 holds 7.
  st.script.numVars[static_cast<size_t>(three)] = 3;
  st.script.numVars[3] = 7;
  DefineNumberAlias(st, "BIG", 1000);
  // Highest index per dimension, not the size: 2 means three elements.
  const int maxima[] = {2};
  DeclareArray(st, 1, maxima, 1);
  st.script.arrays[0].elements[1] = 11;
}

TEST(ReadToken, NamesInLowerCase) {
  struct Case {
    std::string text;
    std::string name;
    char after;  // the byte ReadPos is left at
  };
  // Blanks on both sides of the name are consumed. When no name can start, the result is empty and
  // ReadPos stays on the offending byte, so the caller can report or handle it.
  const Case cases[] = {
      {"  Abc_1  ,x", "abc_1", ','},
      {"_under", "_under", '\0'},
      {"1abc", "", '1'},            // a digit cannot start a name
      {"ab\x82\xa0", "ab", '\x82'},  // a lead byte ends the name
      {"GOTO\t*x", "goto", '*'},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    EXPECT_EQ(ReadToken(*st), c.name) << c.text;
    EXPECT_EQ(st->Cur(), c.after) << c.text;
  }
}

TEST(ReadToken, RefusesNamesOf255Bytes) {
  // 254 bytes is the longest name accepted. The message for 300 bytes quotes 255 of them, the
  // point at which the name became too long.
  auto st = MakeScriptEngine(std::string(254, 'a') + " ");
  EXPECT_EQ(ReadToken(*st).size(), 254u);
  st = MakeScriptEngine(std::string(300, 'b'));
  ExpectFatal(*st, [&] { ReadToken(*st); }, "命令エラー", "長すぎるトークンです:" + std::string(255, 'b'));
}

TEST(ReadOperand, Forms) {
  struct Case {
    std::string text;
    int value;
  };
  // Digits are limited by count before value: 18 are accepted and held to the range of int, while
  // a 19th is an error, as the Errors test shows.
  const Case cases[] = {
      {"123", 123},
      {"+5", 5},
      {"-5", -5},
      {"  42  ", 42},
      {"%3", 7},
      {"%%0", 7},  // variable 0 holds 3, variable 3 holds 7
      {"big", 1000},
      {"?1[1]", 11},
      {"999999999999999999", INT_MAX},  // 18 digits are read and saturate
      {"-999999999999999999", INT_MIN},
      {"0", 0},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    GiveOperandsValues(*st, 0);
    EXPECT_EQ(ReadOperand(*st), c.value) << c.text;
  }
}

TEST(ReadOperand, Errors) {
  struct Case {
    std::string text, title, message;
  };
  // A subscript is a whole expression: %0 is 0 in a new engine, so ?1[%0-1] asks for index -1 and
  // is refused like 3, which lies past the maximum of 2. Too few and too many subscripts give the
  // same message.
  const Case cases[] = {
      {"1234567890123456789", "構文エラー", "数字が長すぎます。:1234567890123456789"},
      {"nosuch", "構文エラー", "数字がくるべきところに数字がありません。"},
      {",", "構文エラー", "数字がくるべきところに数字がありません。"},
      {"%4096", "エラー", "数字変数の番号が範囲を超えています（0～4095 指定値4096）"},
      {"%-1", "エラー", "数字変数の番号が範囲を超えています（0～4095 指定値-1）"},
      {"?9[0]", "エラー", "未宣言の配列変数を使いました。"},
      {"?1[0][0]", "エラー", "配列の添字指定が間違っています。"},
      {"?1", "エラー", "配列の添字指定が間違っています。"},
      {"?1[3]", "エラー", "配列の添字が宣言された範囲を超えています（第1次元 最大値2 指定値3）"},
      {"?1[%0-1]", "エラー", "配列の添字が宣言された範囲を超えています（第1次元 最大値2 指定値-1）"},
      {"?1[1", "エラー", "配列変数指定が間違っています。"},
      {std::string(300, '%') + "0", "エラー", "式が間違っています"},  // nesting is bounded
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    const int maxima[] = {2};
    DeclareArray(*st, 1, maxima, 1);
    ExpectFatal(*st, [&] { ReadOperand(*st); }, c.title, c.message);
  }
}

TEST(ReadString, TermsAndConcatenation) {
  struct Case {
    std::string text, value;
  };
  // The terms of a sum are joined and reading stops at the comma. In $%2 the number itself comes
  // from a variable: %2 is 1, so $1 is read. A file or label in brackets chooses between the two
  // strings after it, and here the second is taken.
  const Case cases[] = {
      {"\"a\"", "a"},
      {"\"a\" + $1 + \"c\"", "abc"},
      {"\"a\"+$1+\"c\",x", "abc"},
      {"$%2", "b"},  // variable 2 holds 1
      {"name", "aliased"},
      {"\"\"", ""},
      {"\"\x82\xa0\"", "\x82\xa0"},
      {"(\"bg\\a.bmp\")\"seen\"\"new\"", "new"},  // no file log in this engine
      {"[*lbl]\"seen\"\"new\"", "new"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    st->script.strVars[1] = "b";
    st->script.numVars[2] = 1;
    DefineStringAlias(*st, "Name", "aliased");
    EXPECT_EQ(ReadString(*st), c.value) << c.text;
  }
}

TEST(ReadString, Errors) {
  struct Case {
    std::string text, title, message;
  };
  // A literal of 2047 bytes is one too long and is quoted whole in the message. The two bracket
  // cases lack their closing bracket.
  const Case cases[] = {
      {"\"ab\ncd\"", "構文エラー", "文字列中に改行が有ります。"},
      {"\"" + std::string(2047, 'x') + "\"", "構文エラー", "文字列が長すぎます。:" + std::string(2047, 'x')},
      {"nosuch", "構文エラー", "文字列が来るべきところに文字列がありません。"},
      {"12", "構文エラー", "文字列が来るべきところに文字列がありません。"},
      {"(\"a\"\"b\"", "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。"},
      {"[*a\"b\"", "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。"},
      {"$4096", "エラー", "文字列変数の番号が範囲を超えています（0～4095 指定値4096）"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    ExpectFatal(*st, [&] { ReadString(*st); }, c.title, c.message);
  }
}

TEST(ReadString, LiteralOf2046BytesIsAccepted) {
  // The longest literal that still passes, one byte below the refused length in the Errors test.
  auto st = MakeScriptEngine("\"" + std::string(2046, 'x') + "\"");
  EXPECT_EQ(ReadString(*st).size(), 2046u);
}

TEST(ReadString, ConcatenationIsCutAt2047BytesOnACharacterBoundary) {
  // 2046 single bytes, then a two-byte character that would straddle the limit.
  auto st = MakeScriptEngine("$1+\"\x82\xa0z\"");
  // Cutting at exactly 2047 would keep the lead byte 0x82 without its second byte, so the whole
  // character goes. The 'z' after it would fit but is not taken either: the cut ends the string.
  st->script.strVars[1] = std::string(2046, 'a');
  std::string s = ReadString(*st);
  EXPECT_EQ(s, std::string(2046, 'a'));
}

TEST(ReadLabel, Forms) {
  struct Case {
    std::string text, label;
  };
  // The star is not part of the result. A bare label is turned to lower case, and a string
  // expression can stand in for one if its text starts with a star.
  const Case cases[] = {
      {"*Title", "title"},
      {"  *a_1 :", "a_1"},
      {"\"*Title\"", "Title"},  // kept as written; the lookup ignores case
      {"$0", "fromvar"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    st->script.strVars[0] = "*fromvar";
    EXPECT_EQ(ReadLabel(*st), c.label) << c.text;
  }
}

TEST(ReadLabel, Errors) {
  auto st = MakeScriptEngine("\"title\"");
  ExpectFatal(*st, [&] { ReadLabel(*st); }, "実行時エラー",
              "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。");
  // A bare word is neither a label nor a string here, and gets a different error from a string
  // that lacks its star.
  st = MakeScriptEngine("title");
  ExpectFatal(*st, [&] { ReadLabel(*st); }, "構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。");
}

TEST(ReadColour, HexDigitsInEitherCase) {
  struct Case {
    std::string text;
    int colour;
  };
  // FF00FF reads the same from either end, so #75fe1b is the case that proves the order of the
  // bytes.
  const Case cases[] = {{"#FF00ff", 0xFF00FF}, {" #ff00FF", 0xFF00FF}, {"#75fe1b", 0x75FE1B}, {"#000000", 0}};
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.text);
    EXPECT_EQ(ReadColour(*st, "no hash", "t"), c.colour) << c.text;
    // The reader stops right after the '#' and its six digits: for " #ff00FF" the '#' is at 1 and
    // ReadPos ends at 8.
    EXPECT_EQ(st->ReadPos, static_cast<int>(c.text.find('#')) + 7);
  }
  auto st = MakeScriptEngine("#12345g");
  ExpectFatal(*st, [&] { ReadColour(*st, "no hash", "t"); }, "構文エラー",
              "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
  st = MakeScriptEngine("123456");
  // ReadColour takes the message before the title and ExpectFatal the title before the message, so
  // the two texts appear in opposite order.
  ExpectFatal(*st, [&] { ReadColour(*st, "no hash", "t"); }, "t", "no hash");
}

TEST(ReadComma, RequiresTheComma) {
  auto st = MakeScriptEngine("  ,  x");
  // The result is the first byte after the comma that is not blank, here 'x'.
  EXPECT_EQ(ReadComma(*st), 'x');
  st = MakeScriptEngine(" x");
  ExpectFatal(*st, [&] { ReadComma(*st); }, "構文エラー", "コンマが必要なところにコンマが有りません。");
}

TEST(VarRefs, NumbersAreChecked) {
  // A reference yields the number of the variable, not its content: the inner %0 gives 4095, which
  // is the highest number allowed and is returned as it is.
  auto st = MakeScriptEngine("%%0");
  st->script.numVars[0] = 4095;
  EXPECT_EQ(ReadNumVarRef(*st, "m", "t"), 4095);
  st = MakeScriptEngine("$5000");
  ExpectFatal(*st, [&] { ReadStrVarRef(*st, "m", "t"); }, "エラー",
              "文字列変数の番号が範囲を超えています（0～4095 指定値5000）");
  st = MakeScriptEngine("5");
  // Text that does not begin a reference fails with the caller's own message and title, while a
  // number out of range has a fixed text.
  ExpectFatal(*st, [&] { ReadNumVarRef(*st, "missing", "title"); }, "title", "missing");
}

}  // namespace
}  // namespace talemill::test

namespace talemill::test {
namespace {

// The inline reader of a variable's number must end where ReadOperand ends, with its value or
// its error.
TEST(ReadVariableNumber, AgreesWithReadOperand) {
  // No results are listed, since ReadOperand is the standard. The texts mix plain digits of
  // several lengths and endings with signs, blanks, aliases, variables, arrays and errors, so that
  // the quick reader is tried on more than bare digits.
  const std::string texts[] = {
      "0",     "7,",    "0005 ,", "4095",   "4096",  "9999",  "10000", "00001", "12a",
      "1\t\t2", " 5",   "%1",     "%%1",    "-1",    "+3",    "big",   "?1[1]", "nosuch",
      ",",     "",      "1234567890123456789", "123456789012345678",
  };
  for (const std::string& text : texts) {
    auto general = MakeScriptEngine(text + "\n");
    auto quick = MakeScriptEngine(text + "\n");
    // Both engines need the same values, or a difference would say nothing about the readers. Here
    // variable 1 holds 3, so "%%1" reads 7.
    for (TestEngine* st : {general.get(), quick.get()}) GiveOperandsValues(*st, 1);
    int expected = 0, got = 0;
    RunResult a = RunCatchingExit(*general, [&] { expected = ReadOperand(*general); });
    RunResult b = RunCatchingExit(*quick, [&] { got = ReadVariableNumber(*quick); });
    EXPECT_EQ(a.exited, b.exited) << text;
    EXPECT_EQ(general->fatal, quick->fatal) << text;
    EXPECT_EQ(general->message, quick->message) << text;
    // After a fatal error there is no value to compare, and where ReadPos was left is not checked.
    if (!general->fatal) {
      EXPECT_EQ(got, expected) << text;
      EXPECT_EQ(quick->ReadPos, general->ReadPos) << text;
    }
  }
}

// A token's name, length and hash as every lookup expects them, whatever its length and
// wherever it ends (the text's last bytes included), and the buffer zero after it.
TEST(ReadToken, TokenBufferAndHash) {
  // Lengths 1 to 20 cross two multiples of eight, the unit in which the rest of the buffer is
  // checked for zeros.
  for (int len = 1; len <= 20; ++len) {
    std::string name;
    // Repeats a pattern of upper case, lower case, underscore and digit, then replaces the first
    // byte: length 5 gives "Qb_9A".
    for (int i = 0; i < len; ++i) name.push_back("Ab_9"[i % 4]);
    name[0] = 'Q';
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(kCharTables.lower[static_cast<uint8_t>(c)]);
    for (const std::string& after : {std::string(""), std::string(" ,"), std::string("\x82\xa0"), std::string("-x")}) {
      auto st = MakeScriptEngine(name + after);
      EXPECT_EQ(ReadToken(*st), lower) << name << after;
      EXPECT_EQ(st->script.tokenLength, len);
      EXPECT_EQ(st->script.tokenHash, HashName(lower)) << name;
      // Rounds the length up to a multiple of eight: for 5 the bytes 5 to 7 must be zero, for 9
      // the bytes 9 to 15, and for 8 there is none to check.
      for (int i = len; i < (len + 7) / 8 * 8; ++i) EXPECT_EQ(st->script.token[i], '\0') << name << " byte " << i;
      // The blank before the comma is consumed, so the reader stops on ','. The other endings stop
      // it at their first byte, or at zero when the text is over.
      EXPECT_EQ(st->Cur(), after.empty() ? '\0' : after[after[0] == ' ' ? 1 : 0]) << name << after;
    }
  }
}

}  // namespace
}  // namespace talemill::test
