// The reader plug-ins: libraries that decode pictures of kinds the engine does not know
// (`spi`), take resources out of archives of their own formats (`arc`) and turn sounds of
// their own formats into wave files (`soundpressplgin`). What a plug-in
// hands back is checked before the engine uses it: a picture header the engine's surfaces
// cannot hold, or sizes past the picture limits and the decoded pictures' budget, are refused.
#include "plugin/reader_plugins.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "graphics/picture_source.h"
#include "platform/files.h"
#include "plugin/dll_cache.h"
#include "script/work_cost.h"
#include "sound/sound.h"

namespace talemill {

bool CopyPluginPicture(EngineState& st, const TalemillPictureInfo& info, const unsigned char* bits, Surface& out) {
  if (info.size != 40 || info.compression != 0 || (info.bitCount != 24 && info.bitCount != 8)) return false;
  if (info.width < 1 || info.width > kMaxPictureSide || info.height < 1 || info.height > kMaxPictureSide) return false;
  const uint32_t colours = info.bitCount == 8 && info.colorsUsed == 0 ? 256 : info.colorsUsed;
  if (colours > 256) return false;
  const int64_t pixels = int64_t{info.width} * info.height;
  if (pixels * 3 > st.graphics.pictureBudget->Left()) return false;
  ChargeDecodedPixels(st, pixels);
  ResizeSurface(out, info.width, info.height, info.bitCount);
  std::memcpy(out.pixels.data(), bits, out.pixels.size());
  if (info.bitCount == 8) {
    for (uint32_t i = 0; i < colours; ++i) out.palette[i] = info.palette[i] & 0xFFFFFF;
  }
  return true;
}

namespace {

bool ReadWithImagePlugin(EngineState& st, std::string_view dll, std::string_view source, bool fromMemory,
                         Surface& out) {
  auto getPicture = reinterpret_cast<TalemillGetPictureFn>(DllFunction(st, dll, "GetPicture"));
  if (!getPicture || source.size() > static_cast<size_t>(INT32_MAX)) return false;
  // From a file the plug-in is handed a terminated path; from memory the bytes and their count.
  const std::string path = fromMemory ? std::string() : std::string(source);
  const char* buffer = fromMemory ? source.data() : path.c_str();
  const int length = fromMemory ? static_cast<int>(source.size()) : 0;
  TalemillPictureInfo* info = nullptr;
  unsigned char* bits = nullptr;
  const int result = getPicture(buffer, length, fromMemory ? 1 : 0, &info, &bits, nullptr, 0);
  const bool ok = result == 0 && info && bits && CopyPluginPicture(st, *info, bits, out);
  // Both are the plug-in's allocations, ours to free whatever it answered.
  std::free(info);
  std::free(bits);
  if (!ok) out = Surface{};
  return ok;
}

// The last component of a resource name (after the last '\\' or '/').
std::string LastComponent(std::string_view name) {
  const size_t cut = name.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool ExtractWithArchivePlugin(EngineState& st, std::string_view dll, std::string_view archive, std::string_view name,
                              const std::string& outPath) {
  auto getInfo = reinterpret_cast<TalemillGetFileInfoFn>(DllFunction(st, dll, "GetFileInfo"));
  auto getFile = reinterpret_cast<TalemillGetFileFn>(DllFunction(st, dll, "GetFile"));
  if (!getInfo || !getFile) return false;
  const std::string archivePath(archive), resource(name);
  TalemillArchiveFileInfo info{};
  if (getInfo(archivePath.c_str(), 0, resource.c_str(), 0x80, &info) != 0 || info.position == 0) return false;
  if (info.position > static_cast<uint32_t>(INT32_MAX)) return false;
  // The plug-in writes into a folder of its own, beside the file the caller made; the file it
  // wrote there becomes that file.
  const std::string folder = outPath + ".d";
  if (!platform::MakeDirectories(folder)) return false;
  bool ok = getFile(archivePath.c_str(), static_cast<int>(info.position), folder.c_str(), 0, nullptr, 0) == 0;
  std::string bytes;
  const auto written = ok ? platform::FindFile(folder, LastComponent(name)) : std::nullopt;
  ok = written && platform::IsRegularFile(*written) && platform::ReadWholeFile(*written, bytes) &&
       platform::WriteFileAtomic(st.TempFolder, outPath, bytes);
  platform::RemoveTree(folder);
  return ok;
}

bool ExpandWithSoundPlugin(EngineState& st, std::string_view dll, const std::string& source, const std::string& output) {
  auto expand = reinterpret_cast<TalemillExpandFn>(DllFunction(st, dll, "expand"));
  if (!expand) return false;
  // Its result says nothing the engine relies on: the file it wrote does.
  expand(source.c_str(), source.c_str(), output.c_str());
  return platform::IsRegularFile(output);
}

}  // namespace

void InstallReaderPlugins(EngineState& st) {
  RegisterImagePluginReader(st, ReadWithImagePlugin);
  RegisterArchivePluginReader(st, ExtractWithArchivePlugin);
  RegisterSoundExpander(st, ExpandWithSoundPlugin);
}

}  // namespace talemill
