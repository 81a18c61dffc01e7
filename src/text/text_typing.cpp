// Typing one assembled string: the scan over its inline codes, characters with their speed
// wait, wrapping and kinsoku, ruby, text buttons, clickstr and the line and page waits.
#include <algorithm>
#include <cstdlib>

#include "core/engine_state.h"
#include "core/script_math.h"
#include "graphics/compose.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "platform/platform.h"
#include "script/labels.h"
#include "script/variables.h"
#include "text/backlog.h"
#include "text/click_wait.h"
#include "text/glyph.h"
#include "text/shown_text.h"
#include "text/text_engine.h"
#include "text/text_script.h"
#include "text/text_window.h"

namespace talemill {

namespace {

// One ruby group, written (base/reading). RubyOpen fills it by looking ahead, RubySlash fixes the
// span once the base has been typed, and RubyClose draws the reading. The reading is a view into
// the statement's string and must not outlive it.
struct Ruby {
  bool inBase = false, inReading = false;
  int x0 = 0, y0 = 0;
  // extra is what a reading longer than its base adds to the group, half of it before the base and
  // half after; span is the length the reading is spread over.
  int extra = 0, span = 0;
  int chars = 0;             // reading characters
  std::string_view reading;  // bytes between '/' and ')'
};

// What one statement carries while it is typed.
struct Typing {
  std::string_view s;
  // Index of the next unread byte. The scan moves it past a code's first byte before calling that
  // code's handler, so handlers find their arguments at i.
  size_t i = 0;
  bool rubyMode = false;
  int rubyWidth = 0, rubyHeight = 0;
  // Pixel position of the next cell, carried alongside the column and line indices. Ruby widening
  // moves it by less than a cell, so the two can differ until PlaceFromIndices derives it again.
  int x = 0, y = 0;
  int colour = 0;
  bool noClickStr = false;  // the character follows '_'
  bool noFinalNewLine = false;
  bool ended = false;       // a wait handed the statement over or was aborted
  Ruby ruby;
};

int CurrentColour(const TextState& t) { return t.colour[0] << 16 | t.colour[1] << 8 | t.colour[2]; }

void SetCurrentColour(TextState& t, int rgb) {
  t.colour = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
}

// Columns count along the writing direction, so vertical text fills a line after `rows` cells and
// a page after `columns` lines.
int LineLimit(const TextState& t) { return t.vertical ? t.window.rows : t.window.columns; }
int PageLimit(const TextState& t) { return t.vertical ? t.window.columns : t.window.rows; }

void PlaceFromIndices(const EngineState& st, Typing& ty) {
  const TextWindow& w = st.text.window;
  ty.x = CellX(st);
  ty.y = CellY(st);
  // Ruby text is pushed away from the side its reading is drawn on: with a step of 28 and a glyph
  // height of 26, horizontal cells sit 2 pixels lower, which leaves the pitch above them.
  if (ty.rubyMode) {
    if (st.text.vertical) {
      ty.x += w.glyphWidth - w.xStep;
    } else {
      ty.y += w.yStep - w.glyphHeight;
    }
  }
}

// A break inside a statement. Unlike NewLine it starts the line at the indentation and derives the
// pixel position again, since typing goes on from there.
void Wrap(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  t.wrapPending = false;
  t.line += 1;
  t.column = 0;
  if (t.line >= PageLimit(t)) FatalError(st, "エラー", "文字が枠をはみ出してしまいました。");
  if (t.indent > 0) {
    t.column = ClampCoordinate(int64_t{t.column} + t.indent);
    BacklogIndent(st, t.indent);
  }
  PlaceFromIndices(st, ty);
}

bool InTable(std::string_view table, unsigned char a, unsigned char b) {
  // Steps by whole two-byte entries, so a trail byte followed by the next lead byte can't match by
  // accident. An odd last byte is ignored.
  for (size_t k = 0; k + 1 < table.size(); k += 2) {
    if (static_cast<unsigned char>(table[k]) == a && static_cast<unsigned char>(table[k + 1]) == b) return true;
  }
  return false;
}

struct Pair {
  unsigned char a = 0, b = 0;
};

// The characters that follow position `from` for the kinsoku look-ahead (ruby readings left
// out, a ruby base counted as unbreakable), and whether a wait comes right after.
std::vector<Pair> FollowingCharacters(const EngineState& st, const Typing& ty, size_t from, bool& waitNext) {
  std::vector<Pair> out;
  const std::string_view s = ty.s;
  waitNext = from < s.size() && (s[from] == '@' || s[from] == '\\');
  bool inBase = ty.ruby.inBase, inReading = ty.ruby.inReading;
  const std::string& lineEnd = st.text.noLineEnd;
  size_t j = from;
  // The step limit keeps the look-ahead short, as it runs again after each character drawn.
  for (int steps = 0; steps < 128 && j < s.size(); ++steps) {
    const unsigned char c = static_cast<unsigned char>(s[j]);
    if (ty.rubyMode && c == '(') {
      inBase = true, inReading = false, ++j;
    } else if (ty.rubyMode && c == ')') {
      inBase = inReading = false, ++j;
    } else if (ty.rubyMode && c == '/' && inBase) {
      inReading = true, ++j;
    } else if (IsSjisLead(c) && j + 1 < s.size()) {
      if (!inReading) {
        // A base character is reported as the first character of the no-line-end table, which
        // makes KinsokuAndAdvance glue it to whatever follows. With an empty table there is
        // nothing to borrow and the real character is used.
        if (inBase && lineEnd.size() >= 2) {
          out.push_back({static_cast<unsigned char>(lineEnd[0]), static_cast<unsigned char>(lineEnd[1])});
        } else {
          out.push_back({c, static_cast<unsigned char>(s[j + 1])});
        }
      }
      j += 2;
    } else {
      // Single bytes, inline codes among them, give no entry, so the characters on both sides of a
      // code count as neighbours.
      ++j;
    }
  }
  return out;
}

// After a character: wrap now when the next character and those glued to it would not fit.
void KinsokuAndAdvance(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  const TextWindow& w = t.window;
  if (t.vertical) {
    ty.y += w.yStep;
  } else {
    ty.x += w.xStep;
  }
  t.column += 1;
  bool waitNext = false;
  const std::vector<Pair> next = FollowingCharacters(st, ty, ty.i, waitNext);
  int glued = 0;
  if (t.kinsoku) {
    // next[0] is the character about to be typed. When it may not end a line, or next[1] may not
    // begin one, both have to fit. Example with 23 columns of 26 pixels from x 21, so a last cell
    // at 593: before "あ。い" one character is glued. At x 567 the test gives 593 and they fit; at x
    // 593 it gives 619, and "あ。" moves to the next line.
    for (size_t k = 0; k + 1 < next.size(); ++k) {
      if (!InTable(t.noLineEnd, next[k].a, next[k].b) && !InTable(t.noLineStart, next[k + 1].a, next[k + 1].b)) break;
      ++glued;
    }
  }
  const int64_t g = glued;
  const bool past = t.vertical ? ty.y + g * w.yStep > w.originY + (w.rows - int64_t{1}) * w.yStep
                               : ty.x + g * w.xStep > w.originX + (w.columns - int64_t{1}) * w.xStep;
  // The wrap itself waits for the next character, so that a full last line can end the page.
  if (past || t.column >= LineLimit(t)) t.wrapPending = true;
}

// Run before a position is used or stored, so that a character, button or ruby group following a
// full line starts on the new line and not beyond the old one.
void ResolvePendingWrap(EngineState& st, Typing& ty) {
  if (st.text.wrapPending) Wrap(st, ty);
}


void SpeedWait(EngineState& st, uint64_t since) {
  TextState& t = st.text;
  // Nothing to wait for in instant text or while skipping to the page end, and without a platform
  // or message pump there is no clock or input to wait with.
  if (t.instant || t.skipToPageEnd || !st.platform || !st.hooks.pump) return;
  // Speed -1 takes the delay from the speed menu's table; the default index 1 gives 10 ms.
  const int delay = t.window.speed == -1 ? t.speedTable[static_cast<size_t>(std::clamp(st.text.speedMenuIndex, 0, 2))]
                                         : t.window.speed;
  while (MsBetween(since, st.platform->NowMs()) < static_cast<uint32_t>(std::max(0, delay)) && !t.restAtOnce &&
         !t.skipMode) {
    if (WaitAborted(st)) return;
    if (PumpOneMessage(st, PumpVariant::B)) {
      const bool enter = st.input.lastMessage == LastMessage::Char && st.input.lastInputValue == 13;
      if (st.input.leftClick || SkipKeyHeld(st) || enter) {
        // Ends this wait and those of the following characters, until a line or page wait or the
        // next statement clears it. skipToPageEnd reaches further: LineWait returns at once while
        // it is set, and PageWait clears it.
        t.restAtOnce = true;
        if (t.clickSkipPage) t.skipToPageEnd = true;
      }
    }
    AdvanceAnimations(st);
    FlushTypedOnNewFrame(st);
  }
}

void ClickStrWait(EngineState& st, Typing& ty, unsigned char a, unsigned char b);

void DrawCharacter(EngineState& st, Typing& ty, unsigned char a, unsigned char b) {
  TextState& t = st.text;
  // Characters of a reading are not typed one by one; RubyClose draws them together when the span
  // is known.
  if (ty.ruby.inReading) return;
  if (t.textMode == 0) FatalError(st, "エラー！", "textmodeが非表示設定なのに文字を書こうとしました。");
  // The wrap has to come before the bounds checks, because it moves ty.x and ty.y.
  ResolvePendingWrap(st, ty);
  const TextWindow& w = t.window;
  const bool onScreen = ty.x >= 0 && ty.y >= 0 && ty.x + w.glyphWidth < st.ScreenWidth &&
                        ty.y + w.glyphHeight < st.ScreenHeight;
  const bool inWindow = ty.x >= w.left && ty.y >= w.top && ty.x + w.glyphWidth < w.right &&
                        ty.y + w.glyphHeight < w.bottom;
  if (!onScreen || !inWindow) FatalError(st, "エラー！", "文字がウィンドウからはみ出ました");
  const char cell[2] = {static_cast<char>(a), static_cast<char>(b)};
  ShownCell(st, std::string_view(cell, b == 0 ? 1 : 2), ty.ruby.inBase, false);
  t.endedWithPageWait = false;
  // Read before the glyph is drawn, so the drawing time counts towards the character's delay.
  const uint64_t since = st.platform ? st.platform->NowMs() : 0;
  DrawGlyph(st, a, b, ty.x, ty.y, ty.colour);
  SpeedWait(st, since);
  // Advancing first puts the cursor of a clickstr wait on the cell after the character.
  KinsokuAndAdvance(st, ty);
  ClickStrWait(st, ty, a, b);
}

void LineWait(EngineState& st, Typing& ty, bool fromClickStr);
void PageWait(EngineState& st, Typing& ty, bool fromClickStr);

void ClickStrWait(EngineState& st, Typing& ty, unsigned char a, unsigned char b) {
  TextState& t = st.text;
  const bool marked = ty.noClickStr;
  // The '_' mark is used up by one character, whether or not that character is in the clickstr
  // table.
  ty.noClickStr = false;
  if (t.clickStr.empty() || marked || !InTable(t.clickStr, a, b)) return;
  bool waitNext = false;
  const std::vector<Pair> next = FollowingCharacters(st, ty, ty.i, waitNext);
  // An explicit wait mark follows and does the waiting; stopping here too would ask for two
  // clicks.
  if (waitNext) return;
  // A run of such characters waits once, after its last one.
  if (ty.i + 1 < ty.s.size() && IsSjisLead(static_cast<unsigned char>(ty.s[ty.i])) &&
      InTable(t.clickStr, static_cast<unsigned char>(ty.s[ty.i]), static_cast<unsigned char>(ty.s[ty.i + 1]))) {
    return;
  }
  if (t.line < t.window.rows - t.clickStrMargin) {
    LineWait(st, ty, true);
  } else {
    PageWait(st, ty, true);
  }
}

// The textgosub routine takes the wait over; the statement ends here.
void HandToTextGosub(EngineState& st, Typing& ty, int kind, bool fromClickStr) {
  TextState& t = st.text;
  t.textGosubPending = true;
  t.pendingWaitKind = kind;
  // Remembers that the wait stood last on its script line. The statement ends without its closing
  // line break, so CompletePendingTextWait needs this to make up for it.
  t.lineWaitAtLineEnd = kind == 0 && st.Cur() == '\n';
  PushReturnFrame(st, st.ReadPos);
  // The rest of the string is shown again after the routine returns.
  if (fromClickStr) MoveReturnOffset(st, -static_cast<int>(ty.s.size() - ty.i));
  GotoLabel(st, t.textGosubLabel);
  ty.ended = true;
}

// Called before a wait and at the end of a statement, so that text drawn without being presented
// is on the screen before the reader has to click.
void FlushInstant(EngineState& st) {
  if (st.text.instant && st.text.drewInInstant) {
    st.text.drewInInstant = false;
    PresentRect(st, Enlarged(WindowRect(st), 2));
  }
  FlushTyped(st);
}

void SetCursor(EngineState& st, const Typing& ty, int slot) {
  TextState& t = st.text;
  const WaitCursor& c = t.cursors[static_cast<size_t>(slot)];
  // Kind 0 means no cursor, hence the slot plus one.
  t.cursorKind = slot + 1;
  t.cursorX = c.absolute ? c.offsetX : ty.x + c.offsetX;
  t.cursorY = c.absolute ? c.offsetY : ty.y + c.offsetY;
}

void LineWait(EngineState& st, Typing& ty, bool fromClickStr) {
  TextState& t = st.text;
  // The click that asked for the whole page covers the line waits on the way, including the
  // textgosub call.
  if (t.skipToPageEnd) return;
  FlushInstant(st);
  if (st.text.pageAtATime || t.textMode == 0) return;
  // The reader's click hurried the text up to this wait only; what follows is typed at normal
  // speed again.
  t.restAtOnce = false;
  if (t.textGosub) {
    HandToTextGosub(st, ty, 0, fromClickStr);
    return;
  }
  SetCursor(st, ty, 0);
  t.lastWaitKind = 0;
  ClickWait(st);
  if (WaitAborted(st)) ty.ended = true;
}

void PageWait(EngineState& st, Typing& ty, bool fromClickStr) {
  TextState& t = st.text;
  // Cleared before the early return below, so a request to skip ends at this page even when text
  // mode is off.
  t.skipToPageEnd = false;
  t.vertical = t.pendingVertical;
  if (t.textMode == 0) return;
  FlushInstant(st);
  ReportShownText(st, "page_wait");  // the page is complete
  t.restAtOnce = false;
  if (t.textGosub) {
    HandToTextGosub(st, ty, 1, fromClickStr);
    return;
  }
  SetCursor(st, ty, 1);
  t.lastWaitKind = 1;
  ClickWait(st);
  if (WaitAborted(st)) {
    ty.ended = true;
    return;
  }
  // The page goes into the backlog before it is cleared. An aborted wait has returned above and
  // does neither.
  BacklogCommit(st);
  ClearTextPage(st);
  t.wrapPending = false;
  PlaceFromIndices(st, ty);
  // Stops DrawDisplayText from adding a line break to the fresh page; the next character drawn
  // clears it.
  t.endedWithPageWait = true;
}

// Reads as many digits as there are and saturates at 100000000, so the next step gives at most
// 1000000009 and stays within an int. Without a digit it returns 0 and leaves i alone, which is
// how callers detect a missing number.
int Digits(Typing& ty) {
  int value = 0;
  while (ty.i < ty.s.size() && ty.s[ty.i] >= '0' && ty.s[ty.i] <= '9') {
    value = std::min(value * 10 + (ty.s[ty.i] - '0'), 100000000);
    ++ty.i;
  }
  return value;
}

void Bang(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  const char kind = ty.i < ty.s.size() ? ty.s[ty.i] : '\0';
  // Tested before the plain 's', which would read no digits, set speed 0 and leave the 'd' to be
  // typed as text.
  if (kind == 's' && ty.i + 1 < ty.s.size() && ty.s[ty.i + 1] == 'd') {
    ty.i += 2;
    t.window.speed = st.text.speedMenuAdded ? t.speedTable[0] : -1;
  } else if (kind == 's') {
    ++ty.i;
    t.window.speed = Digits(ty);
  } else if (kind == 'w' || kind == 'd') {
    ++ty.i;
    TimedWait(st, Digits(ty), kind == 'd');
    if (WaitAborted(st)) ty.ended = true;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

void ColourCode(EngineState& st, Typing& ty) {
  int rgb = 0;
  // Six digits are taken in any case: a string ending early is filled with zeros, so "#FF8" at the
  // end gives 0xFF8000, and a character that is no hex digit is consumed as 0.
  for (int k = 0; k < 6; ++k) rgb = rgb << 4 | HexDigit(ty.i < ty.s.size() ? ty.s[ty.i++] : '0');
  SetCurrentColour(st.text, rgb);
  ty.colour = rgb;
}

// Takes a list of assignments up to the closing brace: {$3,abc,%5,12} sets string variable 3 to
// "abc" and numeric variable 5 to 12. A malformed list is fatal, though assignments before the bad
// one have been made.
void BraceAssignments(EngineState& st, Typing& ty) {
  constexpr const char* kBad = "表示文中の{}の指定が間違っています。";
  const std::string_view s = ty.s;
  auto skipSpace = [&] {
    while (ty.i < s.size() && (s[ty.i] == ' ' || s[ty.i] == '\t' || s[ty.i] == '\n')) ++ty.i;
  };
  for (;;) {
    skipSpace();
    if (ty.i >= s.size()) FatalError(st, "エラー", kBad);
    const char kind = s[ty.i];
    if (kind == '}') {
      ++ty.i;
      return;
    }
    if (kind != '$' && kind != '%') FatalError(st, "エラー", kBad);
    ++ty.i;
    const size_t numberStart = ty.i;
    const int n = Digits(ty);
    if (ty.i == numberStart || ty.i >= s.size() || s[ty.i] != ',') FatalError(st, "エラー", kBad);
    ++ty.i;
    std::string value;
    while (ty.i < s.size() && s[ty.i] != ',' && s[ty.i] != '}') {
      if (s[ty.i] == '{') FatalError(st, "エラー", kBad);
      // Copies whole characters, because the trail byte of a Shift-JIS character can have the
      // value of '{' or '}'.
      const size_t len = SjisCharLen(s, ty.i);
      value.append(s.substr(ty.i, len));
      ty.i += len;
    }
    if (kind == '$') {
      CheckStrVarNumber(st, n);
      SetStrVar(st, n, value);
    } else {
      CheckNumVarNumber(st, n);
      // An empty or non-numeric value is stored as 0.
      SetNumVar(st, n, std::atoi(value.c_str()));
    }
    if (ty.i < s.size() && s[ty.i] == ',') ++ty.i;
  }
}

void ButtonStart(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  ResolvePendingWrap(st, ty);
  const size_t digitsAt = ty.i;
  int number = Digits(ty);
  // Unnumbered buttons count on from the last one: after a button given number 5 the next gets 6.
  // -2000 means none has been numbered yet.
  if (ty.i == digitsAt) number = t.nextTextButton == -2000 ? t.textButtonStart : t.nextTextButton;
  t.nextTextButton = number + 1;
  TextButton b;
  b.number = number;
  b.x = ty.x;
  b.y = ty.y;
  const size_t close = ty.s.find('>', ty.i);
  b.text = std::string(ty.s.substr(ty.i, std::min<size_t>(255, (close == std::string_view::npos ? ty.s.size() : close) - ty.i)));
  t.buttons.push_back(b);
  t.buttonOpen = true;
  // Only the statement's colour changes; the text colour in t.colour stays, and ButtonEnd returns
  // to it.
  ty.colour = t.linkColour;
}

void ButtonEnd(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  if (!t.buttonOpen || t.buttons.empty()) return;
  t.buttonOpen = false;
  TextButton& b = t.buttons.back();
  const TextWindow& w = t.window;
  b.endX = ty.x - 1;
  // With the position back at the line start, x 21 gives an end of 20, left of the button area.
  // The right edge of the text area is taken instead, 21 + 23 * 26 - 1 = 618 by default.
  if (b.endX < w.originX) b.endX = ClampCoordinate(w.originX + int64_t{w.columns} * w.xStep - 1);
  b.descriptor.clear();
  ty.colour = CurrentColour(t);
}

int CountChars(std::string_view s) {
  int n = 0;
  for (size_t k = 0; k < s.size(); k += SjisCharLen(s, k)) ++n;
  return n;
}

// Measures the whole group before any of it is typed, so that it can move to the next line as one
// piece and its base can be centred under a longer reading.
void RubyOpen(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  const TextWindow& w = t.window;
  ResolvePendingWrap(st, ty);
  const size_t slash = ty.s.find('/', ty.i), close = ty.s.find(')', ty.i);
  const size_t baseEnd = std::min(slash, close);
  const int base = CountChars(ty.s.substr(ty.i, baseEnd == std::string_view::npos ? 0 : baseEnd - ty.i));
  Ruby& r = ty.ruby;
  r = Ruby{};
  if (slash != std::string_view::npos && close != std::string_view::npos && slash < close) {
    r.reading = ty.s.substr(slash + 1, close - slash - 1);
  }
  r.chars = CountChars(r.reading);
  if (t.vertical) {
    r.extra = ClampCoordinate(std::max<int64_t>(0, int64_t{r.chars} * ty.rubyHeight - int64_t{base} * w.glyphHeight));
    r.x0 = ty.x, r.y0 = ty.y;
    ty.y += r.extra / 2;
  } else {
    const int width = ClampCoordinate(int64_t{r.chars} * ty.rubyWidth);
    const int64_t lineEnd = w.originX + int64_t{w.columns} * w.xStep;
    const bool wider = width > int64_t{base} * w.xStep;
    // Both cases keep one cell to spare. Five reading characters of 13 pixels over two base cells
    // of 26 need 65 pixels: at x 515 the sum is 606, below the line end 619, and the group stays;
    // at x 541 it is 632 and it wraps.
    if ((wider && int64_t{ty.x} + w.xStep + width >= lineEnd) ||
        (!wider && ty.x + (base + int64_t{1}) * w.xStep >= lineEnd)) {
      // At column 0 another line would offer no more room.
      if (t.column > 0) Wrap(st, ty);
    }
    // In that example 65 - 52 = 13, so the base starts 6 pixels further on.
    r.extra = wider ? width - base * w.glyphWidth : 0;
    r.x0 = ty.x, r.y0 = ty.y;
    ty.x += r.extra / 2;
  }
  r.inBase = true;
}

void RubySlash(Typing& ty, const TextWindow& w, size_t openAt) {
  Ruby& r = ty.ruby;
  // ty.i - 1 is the '/', so the difference is the base's length in bytes, each worth half a cell:
  // 4 bytes give 52 pixels, plus the extra.
  r.span = ClampCoordinate(r.extra + static_cast<int64_t>(ty.i - 1 - openAt - 1) * w.xStep / 2);
  r.inReading = true;
}

void RubyClose(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  const TextWindow& w = t.window;
  Ruby& r = ty.ruby;
  r.inBase = r.inReading = false;
  // Only whole cells of the widening are added to the column; the pixel position takes the
  // remainder below.
  if (w.xStep > 0) t.column += r.extra / (t.vertical ? std::max(1, w.yStep) : w.xStep);
  if (t.vertical) {
    ty.y += r.extra / 2;
  } else {
    ty.x += r.extra / 2;
  }
  // Also keeps the divisions by the number of reading characters from dividing by zero.
  if (r.chars == 0) return;
  GlyphRequest req;
  req.face = t.rubyFace.empty() ? t.statementFace : FaceIdFor(st, t.rubyFace);
  req.width = ty.rubyWidth;
  req.height = ty.rubyHeight;
  req.bold = true;
  req.vertical = t.vertical;
  // Horizontally the reading gets half a cell of air at each end: two characters over a span of 52
  // make cells of 104 / 5 = 20 with a margin of 6, and 13-pixel glyphs centred in them start 9 and
  // 29 pixels from the base's left edge.
  const int cell = t.vertical ? std::max(ty.rubyHeight, r.span / (2 * r.chars)) : 2 * r.span / (2 * r.chars + 1);
  int k = 0;
  for (size_t p = 0; p < r.reading.size(); p += SjisCharLen(r.reading, p), ++k) {
    req.first = static_cast<unsigned char>(r.reading[p]);
    req.second = p + 1 < r.reading.size() ? static_cast<unsigned char>(r.reading[p + 1]) : 0;
    if (!IsSjisLead(req.first)) req.second = 0;
    int x = 0, y = 0;
    if (t.vertical) {
      x = r.x0 + w.glyphWidth;
      y = r.y0 + k * cell + std::max(0, cell - ty.rubyHeight) / 2;
    } else {
      const int margin = (r.span - r.chars * cell) / 2;
      x = r.x0 + margin + k * cell + std::max(0, cell - ty.rubyWidth) / 2;
      y = r.y0 - ty.rubyHeight;
    }
    DrawGlyphWith(st, req, x, y, ty.colour);
  }
}

// The set-up of a statement, steps in the order the engine has always taken them.
void StartStatement(EngineState& st, Typing& ty) {
  TextState& t = st.text;
  t.gameLoaded = false;
  ty.rubyMode = t.rubyAlways || (t.rubyOn && ty.s.find('(') != std::string_view::npos);
  ty.rubyWidth = t.rubyWidth == -1 ? t.window.glyphWidth / 2 : t.rubyWidth;
  ty.rubyHeight = t.rubyHeight == -1 ? t.window.glyphHeight / 2 : t.rubyHeight;
  // A change of writing direction is taken up on an empty page, before PlaceFromIndices, whose
  // result depends on it.
  if (t.column == 0 && t.line == 0) t.vertical = t.pendingVertical;
  t.statementFace = FaceIdFor(st, t.pageFace);
  t.statementChars = static_cast<int>(ty.s.size() / 2);
  PlaceFromIndices(st, ty);
  ty.colour = CurrentColour(t);
  t.restAtOnce = false;
  // Decided once per statement; a speed code inside the text changes the window's speed but not
  // this flag.
  t.instant = t.window.speed == 0 ||
              (t.window.speed == -1 && t.speedTable[static_cast<size_t>(std::clamp(st.text.speedMenuIndex, 0, 2))] == 0);
  t.drewInInstant = false;
}

}  // namespace

int CellX(const EngineState& st) {
  const TextState& t = st.text;
  const TextWindow& w = t.window;
  return ClampCoordinate(t.vertical ? w.originX + (int64_t{w.columns} - t.line - 1) * w.xStep
                                    : w.originX + int64_t{t.column} * w.xStep);
}

int CellY(const EngineState& st) {
  const TextState& t = st.text;
  const TextWindow& w = t.window;
  return ClampCoordinate(t.vertical ? w.originY + int64_t{t.column} * w.yStep : w.originY + int64_t{t.line} * w.yStep);
}

void NewLine(EngineState& st) {
  TextState& t = st.text;
  BacklogNewLine(st);
  ShownLineEnd(st);
  // A line that has just filled up gets this one break, not a second one from the pending wrap.
  t.wrapPending = false;
  t.line += 1;
  t.column = 0;
  if (t.line >= PageLimit(t)) FatalError(st, "エラー", "文字が枠をはみ出してしまいました。");
}

// Does what LineWait or PageWait would have led to had the textgosub routine not taken over: the
// line break for a wait at the line end, or storing and clearing the page. Without a pending wait
// it does nothing.
void CompletePendingTextWait(EngineState& st) {
  TextState& t = st.text;
  if (!t.textGosubPending) return;
  t.textGosubPending = false;
  if (t.pendingWaitKind == 0) {
    if (t.lineWaitAtLineEnd && t.column != 0) NewLine(st);
    return;
  }
  t.column = t.line = 0;
  BacklogCommit(st);
  ClearTextPage(st);
}

void DrawDisplayText(EngineState& st, std::string_view text) {
  TextState& t = st.text;
  Typing ty;
  ty.s = text;
  StartStatement(st, ty);
  const TextRect clip = WindowRect(st);
  if (clip.Empty()) return;
  if (!t.windowShown) ShowTextWindow(st, Enlarged(clip, 2));
  size_t rubyOpenAt = 0;
  const std::string_view s = text;
  while (!ty.ended && ty.i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[ty.i]);
    const bool last = ty.i + 1 >= s.size();
    // Blanks are dropped where a cell would begin; as the second byte of a half-width pair a blank
    // is kept.
    if (c == ' ' || c == '\t') {
      ++ty.i;
    } else if (c == '!') {
      ++ty.i;
      Bang(st, ty);
    } else if (c == '#') {
      ++ty.i;
      ColourCode(st, ty);
    } else if (c == '&') {
      ++ty.i;
      const int rgb = t.colourTable[static_cast<size_t>(std::clamp(Digits(ty), 0, 255))];
      SetCurrentColour(t, rgb);
      ty.colour = rgb;
    } else if (c == '(' && ty.rubyMode && !ty.ruby.inBase) {
      // Keeps the index of the '(' itself, from which RubySlash measures the base.
      rubyOpenAt = ty.i++;
      BacklogAppend(st, "(");
      ShownRubyOpen(st);
      RubyOpen(st, ty);
    } else if (c == '/' && ty.rubyMode && ty.ruby.inBase && !ty.ruby.inReading) {
      ++ty.i;
      BacklogAppend(st, "/");
      RubySlash(ty, t.window, rubyOpenAt);
    } else if (c == ')' && ty.rubyMode && ty.ruby.inBase) {
      ++ty.i;
      BacklogAppend(st, ")");
      ShownRubyClose(st);
      RubyClose(st, ty);
    } else if (c == '/') {
      if (!last) FatalError(st, "エラー", "表示文中の、/の次は改行文字でなければなりません。");
      // The next statement goes on in the same line.
      ty.noFinalNewLine = true;
      ++ty.i;
    } else if (c == '<') {
      ++ty.i;
      ButtonStart(st, ty);
    } else if (c == '>') {
      ++ty.i;
      ButtonEnd(st, ty);
    } else if (c == '@') {
      ++ty.i;
      LineWait(st, ty, false);
    } else if (c == '\\') {
      ++ty.i;
      PageWait(st, ty, false);
    } else if (c == '_') {
      ++ty.i;
      // A '_' before a wait mark swallows the mark, and no wait takes place.
      if (ty.i < s.size() && (s[ty.i] == '@' || s[ty.i] == '\\')) {
        ++ty.i;
      } else {
        ty.noClickStr = true;
      }
    } else if (c == '{') {
      ++ty.i;
      BraceAssignments(st, ty);
    } else {
      // A cell: a two-byte character or two half-width bytes; a lone last byte pairs with the
      // terminator and ends the scan.
      const unsigned char second = last ? 0 : static_cast<unsigned char>(s[ty.i + 1]);
      BacklogAppend(st, s.substr(ty.i, last ? 1 : 2));  // ruby readings too, as written
      if (ty.ruby.inReading) ShownCell(st, s.substr(ty.i, last ? 1 : 2), false, true);
      // Moved on before drawing, because the kinsoku look-ahead and the clickstr test read the
      // following text from ty.i.
      ty.i += last ? 1 : 2;
      DrawCharacter(st, ty, c, second);
    }
  }
  // An aborted or handed-over statement must not add its line break; for a textgosub wait
  // CompletePendingTextWait does that later.
  if (ty.ended) return;
  if (!t.endedWithPageWait && !ty.noFinalNewLine && t.column != 0) NewLine(st);
  FlushInstant(st);
}

}  // namespace talemill
