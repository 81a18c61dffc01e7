/*
 * Reads and writes the picture tools' files. A write resolves its script name through
 * ToolOutputPath, then replaces the file in one atomic step; a read looks the name up in the game
 * folder, decodes it and converts the result to 24 bits. Failures come back as false or an empty
 * optional.
 */
#include "graphics/tool_files.h"

#include "core/engine_state.h"
#include "graphics/bmp.h"
#include "platform/files.h"
#include "script/game_files.h"

namespace talemill {

std::optional<std::string> ToolOutputPath(const EngineState& st, std::string_view name) {
  if (name.empty() || name.back() == '\\' || name.back() == '/') return std::nullopt;
  std::optional<std::string> path = WritableGamePath(st, name);
  if (!path || platform::IsDirectory(*path)) return std::nullopt;
  return path;
}

bool WriteToolFile(const EngineState& st, std::string_view name, std::string_view bytes) {
  const std::optional<std::string> path = ToolOutputPath(st, name);
  return path && platform::WriteFileAtomic(st.shell.gameDir, *path, bytes);
}

bool WriteBmpFile(const EngineState& st, std::string_view name, const Surface& s) {
  const std::string bmp = EncodeBmp(s);
  // An empty encoding counts as failure, so an existing file is not overwritten with nothing.
  return !bmp.empty() && WriteToolFile(st, name, bmp);
}

bool ReadBmpFile(const EngineState& st, std::string_view name, Surface& out) {
  // Cleared first so that each failure below leaves it empty.
  out = Surface{};
  const std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  std::string bytes;
  Surface decoded;
  if (!path || !platform::IsRegularFile(*path) || !platform::ReadWholeFile(*path, bytes) || !DecodeBmp(bytes, decoded)) {
    return false;
  }
  out = To24(decoded);
  return !out.Empty();
}

bool MakeToolFolder(const EngineState& st, std::string_view name) {
  if (name.empty()) return false;
  const std::optional<std::string> path = WritableGamePath(st, name);
  // A folder that already exists counts as success.
  return path && (platform::IsDirectory(*path) || platform::MakeDirectories(*path));
}

Surface To24(const Surface& s) {
  if (s.bitsPerPixel == 24) return s;
  Surface out;
  ResizeSurface(out, s.width, s.height, 24);
  // Depths other than 8 and 24 get a surface of the right size with no pixels converted.
  if (s.bitsPerPixel != 8) return out;
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* in = s.Row(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < s.width; ++x, d += 3) {
      // Palette entries keep blue in the low byte: 0x112233 is written as 33, 22, 11.
      const uint32_t c = s.palette[in[x]];
      d[0] = c & 0xFF, d[1] = (c >> 8) & 0xFF, d[2] = (c >> 16) & 0xFF;
    }
  }
  return out;
}

}  // namespace talemill
