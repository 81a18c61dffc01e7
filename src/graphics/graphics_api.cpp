#include "graphics/graphics.h"

#include "core/engine_state.h"
#include "graphics/compose.h"

namespace talemill {

void SetCharacterBaseLine(EngineState& st, int y) { st.graphics.characterBaseLine = y; }
void SetCharactersStay(EngineState& st) { st.graphics.charactersStay = true; }
void SetBlankOnMissing(EngineState& st, bool on) { st.graphics.blankOnMissing = on; }
const EffectSlot& WindowEffect(const EngineState& st) { return st.graphics.windowEffect; }

void SetSpriteVisible(EngineState& st, int n, bool visible) {
  if (n < 0 || n >= kSpriteSlots) return;
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  if (slot.tag.empty() || slot.visible == visible) return;
  slot.visible = visible;
  DirtySprite(st, n);
}

}  // namespace talemill
