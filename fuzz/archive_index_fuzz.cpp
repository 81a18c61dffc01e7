// Archive tables from outside: both formats walked from memory, and then the engine's own path on
// a real file: the index built, every indexed name extracted. Nothing may crash, every reported
// entry must lie inside the data, and every extracted file must land in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/name_index.h"
#include "archive/tma_format.h"
#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/files.h"

using namespace talemill;

namespace {

void WalkFromMemory(const uint8_t* data, size_t size) {
  for (int shift = 0; shift < 4; ++shift) {
    ByteSource src(data, size);
    WalkTmaArchive(src, shift, [&](const TmaEntry& e) {
      if (shift + e.position + e.storedSize > size || e.name.size() >= kArchiveNameLimit) std::abort();
      return true;
    });
  }
  ByteSource plain(data, size);
  WalkPlainArchive(plain, [&](const TmaEntry& e) {
    if (e.position + e.storedSize > size) std::abort();
    return true;
  });
}

void ExtractEverything(const std::string& folder, const uint8_t* data, size_t size) {
  {
    std::ofstream f(folder + "/arc.tma", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto st = std::make_unique<EngineState>();
  st->shell.gameDir = folder;
  st->TempFolder = folder + "/tmp";
  st->archive.archivesOn = true;
  st->archive.shift1 = size > 0 && (data[0] & 1);
  OpenArchiveSet(*st);
  const std::vector<std::string> names = IndexedNames(st->archive.index);
  for (const std::string& name : names) {
    std::string path;
    try {
      if (!ExtractResource(*st, name, path)) continue;
    } catch (const EngineExit&) {  // a picture entry or an unreadable one: refused with the error box
      st->shell.inFatalError = false;
      continue;
    }
    if (path.rfind(st->TempFolder + "/", 0) != 0 || path.find('/', st->TempFolder.size() + 1) != std::string::npos) {
      std::abort();
    }
    platform::RemoveFile(path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WalkFromMemory(data, size);
  static const std::string folder = platform::MakeTempFolder();  // the harness's scratch folder
  std::filesystem::create_directories(folder + "/tmp");
  ExtractEverything(folder, data, size);
  return 0;
}
