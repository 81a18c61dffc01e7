#pragma once
// A script engine with the sound commands registered, a fake platform on a virtual clock that
// keeps the transcript, a game folder of its own and a headless mixer that mixes on that clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../script/script_test_engine.h"
#include "platform/platform.h"

namespace talemill::test {

class FakePlatform : public platform::Platform {
 public:
  bool IsHeadless() const override { return true; }
  uint64_t NowMs() override { return now; }
  void SleepMs(int ms) override { Advance(static_cast<uint64_t>(ms > 0 ? ms : 0)); }
  bool PollEvent(platform::Event&) override {
    Advance(1);
    return false;
  }
  // As the headless back end: the background turns within the stretch run at their times.
  void SetBackgroundTurn(int periodMs, std::function<void()> fn) override {
    turnPeriod = periodMs > 0 ? static_cast<uint64_t>(periodMs) : 0;
    turn = turnPeriod ? std::move(fn) : nullptr;
  }
  void Advance(uint64_t ms);
  bool KeyHeld(platform::Key k) override { return k == heldKey; }
  void SetScreenSurface(const Surface*) override {}
  void Present(int, int, int, int) override {}
  void SetScreenSize(int, int) override {}
  void ShowWindow() override {}
  void SetTitle(std::string_view) override {}
  platform::BoxAnswer MessageBox(std::string_view, std::string_view, platform::BoxButtons,
                                 platform::BoxIcon) override {
    return platform::BoxAnswer::Ok;
  }
  platform::LocalDateTime Now() override { return {}; }
  uint32_t RandomSeed() override { return 0; }
  void Transcript(std::string_view kind, const std::vector<platform::TranscriptField>& fields) override;
  void Finish(int) override {}
  void SetTimerEnabled(bool) override {}

  uint64_t now = 0;
  std::function<void()> turn;
  uint64_t turnPeriod = 0;
  bool inTurn = false;
  platform::Key heldKey = platform::Key::None;
  // One line per event: "t kind key=value key=value ...".
  std::vector<std::string> lines;
};

struct SoundTestEngine {
  std::unique_ptr<TestEngine> st;
  FakePlatform platform;
  std::string gameDir;

  // Runs one statement (a command and its arguments) in game mode, or define mode.
  RunResult Run(const std::string& statement, bool defineMode = false);
  // Advances the virtual clock by `ms` in 30 ms timer ticks, as the window's timer would.
  void Tick(int ms);
  std::string WriteGameFile(const std::string& name, const std::string& bytes);
  // The sound lines of the transcript since the last call.
  std::vector<std::string> TakeLines();
};

// `audioOut`: a WAV file for what the mixer renders (empty: none).
std::unique_ptr<SoundTestEngine> MakeSoundEngine(const std::string& testName, const std::string& audioOut = "");

// 16-bit PCM WAV bytes: `frames` frames of a square wave of `amplitude` and `period` frames
// (period 0: a constant level).
std::string SquareWav(int rate, int channels, int frames, int amplitude, int period);
// WAV bytes of any 8-bit format tag (A-law 6, u-law 7) with the given raw sample bytes.
std::string EightBitWav(int formatTag, int rate, const std::string& samples);
std::string ReadTestData(const std::string& name);

// Samples of a 16-bit stereo PCM WAV file as the audio-out writes it.
std::vector<int16_t> ReadWavSamples(const std::string& path);

}  // namespace talemill::test
