// The cache of script-named libraries: 256 entries filled from the front, looked up by name.
#include "plugin/dll_cache.h"

#include <cstdio>

#include "core/engine_state.h"
#include "platform/dynlib.h"
#include "platform/files.h"
#include "plugin/host_api.h"

namespace talemill {

namespace {

// A plain file name: nothing that could reach outside the game folder or name a device.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

void* LoadFromGameFolder(EngineState& st, const std::string& name) {
  if (!IsPlainFileName(name)) {
    std::fprintf(stderr, "talemill: warning: plug-in name \"%s\" is not a file of the game folder\n", name.c_str());
    return nullptr;
  }
  // A missing file gives null without a warning, unlike a refused name or a failed load.
  const auto path = platform::FindFile(st.shell.gameDir, name);
  if (!path || !platform::IsRegularFile(*path)) return nullptr;
  std::string error;
  void* library = platform::OpenLibrary(*path, error);
  if (!library) {
    std::fprintf(stderr, "talemill: warning: plug-in %s not loaded (%s)\n", name.c_str(), error.c_str());
    return nullptr;
  }
  // The init function is optional. It runs once per load, before DllFunction looks up the function
  // asked for, so the plug-in has the host table before its first call.
  if (auto init = reinterpret_cast<TalemillPlugInInitFn>(platform::LibrarySymbol(library, "TmilPlugInInit"))) {
    init(&HostTable(st));
  }
  return library;
}

}  // namespace

void* DllLibrary(EngineState& st, std::string_view dll) {
  PluginState& p = st.plugin;
  // Names compare byte for byte; a failed load keeps its entry, so it fails at once next time.
  for (int i = 0; i < p.dllCacheUsed; ++i) {
    const DllCacheEntry& e = p.dllCache[i];
    if (e.name == dll) return e.library;
  }
  if (p.dllCacheUsed >= kDllCacheEntries) return nullptr;
  DllCacheEntry& e = p.dllCache[p.dllCacheUsed++];
  e.name = std::string(dll);
  e.library = LoadFromGameFolder(st, e.name);
  return e.library;
}

void* DllFunction(EngineState& st, std::string_view dll, const char* function) {
  return platform::LibrarySymbol(DllLibrary(st, dll), function);
}

void ReleaseDllCache(EngineState& st) {
  PluginState& p = st.plugin;
  // The run ending inside a host function: a plug-in's frames are still to be unwound, so its
  // code must stay mapped. The process ends right after; the system unloads them then.
  const bool inPlugIn = p.hostCallDepth > 0;
  for (int i = 0; i < p.dllCacheUsed; ++i) {
    if (!inPlugIn) platform::CloseLibrary(p.dllCache[i].library);
    p.dllCache[i] = DllCacheEntry{};
  }
  p.dllCacheUsed = 0;
  ReleasePluginDibs(st);
}

}  // namespace talemill
