#pragma once
// Turns an image tag into pixels: finds the file (game folder, then the archives), decodes it,
// applies the tag's cells, mode, mask and filters.
#include <string_view>

#include "graphics/sprite.h"

namespace talemill {

struct EngineState;

// Loads `tag` into `s`. The same tag again only resets the cell. Failures end the run with the
// loader's messages, or leave `s` without a surface under `jpegmode` / `noloaderror`.
void LoadSpriteImage(EngineState& st, Sprite& s, std::string_view tag);
// The form the commands use: under `jpegmode` a picture that did not load is tried again with
// its extension bmp turned into jpg.
void LoadSpriteImageJ(EngineState& st, Sprite& s, std::string_view tag);

// The engine's own pictures (cursors and the like): a missing or damaged file leaves `s`
// without a surface instead of stopping the run.
void LoadSpriteImageQuiet(EngineState& st, Sprite& s, std::string_view tag);

// The name `jpegmode` tries after a failed load: x.bmp -> x.jpg (lower case only).
StrBuf JpegModeName(std::string_view tag);

}  // namespace talemill
