#pragma once
// What the host functions' files share: the engine behind a table, and the checks every host
// function makes before it touches the engine.
#include <cstddef>
#include <string_view>

#include "talemill/plugin.h"

namespace talemill {

struct EngineState;
struct Surface;
struct Sprite;

inline EngineState* EngineOf(const TalemillHost* host) {
  return host ? static_cast<EngineState*>(host->engine) : nullptr;
}

// The length of a Shift-JIS prefix of `text` within `limit` bytes that does not split a
// two-byte character.
size_t CutOnCharacter(std::string_view text, size_t limit);
// Copies `text` into `buffer` of `size` bytes, cut on a character boundary and terminated;
// returns the bytes copied without the zero.
size_t CopyTerminated(std::string_view text, char* buffer, size_t size);
// Copies a host path into a plug-in's path buffer of TALEMILL_PATH_BYTES bytes when it fits
// whole with its zero; otherwise writes nothing and returns false (a cut path names another file).
bool CopyWholePath(std::string_view path, char* buffer);
// A text a plug-in passed: read no further than a string argument of the script can be long.
std::string_view PluginText(const char* text);

// The picture a context handle names, or null for a value the engine did not hand out.
// `window` is set when the handle is the window's (drawing there is shown at once).
Surface* ContextSurface(EngineState& st, const void* context, bool& window);

// Sprite slot n's picture, or null when n is outside 0 ... 999.
Sprite* PluginSprite(EngineState& st, int n);

// Held by a host function that can end the run: the run's end then leaves every library
// loaded, as the plug-in's frames below are unwound through.
class HostCallScope {
 public:
  explicit HostCallScope(EngineState& st);
  ~HostCallScope();
  HostCallScope(const HostCallScope&) = delete;
  HostCallScope& operator=(const HostCallScope&) = delete;

 private:
  EngineState& st_;
};

// Fills the host table's drawing and resource functions (host_drawing.cpp, host_resources.cpp).
void FillDrawingFunctions(TalemillHost& h);
void FillResourceFunctions(TalemillHost& h);

}  // namespace talemill
