#include "graphics/graphics.h"

#include "core/engine_state.h"

namespace talemill {

void SetCharacterBaseLine(EngineState& st, int y) { st.graphics.characterBaseLine = y; }
void SetCharactersStay(EngineState& st) { st.graphics.charactersStay = true; }
void SetBlankOnMissing(EngineState& st, bool on) { st.graphics.blankOnMissing = on; }
const EffectSlot& WindowEffect(const EngineState& st) { return st.graphics.windowEffect; }

}  // namespace talemill
