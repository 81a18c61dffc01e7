#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"

namespace talemill::platform {

namespace {

// 64-bit FNV-1a: a short, stable name for a folder path.
uint64_t HashPath(const std::string& path) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : path) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && IsDirectory(runtime)) return runtime;
  return "/tmp";
}

}  // namespace

InstanceLockResult AcquireInstanceLock(const std::string& gameDir, int& fd) {
  std::string real = RealPath(gameDir);
  if (real.empty()) real = gameDir;
  char name[64];
  std::snprintf(name, sizeof name, "/talemill-%u-%016llx.lock", static_cast<unsigned>(::getuid()),
                static_cast<unsigned long long>(HashPath(real)));
  const std::string path = LockFolder() + name;
  int lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) return InstanceLockResult::Unavailable;
  int r;
  do {
    r = ::flock(lockFd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(lockFd);
    return busy ? InstanceLockResult::Busy : InstanceLockResult::Unavailable;
  }
  fd = lockFd;
  return InstanceLockResult::Acquired;
}

void ReleaseInstanceLock(int& fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

}  // namespace talemill::platform
