// Sound files from a game folder: whatever the bytes, decoding ends without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_decode.h"

// Malformed Ogg headers make the system's Vorbis library lose a block it allocated (not ours, and
// not something we can free): keep the leak check for everything else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\nleak:libogg.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // MIDI needs the soundfont loaded per file (slow); the sampled path is the one with parsers.
  if (talemill::platform::DetectAudioKind(bytes) != talemill::platform::AudioKind::Sampled) return 0;
  auto dec = talemill::platform::OpenSampledDecoder(std::move(bytes));
  if (!dec) return 0;
  std::vector<int16_t> buf(2 * 4096);
  // A bounded amount: a header may claim hours of sound.
  for (int i = 0; i < 64 && dec->Read(buf.data(), 4096) > 0; ++i) {
  }
  dec->Rewind();
  dec->Read(buf.data(), 16);
  return 0;
}
