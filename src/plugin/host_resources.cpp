// Host functions that hand plug-ins pictures and archive entries: AllocDIB and FreeDIB (a copy
// of a loaded picture, tracked so that only the engine's own copies are freed) and TMAGetFile.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "graphics/loader.h"
#include "plugin/host_api_internal.h"

namespace talemill {

namespace {

void AllocDib(const TalemillHost* host, PluginDib* out, const char* tag) {
  EngineState* st = EngineOf(host);
  if (!out) return;
  *out = PluginDib{};
  if (!st || !tag) return;
  // A missing picture is the loader's error box, which ends the run.
  HostCallScope scope(*st);
  Sprite picture;
  LoadSpriteImage(*st, picture, PluginText(tag));
  const Surface& s = picture.surface;
  if (s.Empty() || s.pixels.empty()) return;
  auto* copy = static_cast<unsigned char*>(std::malloc(s.pixels.size()));
  if (!copy) return;
  std::memcpy(copy, s.pixels.data(), s.pixels.size());
  st->plugin.dibs.push_back(copy);
  out->width = s.width;
  out->height = s.height;
  out->paletteCount = s.bitsPerPixel == 8 ? 256 : 0;
  out->pixels = copy;
}

void FreeDib(const TalemillHost* host, PluginDib* dib) {
  EngineState* st = EngineOf(host);
  if (!st || !dib) return;
  std::vector<unsigned char*>& dibs = st->plugin.dibs;
  const auto it = std::find(dibs.begin(), dibs.end(), dib->pixels);
  if (it == dibs.end()) return;  // not a copy of ours, or freed already
  std::free(*it);
  dibs.erase(it);
  *dib = PluginDib{};
}

int TmaGetFileForPlugin(const TalemillHost* host, const char* name, char* archivePath, int* offset, int* length) {
  EngineState* st = EngineOf(host);
  if (!st || !name) return 0;
  std::string path;
  uint64_t position = 0;
  uint32_t size = 0;
  if (!TmaGetFile(*st, PluginText(name), path, position, size)) return 0;
  // 32-bit results and a path that fits whole, or nothing.
  constexpr uint64_t kIntMax = static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (position > kIntMax || size > kIntMax || path.size() + 1 > TALEMILL_PATH_BYTES) return 0;
  if (archivePath) CopyWholePath(path, archivePath);
  if (offset) *offset = static_cast<int>(position);
  if (length) *length = static_cast<int>(size);
  return 1;
}

}  // namespace

bool CopyWholePath(std::string_view path, char* buffer) {
  if (!buffer || path.size() + 1 > TALEMILL_PATH_BYTES) return false;
  std::memcpy(buffer, path.data(), path.size());
  buffer[path.size()] = '\0';
  return true;
}

void FillResourceFunctions(TalemillHost& h) {
  h.AllocDIB = AllocDib;
  h.FreeDIB = FreeDib;
  h.TMAGetFile = TmaGetFileForPlugin;
}

}  // namespace talemill
