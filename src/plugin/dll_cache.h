#pragma once
// The libraries scripts name, loaded once by file name from the game folder.
#include <string_view>

namespace talemill {

struct EngineState;

// The function `function` of the library `dll`, loading the library into the cache on its first
// use; null when the name leaves the game folder, the library is missing, not loadable or
// lacks the function, or the cache is full.
void* DllFunction(EngineState& st, std::string_view dll, const char* function);
// The library `dll` itself (loaded into the cache on its first use, as by DllFunction); null
// when it could not be found or loaded.
void* DllLibrary(EngineState& st, std::string_view dll);
// Unloads every cached library (at shutdown).
void ReleaseDllCache(EngineState& st);

}  // namespace talemill
