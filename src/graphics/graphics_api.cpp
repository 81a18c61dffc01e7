/*
 * Changes layer settings in the graphics state and marks what they affect as dirty, composing
 * nothing itself. The sprite functions first turn away bad numbers and free slots; the base line
 * and stay setters mark nothing.
 */
#include "graphics/graphics.h"

#include <algorithm>

#include "core/engine_state.h"
#include "graphics/compose.h"

namespace talemill {

void SetCharacterBaseLine(EngineState& st, int y) { st.graphics.characterBaseLine = y; }
void SetCharactersStay(EngineState& st) { st.graphics.charactersStay = true; }

void SetSpriteVisible(EngineState& st, int n, bool visible) {
  if (n < 0 || n >= kSpriteSlots) return;
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  if (slot.tag.empty() || slot.visible == visible) return;
  slot.visible = visible;
  DirtySprite(st, n);
}

void SetMenuTakesWindowDown(EngineState& st, bool on) {
  GraphicsState& g = st.graphics;
  if (g.menuTakesWindowDown == on) return;
  g.menuTakesWindowDown = on;
  // The flag changes even before the surfaces exist; only the marking is skipped then.
  if (g.modeSaya && g.surfacesReady) AddDirtyScreen(st);
}

const SpriteSlot* UsedSpriteSlot(const EngineState& st, int n) {
  if (n < 0 || n >= kSpriteSlots) return nullptr;
  const SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  return slot.tag.empty() ? nullptr : &slot;
}

void ShowSpriteCell(EngineState& st, int n, int cell) {
  if (!UsedSpriteSlot(st, n)) return;
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  // With 3 cells, 7 becomes 2 and -1 becomes 0; the inner max keeps the upper bound at 0 when
  // cellCount is 0.
  cell = std::clamp(cell, 0, std::max(0, slot.sprite.cellCount - 1));
  if (slot.visible && slot.sprite.cell == cell) return;
  slot.visible = true;
  slot.sprite.cell = cell;
  DirtySprite(st, n);
}

void ShowSpriteAt(EngineState& st, int n, int x, int y) {
  if (!UsedSpriteSlot(st, n)) return;
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  // DirtySprite gets only the number, so the old place must be marked before x and y are
  // overwritten.
  if (slot.visible) DirtySprite(st, n);
  slot.visible = true;
  slot.x = x;
  slot.y = y;
  DirtySprite(st, n);
}

}  // namespace talemill
