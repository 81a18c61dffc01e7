#pragma once
// Where the mixer's samples go. With a window: the desktop's audio device, whose thread calls
// the render function (SDL's dummy driver when there is no device: a warning, never a failure).
// Headless: a null sink that renders only when asked, following the virtual clock, and that can
// keep everything it rendered as a WAV file (--audio-out).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace talemill::platform {

// Fills `frames` frames of 44.1 kHz 16-bit interleaved stereo.
using AudioRenderFn = void (*)(void* user, int16_t* stereo, int frames);

struct AudioOutputConfig {
  bool headless = false;
  std::string wavFile;  // headless only: keep what was mixed here
};

class AudioOutput {
 public:
  AudioOutput(const AudioOutputConfig& cfg, AudioRenderFn render, void* user);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // True when a device thread calls the render function by itself.
  bool HasDevice() const { return device_ != 0; }
  // Headless: renders the frames due up to `ms` of the virtual clock. No-op with a device.
  void RenderUntil(uint64_t ms);
  uint64_t FramesRendered() const { return framesRendered_; }
  // Stops the device thread / finishes the WAV file. Idempotent; the destructor calls it.
  void Close();

 private:
  void OpenDevice();
  void StartWavFile(const std::string& path);
  void FinishWavFile();

  AudioRenderFn render_;
  void* user_;
  std::unique_ptr<std::pair<AudioRenderFn, void*>> closure_;  // the device callback's argument
  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  uint64_t framesRendered_ = 0;
  std::FILE* wav_ = nullptr;
  std::string wavPath_, wavPartPath_;
  uint64_t wavFrames_ = 0;
};

}  // namespace talemill::platform
