// The archive set, the name index and lookups.
//
// Index and scan keep different case rules on purpose: the index lowercases the stored names,
// so any case matches; a scan compares stored names byte for byte with the lowercased name, so
// a stored name with capitals never matches. In both, the first entry in archive order wins.
#include <array>
#include <optional>

#include "archive/archive.h"
#include "archive/name_index.h"
#include "archive/tma_format.h"
#include "core/engine_state.h"
#include "core/sjis.h"
#include "platform/files.h"

namespace talemill {

namespace {

constexpr int kSetSize = 10;       // arc.tma, arc1.tma ... arc9.tma
constexpr int kSecondArchive = 10; // index number of the second folder's arc.tma

int CurrentShift(const ArchiveState& a) { return (a.shift1 ? 1 : 0) + (a.shift2 ? 2 : 0); }

ArchiveSettingsKey CurrentSettings(const ArchiveState& a) {
  return ArchiveSettingsKey{CurrentShift(a), a.archiveFolder, a.secondArchiveFolder};
}

std::string ArchiveName(const std::string& folder, int number) {
  std::string file = number == 0 ? "arc.tma" : "arc" + std::to_string(number) + ".tma";
  return folder.empty() ? file : folder + "\\" + file;
}

std::optional<std::string> FindArchive(const EngineState& st, const std::string& folder, int number) {
  return platform::FindFile(st.shell.gameDir.empty() ? std::string(".") : st.shell.gameDir, ArchiveName(folder, number));
}

enum class ScanResult { Found, NotFound, Broken };

// Walks one folder's set in order for a stored name equal to `key`.
ScanResult ScanSet(const EngineState& st, const std::string& folder, bool second, std::string_view key,
                   ArchiveHit& out) {
  const int shift = CurrentShift(st.archive);
  for (int number = 0; number < kSetSize; ++number) {
    auto path = FindArchive(st, folder, number);
    ByteSource src;
    if (!path || !src.Open(*path)) return ScanResult::NotFound;  // the set ends at a gap
    bool found = false;
    bool whole = WalkTmaArchive(src, shift, [&](const TmaEntry& e) {
      if (e.name != key) return true;
      out.entry = ArchiveEntryInfo{static_cast<uint8_t>(number), e.type, e.position, e.storedSize, e.expandedSize};
      out.secondSet = second;
      out.shift = shift;
      found = true;
      return false;
    });
    if (found) return ScanResult::Found;
    if (!whole) return ScanResult::Broken;
  }
  return ScanResult::NotFound;
}

void BuildIndex(EngineState& st) {
  ArchiveState& a = st.archive;
  ClearIndex(a.index);
  a.indexBuilt = true;
  a.indexSettings = CurrentSettings(a);
  const int shift = a.indexSettings.shift;
  for (int number = 0; number <= kSecondArchive; ++number) {
    if (number == kSecondArchive && a.secondArchiveFolder.empty()) break;
    auto path = number == kSecondArchive ? FindArchive(st, a.secondArchiveFolder, 0)
                                         : FindArchive(st, a.archiveFolder, number);
    ByteSource src;
    if (!path || !src.Open(*path)) break;
    bool whole = WalkTmaArchive(src, shift, [&](const TmaEntry& e) {
      AddToIndex(a.index, AsciiLower(e.name),
                 ArchiveEntryInfo{static_cast<uint8_t>(number), e.type, e.position, e.storedSize, e.expandedSize});
      return true;
    });
    if (!whole) break;  // a cut entry ends the whole build; what was read stays
  }
}

}  // namespace

bool ArchivesOn(const EngineState& st) { return st.archive.archivesOn; }

void ResetArchiveSettings(EngineState& st) {
  st.archive.archiveFolder.clear();
  st.archive.imagePlugins.clear();
  st.archive.archivePlugins.clear();
}

void OpenArchiveSet(EngineState& st) {
  if (!st.archive.archivesOn) return;
  if (st.archive.indexBuilt && st.archive.indexSettings == CurrentSettings(st.archive)) return;
  BuildIndex(st);
}

std::string ArchiveFilePath(const EngineState& st, const ArchiveHit& hit) {
  const ArchiveState& a = st.archive;
  std::optional<std::string> path;
  if (hit.secondSet) {
    path = FindArchive(st, a.secondArchiveFolder, hit.entry.archive);
  } else if (hit.entry.archive == kSecondArchive) {
    path = FindArchive(st, a.secondArchiveFolder, 0);
  } else {
    path = FindArchive(st, a.archiveFolder, hit.entry.archive);
  }
  return path.value_or(std::string());
}

bool LookupArchive(EngineState& st, std::string_view name, ArchiveHit& out) {
  LookupKey key;
  if (!MakeLookupKey(name, key)) return false;
  const ArchiveState& a = st.archive;
  if (a.indexBuilt) {
    if (FindInIndex(a.index, key, out.entry)) {
      out.secondSet = false;
      out.shift = a.indexSettings.shift;
      return true;
    }
    // The second folder may have been set after the index was built: look there too.
    return !a.secondArchiveFolder.empty() &&
           ScanSet(st, a.secondArchiveFolder, true, key.View(), out) == ScanResult::Found;
  }
  ScanResult r = ScanSet(st, a.archiveFolder, false, key.View(), out);
  if (r != ScanResult::NotFound || a.secondArchiveFolder.empty()) return r == ScanResult::Found;
  return ScanSet(st, a.secondArchiveFolder, true, key.View(), out) == ScanResult::Found;
}

bool TmaGetFile(EngineState& st, std::string_view name, std::string& archivePath, uint64_t& offset, uint32_t& length) {
  ArchiveHit hit;
  if (!LookupArchive(st, name, hit)) return false;
  archivePath = ArchiveFilePath(st, hit);
  offset = hit.FilePosition();
  length = hit.entry.expandedSize;
  return !archivePath.empty();
}

std::string ImagePluginFor(const EngineState& st, std::string_view extension) {
  for (const std::string& entry : st.archive.imagePlugins) {
    size_t bar = entry.find('|');
    if (bar != std::string::npos && std::string_view(entry).substr(bar + 1) == extension) return entry.substr(0, bar);
  }
  return std::string();
}

}  // namespace talemill
