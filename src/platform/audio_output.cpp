/*
 * Carries samples from the render function to either an SDL audio device or a headless sink. With
 * a device open, SDL's thread pulls blocks through DeviceCallback, and RenderUntil returns at
 * once. In headless mode the caller drives RenderUntil, which renders the frames still owed and
 * also appends them to a WAV file when one is open. Close ends the device first, then completes
 * the WAV file.
 */
#include "platform/audio_output.h"
#include "platform/quiet_stderr.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/audio_decode.h"

namespace talemill::platform {

namespace {

constexpr int kDeviceBlockFrames = 1024;  // about 23 ms per callback
constexpr int kHeadlessChunkFrames = 4410;  // the headless sink renders in 100 ms pieces at most

void DeviceCallback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<std::pair<AudioRenderFn, void*>*>(user);
  // A frame is two 16-bit samples, 4 bytes, so a 4096-byte block asks for 1024 frames.
  self->first(self->second, reinterpret_cast<int16_t*>(stream), len / 4);
}

// Appends the low `bytes` bytes of v, lowest first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> WavHeader(uint64_t frames) {
  // The sizes are 32-bit fields, so the length is capped, at roughly 6.7 hours of sound. Taking 36
  // off the cap keeps the sum 36 + dataBytes below from wrapping; 36 counts the header bytes that
  // follow the RIFF size field.
  const uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, 0xFFFFFFF0u - 36));
  std::vector<uint8_t> h;
  for (char c : std::string_view("RIFF")) h.push_back(static_cast<uint8_t>(c));
  PutLe(h, 36 + dataBytes, 4);
  for (char c : std::string_view("WAVEfmt ")) h.push_back(static_cast<uint8_t>(c));
  PutLe(h, 16, 4);
  PutLe(h, 1, 2);           // PCM
  PutLe(h, 2, 2);           // stereo
  PutLe(h, kAudioRate, 4);  // frames per second
  PutLe(h, kAudioRate * 4, 4);
  PutLe(h, 4, 2);  // bytes per frame
  PutLe(h, 16, 2);
  for (char c : std::string_view("data")) h.push_back(static_cast<uint8_t>(c));
  PutLe(h, dataBytes, 4);
  return h;
}

}  // namespace

AudioOutput::AudioOutput(const AudioOutputConfig& cfg, AudioRenderFn render, void* user)
    : render_(render), user_(user) {
  if (cfg.headless) {
    if (!cfg.wavFile.empty()) StartWavFile(cfg.wavFile);
    return;
  }
  if (!cfg.wavFile.empty()) std::fprintf(stderr, "talemill: --audio-out is kept for headless runs only\n");
  OpenDevice();
}

AudioOutput::~AudioOutput() { Close(); }

void AudioOutput::OpenDevice() {
  // SDL keeps this pointer for the device's lifetime, so the pair lives on the heap and must
  // outlast the device.
  closure_ = std::make_unique<std::pair<AudioRenderFn, void*>>(render_, user_);
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceBlockFrames;
  want.callback = DeviceCallback;
  want.userdata = closure_.get();
  // The first attempt uses the normal driver, the second the dummy one. A failed SDL_InitSubSystem
  // or a device id of 0 both lead to the next attempt.
  for (int attempt = 0; attempt < 2 && device_ == 0; ++attempt) {
    if (attempt == 1) {
      // No usable device (a machine without sound): carry on silently with the dummy driver.
      std::fprintf(stderr, "talemill: warning: no audio device (%s); sound is off\n", SDL_GetError());
      // The driver is chosen when the subsystem starts, so it has to be shut down for the hint to
      // take effect.
      if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystemStarted_ = false;
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    const QuietStderr quiet;  // the sound library's own complaints; ours is the warning above
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
    subsystemStarted_ = true;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format itself, so the callback gets
    // exactly what `want` asks for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  // SDL opens devices paused; callbacks begin from here.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::RenderUntil(uint64_t ms) {
  if (device_ != 0) return;
  // `due` is a total since time zero, not a step, so rounding never builds up and an earlier `ms`
  // renders nothing. From zero, 250 ms is 11025 frames, rendered as 4410, 4410 and 2205.
  const uint64_t due = ms * kAudioRate / 1000;
  std::vector<int16_t> buf(static_cast<size_t>(kHeadlessChunkFrames) * 2);
  while (framesRendered_ < due) {
    const int n = static_cast<int>(std::min<uint64_t>(due - framesRendered_, kHeadlessChunkFrames));
    render_(user_, buf.data(), n);
    framesRendered_ += static_cast<uint64_t>(n);
    if (wav_) {
      // The file is little-endian; so is every machine this builds for, but say so.
      static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN);
      std::fwrite(buf.data(), 4, static_cast<size_t>(n), wav_);
      wavFrames_ += static_cast<uint64_t>(n);
    }
  }
}

void AudioOutput::StartWavFile(const std::string& path) {
  wavPath_ = path;
  wavPartPath_ = path + ".part";
  wav_ = std::fopen(wavPartPath_.c_str(), "wb");
  if (!wav_) {
    std::fprintf(stderr, "talemill: cannot write %s\n", path.c_str());
    return;
  }
  // Holds the place of the header until the frame count is known; FinishWavFile overwrites it with
  // one of the same size.
  const std::vector<uint8_t> h = WavHeader(0);
  std::fwrite(h.data(), 1, h.size(), wav_);
}

void AudioOutput::FinishWavFile() {
  if (!wav_) return;
  const std::vector<uint8_t> h = WavHeader(wavFrames_);
  std::fseek(wav_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), wav_);
  const bool ok = std::fflush(wav_) == 0;
  std::fclose(wav_);
  wav_ = nullptr;
  // The rename puts the file under its final name only after the header is filled in; until then
  // it exists as `.part`.
  if (!ok || std::rename(wavPartPath_.c_str(), wavPath_.c_str()) != 0) {
    std::fprintf(stderr, "talemill: cannot write %s\n", wavPath_.c_str());
    std::remove(wavPartPath_.c_str());
  }
}

void AudioOutput::Close() {
  if (device_ != 0) {
    // Closing the device ends its callbacks, so closure_ is no longer used once this returns.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
  FinishWavFile();
}

}  // namespace talemill::platform
