#pragma once
// The archive subsystem's record of EngineState: the settings the define block makes, and the
// name index built from the archive set. Plain data; include only core headers here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

struct EngineState;

// Where one resource lives inside an archive.
struct ArchiveEntryInfo {
  uint8_t archive = 0;    // 0-9 the first set, 10 `arc.tma` of the second folder
  uint8_t type = 0;       // 0 stored, 1 SPB picture, 2 LZSS
  uint64_t position = 0;  // data start + offset, counted without the shift
  uint32_t storedSize = 0;
  uint32_t expandedSize = 0;
};

// One slot of the name index's table: the upper half of the name's hash, and where its record
// starts in the record bytes (kNoIndexRecord: an empty slot).
inline constexpr uint32_t kNoIndexRecord = 0xFFFFFFFF;
struct ArchiveIndexSlot {
  uint32_t tag = 0;
  uint32_t record = kNoIndexRecord;
};

// The name index: an open-addressed table (a power of two, at most half full) over records that
// hold the entry and its name side by side, so that a lookup reads two places in memory. Built
// and read by src/archive/name_index.h.
struct ArchiveIndex {
  std::vector<ArchiveIndexSlot> slots;
  std::vector<unsigned char> records;
  size_t count = 0;
};

struct ArchiveSettingsKey {
  int shift = 0;
  std::string folder;
  std::string secondFolder;
  bool operator==(const ArchiveSettingsKey&) const = default;
};

// Plug-ins: have the archive plug-in `dll` take `name` out of the archive file `archive` (host
// path) and write it to `outPath` (host path); true on success. Registered by the plug-in host.
using ArchivePluginExtractFn = bool (*)(EngineState&, std::string_view dll, std::string_view archive,
                                        std::string_view name, const std::string& outPath);

struct ArchiveState {
  ArchivePluginExtractFn pluginExtract = nullptr;  // RegisterArchivePluginReader
  // Define-block settings.
  bool archivesOn = false;          // `tma`, `tm2`, `tm3`
  bool shift1 = false;              // `tm2`
  bool shift2 = false;              // `tm3`
  std::string archiveFolder;        // `tmadir`, empty: the game folder
  std::string secondArchiveFolder;  // `addtmadir`, empty: none
  std::vector<std::string> imagePlugins;    // `spi`: "dll|ext", lower case
  std::vector<std::string> archivePlugins;  // `arc`: "archive|dll", lower case

  // The name index: the first entry of each lowercased name, in archive order.
  bool indexBuilt = false;
  ArchiveSettingsKey indexSettings;  // the settings the index was built with
  ArchiveIndex index;

  // Numbers the files extracted into the temporary folder so that no two collide.
  uint64_t extractSerial = 0;
};

}  // namespace talemill
