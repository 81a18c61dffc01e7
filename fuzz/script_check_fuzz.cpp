// `talemill check` reads any script text a game maker gives it: it must report, never crash or
// hang, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "shell/check/check.h"
#include "shell/command_sets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemill;
  auto st = std::make_unique<EngineState>();
  st->shell.gameDir = "/nonexistent-talemill-fuzz";
  // One numbered file, laid out as the loader lays it out.
  st->ScriptText.assign(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < 100; ++i) {
    st->FileEndTable[static_cast<size_t>(i)] = static_cast<int>(st->ScriptText.size());
    st->ScriptText += '\n';
  }
  st->ScriptIsPlainText = true;
  st->ScriptLength = static_cast<int>(st->ScriptText.size());
  RegisterAllCommands(*st);
  CheckResult result;
  CheckLoadedScript(*st, "text", result);
  FormatCheckReport(result, "game");
  return 0;
}
