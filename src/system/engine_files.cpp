/*
 * Decides where the engine's own files, such as saves and settings, are written and read. The
 * folder is picked on first use and remembered in MemoryState: the game folder if it can be
 * written to, else a folder per game under the user's data home. Writes go to that folder alone,
 * while reads fall back to the older folder and then to the game folder. The bytes last read or
 * written are kept by write path, so an unchanged file need not be written again.
 */
#include "system/engine_files.h"

#include <cstdint>
#include <cstdio>

#include "core/engine_state.h"
#include "platform/files.h"

namespace talemill {

namespace {

// "/games/tale/" gives "tale"; "/" alone gives an empty string, which FindFilesFolder treats as
// having no name to use.
std::string LastComponent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// 32 bits of FNV-1a: the same on every build and every run, unlike std::hash.
uint32_t PathHash(std::string_view path) {
  uint32_t h = 2166136261u;
  // Unsigned, so that bytes above 0x7F hash the same where plain char is signed; a different hash
  // would mean a different folder, and earlier saves would not be found.
  for (unsigned char c : path) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

void FindFilesFolder(const EngineState& st, MemoryState& m) {
  const std::string& game = st.shell.gameDir;
  // Set first, so that every early return below leaves the game folder as the answer.
  m.filesFolder = game;
  if (game.empty() || platform::IsWritableDirectory(game)) return;
  const std::string home = platform::UserDataHome();
  const std::string name = LastComponent(game);
  if (home.empty() || name.empty() || name == "/") return;
  std::string canonical = platform::RealPath(game);
  if (canonical.empty()) canonical = game;
  const std::string folder = home + "/talemill/" + DataHomeKey(canonical);
  if (!platform::MakeDirectories(folder)) return;
  m.filesFolder = folder;
  // Before the key held the path's hash it was the folder name alone: what was saved there
  // is still read until this game has written its own.
  const std::string older = home + "/talemill/" + name;
  if (platform::IsDirectory(older)) m.olderFilesFolder = older;
  std::fprintf(stderr, "talemill: the game folder cannot be written to; its saves and settings go to %s\n",
               folder.c_str());
}

std::string RelativeName(const EngineState& st, std::string_view name, bool inSaveFolder) {
  const MemoryState& m = st.system.memory;
  std::string relative = inSaveFolder && !m.saveFolder.empty() ? m.saveFolder + "\\" : std::string();
  relative += name;
  return relative;
}

std::string InFolder(EngineState& st, std::string_view name, bool inSaveFolder) {
  return platform::ResolvePath(EngineFilesFolder(st), RelativeName(st, name, inSaveFolder));
}

}  // namespace

std::string DataHomeKey(std::string_view canonicalGamePath) {
  std::string path(canonicalGamePath);
  // A dash, eight hex digits and the terminator take 10 bytes.
  char hash[12];
  std::snprintf(hash, sizeof hash, "-%08x", static_cast<unsigned>(PathHash(path)));
  return LastComponent(path) + hash;
}

const std::string& EngineFilesFolder(EngineState& st) {
  MemoryState& m = st.system.memory;
  if (!m.filesFolderKnown) {
    FindFilesFolder(st, m);
    m.filesFolderKnown = true;
  }
  return m.filesFolder;
}

bool IsRelativeInsideName(std::string_view name) {
  if (name.empty()) return true;
  if (name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  // Whole parts are compared: "a\.." is split into "a" and ".." and refused, while "a..b" passes.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool SetSaveFolder(EngineState& st, std::string_view folder) {
  if (!IsRelativeInsideName(folder)) return false;
  // Trailing separators go because RelativeName adds its own; an empty result puts the files
  // straight into the files folder.
  std::string f(folder);
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  st.system.memory.saveFolder = f;
  if (!f.empty()) platform::MakeDirectories(platform::ResolvePath(EngineFilesFolder(st), f));
  return true;
}

const std::string& SaveFolder(const EngineState& st) { return st.system.memory.saveFolder; }

std::string EngineFileWritePath(EngineState& st, std::string_view name, bool inSaveFolder) {
  return InFolder(st, name, inSaveFolder);
}

std::optional<std::string> EngineFileReadPath(EngineState& st, std::string_view name, bool inSaveFolder) {
  const std::string written = InFolder(st, name, inSaveFolder);
  if (platform::IsRegularFile(written)) return written;
  // The game folder has just been searched, and an older folder is only recorded when the files
  // folder lies elsewhere.
  if (EngineFilesFolder(st) == st.shell.gameDir) return std::nullopt;
  const std::string relative = RelativeName(st, name, inSaveFolder);
  const std::string& older = st.system.memory.olderFilesFolder;
  if (!older.empty()) {
    std::string before = platform::ResolvePath(older, relative);
    if (platform::IsRegularFile(before)) return before;
  }
  std::optional<std::string> shipped = platform::FindFile(st.shell.gameDir, relative);
  if (shipped && platform::IsRegularFile(*shipped)) return shipped;
  return std::nullopt;
}

bool ReadEngineFile(EngineState& st, std::string_view name, bool inSaveFolder, std::string& bytes) {
  const std::optional<std::string> path = EngineFileReadPath(st, name, inSaveFolder);
  if (!path || !platform::ReadWholeFile(*path, bytes)) return false;
  // Keyed by the write path even when the bytes came from a fallback folder.
  st.system.memory.lastContent[InFolder(st, name, inSaveFolder)] = bytes;
  return true;
}

bool WriteEngineFile(EngineState& st, std::string_view name, bool inSaveFolder, std::string_view bytes) {
  const std::string path = InFolder(st, name, inSaveFolder);
  auto& last = st.system.memory.lastContent;
  auto it = last.find(path);
  // Matching bytes are not enough: they may have been read from a fallback folder, with no file at
  // the write path yet.
  if (it != last.end() && it->second == bytes && platform::IsRegularFile(path)) return true;
  // Confined to the files folder: a save folder that is a link cannot send the file elsewhere.
  if (!platform::WriteFileAtomic(EngineFilesFolder(st), path, bytes)) return false;
  // Recorded only after a successful write, so a failed one is tried again with the same bytes.
  last[path] = std::string(bytes);
  return true;
}

}  // namespace talemill
