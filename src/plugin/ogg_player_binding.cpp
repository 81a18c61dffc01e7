// The game folder's ogg player library (tmogg.dll): loaded and bound once at start-up.
#include "plugin/ogg_player_binding.h"

#include <cstdio>

#include "core/engine_state.h"
#include "platform/dynlib.h"
#include "platform/files.h"

namespace talemill {

namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(platform::LibrarySymbol(library, name));
  return out != nullptr;
}

}  // namespace

void BindOggPlayer(EngineState& st) {
  const auto path = platform::FindFile(st.shell.gameDir, "tmogg.dll");
  if (!path || !platform::IsRegularFile(*path)) return;
  std::string error;
  void* library = platform::OpenLibrary(*path, error);
  if (!library) {
    // A library this system cannot load counts as absent: the engine's own players serve.
    std::fprintf(stderr, "talemill: warning: tmogg.dll not loaded (%s)\n", error.c_str());
    return;
  }
  OggPlayerPlugin& ogg = st.plugin.oggPlayer;
  ogg = OggPlayerPlugin{};
  const bool complete = Bind(library, "Initialize", ogg.initialize) && Bind(library, "Finalize", ogg.finalize) &&
                        Bind(library, "Open", ogg.open) && Bind(library, "Close", ogg.close) &&
                        Bind(library, "Play", ogg.play) && Bind(library, "IsPlaying", ogg.isPlaying) &&
                        Bind(library, "Volume", ogg.volume);
  if (!complete) {
    std::fprintf(stderr, "talemill: warning: tmogg.dll lacks an entry point; not used\n");
    platform::CloseLibrary(library);
    ogg = OggPlayerPlugin{};
    return;
  }
  ogg.library = library;
  ogg.channelOpen.fill(false);
  // There is no sound device object to hand over; the player opens its own output.
  ogg.initialize(nullptr);
}

void ReleaseOggPlayer(EngineState& st) {
  OggPlayerPlugin& ogg = st.plugin.oggPlayer;
  if (!ogg.InUse()) return;
  ogg.finalize();
  platform::CloseLibrary(ogg.library);
  ogg = OggPlayerPlugin{};
}

}  // namespace talemill
