// Host functions for plug-ins: the table, the variables, the window and the font. A plug-in is
// outside code: every number is range-checked and every buffer is written within its size and
// terminated. The drawing functions are in host_drawing.cpp, pictures and archives in
// host_resources.cpp.
#include "plugin/host_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "platform/platform.h"
#include "plugin/host_api_internal.h"
#include "script/variables.h"

namespace talemill {

// The longest length within `limit` that splits no two-byte Shift-JIS character. It must walk from
// the start, since a trail byte can look like a lead byte. For the bytes 82 A0 82 A2 and a limit
// of 3 the result is 2. A lead byte at the very end of the text is left out too.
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

// `size` must be at least 1, or size - 1 wraps around. A size of 4 leaves room for 3 bytes and the
// terminator, which the returned length does not count.
size_t CopyTerminated(std::string_view text, char* buffer, size_t size) {
  const size_t length = CutOnCharacter(text, size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

// The view points into the plug-in's own memory, so it is good only while that buffer is; `text`
// must not be null.
std::string_view PluginText(const char* text) { return std::string_view(text, ::strnlen(text, kMaxStringBytes)); }

// Contexts are recognised by address alone and never dereferenced, so an unknown pointer just
// gives null. The window shares the screen's surface, and only `window` tells the two apart.
Surface* ContextSurface(EngineState& st, const void* context, bool& window) {
  window = false;
  if (!context) return nullptr;
  if (context == PluginScreenContext(st)) return &st.graphics.screen.surface;
  if (context == PluginCompositionContext(st)) return &st.graphics.composition.surface;
  if (context == PluginWindowContext(st)) {
    window = true;
    return &st.graphics.screen.surface;
  }
  return nullptr;
}

// A depth rather than a flag, so nested scopes balance. ReleaseDllCache reads it and leaves the
// libraries mapped while it is above 0.
HostCallScope::HostCallScope(EngineState& st) : st_(st) { ++st_.plugin.hostCallDepth; }
HostCallScope::~HostCallScope() { --st_.plugin.hostCallDepth; }

// Checks only the slot number, not what the slot holds.
Sprite* PluginSprite(EngineState& st, int n) {
  if (n < 0 || n >= kSpriteSlots) return nullptr;
  return &st.graphics.slots[static_cast<size_t>(n)].sprite;
}

namespace {

bool IsVariable(int n) { return n >= 0 && n < kVariableCount; }

// Either pointer may be null; the height is also the result, with 0 for no engine.
int GetWindowSize(const TalemillHost* host, int* width, int* height) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  if (width) *width = st->ScreenWidth;
  if (height) *height = st->ScreenHeight;
  return st->ScreenHeight;
}

int GetNumVariable(const TalemillHost* host, int n, int* value) {
  EngineState* st = EngineOf(host);
  // A refused call returns 0 and leaves `*value` as it was.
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
  // Failure is -1 because 0 is the length of an empty string.
  if (!st || !buffer || size <= 0 || !IsVariable(n)) return -1;
  return static_cast<int>(CopyTerminated(GetStrVar(*st, n), buffer, static_cast<size_t>(size)));
}

int SetStrVariable(const TalemillHost* host, int n, const char* text) {
  EngineState* st = EngineOf(host);
  if (!st || !text || !IsVariable(n)) return 0;
  // Never read past the longest string a variable holds, terminated or not.
  SetStrVar(*st, n, PluginText(text));
  return 1;
}

void* GetWindow(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  return st ? PluginWindowContext(*st) : nullptr;
}

void* GetDestContext(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  return st ? PluginScreenContext(*st) : nullptr;
}

void* GetSrcContext(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  return st ? PluginCompositionContext(*st) : nullptr;
}

int RefreshWindow(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  if (st->platform) st->platform->Present();
  return 1;
}

// 1 tells the plug-in to stop, also when there is no engine. Under exec_dll a confirmed close only
// sets the flag read here; ExecDllCommand ends the run once the plug-in has returned.
int DoEvents(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  if (!st) return 1;
  // The pump can end the run (a menu's end, a fatal box).
  HostCallScope scope(*st);
  PumpOneMessage(*st, PumpVariant::A);
  return st->shell.ShutdownInProgress ? 1 : 0;
}

void GetFontType(const TalemillHost* host, char* face, int* index) {
  EngineState* st = EngineOf(host);
  if (!st) return;
  const std::string& next = st->text.nextPageFace;
  // `face` must have room for TALEMILL_FONT_FACE_BYTES, as no size is passed in.
  if (face) CopyTerminated(next, face, TALEMILL_FONT_FACE_BYTES);
  // The faces the font menu lists: those found at start-up.
  const std::vector<std::string>& faces = st->shell.menu.fontFaces;
  const auto it = std::find(faces.begin(), faces.end(), next);
  // A face that is not in the list leaves `*index` untouched, so the caller should set it
  // beforehand.
  if (index && it != faces.end()) *index = static_cast<int>(it - faces.begin());
}

}  // namespace

// These three addresses serve as opaque handles, and ContextSurface compares against the same
// ones.
void* PluginWindowContext(EngineState& st) { return &st.plugin.windowContext; }
void* PluginScreenContext(EngineState& st) { return &st.graphics.screen; }
void* PluginCompositionContext(EngineState& st) { return &st.graphics.composition; }

void ReleasePluginDibs(EngineState& st) {
  // Freed with std::free, so whatever is put in `dibs` must come from malloc or its relatives.
  // Clearing the list keeps a second call from freeing them again.
  for (unsigned char* p : st.plugin.dibs) std::free(p);
  st.plugin.dibs.clear();
}

// Refills the one table inside the engine state and returns a reference to it, so its address is
// the same on each call. Plug-ins pass the table back as `host`, which is how the functions find
// their engine.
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
  h.TmilGetWindow = GetWindow;
  h.TmilGetDestDC = GetDestContext;
  h.TmilGetSrcDC = GetSrcContext;
  h.TmilRefreshWindow = RefreshWindow;
  h.TmilDoEvents = DoEvents;
  h.TmilGetFontType = GetFontType;
  FillDrawingFunctions(h);
  FillResourceFunctions(h);
  return h;
}

}  // namespace talemill
