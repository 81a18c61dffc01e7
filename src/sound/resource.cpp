// Finding sound files: loose in the game folder first, then in the archives.
#include <algorithm>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "script/script_calls.h"
#include "script/work_cost.h"
#include "core/fatal.h"
#include "platform/files.h"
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

bool ReadSoundResource(EngineState& st, std::string_view name, std::string& bytes) {
  ChargeFileOpen(st);
  NoteFileLoaded(st, name);
  return ReadResource(st, name, bytes);
}

void MissingSoundFile(EngineState& st, std::string_view name, bool silenced) {
  if (silenced) return;
  const std::string n(name);
  FatalErrorF(st, "ロードエラー", "ファイル%sを開けません。", n.c_str());
}

}  // namespace talemill
