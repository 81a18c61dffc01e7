/*
 * Hands out the sheet's tag for saving and reloads the picture from it, unless the tag is empty or
 * that picture is already loaded.
 */
#include "input/button_save.h"

#include "core/engine_state.h"
#include "graphics/loader.h"

namespace talemill {

std::string ButtonSheetForSave(const EngineState& st) { return st.input.buttons.sheetTag; }

void RestoreButtonSheet(EngineState& st, const std::string& tag) {
  ButtonState& b = st.input.buttons;
  if (tag.empty() || (b.sheetTag == tag && b.sheet.HasSurface())) return;
  ReleaseSurface(b.sheet);
  b.sheet.tag.clear();
  b.sheetTag = tag;
  LoadSpriteImageJ(st, b.sheet, tag);
}

}  // namespace talemill
