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

}  // namespace talemill
