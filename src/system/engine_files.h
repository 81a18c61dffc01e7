#pragma once
// Where the files the engine writes between runs go (read history, globals, environment, logs,
// saves): beside the game when its folder can be written to, otherwise under
// $XDG_DATA_HOME/talemill/<game folder name>-<hash of its path>/, so an installed, read-only game
// still keeps them, apart from any other game in a folder of the same name.
#include <optional>
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

// The name of a game's folder under the data home: the last component of its canonical path, a
// dash and 8 hex digits of a hash of the whole path (readable, and the same on every run).
std::string DataHomeKey(std::string_view canonicalGamePath);

// The folder itself (host path), made when missing; said once on stderr when it is not the
// game folder.
const std::string& EngineFilesFolder(EngineState& st);

// The save folder beneath it (`savedir`); empty for none. A name that is not a relative folder
// inside (absolute, a drive letter, a ".." part) is refused: false, and nothing changes.
bool SetSaveFolder(EngineState& st, std::string_view folder);
const std::string& SaveFolder(const EngineState& st);
// True for a name that stays inside the folder it is taken relative to.
bool IsRelativeInsideName(std::string_view name);

// Host path for writing the engine file `name`: in the save folder when `inSaveFolder` and one
// is set, else in the engine files folder itself.
std::string EngineFileWritePath(EngineState& st, std::string_view name, bool inSaveFolder);
// Host path of the engine file to read: where it is written, else (for a game folder that cannot
// be written to) the one an older build wrote under the folder name alone, else the copy that
// came with the game. Nothing when neither exists.
std::optional<std::string> EngineFileReadPath(EngineState& st, std::string_view name, bool inSaveFolder);

// Reads the file and remembers its bytes as the file's content; false when it is missing.
bool ReadEngineFile(EngineState& st, std::string_view name, bool inSaveFolder, std::string& bytes);
// Replaces the file atomically (temporary file, flush, rename) unless it already holds `bytes`.
// A failed write is not reported to the player; it returns false.
bool WriteEngineFile(EngineState& st, std::string_view name, bool inSaveFolder, std::string_view bytes);

}  // namespace talemill
