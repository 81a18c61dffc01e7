#pragma once
// What a save file keeps of the buttons: the picture `btndef` named.
#include <string>

namespace talemill {

struct EngineState;

std::string ButtonSheetForSave(const EngineState& st);
// A load: the picture loaded again when one is named (the buttons themselves are not kept).
void RestoreButtonSheet(EngineState& st, const std::string& tag);

}  // namespace talemill
