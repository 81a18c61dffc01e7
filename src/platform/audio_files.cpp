// Loose sound files in the game folder, found the way scripts name them (`se\Door.WAV`).
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio_decode.h"

namespace talemill::platform {

namespace {

namespace fs = std::filesystem;

// The equal length tested first keeps b[i] in range. The casts matter because tolower is undefined
// for a negative char other than EOF.
bool SameNameIgnoringCase(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// Walks the name one component at a time, moving `at` down a level after each match, so
// `se\Door.WAV` can reach `Se/door.wav`. Empty components are skipped, so a leading slash still
// starts from `dir`.
std::optional<std::string> FindSoundFile(const std::string& dir, std::string_view name) {
  if (name.empty()) return std::nullopt;
  fs::path at = dir.empty() ? fs::path(".") : fs::path(dir);
  std::error_code ec;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;  // sounds live inside the game folder
    fs::path found;
    // The exact spelling wins; the folder is scanned only when it is missing, and then the first
    // match in directory order is taken.
    if (fs::exists(at / std::string(part), ec)) {
      found = at / std::string(part);
    } else {
      for (const fs::directory_entry& e : fs::directory_iterator(at, ec)) {
        if (SameNameIgnoringCase(e.path().filename().string(), part)) {
          found = e.path();
          break;
        }
      }
    }
    if (found.empty()) return std::nullopt;
    at = found;
  }
  // The walk can end on a folder, as with a name made of separators alone, and that is not a
  // sound.
  if (!fs::is_regular_file(at, ec)) return std::nullopt;
  return at.string();
}

bool ReadSoundFile(const std::string& hostPath, std::string& bytes) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  bytes = std::move(buf).str();
  return !in.bad();
}

}  // namespace talemill::platform
