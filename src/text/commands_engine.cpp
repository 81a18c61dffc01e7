// Commands of the text engine: position, speed, colours, kinsoku, ruby, hooks and queries.
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/backlog.h"
#include "text/commands_text.h"
#include "text/text_engine.h"
#include "text/text_script.h"

namespace talemill {

namespace {

// Limits the kinsoku lists, the click string and the ruby face to 255 bytes. The cut goes through
// the Shift-JIS helper because a character there may take two bytes.
std::string Table(std::string s) {
  TruncateSjis(s, 255);
  return s;
}

// Sets one of the two ruby flags and leaves the other as it was: rubyon after rubyon2 has both set
// until rubyoff clears them. Sizes and face go back to -1 and empty first, so nothing of an
// earlier ruby command lingers.
void ReadRuby(EngineState& st, bool always) {
  TextState& t = st.text;
  (always ? t.rubyAlways : t.rubyOn) = true;
  t.rubyWidth = t.rubyHeight = -1;
  t.rubyFace.clear();
  const char c = SkipBlanks(st);
  // A bare command ends here, at the end of the line or at a `:` or `;`, and keeps the -1 sizes
  // and the empty face. Otherwise both sizes are required and only the face is optional.
  if (c == '\0' || c == '\n' || c == ':' || c == ';') return;
  t.rubyWidth = ReadCoordinate(st);
  ReadComma(st);
  t.rubyHeight = ReadCoordinate(st);
  if (NextIsComma(st)) {
    ReadComma(st);
    t.rubyFace = Table(ReadString(st));
  }
}

// Reads a reference to a variable, not its value: the number returned tells SetNumVar which
// variable to fill.
int NumVar(EngineState& st, const char* message) { return ReadNumVarRef(st, message, "構文エラー"); }

}  // namespace

void CmdPutText(EngineState& st, const CommandDef&) { DrawDisplayText(st, ReadString(st)); }

void CmdLocate(EngineState& st, const CommandDef&) {
  st.text.column = ReadCoordinate(st);
  ReadComma(st);
  st.text.line = ReadCoordinate(st);
  // A wrap still pending belongs to the old position, so it is dropped with it.
  st.text.wrapPending = false;
}

void CmdBr(EngineState& st, const CommandDef&) { NewLine(st); }
void CmdIndent(EngineState& st, const CommandDef&) { st.text.indent = ReadCoordinate(st); }

void CmdTateYoko(EngineState& st, const CommandDef&) {
  TextState& t = st.text;
  t.pendingVertical = ReadNumber(st) != 0;
  if (t.column == 0 && t.line == 0) t.vertical = t.pendingVertical;
}

void CmdTextSpeed(EngineState& st, const CommandDef&) { st.text.window.speed = ReadNumber(st); }

void CmdTextSpeedDefault(EngineState& st, const CommandDef&) {
  // With the speed item in the menu, the first entry of the table applies: after `defaultspeed
  // 30,20,10` the speed becomes 30. Without the item it is -1, whatever the table holds.
  st.text.window.speed = st.text.speedMenuAdded ? st.text.speedTable[0] : -1;
}

void CmdDefaultSpeed(EngineState& st, const CommandDef&) {
  auto& table = st.text.speedTable;
  table[0] = ReadNumber(st);
  ReadComma(st);
  table[1] = ReadNumber(st);
  ReadComma(st);
  table[2] = ReadNumber(st);
}

void CmdSetTextSpeed(EngineState& st, const CommandDef&) {
  st.text.speedDialogMin = ReadNumber(st);
  ReadComma(st);
  st.text.speedDialogMax = ReadNumber(st);
}

void CmdSetColor(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  // n becomes an index into colourTable below, so its range is checked first: 255 passes, 256 is
  // an error.
  if (n < 0 || n > 255) FatalError(st, "エラー", "setcolorの番号は0-255です");
  ReadComma(st);
  st.text.colourTable[static_cast<size_t>(n)] = ReadColour(st, "setcolorの第二引数は#カラー指定です。", "エラー");
}

void CmdLinkColor(EngineState& st, const CommandDef&) {
  st.text.linkColour = ReadColour(st, "linkcolor命令の第一引数はリンク部分の#カラー指定です。", "エラー");
  ReadComma(st);
  st.text.activeLinkColour = ReadColour(st, "linkcolor命令の第ニ引数はアクティブ時の#カラー指定です。", "エラー");
}

void CmdTextBtnStart(EngineState& st, const CommandDef&) { st.text.textButtonStart = ReadNumber(st); }

void CmdKinsoku(EngineState& st, const CommandDef&) {
  const std::string word = ReadToken(st);
  if (word != "on" && word != "off") FatalError(st, "エラー", "kinsoku命令にはonかoffを指定してください。");
  // Only the two exact words get past the check, so false here can only mean off.
  st.text.kinsoku = word == "on";
}

void CmdSetKinsoku(EngineState& st, const CommandDef& cmd) {
  TextState& t = st.text;
  std::string start = ReadString(st);
  ReadComma(st);
  std::string end = ReadString(st);
  // addkinsoku puts the new characters behind the old ones, and the limit of 255 bytes applies to
  // the joined string. A list of 250 bytes extended by 10 therefore loses from its new end, not
  // from the characters it already had.
  if (cmd.arg) {
    start = t.noLineStart + start;
    end = t.noLineEnd + end;
  }
  t.noLineStart = Table(start);
  t.noLineEnd = Table(end);
}

void CmdClickStr(EngineState& st, const CommandDef&) {
  st.text.clickStr = Table(ReadString(st));
  ReadComma(st);
  st.text.clickStrMargin = ReadNumber(st);
}

void CmdLinePage(EngineState& st, const CommandDef&) { st.text.linePage = true; }

void CmdLinePage2(EngineState& st, const CommandDef&) {
  st.text.linePage2 = true;
  // The same field that clickstr sets, so whichever of the two commands runs last decides the
  // margin.
  st.text.clickStrMargin = ReadNumber(st);
}

void CmdClickSkipPage(EngineState& st, const CommandDef&) { st.text.clickSkipPage = true; }
void CmdRubyOn(EngineState& st, const CommandDef& cmd) { ReadRuby(st, cmd.arg != 0); }
void CmdRubyOff(EngineState& st, const CommandDef&) { st.text.rubyOn = st.text.rubyAlways = false; }
void CmdZenKakko(EngineState& st, const CommandDef&) { st.text.zenkakko = true; }

void CmdTextGosub(EngineState& st, const CommandDef& cmd) {
  TextState& t = st.text;
  if (cmd.arg) {
    t.preTextGosubLabel = ReadLabel(st);
    t.preTextGosub = true;
  } else {
    t.textGosubLabel = ReadLabel(st);
    t.textGosub = true;
  }
}

void CmdTExec(EngineState& st, const CommandDef&) { CompletePendingTextWait(st); }

void CmdIsPage(EngineState& st, const CommandDef&) {
  const int v = NumVar(st, "ispageの引数は数字変数です。");
  // Only wait kind 1 answers 1; any other value of pendingWaitKind gives 0.
  SetNumVar(st, v, st.text.pendingWaitKind == 1 ? 1 : 0);
}

void CmdGetTag(EngineState& st, const CommandDef&) {
  TextState& t = st.text;
  // Hands out the fields of tagLine, split at `/`, one to each variable listed. For `a/12/b` the
  // fields are a, 12 and b, and `at` moves from 0 to 2, 5 and 7; 7 is past the size of 6, so a
  // fourth variable would get an empty field.
  size_t at = 0;
  bool first = true;
  do {
    if (!first) ReadComma(st);
    first = false;
    const char kind = SkipBlanks(st);
    std::string field;
    // `at` may equal the size, after a closing `/`, and substr then gives an empty field. Beyond
    // the size substr would throw, so such fields are left empty without calling it.
    bool have = at <= t.tagLine.size() && !t.tagLine.empty();
    if (have) {
      size_t end = at;
      while (end < t.tagLine.size() && t.tagLine[end] != '/') end += SjisCharLen(t.tagLine, end);
      field = t.tagLine.substr(at, end - at);
      at = end + 1;
    }
    if (kind == '$') {
      SetStrVar(st, ReadStrVarRef(st, "gettagの引数は変数です。", "構文エラー"), field);
    } else {
      // A missing field or one that is not a number gives 0, as atoi does for such text.
      SetNumVar(st, ReadNumVarRef(st, "gettagの引数は変数です。", "構文エラー"), std::atoi(field.c_str()));
    }
  } while (NextIsComma(st));
  // The routine returns past the tag: after its ']' and any further ']'.
  int back = ReturnOffset(st);
  // A tag with no `]` is left at the end of its line or of the script, so the skip never runs into
  // the next line. An offset that is not at a `[` is left alone.
  if (back >= 0 && st.At(back) == '[') {
    while (st.At(back) != '\0' && st.At(back) != '\n' && st.At(back) != ']') ++back;
    while (st.At(back) == ']') ++back;
    SetReturnOffset(st, back);
  }
}

void CmdGetCursorPos(EngineState& st, const CommandDef&) {
  const int vx = NumVar(st, "getcurposの第１，２引数は数字変数です。");
  ReadComma(st);
  const int vy = NumVar(st, "getcurposの第１，２引数は数字変数です。");
  SetNumVar(st, vx, CellX(st));
  SetNumVar(st, vy, CellY(st));
}

void CmdGetNextLine(EngineState& st, const CommandDef&) {
  const int vx = NumVar(st, "getnextlineの第１，２引数は数字変数です。");
  ReadComma(st);
  const int vy = NumVar(st, "getnextlineの第１，２引数は数字変数です。");
  const TextWindow& w = st.text.window;
  SetNumVar(st, vx, w.originX);
  SetNumVar(st, vy, w.originY + (st.text.line + 1) * w.yStep);
}

void CmdTextCommit(EngineState& st, const CommandDef&) { BacklogCommit(st); }

void CmdCheckPage(EngineState& st, const CommandDef&) {
  const int v = NumVar(st, "checkpageの第一引数は数字変数です。");
  ReadComma(st);
  const int pages = ReadNumber(st);
  // The count is a minimum: with 3 pages in the backlog, asking for 3 gives 1 and asking for 4
  // gives 0.
  SetNumVar(st, v, BacklogPageCount(st) >= pages ? 1 : 0);
}

}  // namespace talemill
