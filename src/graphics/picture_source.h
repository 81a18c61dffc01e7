#pragma once
// Where pictures come from: the game folder first, then the archives (or, with the archives
// off, whatever the archive plug-ins can extract), decoded by the name's extension.
#include <string>
#include <string_view>

#include "core/surface.h"
#include "graphics/graphics_state.h"

namespace talemill {

struct EngineState;

enum class PictureResult {
  Decoded,  // `out` holds the picture
  Missing,  // nowhere to be found, or refused as damaged: the caller's missing-file rules apply
  Silent,   // a quiet mode left it without a picture; nothing more to do
};

// Finds `name` and decodes it into `out`. Errors that are not about a missing file end the
// run here (archive misses, stored BMP entries, undecodable JPEG, unknown kinds of file).
PictureResult ReadPicture(EngineState& st, const std::string& name, Surface& out);

// The text after the last '.', in lower case.
std::string PictureExtension(std::string_view name);

// For the plug-in host, once at start-up: the image plug-ins' reader (`spi`).
void RegisterImagePluginReader(EngineState& st, ImagePluginReadFn read);

}  // namespace talemill
