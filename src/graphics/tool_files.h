#pragma once
// Files the picture tools write: named by the script, always inside the game folder.
#include <optional>
#include <string>
#include <string_view>

#include "core/surface.h"

namespace talemill {

struct EngineState;

// Host path for a file a tool writes: an empty name, a name that ends in a folder separator or
// names an existing folder, and a name leading outside the game folder all give nothing.
std::optional<std::string> ToolOutputPath(const EngineState& st, std::string_view name);
// Writes the surface as a BMP file under the name (atomically); false when refused or failed.
bool WriteBmpFile(const EngineState& st, std::string_view name, const Surface& s);
bool WriteToolFile(const EngineState& st, std::string_view name, std::string_view bytes);
// Reads a BMP file of the game folder as a 24-bit surface; false (and `out` empty) when it is
// missing or not a BMP picture.
bool ReadBmpFile(const EngineState& st, std::string_view name, Surface& out);
// Makes the folder inside the game folder when it is missing; false when refused or failed.
bool MakeToolFolder(const EngineState& st, std::string_view name);
// An 8-bit surface through its palette; a 24-bit one as it is.
Surface To24(const Surface& s);

}  // namespace talemill
