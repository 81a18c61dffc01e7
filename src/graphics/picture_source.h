#pragma once
// Where picture bytes come from: the game folder first, then the archives.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

enum class PictureSource { Missing, Disk };

// Reads the whole file `name` (a script-style name) into `bytes`.
PictureSource FetchPicture(EngineState& st, std::string_view name, std::string& bytes);

// The text after the last '.', in lower case.
std::string PictureExtension(std::string_view name);

}  // namespace talemill
