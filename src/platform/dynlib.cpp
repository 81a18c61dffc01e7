#include "platform/dynlib.h"

#include <dlfcn.h>

namespace talemill::platform {

void* OpenLibrary(const std::string& hostPath, std::string& error) {
  // A path with a '/' so the loader never searches its own folders for it.
  std::string path = hostPath.find('/') == std::string::npos ? "./" + hostPath : hostPath;
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = ::dlerror();
    error = why ? why : "cannot load";
  }
  return lib;
}

void* LibrarySymbol(void* library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

void CloseLibrary(void* library) {
  if (library) ::dlclose(library);
}

}  // namespace talemill::platform
