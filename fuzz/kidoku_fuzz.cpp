// kidoku.dat from outside: the first byte chooses the script's length; any file fills at most the
// bitmap, and the bits read are exactly the file's first bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/engine_state.h"
#include "system/read_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemill;
  if (size < 1) return 0;
  // One engine for the whole run (the record is large); each input sets what it reads.
  static EngineState* const st = new EngineState;
  st->ScriptLength = data[0] * 9;
  st->system.memory.readHistory.bits.assign(static_cast<size_t>(st->ScriptLength) / 8, 0);
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  TakeReadHistoryBytes(*st, file);
  const std::string_view bits = ReadHistoryBytes(*st);
  if (bits.size() != static_cast<size_t>(st->ScriptLength) / 8) std::abort();
  const size_t n = std::min(bits.size(), file.size());
  if (bits.substr(0, n) != file.substr(0, n)) std::abort();
  for (size_t i = n; i < bits.size(); ++i) {
    if (bits[i] != 0) std::abort();
  }
  for (int p = -8; p < st->ScriptLength + 16; ++p) {
    const bool set = p >= 0 && static_cast<size_t>(p / 8) < bits.size() && ((bits[static_cast<size_t>(p / 8)] >> (p % 8)) & 1);
    if (IsRead(*st, p) != set) std::abort();
  }
  return 0;
}
