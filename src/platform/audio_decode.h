#pragma once
// Sound file decoding for the mixer. The format is told from the content, never from the name:
// RIFF wave (PCM, IMA/MS ADPCM, A-law, u-law, float), Ogg (Vorbis, Opus), FLAC and MP3 through
// libsndfile, Standard MIDI files through FluidSynth with a General MIDI soundfont. Every
// decoder yields 44.1 kHz 16-bit interleaved stereo, whatever the file holds.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace talemill::platform {

constexpr int kAudioRate = 44100;

class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;
  // Fills up to `frames` stereo frames; returns how many it wrote, 0 at the end.
  virtual int Read(int16_t* stereo, int frames) = 0;
  // Back to the first frame; false when the decoder cannot go back.
  virtual bool Rewind() = 0;
};

enum class AudioKind : uint8_t { Unknown, Sampled, Midi };
AudioKind DetectAudioKind(std::string_view bytes);

// nullptr when the bytes are not a sound this build can play (a format it cannot decode counts
// as a file it cannot open).
std::unique_ptr<AudioDecoder> OpenSampledDecoder(std::string bytes);
// nullptr when no General MIDI soundfont is installed or the file is not a MIDI file.
std::unique_ptr<AudioDecoder> OpenMidiDecoder(std::string bytes);
// By content: MIDI files go to the synthesiser, everything else to the sampled decoder.
std::unique_ptr<AudioDecoder> OpenAudioDecoder(std::string bytes);

// The soundfont the synthesiser uses (the fuller GM set when installed); empty when none.
std::string FindGeneralMidiSoundfont();

// Shift-JIS sound names as UTF-8 for the transcript; bytes that do not convert become '?'.
std::string SoundNameToUtf8(std::string_view sjis);

}  // namespace talemill::platform
