#pragma once
// Files the script names, in the game folder (or, for reading, in the archives).
#include <optional>
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

bool GameFileExists(const EngineState& st, std::string_view name);
// The whole file: from the game folder, else taken out of the archives (the temporary copy is
// removed again). False when neither has it.
bool ReadGameOrArchiveFile(EngineState& st, std::string_view name, std::string& bytes);
// Host path for a file the script creates, removes or writes. Only names inside the game folder
// are allowed: an absolute path, a drive letter or a ".." part gives nothing.
std::optional<std::string> WritableGamePath(const EngineState& st, std::string_view name);

}  // namespace talemill
