#pragma once
// String sprites: text drawn with the glyph rasteriser into a sprite strip of one colour cell
// and one mask cell per colour.
#include "graphics/sprite.h"

namespace talemill {

struct EngineState;

// Builds the surface of `s` for the request (sizes from the request, else the sprite-text
// settings, else the text window).
void BuildStringSprite(EngineState& st, Sprite& s, const StringSpriteRequest& req);

}  // namespace talemill
