#include "platform/dynlib.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace talemill::platform {

bool CheckSharedObject(const std::string& hostPath, std::string& why) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = "cannot open";
    return false;
  }
  const bool ok = CheckSharedObject(fd, why);
  ::close(fd);
  return ok;
}

namespace {

// A loaded library and the descriptor it was loaded through. The loader knows a library by the
// name it was opened under ("/proc/self/fd/N"), so the descriptor stays open while the library
// is loaded: the next library gets another number, and so another name, instead of being taken
// for this one.
struct LoadedLibrary {
  void* handle = nullptr;
  int fd = -1;
};

}  // namespace

void* OpenLibrary(const std::string& hostPath, std::string& error) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open";
    return nullptr;
  }
  if (!CheckSharedObject(fd, error)) {
    ::close(fd);
    return nullptr;
  }
  // The loader opens the very file that was checked, through its descriptor, so that no other
  // file can be put in its place in between; without /proc it is given the path.
  const std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
  std::string path = ::access(viaFd.c_str(), R_OK) == 0 ? viaFd : hostPath;
  // A path with a '/' so the loader never searches its own folders for it.
  if (path.find('/') == std::string::npos) path = "./" + path;
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    ::close(fd);
    const char* why = ::dlerror();
    error = why ? why : "cannot load";
    return nullptr;
  }
  return new LoadedLibrary{lib, fd};
}

void* LibrarySymbol(void* library, const char* name) {
  return library ? ::dlsym(static_cast<LoadedLibrary*>(library)->handle, name) : nullptr;
}

void CloseLibrary(void* library) {
  if (!library) return;
  auto* loaded = static_cast<LoadedLibrary*>(library);
  ::dlclose(loaded->handle);
  ::close(loaded->fd);
  delete loaded;
}

}  // namespace talemill::platform
