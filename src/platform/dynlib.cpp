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
  ::close(fd);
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
