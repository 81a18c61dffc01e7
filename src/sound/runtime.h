#pragma once
// The objects behind SoundState: the mixer, the output it plays into, and the decoders that
// feed the music and MIDI streams. Script thread only, except what the mixer hands over.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio_decode.h"
#include "platform/audio_output.h"
#include "platform/movie_decode.h"
#include "sound/mixer.h"

namespace talemill {

struct EngineState;

// A stream the script thread keeps ahead of the audio thread.
struct StreamFeed {
  std::unique_ptr<platform::AudioDecoder> decoder;
  SoundStream* stream = nullptr;  // owned by the mixer once loaded
  bool loop = false;
  bool producedSinceRewind = false;  // a loop that yields nothing is not rewound again
};

struct SoundRuntime {
  Mixer mixer;
  std::unique_ptr<platform::AudioOutput> output;  // none in unit tests: nothing renders by itself
  bool headless = true;
  StreamFeed music;
  StreamFeed midi;
  StreamFeed cd;
  // The playing movie's decoder, the stream its sound goes into and the picture the window
  // shows meanwhile.
  std::unique_ptr<platform::MovieDecoder> movie;
  SoundStream* movieStream = nullptr;  // owned by the mixer once loaded
  Surface movieFrame;
  uint32_t nextSerial = 1;
};

// The runtime, built silent (no output) when start-up has not run, as in unit tests.
SoundRuntime& Runtime(EngineState& st);
// Headless: mixes up to the virtual clock, so every change is heard from the moment it is made.
void SyncMixer(EngineState& st);
// Posts a command; the mixer's queue is never full in practice, but if it is, wait briefly.
void PostMix(EngineState& st, const MixCommand& cmd);
void SetPlayerGain(EngineState& st, int player, int millibels);
// Decodes ahead into every stream that has room.
void FeedStreams(SoundRuntime& rt);
// Starts `feed` on `player`: loads a fresh stream, fills it, plays it. False when no decoder.
bool StartStream(EngineState& st, StreamFeed& feed, int player, std::unique_ptr<platform::AudioDecoder> decoder,
                 bool loop, uint32_t serial);
void StopStream(EngineState& st, StreamFeed& feed, int player);
// The whole sound decoded into a clip; nullptr when it cannot be played.
SoundClip* DecodeClip(std::string bytes);
// Frees what the mixer let go of and reports the sounds that ended.
void DrainMixerNotices(EngineState& st);

// Attenuation (0 full ... 100 silent) in hundredths of a decibel: 100 is -10000, else -25 x A.
inline int AttenuationToMillibels(int attenuation) { return attenuation >= 100 ? -10000 : -25 * attenuation; }

}  // namespace talemill
