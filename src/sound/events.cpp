// Sound events in the headless transcript: one line when a channel starts and one when it stops.
//   {"kind":"sound","event":"start","channel":5,"file":"se\\a.wav","volume":80,"loop":false}
//   {"kind":"sound","event":"stop","channel":5,"file":"se\\a.wav","reason":"end"}
// `channel` is 0-51 for the bank, or "music", "midi", "wave"; `volume` is 0-100 as the script
// gives it; `reason` is "end" (played out) or "stop" (stopped or replaced).
#include <string>

#include "core/engine_state.h"
#include "platform/audio_decode.h"
#include "platform/platform.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

platform::TranscriptField ChannelField(std::string_view label) {
  const bool numeric = !label.empty() && label.find_first_not_of("0123456789") == std::string_view::npos;
  return {"channel", std::string(label), numeric};
}

}  // namespace

std::string ChannelLabel(int ch) { return std::to_string(ch); }

void LogSoundStart(EngineState& st, std::string_view label, std::string_view file, int attenuation, bool loop) {
  if (!st.platform) return;
  st.platform->Transcript("sound", {{"event", "start"},
                                    ChannelField(label),
                                    {"file", platform::SoundNameToUtf8(file)},
                                    {"volume", std::to_string(100 - attenuation), true},
                                    {"loop", loop ? "true" : "false", true}});
}

void LogSoundStop(EngineState& st, std::string_view label, std::string_view file, std::string_view reason) {
  if (!st.platform) return;
  st.platform->Transcript("sound", {{"event", "stop"},
                                    ChannelField(label),
                                    {"file", platform::SoundNameToUtf8(file)},
                                    {"reason", std::string(reason)}});
}

}  // namespace talemill
