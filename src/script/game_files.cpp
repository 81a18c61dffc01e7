/*
 * Finds, reads and places files that the script names, relative to the game folder. Reading tries
 * the folder first and then the archive callback, while names to be written are checked part by
 * part before they become a host path.
 */
#include "script/game_files.h"

#include "core/engine_state.h"
#include "platform/files.h"

namespace talemill {

bool GameFileExists(const EngineState& st, std::string_view name) {
  std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  return path && platform::IsRegularFile(*path);
}

bool ReadGameOrArchiveFile(EngineState& st, std::string_view name, std::string& bytes) {
  std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  // A file found in the folder settles the result: if reading it fails, the archives are not
  // tried.
  if (path && platform::IsRegularFile(*path)) return platform::ReadWholeFile(*path, bytes);
  std::string copy;
  if (!st.script.calls.extractResource || !st.script.calls.extractResource(st, name, copy)) return false;
  bool ok = platform::ReadWholeFile(copy, bytes);
  // Done whether or not the read worked, so a failed read leaves no temporary copy behind.
  platform::RemoveFile(copy);
  return ok;
}

std::optional<std::string> WritableGamePath(const EngineState& st, std::string_view name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  size_t start = 0;
  // Takes one part per turn: "a/../b" is refused at its second part, while "a..b" passes because
  // only a whole part equal to ".." counts. At the last part `end` is the size, so `start` becomes
  // size + 1 and the loop stops.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return std::nullopt;
    start = end + 1;
  }
  return platform::ResolvePath(st.shell.gameDir, name);
}

}  // namespace talemill
