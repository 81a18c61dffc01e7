// Host functions for plug-ins. A plug-in is outside code: every number is range-checked and
// every buffer is written within its size and terminated.
#include "plugin/host_api.h"

#include <cstring>
#include <string_view>

#include "core/engine_state.h"
#include "script/variables.h"

namespace talemill {

namespace {

EngineState* EngineOf(const TalemillHost* host) {
  return host ? static_cast<EngineState*>(host->engine) : nullptr;
}

bool IsVariable(int n) { return n >= 0 && n < kVariableCount; }

// The length of a Shift-JIS prefix of `text` within `limit` bytes that does not split a
// two-byte character.
size_t CutOnCharacter(std::string_view text, size_t limit) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t width = ((b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc)) ? 2 : 1;
    if (i + width > limit || i + width > text.size()) break;
    i += width;
  }
  return i;
}

int GetWindowSize(const TalemillHost* host, int* width, int* height) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  if (width) *width = st->ScreenWidth;
  if (height) *height = st->ScreenHeight;
  return st->ScreenHeight;
}

int GetNumVariable(const TalemillHost* host, int n, int* value) {
  EngineState* st = EngineOf(host);
  if (!st || !value || !IsVariable(n)) return 0;
  *value = GetNumVar(*st, n);
  return 1;
}

int SetNumVariable(const TalemillHost* host, int n, int value) {
  EngineState* st = EngineOf(host);
  if (!st || !IsVariable(n)) return 0;
  SetNumVar(*st, n, value);
  return 1;
}

int GetStrVariable(const TalemillHost* host, int n, char* buffer, int size) {
  EngineState* st = EngineOf(host);
  if (!st || !buffer || size <= 0 || !IsVariable(n)) return -1;
  const std::string& text = GetStrVar(*st, n);
  const size_t length = CutOnCharacter(text, static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int SetStrVariable(const TalemillHost* host, int n, const char* text) {
  EngineState* st = EngineOf(host);
  if (!st || !text || !IsVariable(n)) return 0;
  // Never read past the longest string a variable holds, terminated or not.
  const std::string_view view(text, ::strnlen(text, kMaxStringBytes));
  SetStrVar(*st, n, view);
  return 1;
}

}  // namespace

const TalemillHost& HostTable(EngineState& st) {
  TalemillHost& h = st.plugin.host;
  h.version = TALEMILL_PLUGIN_API_VERSION;
  h.size = static_cast<int>(sizeof(TalemillHost));
  h.engine = &st;
  h.TmilGetWindowSize = GetWindowSize;
  h.TmilGetNumVar = GetNumVariable;
  h.TmilSetNumVar = SetNumVariable;
  h.TmilGetStrVar = GetStrVariable;
  h.TmilSetStrVar = SetStrVariable;
  return h;
}

}  // namespace talemill
