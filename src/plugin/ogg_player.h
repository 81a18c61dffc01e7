#pragma once
// The optional ogg player library of the game folder (`tmogg.dll`): its seven entry points,
// bound once at start-up. Every argument is a 32-bit value; results count by their low byte.
#include <array>
#include <cstdint>

namespace talemill {

struct OggPlayerPlugin {
  using InitializeFn = void (*)(void* soundDevice);
  using FinalizeFn = void (*)();
  using OpenFn = int32_t (*)(int32_t channel, const char* path, int32_t offset, int32_t length);
  using CloseFn = void (*)(int32_t channel);
  using PlayFn = void (*)(int32_t channel, int32_t loop);
  using IsPlayingFn = int32_t (*)(int32_t channel);
  using VolumeFn = void (*)(int32_t channel, int32_t hundredthsOfDecibel);

  void* library = nullptr;  // the loaded library; null when the game has no ogg player
  InitializeFn initialize = nullptr;
  FinalizeFn finalize = nullptr;
  OpenFn open = nullptr;
  CloseFn close = nullptr;
  PlayFn play = nullptr;
  IsPlayingFn isPlaying = nullptr;
  VolumeFn volume = nullptr;
  std::array<bool, 52> channelOpen{};  // channels 0 ... 51 handed to the player

  bool InUse() const { return library != nullptr; }
};

}  // namespace talemill
