// Finding sound files: loose in the game folder first, then in the archives.
#include "core/engine_state.h"
#include "core/fatal.h"
#include "platform/audio_decode.h"
#include "sound/sound_ops.h"

namespace talemill {

std::optional<std::string> LooseSoundPath(EngineState& st, std::string_view name) {
  return platform::FindSoundFile(st.shell.gameDir, name);
}

bool ReadSoundResource(EngineState& st, std::string_view name, std::string& bytes) {
  const std::optional<std::string> path = LooseSoundPath(st, name);
  return path && platform::ReadSoundFile(*path, bytes);
}

void MissingSoundFile(EngineState& st, std::string_view name, bool silenced) {
  if (silenced) return;
  const std::string n(name);
  FatalErrorF(st, "ロードエラー", "ファイル%sを開けません。", n.c_str());
}

}  // namespace talemill
