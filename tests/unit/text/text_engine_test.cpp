#include "text/text_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine_state.h"
#include "text/text_window.h"
#include "text_test_fonts.h"

namespace talemill {
namespace {

TEST(TextEngine, NumbersInFullWidthDigits) {
  struct Case {
    int value;
    const char* text;
  };
  const Case cases[] = {
      {0, "０"},
      {7, "７"},
      {-12, "－１２"},
      {2147483647, "２１４７４８３６４７"},
      {-2147483647 - 1, "－２１４７４８３６４８"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullWidthNumber(c.value), c.text) << c.value;
}

// A fresh engine with the pinned font and no window, pump or clock: waits return at once.
struct Engine {
  EngineState st;
  explicit Engine(const std::string& script) {
    st.ScriptText = script;
    st.ScriptLength = static_cast<int>(script.size());
    st.text.pageFace = test::kGothicFontFile;
    st.text.window.speed = 0;
  }
};

TEST(TextEngine, LeadByteBeforeLineFeedLeavesTheLineFeed) {
  Engine e("\x82\xa0\x82\nnext");
  ShowDisplayLine(e.st);
  EXPECT_EQ(e.st.ReadPos, 3);
  EXPECT_EQ(e.st.Cur(), '\n');
  EXPECT_EQ(e.st.text.line, 1) << "the statement ended with a new line";
}

TEST(TextEngine, TextButtonsRecordTheirCellsAndNumbers) {
  Engine e("");
  TextState& t = e.st.text;
  t.window.columns = 4;
  t.textButtonStart = 10;
  t.nextTextButton = -2000;
  DrawDisplayText(e.st, "<\x82\xa0\x82\xa0><7\x82\xa0\x82\xa0>\x82\xa0");
  ASSERT_EQ(t.buttons.size(), 2u);
  const TextWindow& w = t.window;
  EXPECT_EQ(t.buttons[0].number, 10);
  EXPECT_EQ(t.buttons[0].x, w.originX);
  EXPECT_EQ(t.buttons[0].endX, w.originX + 2 * w.xStep - 1);
  EXPECT_EQ(t.buttons[1].number, 7);
  EXPECT_EQ(t.buttons[1].x, w.originX + 2 * w.xStep);
  // The second button ends where the line wraps: its right edge is the end of that line.
  EXPECT_EQ(t.buttons[1].endX, w.originX + w.columns * w.xStep - 1);
  EXPECT_EQ(t.line, 2) << "the character after it went to the next line";
  EXPECT_EQ(t.nextTextButton, 8);
}

TEST(TextEngine, SlashAtTheEndKeepsTheLine) {
  Engine e("");
  DrawDisplayText(e.st, "\x82\xa0\x82\xa0/");
  EXPECT_EQ(e.st.text.line, 0);
  EXPECT_EQ(e.st.text.column, 2);
  DrawDisplayText(e.st, "\x82\xa0");
  EXPECT_EQ(e.st.text.line, 1);
}

TEST(TextEngine, CellPositionsInBothDirections) {
  Engine e("");
  TextState& t = e.st.text;
  t.column = 2;
  t.line = 1;
  const TextWindow& w = t.window;
  EXPECT_EQ(CellX(e.st), w.originX + 2 * w.xStep);
  EXPECT_EQ(CellY(e.st), w.originY + 1 * w.yStep);
  t.vertical = true;
  EXPECT_EQ(CellX(e.st), w.originX + (w.columns - 1 - 1) * w.xStep);
  EXPECT_EQ(CellY(e.st), w.originY + 2 * w.yStep);
}

TEST(TextEngine, BraceAssignmentsSetVariables) {
  Engine e("");
  DrawDisplayText(e.st, "{$3,\x82\xa0x,%4,-25}\x82\xa0");
  EXPECT_EQ(e.st.script.strVars[3], "\x82\xa0x");
  EXPECT_EQ(e.st.script.numVars[4], -25);
}

// linepage2 n: a display line that starts on line index i waits for a click (`@`) while
// i < rows - n and for a new page (`\`) from there on; a page wait starts the next line on
// index 0 of a fresh page.
TEST(TextEngine, LinePage2WaitsForANewPageOnTheLastRows) {
  struct Case {
    int rows, margin;
  };
  for (const Case c : {Case{4, 1}, Case{4, 3}, Case{3, 2}, Case{2, 5}}) {
    std::string script;
    for (int i = 0; i < 9; ++i) script += "\x82\xa0\n";
    Engine e(script);
    TextState& t = e.st.text;
    t.window.rows = c.rows;
    t.linePage2 = true;
    t.clickStrMargin = c.margin;
    int expected = 0;
    for (int i = 0; i < 9; ++i) {
      ASSERT_EQ(t.line, expected) << "rows " << c.rows << " margin " << c.margin << " statement " << i;
      const bool lineWait = expected < c.rows - c.margin;
      expected = lineWait ? expected + 1 : 0;
      ShowDisplayLine(e.st);
      ASSERT_EQ(e.st.Cur(), '\n');
      ++e.st.ReadPos;
    }
    EXPECT_EQ(t.line, expected);
  }
}

// What the transcript's "text" line is made of: the page as typed, inline codes left out, a line
// feed where a display line ends (not where the window wraps), ruby bases in the text and their
// readings beside them.
TEST(TextEngine, ShownPageKeepsTheTextAsTyped) {
  struct Case {
    const char* line;
    bool ruby;
    int columns;
    const char* text;
    std::vector<ShownRuby> groups;
  };
  const std::vector<Case> cases = {
      {"あ#ff0000い&1う!s0え!w10お{%1,2}か_き", false, 23, "あいうえおかき\n", {}},
      {"<ボタン>の<7字>", false, 23, "ボタンの字\n", {}},
      {"(吾輩/わがはい)は(猫)", true, 23, "吾輩は猫\n", {{"吾輩", "わがはい"}}},
      {"(吾輩/わがはい)は", false, 23, "(吾輩/わがはい)は\n", {}},
      {"あいうえお", false, 2, "あいうえお\n", {}},
      {"abc", false, 23, "abc\n", {}},
  };
  for (const Case& c : cases) {
    Engine e("");
    e.st.text.rubyOn = c.ruby;
    e.st.text.window.columns = c.columns;
    DrawDisplayText(e.st, c.line);
    const ShownPage& p = e.st.text.shown;
    EXPECT_EQ(p.text, c.text) << c.line;
    ASSERT_EQ(p.ruby.size(), c.groups.size()) << c.line;
    for (size_t k = 0; k < c.groups.size(); ++k) {
      EXPECT_EQ(p.ruby[k].base, c.groups[k].base) << c.line;
      EXPECT_EQ(p.ruby[k].reading, c.groups[k].reading) << c.line;
    }
    EXPECT_TRUE(p.newCharacter) << c.line;
  }
}

TEST(TextEngine, ShownPageStartsOverWhenThePageIsCleared) {
  Engine e("");
  DrawDisplayText(e.st, "あ");
  NewLine(e.st);
  DrawDisplayText(e.st, "い");
  EXPECT_EQ(e.st.text.shown.text, "あ\n\nい\n") << "a br is an empty line";
  ClearTextPage(e.st);
  EXPECT_EQ(e.st.text.shown.text, "");
  EXPECT_FALSE(e.st.text.shown.newCharacter);
  NewLine(e.st);
  EXPECT_FALSE(e.st.text.shown.newCharacter) << "a line end alone is not worth a line";
}

}  // namespace
}  // namespace talemill
