#pragma once
// The mixer: the 52 bank channels (0 voice, 1-49 sound effects, 50-51 the music pair), the
// music player, the MIDI player, the wave player, the CD player and a movie's sound, summed into 44.1 kHz 16-bit
// stereo.
//
// Threads: the script thread posts commands, sets gains and takes notices; the audio thread
// (or, headless, the script thread itself) calls Render. Nothing is locked, and the audio thread
// frees nothing: every sound it lets go of comes back as a notice and the script thread frees it.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "sound/spsc_queue.h"

namespace talemill {

constexpr int kBankChannelCount = 52;
constexpr int kMusicPlayer = 52;
constexpr int kMidiPlayer = 53;
constexpr int kWavePlayer = 54;
constexpr int kCdPlayer = 55;  // CD music from track files
constexpr int kMoviePlayer = 56;  // a movie's sound
constexpr int kPlayerCount = 57;
constexpr int kMixRate = 44100;
// Gains are in hundredths of a decibel; this and anything lower is silence.
constexpr int kSilenceMillibels = -10000;

// A whole decoded sound, 44.1 kHz interleaved stereo.
struct SoundClip {
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / 2; }
};

// A sound decoded ahead by the script thread and drained by the audio thread (music and MIDI,
// which are too long to decode whole).
class SoundStream {
 public:
  // Eight seconds: music goes on while the timer that feeds it pauses (an open message box).
  static constexpr int kCapacityFrames = 8 * kMixRate;
  SoundStream() : ring_(static_cast<size_t>(kCapacityFrames) * 2) {}

  // Producer side.
  int FreeFrames() const;
  void Write(const int16_t* stereo, int frames);  // at most FreeFrames()
  void MarkFinished() { finished_.store(true, std::memory_order_release); }
  // Consumer side: frames read, fewer than asked when it runs dry.
  int Read(int16_t* stereo, int frames);
  bool Drained() const;

 private:
  std::vector<int16_t> ring_;
  std::atomic<uint64_t> written_{0};
  std::atomic<uint64_t> read_{0};
  std::atomic<bool> finished_{false};
};

struct MixCommand {
  enum class Op : uint8_t { Load, Play, Stop };
  Op op = Op::Stop;
  int player = 0;
  SoundClip* clip = nullptr;      // Load: a whole sound, or
  SoundStream* stream = nullptr;  // Load: a stream (the mixer owns either from now on)
  bool loop = false;              // Play: a clip starts again at its end
  int after = -1;                 // Play: wait and start when this player ends by itself
  uint32_t serial = 0;            // Play: echoed in the Ended notice
};

struct MixNotice {
  enum class Kind : uint8_t { Ended, ReleaseClip, ReleaseStream };
  Kind kind = Kind::Ended;
  int player = 0;
  uint32_t serial = 0;
  SoundClip* clip = nullptr;
  SoundStream* stream = nullptr;
};

float MillibelsToGain(int millibels);

class Mixer {
 public:
  Mixer();
  // Frees every sound still held or queued; only when no thread renders any more.
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Script thread. Post is false only when the queue is full (the caller frees what it sent).
  bool Post(const MixCommand& cmd);
  void SetGain(int player, int millibels);
  int Gain(int player) const { return gains_[static_cast<size_t>(player)].load(std::memory_order_relaxed); }
  bool TakeNotice(MixNotice& out);

  // Audio thread.
  void Render(int16_t* stereo, int frames);

 private:
  static constexpr int kBlockFrames = 2048;
  struct Player {
    SoundClip* clip = nullptr;
    SoundStream* stream = nullptr;
    size_t pos = 0;
    bool active = false;
    bool loop = false;
    bool fresh = false;  // just started: take the target gain at once instead of ramping
    int waitingFor = -1;
    int startAt = 0;  // first frame of the current block it plays from
    uint32_t serial = 0;
    float gain = 1.0f;
    int gainMb = 0;
    float gainTarget = 1.0f;
  };

  void Apply(const MixCommand& cmd);
  void RenderBlock(int16_t* stereo, int frames);
  void MixPlayer(int index, int frames);
  void Ended(int index, int atFrame, int frames);
  void Release(int index);
  void Notify(const MixNotice& n);

  std::array<Player, kPlayerCount> players_{};
  std::array<std::atomic<int>, kPlayerCount> gains_{};
  SpscQueue<MixCommand, 4096> commands_;
  SpscQueue<MixNotice, 4096> notices_;
  std::vector<float> acc_;
  std::vector<int16_t> streamBuf_;
};

}  // namespace talemill
