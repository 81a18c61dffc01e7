// Save files are outside data: the loader's check must refuse any bytes that do not make a
// whole save of the running script, and what it accepts must write back to a file it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "script/execute.h"
#include "script/variables.h"
#include "system/save_block.h"

namespace {

using namespace talemill;

std::unique_ptr<EngineState> MakeEngine() {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = "*define\ngame\n*start\nmov %1,2 : mov %2,3\nbg black,1\nend\n";
  st->ScriptLength = static_cast<int>(st->ScriptText.size());
  PrepareScriptStart(*st);
  const int maxima[2] = {3, 4};
  DeclareArray(*st, 1, maxima, 2);
  return st;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<EngineState> st = MakeEngine();  // read only: parsing changes nothing
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ParsedSave parsed;
  if (!ParseSaveFile(*st, bytes, parsed)) return 0;
  if (parsed.readPos < 0 || parsed.readPos > st->ScriptLength) std::abort();
  // What was accepted writes back to a file that reads the same and writes the same again (flags
  // and the block's repeated items come back in their one written form).
  std::string again;
  WriteSaveBlock(again, parsed.block);
  WriteSaveTrailer(again, parsed.trailer);
  ParsedSave second;
  if (!ParseSaveFile(*st, again, second) || second.readPos != parsed.readPos) std::abort();
  std::string third;
  WriteSaveBlock(third, second.block);
  WriteSaveTrailer(third, second.trailer);
  if (third != again) std::abort();
  return 0;
}
