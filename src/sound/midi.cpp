// The MIDI player (`play`, `playonce`): the file is synthesised into a stream of its own.
#include "core/engine_state.h"
#include "sound/runtime.h"
#include "sound/sound_ops.h"

namespace talemill {

void StopMidi(EngineState& st) {
  SoundState& s = st.sound;
  if (s.midiPlaying) LogSoundStop(st, "midi", s.midiName, "stop");
  StopStream(st, Runtime(st).midi, kMidiPlayer);
  s.midiPlaying = false;
  s.midiName.clear();
}

void StartMidi(EngineState& st, std::string_view name, bool loop) {
  SoundState& s = st.sound;
  StopMidi(st);
  s.midiLoop = false;
  if (name.empty()) return;
  s.midiName = std::string(name);
  std::string bytes;
  if (!ReadSoundResource(st, name, bytes, ExpandedSound::Midi)) {
    MissingSoundFile(st, name, LoadErrorsSilenced(st));
    return;
  }
  s.midiLoop = loop;
  // Chosen by content, so a sampled file given to `play` plays as well.
  s.midiSerial = Runtime(st).nextSerial++;
  if (StartStream(st, Runtime(st).midi, kMidiPlayer, platform::OpenAudioDecoder(std::move(bytes)), loop,
                  s.midiSerial)) {
    s.midiPlaying = true;
    LogSoundStart(st, "midi", name, 0, loop);
  }
}

}  // namespace talemill
