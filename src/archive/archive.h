#pragma once
// Resource archives: finding a named resource in the archive set (`arc.tma`, `arc1.tma` ...
// `arc9.tma`, and `arc.tma` of the second folder), reading its bytes, and extracting it into the
// private temporary folder for code that needs a real file.
//
// Names are resource names as scripts write them (`bg\Title.BMP` or `bg/title.bmp`); lookups
// turn `/` into `\` and compare in ASCII lower case.
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_state.h"

namespace talemill {

struct EngineState;
struct Surface;

enum ArchiveEntryType : uint8_t {
  kEntryStored = 0,
  kEntrySpb = 1,
  kEntryLzss = 2,
};

// One lookup result.
struct ArchiveHit {
  ArchiveEntryInfo entry;
  bool secondSet = false;  // found by scanning the second folder's set (archive = its number there)
  int shift = 0;           // bytes before the archive header (`tm2` 1, `tm3` 2, both 3)
  // Where the entry's bytes start in the archive file.
  uint64_t FilePosition() const { return entry.position + static_cast<uint64_t>(shift); }
};

// --- Settings and the index -------------------------------------------------------------

// Start of every run (also after `definereset`): empties the plug-in lists and the archive
// folder name, as the define block is about to run again.
void ResetArchiveSettings(EngineState& st);
// The soft reset's "open the archive set": with the archives on, builds the name index, or
// builds it again when the shift or the folders differ from the ones it was built with.
void OpenArchiveSet(EngineState& st);
// Host path of the archive file that holds `hit`.
std::string ArchiveFilePath(const EngineState& st, const ArchiveHit& hit);

// --- Lookup and reading -----------------------------------------------------------------

// Finds `name` in the archives (whether or not they are switched on; callers check
// `ArchivesOn`). The index is used when built, else the archive files are scanned.
bool LookupArchive(EngineState& st, std::string_view name, ArchiveHit& out);
bool ArchivesOn(const EngineState& st);

// The entry's bytes as stored (no expansion). False when the archive cannot be read.
bool ReadEntryStored(const EngineState& st, const ArchiveHit& hit, std::string& bytes);
// The entry's bytes expanded: type 0 as stored, type 2 expanded to the entry's expanded size
// (what a short stream does not fill is zero). Type 1 is a picture: false (use DecodeSpbEntry).
bool ReadEntryExpanded(const EngineState& st, const ArchiveHit& hit, std::string& bytes);
// Decodes a type-1 entry into `out`. False when it cannot be read or is not a valid picture.
bool DecodeSpbEntry(const EngineState& st, const ArchiveHit& hit, Surface& out);

// Extracts `name` into the temporary folder: from the archives when they are on and hold it,
// else through the archive plug-ins (`arc`). On success `hostPath` is the new file; the caller
// deletes it (platform::RemoveFile) when done. Its last component ends with the name's own last
// component, so the extension is kept. A picture entry (type 1) or an archive that cannot be read
// is FatalError "%sが開けませんでした。". False when nothing holds the name.
bool ExtractResource(EngineState& st, std::string_view name, std::string& hostPath);

// The whole content of a resource: the file in the game folder when there is one, else what
// ExtractResource would extract (same rules and errors), straight into memory.
bool ReadResource(EngineState& st, std::string_view name, std::string& bytes);
// Whether a resource exists: on disk, or, with the archives on, in the archives (`fileexist`).
bool ResourceExists(EngineState& st, std::string_view name);

// For the shell at start-up: script's resource calls (`fileexist`, `readfile`, `csvopen`).
void InstallArchives(EngineState& st);
// For the plug-in host, once at start-up: the archive plug-ins' reader (`arc`).
void RegisterArchivePluginReader(EngineState& st, ArchivePluginExtractFn extract);

// What a plug-in asking for a resource is told (the `TMAGetFile` export): the archive file's host
// path, where the entry's bytes start in it (the shift included) and its expanded size.
bool TmaGetFile(EngineState& st, std::string_view name, std::string& archivePath, uint64_t& offset, uint32_t& length);

// The image plug-in (`spi`) registered for a file extension (lower case, without the dot):
// the DLL name, or empty when there is none.
std::string ImagePluginFor(const EngineState& st, std::string_view extension);

}  // namespace talemill
