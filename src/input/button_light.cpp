// Hit testing and lighting of the buttons.
#include "input/button_light.h"

#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "graphics/graphics.h"
#include "input/clamped.h"
#include "input/list_text.h"
#include "text/text_window.h"

namespace talemill {

namespace {

const std::vector<Button>& Table(const EngineState& st) { return st.input.buttons.table; }
int TableCount(const EngineState& st) { return static_cast<int>(Table(st).size()); }
// Sprite numbers are stored negated in sourceY: -1005 means sprite 5 for an extended button, while
// -1 means sprite 0 for an ordinary one.
int SpriteOf(const Button& b) { return KindOf(b) == ButtonKind::Extended ? -1000 - b.sourceY : -b.sourceY - 1; }
// Index into the custom choices: sourceX -1 is entry 0, -3 is entry 2.
int ChoiceOf(const Button& b) { return -b.sourceX - 1; }

// A slot that is unused or has no picture counts as transparent, so its button cannot be hit while
// transparentMiss is on.
bool OnOpaquePixel(const EngineState& st, const Button& b, int x, int y) {
  const SpriteSlot* slot = UsedSpriteSlot(st, SpriteOf(b));
  if (!slot || !slot->sprite.HasSurface()) return false;
  return !IsTransparentAt(slot->sprite, x - slot->x, y - slot->y);
}

}  // namespace

// All four edges belong to the button. The pixel test comes last and only for sprite buttons with
// the option set; otherwise the rectangle alone decides.
bool ButtonHolds(const EngineState& st, const Button& b, int x, int y) {
  if (x < b.left || x > b.right || y < b.top || y > b.bottom) return false;
  const ButtonKind kind = KindOf(b);
  const bool sprite = kind == ButtonKind::Sprite || kind == ButtonKind::Extended;
  return !(sprite && st.input.buttons.options.transparentMiss && !OnOpaquePixel(st, b, x, y));
}

namespace {

// A text button that ends left of where it starts wrapped onto the next line.
bool Wrapped(const TextButton& b) { return b.endX < b.x; }

bool TextButtonHolds(const EngineState& st, const TextButton& b, int x, int y) {
  const TextWindow& w = st.text.window;
  const int64_t step = w.yStep, top = b.y;
  const bool firstLine = top < y && y < top + step;
  if (!Wrapped(b)) return firstLine && b.x < x && x < b.endX;
  if (firstLine) return b.x < x && x < w.originX + int64_t{w.columns} * w.xStep;
  return top + step < y && y < top + 2 * step && w.originX < x && x < b.endX;
}

// A text at a pixel position, in the list routine's pixel form.
void DrawAt(EngineState& st, std::string_view text, int x, int y, int colour) {
  // Pixel positions go in negated, and 0 has no negative form, so 0 is drawn at 1.
  int px = -std::max(1, x), py = -std::max(1, y);
  DrawListText(st, text, px, py, colour);
}

void DrawChoiceButton(EngineState& st, const Button& b, int colour) {
  const std::vector<Choice>& custom = st.input.choice.custom;
  const int n = ChoiceOf(b);
  // The choice list may be shorter than the button's number suggests; such a button draws nothing.
  if (n < 0 || n >= static_cast<int>(custom.size())) return;
  DrawAt(st, custom[static_cast<size_t>(n)].text, b.left, b.top, colour);
}

void PresentButton(EngineState& st, const Button& b) {
  // Button edges are inclusive, PresentRect takes exclusive ends: right 639 becomes 640. The sum
  // is made in 64 bits, then clamped.
  PresentRect(st, {b.left, b.top, ClampToInt(int64_t{b.right} + 1), ClampToInt(int64_t{b.bottom} + 1)});
}

// Puts out a plain button. CopySheetToScreen writes to the screen alone, so the composition still
// holds the picture without the light.
void CopyComposedToScreen(EngineState& st, const Button& b) {
  if (!st.graphics.surfacesReady) return;
  const Rect r{b.left, b.top, b.right, b.bottom};
  CopyRect(st.graphics.composition.surface, st.graphics.screen.surface, r);
  PresentButton(st, b);
}

// The plain button's lit picture: its place on the sheet copied onto the screen.
void CopySheetToScreen(EngineState& st, const Button& b) {
  const Surface& sheet = st.input.buttons.sheet.surface;
  if (!st.graphics.surfacesReady || sheet.Empty()) return;
  Surface& screen = st.graphics.screen.surface;
  // Only the rows and columns that lie on both the sheet and the screen.
  const int64_t j0 = std::max<int64_t>({0, -int64_t{b.sourceY}, -int64_t{b.top}});
  const int64_t j1 = std::min<int64_t>({b.height, int64_t{sheet.height} - b.sourceY, int64_t{screen.height} - b.top});
  const int64_t i0 = std::max<int64_t>({0, -int64_t{b.sourceX}, -int64_t{b.left}});
  const int64_t i1 = std::min<int64_t>({b.width, int64_t{sheet.width} - b.sourceX, int64_t{screen.width} - b.left});
  for (int64_t j = j0; j < j1; ++j) {
    const int sy = static_cast<int>(b.sourceY + j), dy = static_cast<int>(b.top + j);
    for (int64_t i = i0; i < i1; ++i) {
      const int sx = static_cast<int>(b.sourceX + i), dx = static_cast<int>(b.left + i);
      uint8_t* d = screen.Row(dy) + 3 * dx;
      if (sheet.bitsPerPixel == 8) {
        const uint32_t rgb = sheet.palette[sheet.Row(sy)[sx]];
        d[0] = static_cast<uint8_t>(rgb), d[1] = static_cast<uint8_t>(rgb >> 8), d[2] = static_cast<uint8_t>(rgb >> 16);
      } else {
        std::copy_n(sheet.Row(sy) + 3 * sx, 3, d);
      }
    }
  }
  PresentButton(st, b);
}

// An extended button counts even when its descriptor is empty; a text button needs a non-empty
// one.
bool HasDescriptor(const EngineState& st, int index) {
  if (index < 0) return false;
  if (IsTextButtonIndex(st, index)) {
    return !st.text.buttons[static_cast<size_t>(index - TableCount(st))].descriptor.empty();
  }
  return KindOf(Table(st)[static_cast<size_t>(index)]) == ButtonKind::Extended;
}

// Needs a valid index, 0 or above; Relight checks for -1 before calling.
void Unlight(EngineState& st, int index) {
  if (IsTextButtonIndex(st, index)) {
    DrawTextButton(st, index - TableCount(st), false);
    return;
  }
  const Button& b = Table(st)[static_cast<size_t>(index)];
  switch (KindOf(b)) {
    case ButtonKind::Extended:
    case ButtonKind::Sprite: ShowSpriteCell(st, SpriteOf(b), 0); break;
    case ButtonKind::Choice: DrawChoiceButton(st, b, st.input.choice.unlitColour); break;
    case ButtonKind::Plain: CopyComposedToScreen(st, b); break;
  }
}

void Light(EngineState& st, int index) {
  ButtonState& bs = st.input.buttons;
  if (IsTextButtonIndex(st, index)) {
    const int k = index - TableCount(st);
    DrawTextButton(st, k, true);
    // A copy, because running the default descriptor gets the whole engine state and the table
    // entry must not be relied on across it.
    const std::string descriptor = st.text.buttons[static_cast<size_t>(k)].descriptor;
    if (!descriptor.empty()) {
      // The default descriptor runs first, so the button's own one is applied on top of it.
      RunDescriptor(st, bs.defaultDescriptor);
      RunDescriptor(st, descriptor);
    }
    return;
  }
  // Copied for the same reason: b.descriptor is still needed after the default one has run.
  const Button b = Table(st)[static_cast<size_t>(index)];
  switch (KindOf(b)) {
    case ButtonKind::Extended: {
      const SpriteSlot* slot = UsedSpriteSlot(st, SpriteOf(b));
      // A sprite with a single cell has no lit picture and keeps cell 0; its descriptors still
      // run.
      if (slot && slot->sprite.cellCount > 1) ShowSpriteCell(st, SpriteOf(b), 1);
      RunDescriptor(st, bs.defaultDescriptor);
      RunDescriptor(st, b.descriptor);
      break;
    }
    case ButtonKind::Sprite: ShowSpriteCell(st, SpriteOf(b), 1); break;
    case ButtonKind::Choice: DrawChoiceButton(st, b, st.input.choice.litColour); break;
    case ButtonKind::Plain: CopySheetToScreen(st, b); break;
  }
}

}  // namespace

// One index covers both lists, table first: with 3 table buttons, index 4 is text button 1. The
// upper end is not checked, and an index loses its meaning when the table's size changes.
bool IsTextButtonIndex(const EngineState& st, int index) { return index >= TableCount(st); }

// No button (a negative index) has number 0.
int NumberOf(const EngineState& st, int index) {
  if (index < 0) return 0;
  if (IsTextButtonIndex(st, index)) return st.text.buttons[static_cast<size_t>(index - TableCount(st))].number;
  return Table(st)[static_cast<size_t>(index)].number;
}

// Returns the shared index, or -1 for no hit. Both lists are searched from the end, so the later
// of two overlapping buttons wins, and a text button wins over a table button. Buttons numbered at
// or below the mask are passed over.
int HitButton(EngineState& st, int x, int y, bool withTextButtons) {
  const int mask = st.input.buttons.options.mask;
  int hit = -1;
  for (int k = TableCount(st) - 1; k >= 0; --k) {
    const Button& b = Table(st)[static_cast<size_t>(k)];
    if (b.number > mask && ButtonHolds(st, b, x, y)) {
      hit = k;
      break;
    }
  }
  if (!withTextButtons) return hit;
  const std::vector<TextButton>& texts = st.text.buttons;
  for (int k = static_cast<int>(texts.size()) - 1; k >= 0; --k) {
    const TextButton& b = texts[static_cast<size_t>(k)];
    if (b.number > mask && TextButtonHolds(st, b, x, y)) return TableCount(st) + k;
  }
  return hit;
}

// Moves the light from one button to another; -1 on either side means none. The old button is put
// out and shown before the new one is lit.
void Relight(EngineState& st, int from, int to) {
  if (from >= 0) {
    Unlight(st, from);
    // With nothing newly lit, no Light call will run the default descriptor, so it runs here.
    if (to < 0 && HasDescriptor(st, from)) RunDescriptor(st, st.input.buttons.defaultDescriptor);
    ShowPending(st);
  }
  if (to >= 0) {
    Light(st, to);
    ShowPending(st);
  }
}

// Brings the buttons to their unlit state before a wait: sprites to cell 0, text buttons to the
// link colour. Choice texts are left to DrawChoiceButtons.
void PrepareButtons(EngineState& st, bool withTextButtons) {
  bool descriptors = false;
  for (const Button& b : Table(st)) {
    const ButtonKind kind = KindOf(b);
    if (kind == ButtonKind::Sprite || kind == ButtonKind::Extended) ShowSpriteCell(st, SpriteOf(b), 0);
    descriptors = descriptors || kind == ButtonKind::Extended;
  }
  if (withTextButtons) {
    for (size_t k = 0; k < st.text.buttons.size(); ++k) {
      DrawTextButton(st, static_cast<int>(k), false);
      descriptors = descriptors || !st.text.buttons[k].descriptor.empty();
    }
  }
  // Once for all buttons, after every sprite has its unlit cell.
  if (descriptors) RunDescriptor(st, st.input.buttons.defaultDescriptor);
  if (st.graphics.surfacesReady) {
    const Rect whole = WholeScreen(st);
    AddDirty(st, whole.left, whole.top, whole.right, whole.bottom);
  }
  ShowPending(st);
}

void DrawChoiceButtons(EngineState& st) {
  for (const Button& b : Table(st)) {
    if (KindOf(b) == ButtonKind::Choice) DrawChoiceButton(st, b, st.input.choice.unlitColour);
  }
}

void ShowPending(EngineState& st) {
  if (!st.graphics.surfacesReady || st.graphics.dirty.IsZero()) return;
  ShowDirty(st);
}

// An index outside the list is ignored, so callers may pass -1 for no button.
void DrawTextButton(EngineState& st, int index, bool active) {
  const std::vector<TextButton>& texts = st.text.buttons;
  if (index < 0 || index >= static_cast<int>(texts.size())) return;
  // A copy, so the string views handed to DrawAt below stay valid whatever drawing does to the
  // list.
  const TextButton b = texts[static_cast<size_t>(index)];
  const int colour = active ? st.text.activeLinkColour : st.text.linkColour;
  if (!Wrapped(b)) {
    DrawAt(st, b.text, b.x, b.y, colour);
    return;
  }
  // Up to the line's end, then the rest from the window's left edge on the next line.
  const TextWindow& w = st.text.window;
  // Whole cells left on the first line: origin 10, 20 columns of 24 and x 442 give (490 - 442) /
  // 24 = 2. With no step it is 0 and the whole text goes to the next line.
  const int fit = w.xStep > 0 ? std::max(0, (w.originX + w.columns * w.xStep - b.x) / w.xStep) : 0;
  // A cell is a two-byte character or two half-width bytes; blanks take none.
  size_t split = 0;
  for (int cells = 0; split < b.text.size() && cells < fit;) {
    if (b.text[split] == ' ' || b.text[split] == '\t') {
      ++split;
      continue;
    }
    split += 2;
    ++cells;
  }
  // The last step can pass the end: 3 bytes without blanks give split 4. Without the cut, substr
  // would throw.
  split = std::min(split, b.text.size());
  DrawAt(st, std::string_view(b.text).substr(0, split), b.x, b.y, colour);
  DrawAt(st, std::string_view(b.text).substr(split), w.originX, b.y + w.yStep, colour);
}

}  // namespace talemill
