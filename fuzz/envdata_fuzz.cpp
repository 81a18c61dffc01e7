// envdata from outside: every value read lies in its range, a save folder never leaves the game's
// folder, and what is read survives being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "system/engine_files.h"
#include "system/memory_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemill;
  const EnvSettings e = DecodeEnv(std::string_view(reinterpret_cast<const char*>(data), size));
  auto flag = [](int32_t v) { return v == 0 || v == 1; };
  if (!flag(e.fullScreen) || !flag(e.soundOn) || !flag(e.pageAtATime) || !flag(e.cdOn) || !flag(e.readSkipOn) ||
      !flag(e.bgmDownMode)) {
    std::abort();
  }
  if (e.textSpeed < 0 || e.textSpeed > 2) std::abort();
  for (int32_t a : {e.voiceAttenuation, e.seAttenuation, e.musicAttenuation}) {
    if (a < 0 || a > 100) std::abort();
  }
  if (e.autoModeTime < -100000 || e.autoModeTime > 100000) std::abort();
  if (e.fontFace.size() > kEnvMaxStringBytes || e.saveFolder.size() > kEnvMaxStringBytes) std::abort();
  if (!IsRelativeInsideName(e.saveFolder)) std::abort();
  if (!e.cdDrive.empty() && e.cdDrive.size() != 3) std::abort();
  const EnvSettings again = DecodeEnv(EncodeEnv(e));
  if (EncodeEnv(again) != EncodeEnv(e)) std::abort();
  return 0;
}
