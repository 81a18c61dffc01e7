// MIDI files rendered by FluidSynth. The player is timed by the samples rendered (not by a
// clock of its own), so the same file renders the same samples on every run.
#include <fluidsynth.h>

#include <array>
#include <filesystem>

#include "platform/audio_decode.h"

namespace talemill::platform {

namespace {

// FluidSynth reports to stderr by default; the engine has nothing to add to a broken file.
void QuietLog(int, const char*, void*) {}

// Owns the FluidSynth settings, synth and player, each built on the one before, so the destructor
// frees them in reverse. Open must succeed before Read or Rewind is used.
class MidiDecoder : public AudioDecoder {
 public:
  explicit MidiDecoder(std::string bytes) : bytes_(std::move(bytes)) {}
  ~MidiDecoder() override {
    DropPlayer();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }
  MidiDecoder(const MidiDecoder&) = delete;
  MidiDecoder& operator=(const MidiDecoder&) = delete;

  bool Open(const std::string& soundfont) {
    // The log functions belong to the whole process, not to this decoder, so they are set before
    // the first object is made.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, QuietLog, nullptr);
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", kAudioRate);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    synth_ = new_fluid_synth(settings_);
    // A false return here leaves the objects already made in their fields, where the destructor
    // frees them.
    if (!synth_ || fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) return false;
    return StartPlayer();
  }

  int Read(int16_t* stereo, int frames) override {
    // The status is tested once per call, so the block in which the song ends is still returned
    // whole; the next call returns 0.
    if (!player_ || fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) return 0;
    // Both channels go into the one buffer: left starts at index 0, right at index 1, each in
    // steps of 2, so frame 3 lands in stereo[6] and stereo[7].
    fluid_synth_write_s16(synth_, frames, stereo, 0, 2, stereo, 1, 2);
    return frames;
  }

  bool Rewind() override {
    // A new player is made from bytes_ instead of seeking in the old one. The synth keeps its
    // loaded soundfont but is silenced and reset, or held notes and controller changes would leak
    // into the second run.
    DropPlayer();
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_system_reset(synth_);
    return StartPlayer();
  }

 private:
  bool StartPlayer() {
    player_ = new_fluid_player(synth_);
    if (!player_) return false;
    if (fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) == FLUID_FAILED ||
        fluid_player_play(player_) == FLUID_FAILED) {
      DropPlayer();
      return false;
    }
    return true;
  }
  void DropPlayer() {
    // Clearing player_ below makes a second call harmless and makes Read return 0 until
    // StartPlayer succeeds.
    if (!player_) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
  }

  std::string bytes_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
};

}  // namespace

std::string FindGeneralMidiSoundfont() {
  static constexpr std::array<const char*, 3> kCandidates = {
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/default-GM.sf2",
  };
  for (const char* path : kCandidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

std::unique_ptr<AudioDecoder> OpenMidiDecoder(std::string bytes) {
  // The kind has to be checked before bytes is moved into the decoder.
  if (DetectAudioKind(bytes) != AudioKind::Midi) return nullptr;
  const std::string soundfont = FindGeneralMidiSoundfont();
  if (soundfont.empty()) return nullptr;
  auto dec = std::make_unique<MidiDecoder>(std::move(bytes));
  if (!dec->Open(soundfont)) return nullptr;
  return dec;
}

}  // namespace talemill::platform
