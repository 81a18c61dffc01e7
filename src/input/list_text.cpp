// The list-drawing routine: one line of choice or menu text, cell by cell.
#include "input/list_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "text/glyph.h"
#include "text/text_window.h"

namespace talemill {

namespace {

// Where an outlined character's black copies go, around its coloured copy at (1, 1).
constexpr int kOutline[4][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};

// The look a line is drawn with: the text window's, or the open menu's.
struct ListLook {
  int glyphWidth = 0, glyphHeight = 0, xStep = 0, yStep = 0;
  int originX = 0, originY = 0, columns = 0;
  bool bold = false;
  ShadowStyle shadow;
  TextRect clip;
};

ListLook LookOf(const EngineState& st) {
  const TextState& t = st.text;
  const TextWindow& w = t.window;
  ListLook l;
  l.originX = w.originX;
  l.originY = w.originY;
  l.columns = w.columns;
  l.shadow = CurrentShadow(st);
  if (st.input.choice.menuMode) {
    const MenuLook& m = st.input.choice.menu;
    l.glyphWidth = m.glyphWidth, l.glyphHeight = m.glyphHeight;
    l.xStep = m.xStep, l.yStep = m.lineHeight;
    l.bold = m.bold;
    l.shadow.shadow = m.shadow;
    l.clip = {0, 0, st.ScreenWidth, st.ScreenHeight};
  } else {
    l.glyphWidth = w.glyphWidth, l.glyphHeight = w.glyphHeight;
    l.xStep = w.xStep, l.yStep = w.yStep;
    l.bold = w.bold != 0;
    l.shadow.shadow = w.shadow != 0;
    l.clip = WindowRect(st);
  }
  return l;
}

bool InPairTable(std::string_view table, unsigned char a, unsigned char b) {
  for (size_t k = 0; k + 1 < table.size(); k += 2) {
    if (static_cast<unsigned char>(table[k]) == a && static_cast<unsigned char>(table[k + 1]) == b) return true;
  }
  return false;
}

// How many of the characters after the next one must stay on its line (the text engine's
// line-break rules, looking at most 128 bytes ahead).
int GluedAfter(const EngineState& st, std::string_view s, size_t from) {
  const TextState& t = st.text;
  if (!t.kinsoku) return 0;
  std::vector<std::pair<unsigned char, unsigned char>> next;
  for (size_t j = from; j < s.size() && j < from + 128;) {
    const auto c = static_cast<unsigned char>(s[j]);
    if (IsSjisLead(c) && j + 1 < s.size()) {
      next.emplace_back(c, static_cast<unsigned char>(s[j + 1]));
      j += 2;
    } else {
      ++j;
    }
  }
  int glued = 0;
  for (size_t k = 0; k + 1 < next.size(); ++k) {
    if (!InPairTable(t.noLineEnd, next[k].first, next[k].second) &&
        !InPairTable(t.noLineStart, next[k + 1].first, next[k + 1].second)) {
      break;
    }
    ++glued;
  }
  return glued;
}

// The cell's rectangle on the screen: the glyph with its shadow (and the outline's margin).
TextRect CellRect(const ListLook& l, int mojiType, int x, int y) {
  const int margin = mojiType == 2 ? 2 : 0;
  TextRect r{x, y, x + l.glyphWidth + margin + 1, y + l.glyphHeight + margin + 1};
  if (l.shadow.shadow && l.shadow.offset) {
    r.left = std::min(r.left, x + l.shadow.dx);
    r.top = std::min(r.top, y + l.shadow.dy);
    r.right = std::max(r.right, r.right + l.shadow.dx);
    r.bottom = std::max(r.bottom, r.bottom + l.shadow.dy);
  }
  return r;
}

// Far enough inside the int range for a cell's rectangle to be worked out.
bool OnScreen(int64_t v) { return v > -(int64_t{1} << 24) && v < (int64_t{1} << 24); }
int Narrow(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
}

bool Inside(const TextRect& inner, const TextRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The composed picture back under the cell (outside a menu the cell is composed again first).
void RestoreCell(EngineState& st, const TextRect& r) {
  if (!st.graphics.surfacesReady) return;
  const Rect inclusive{r.left, r.top, r.right - 1, r.bottom - 1};
  if (!st.input.choice.menuMode) Compose(st, &inclusive);
  CopyRect(st.graphics.composition.surface, st.graphics.screen.surface, inclusive);
}

void DrawCell(EngineState& st, const ListLook& l, const GlyphRequest& req, int x, int y, int colour) {
  const int mojiType = st.input.choice.mojiType;
  if (mojiType == 0) {
    // A menu's lines lie over the picture only: kept in the page's text they would come back
    // inside the window once the menu has gone.
    BlendListGlyph(st, req, x, y, colour, l.shadow, !st.input.choice.menuMode);
    return;
  }
  // Plain and outlined characters are drawn at their real size, straight onto the screen.
  GlyphCell cell;
  RasterizePlainCell(st, req, cell);
  Surface& screen = TextScreen(st);
  const ShadowStyle none;
  if (mojiType == 2) {
    for (const auto& o : kOutline) BlendCell(cell, x + o[0], y + o[1], 0x000000, none, screen, nullptr);
    BlendCell(cell, x + 1, y + 1, colour, none, screen, nullptr);
    return;
  }
  BlendCell(cell, x, y, colour, none, screen, nullptr);
}

}  // namespace

int DrawListText(EngineState& st, std::string_view text, int& x, int& y, int colour) {
  ChoiceState& c = st.input.choice;
  if (c.menuMode && !c.menuTinted) TintScreenForMenu(st);
  const ListLook l = LookOf(st);
  const bool columns = x >= 0, lines = y >= 0;
  int column = columns ? x : 0, line = lines ? y : 0;
  // Positions are held wide: steps and places come from the script, and a long line must not
  // run past the int range.
  int64_t px = columns ? l.originX + int64_t{x} * l.xStep : -int64_t{x};
  int64_t py = lines ? l.originY + int64_t{y} * l.yStep : -int64_t{y};
  int widest = 0;

  GlyphRequest req;
  req.face = FaceIdFor(st, st.text.pageFace);
  req.width = l.glyphWidth;
  req.height = l.glyphHeight;
  req.bold = l.bold;
  req.vertical = st.text.vertical;
  const TextRect clip = Intersect(l.clip, {0, 0, st.ScreenWidth, st.ScreenHeight});
  // A size no glyph can have (a menu's settings come from the script) draws nothing.
  const bool drawable = l.glyphWidth > 0 && l.glyphHeight > 0 && l.glyphWidth <= kMaxGlyphSize &&
                        l.glyphHeight <= kMaxGlyphSize;

  for (size_t i = 0; i < text.size();) {
    const auto first = static_cast<unsigned char>(text[i]);
    if (first == ' ' || first == '\t') {
      ++i;
      continue;
    }
    // A cell: a two-byte character, or two half-width bytes.
    req.first = first;
    req.second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    i += i + 1 < text.size() ? 2 : 1;
    if (drawable && OnScreen(px) && OnScreen(py)) {
      const int cx = static_cast<int>(px), cy = static_cast<int>(py);
      const TextRect cell = CellRect(l, c.mojiType, cx, cy);
      if (Inside(cell, clip)) {
        RestoreCell(st, cell);
        DrawCell(st, l, req, cx, cy, colour);
        PresentRect(st, cell);
      }
    }
    if (!columns) {
      if (req.vertical) {
        py += l.yStep;
      } else {
        px += l.xStep;
      }
      continue;
    }
    ++column;
    px += l.xStep;
    widest = std::max(widest, column);
    if (!c.menuMode && column + GluedAfter(st, text, i) >= l.columns) {
      column = 0;
      ++line;
      px = l.originX;
      py += l.yStep;
    }
  }
  if (columns && column != 0) {
    column = 0;
    ++line;
    py += l.yStep;
  }
  x = columns ? column : -Narrow(px);
  y = lines ? line : -Narrow(py);
  return widest;
}

void BeginMenuLists(EngineState& st, const MenuLook& look) {
  ChoiceState& c = st.input.choice;
  c.menuMode = true;
  c.menuTinted = false;
  c.menu = look;
}

void EndMenuLists(EngineState& st) {
  st.input.choice.menuMode = false;
  st.input.choice.menuTinted = false;
}

bool InMenuLists(const EngineState& st) { return st.input.choice.menuMode; }

void TintScreenForMenu(EngineState& st) {
  ChoiceState& c = st.input.choice;
  c.menuTinted = true;
  if (!st.graphics.surfacesReady) return;
  SetTextWindowInComposition(st, false);
  Compose(st, nullptr);
  Surface& composition = st.graphics.composition.surface;
  TintRect(composition, {0, 0, composition.width, composition.height}, c.menu.tint);
  const Rect whole = WholeScreen(st);
  RunEffect(st, 1, 0, {}, &whole);
  SetTextWindowInComposition(st, true);
}

int ListLitColour(const EngineState& st) {
  const ChoiceState& c = st.input.choice;
  return c.menuMode ? c.menuLitColour : c.litColour;
}

int ListUnlitColour(const EngineState& st) {
  const ChoiceState& c = st.input.choice;
  return c.menuMode ? c.menuUnlitColour : c.unlitColour;
}

int MenuThirdColour(const EngineState& st) { return st.input.choice.menuThirdColour; }

}  // namespace talemill
