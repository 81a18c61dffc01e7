// The game folder's ogg player library (tmogg.dll): bound once at start-up through the library
// cache, like every other library the game ships.
#include "plugin/ogg_player_binding.h"

#include <cstdio>

#include "core/engine_state.h"
#include "plugin/dll_cache.h"

namespace talemill {

namespace {

constexpr const char* kOggPlayerName = "tmogg.dll";

template <typename Fn>
bool Bind(EngineState& st, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(DllFunction(st, kOggPlayerName, name));
  return out != nullptr;
}

}  // namespace

void BindOggPlayer(EngineState& st) {
  OggPlayerPlugin& ogg = st.plugin.oggPlayer;
  ogg = OggPlayerPlugin{};
  // A missing or unloadable library answers no function: the engine's own players serve.
  const bool any = Bind(st, "Initialize", ogg.initialize);
  const bool complete = any && Bind(st, "Finalize", ogg.finalize) && Bind(st, "Open", ogg.open) &&
                        Bind(st, "Close", ogg.close) && Bind(st, "Play", ogg.play) &&
                        Bind(st, "IsPlaying", ogg.isPlaying) && Bind(st, "Volume", ogg.volume);
  if (!complete) {
    // One without all seven entry points is never called.
    if (DllLibrary(st, kOggPlayerName)) std::fprintf(stderr, "talemill: warning: tmogg.dll lacks an entry point; not used\n");
    ogg = OggPlayerPlugin{};
    return;
  }
  ogg.library = DllLibrary(st, kOggPlayerName);
  ogg.channelOpen.fill(false);
  // There is no sound device object to hand over; the player opens its own output.
  ogg.initialize(nullptr);
}

void ReleaseOggPlayer(EngineState& st) {
  OggPlayerPlugin& ogg = st.plugin.oggPlayer;
  if (!ogg.InUse()) return;
  ogg.finalize();
  // The library itself stays in the cache, which unloads it with the others.
  ogg = OggPlayerPlugin{};
}

}  // namespace talemill
