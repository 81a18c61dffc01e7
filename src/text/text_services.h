#pragma once
// Text drawn for the picture commands, and the text-window picture they may touch. Registered
// with graphics as part of the text layer (graphics/text_layer.h; graphics cannot include text).
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/sprite.h"

namespace talemill {

struct EngineState;

void TextCoverage(EngineState& st, std::string_view face, std::string_view text, int halfWidth, int height, int weight,
                  std::vector<uint8_t>& coverage);
void ReloadWindowImage(EngineState& st);
Sprite* WindowImage(EngineState& st);
void WindowRectInclusive(EngineState& st, int& left, int& top, int& right, int& bottom);

}  // namespace talemill
