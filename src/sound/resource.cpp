// Finding sound files: loose in the game folder first, then in the archives.
#include <algorithm>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "script/script_calls.h"
#include "script/work_cost.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "sound/sound_ops.h"

namespace talemill {

std::optional<PluginSoundSource> FindPluginSoundSource(EngineState& st, std::string_view name) {
  ChargeFileOpen(st);
  NoteFileLoaded(st, name);
  const std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  if (path && platform::IsRegularFile(*path)) return PluginSoundSource{*path, 0, 0};
  // The plug-in reads a stored archive entry in place; a compressed one it cannot.
  ArchiveHit hit;
  if (!ArchivesOn(st) || !LookupArchive(st, name, hit) || hit.entry.type != kEntryStored) return std::nullopt;
  const std::string archive = ArchiveFilePath(st, hit);
  if (archive.empty() || hit.FilePosition() > 0x7FFFFFFFu) return std::nullopt;
  return PluginSoundSource{archive, static_cast<int32_t>(hit.FilePosition()),
                           static_cast<int32_t>(std::min<uint32_t>(hit.entry.storedSize, 0x7FFFFFFFu))};
}

namespace {

// The expansion plug-in (`soundpressplgin "dll|ext"`) registered for the name's extension
// (lower case); empty when there is none.
std::string ExpanderFor(const EngineState& st, std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string();
  const std::string ext = AsciiLower(name.substr(dot + 1));
  for (const std::string& entry : st.sound.soundPlugins) {
    const size_t bar = entry.find('|');
    if (bar != std::string::npos && std::string_view(entry).substr(bar + 1) == ext) return entry.substr(0, bar);
  }
  return std::string();
}

// The plug-in expands the file (in the game folder, or taken out of the archives into the
// temporary folder) into the temporary file `outputName`, whose bytes are the sound; both
// temporary files go.
bool ExpandThroughPlugin(EngineState& st, const std::string& dll, std::string_view name, std::string& bytes,
                         std::string_view outputName) {
  if (!st.sound.expandThroughPlugin || st.TempFolder.empty()) return false;
  std::string source, extracted;
  if (const auto path = platform::FindFile(st.shell.gameDir, name); path && platform::IsRegularFile(*path)) {
    source = *path;
  } else if (ExtractResource(st, name, extracted)) {
    source = extracted;
  } else {
    return false;
  }
  const std::string output = st.TempFolder + "/" + std::string(outputName);
  platform::RemoveFile(output);
  const bool ok = st.sound.expandThroughPlugin(st, dll, source, output) && platform::ReadWholeFile(output, bytes);
  platform::RemoveFile(output);
  if (!extracted.empty()) platform::RemoveFile(extracted);
  return ok;
}

}  // namespace

bool ReadSoundResource(EngineState& st, std::string_view name, std::string& bytes, ExpandedSound kind) {
  ChargeFileOpen(st);
  NoteFileLoaded(st, name);
  if (const std::string dll = ExpanderFor(st, name); !dll.empty()) {
    return ExpandThroughPlugin(st, dll, name, bytes, kind == ExpandedSound::Midi ? "Tmiltmp.mid" : "Tmiltmp.wav");
  }
  return ReadResource(st, name, bytes);
}

void RegisterSoundExpander(EngineState& st, bool (*expand)(EngineState&, std::string_view dll,
                                                           const std::string& source, const std::string& output)) {
  st.sound.expandThroughPlugin = expand;
}

void MissingSoundFile(EngineState& st, std::string_view name, bool silenced) {
  if (silenced) return;
  const std::string n(name);
  FatalErrorF(st, "ロードエラー", "ファイル%sを開けません。", n.c_str());
}

}  // namespace talemill
