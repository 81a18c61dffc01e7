// Reading resources out of the archives, into memory or into the temporary folder.
//
// Extracted files get names that cannot leave the temporary folder or meet each other: a
// serial number, then the resource's last path component with separators and control bytes
// replaced, created exclusively so that an existing file is never overwritten.
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "archive/archive.h"
#include "archive/codecs.h"
#include "archive/tma_format.h"
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "core/surface.h"
#include "platform/files.h"
#include "script/script_calls.h"

namespace talemill {

namespace {

constexpr size_t kKeptNameBytes = 200;  // of the last component, so the host's limit holds
constexpr int kCreateAttempts = 1000;

std::string GameDir(const EngineState& st) { return st.shell.gameDir.empty() ? std::string(".") : st.shell.gameDir; }

std::string WithBackslashes(std::string_view name) {
  std::string s(name);
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string SafeLastComponent(std::string_view name) {
  size_t cut = name.find_last_of("\\/");
  std::string part(cut == std::string_view::npos ? name : name.substr(cut + 1));
  for (char& c : part) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ':' || c == '/' || c == '\\') c = '_';
  }
  if (part.size() > kKeptNameBytes) part.erase(0, part.size() - kKeptNameBytes);  // keep the extension
  return part;
}

// Makes a new, empty file in the temporary folder for `name`.
bool CreateTempFile(EngineState& st, std::string_view name, std::string& path) {
  if (st.TempFolder.empty()) return false;
  const std::string tail = SafeLastComponent(name);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    path = st.TempFolder + "/t" + std::to_string(++st.archive.extractSerial) + "-" + tail;
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (f) {
      std::fclose(f);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool WriteTempFile(EngineState& st, std::string_view name, const std::string& bytes, std::string& path) {
  if (!CreateTempFile(st, name, path)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) platform::RemoveFile(path);
  return ok;
}

// Most bytes an LZSS stream of `stored` bytes can produce (17 bytes per 13 bits).
uint64_t LzssMaxOutput(uint32_t stored) { return (uint64_t{stored} * 8 / 13 + 1) * 17; }

// The entry's content as a file holds it: stored bytes, or what the LZSS stream produces.
bool EntryContent(const EngineState& st, const ArchiveHit& hit, std::string& bytes) {
  if (hit.entry.type == kEntryStored) return ReadEntryStored(st, hit, bytes);
  if (hit.entry.type != kEntryLzss) return false;
  std::string packed;
  if (!ReadEntryStored(st, hit, packed)) return false;
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(hit.entry.expandedSize, LzssMaxOutput(hit.entry.storedSize))));
  size_t made = DecodeLzss(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(),
                           reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  bytes.resize(made);
  return true;
}

enum class Destination { File, Memory };

// The archive plug-ins (`arc`), in list order. The built-in reader handles `tmilunarc.dll`;
// any other DLL goes to the plug-in loader through its hook.
bool FetchThroughPlugins(EngineState& st, const std::string& name, Destination to, std::string& result) {
  const std::string lowered = AsciiLower(name);
  for (const std::string& entry : st.archive.archivePlugins) {
    size_t bar = entry.find('|');
    if (bar == std::string::npos) continue;
    const std::string archive = entry.substr(0, bar);
    const std::string dll = entry.substr(bar + 1);
    auto archivePath = platform::FindFile(GameDir(st), archive);
    if (!archivePath) continue;
    size_t cut = dll.find_last_of("\\/");
    if ((cut == std::string::npos ? dll : dll.substr(cut + 1)) == "tmilunarc.dll") {
      ByteSource src;
      if (!src.Open(*archivePath)) continue;
      bool found = false;
      uint64_t position = 0, size = 0;
      WalkPlainArchive(src, [&](const TmaEntry& e) {
        if (e.name != lowered) return true;
        found = true;
        position = e.position;
        size = e.storedSize;
        return false;
      });
      std::string bytes;
      if (!found || !ReadFileRange(*archivePath, position, size, bytes)) continue;
      if (to == Destination::Memory) {
        result = std::move(bytes);
        return true;
      }
      if (WriteTempFile(st, name, bytes, result)) return true;
      continue;
    }
    if (!st.archive.pluginExtract) continue;
    std::string path;
    if (!CreateTempFile(st, name, path)) continue;
    if (!st.archive.pluginExtract(st, dll, *archivePath, name, path)) {
      platform::RemoveFile(path);
      continue;
    }
    if (to == Destination::File) {
      result = path;
      return true;
    }
    bool read = platform::ReadWholeFile(path, result);
    platform::RemoveFile(path);
    if (read) return true;
  }
  return false;
}

// What ExtractResource does, with the content going to a temporary file or into memory.
bool FetchResource(EngineState& st, std::string_view rawName, Destination to, std::string& result) {
  const std::string name = WithBackslashes(rawName);
  ArchiveHit hit;
  if (ArchivesOn(st) && LookupArchive(st, name, hit)) {
    std::string bytes;
    bool ok = EntryContent(st, hit, bytes);
    if (ok && to == Destination::File) {
      ok = WriteTempFile(st, name, bytes, result);
    } else if (ok) {
      result = std::move(bytes);
    }
    if (!ok) FatalErrorF(st, "エラー", "%sが開けませんでした。", name.c_str());
    return true;
  }
  return FetchThroughPlugins(st, name, to, result);
}

bool OnDisk(const EngineState& st, std::string_view name, std::string* hostPath) {
  auto path = platform::FindFile(GameDir(st), name);
  if (!path || !platform::IsRegularFile(*path)) return false;
  if (hostPath) *hostPath = *path;
  return true;
}

}  // namespace

bool ReadEntryStored(const EngineState& st, const ArchiveHit& hit, std::string& bytes) {
  const std::string path = ArchiveFilePath(st, hit);
  return !path.empty() && ReadFileRange(path, hit.FilePosition(), hit.entry.storedSize, bytes);
}

bool ReadEntryExpanded(const EngineState& st, const ArchiveHit& hit, std::string& bytes) {
  if (hit.entry.type == kEntryStored) return ReadEntryStored(st, hit, bytes);
  if (hit.entry.type != kEntryLzss) return false;
  // A size no stream of this length can reach marks a damaged entry; refuse it rather than
  // allocate gigabytes of zeros.
  if (hit.entry.expandedSize > LzssMaxOutput(hit.entry.storedSize)) return false;
  std::string packed;
  if (!ReadEntryStored(st, hit, packed)) return false;
  bytes.resize(hit.entry.expandedSize);
  DecodeLzss(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), reinterpret_cast<uint8_t*>(bytes.data()),
             bytes.size());
  return true;
}

bool DecodeSpbEntry(const EngineState& st, const ArchiveHit& hit, Surface& out) {
  std::string packed;
  if (hit.entry.type != kEntrySpb || !ReadEntryStored(st, hit, packed)) return false;
  return DecodeSpb(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out);
}

bool ExtractResource(EngineState& st, std::string_view name, std::string& hostPath) {
  return FetchResource(st, name, Destination::File, hostPath);
}

bool ReadResource(EngineState& st, std::string_view name, std::string& bytes) {
  std::string path;
  if (OnDisk(st, name, &path)) return platform::ReadWholeFile(path, bytes);
  return FetchResource(st, name, Destination::Memory, bytes);
}

bool ResourceExists(EngineState& st, std::string_view name) {
  ArchiveHit hit;
  return OnDisk(st, name, nullptr) || (ArchivesOn(st) && LookupArchive(st, WithBackslashes(name), hit));
}

void InstallArchives(EngineState& st) { RegisterResourceCalls(st, ResourceExists, ExtractResource); }

void RegisterArchivePluginReader(EngineState& st, ArchivePluginExtractFn extract) { st.archive.pluginExtract = extract; }

}  // namespace talemill
