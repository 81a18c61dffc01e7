/*
 * Holds an flock on a folder through its open descriptor: the lock lasts from LockFolder until the
 * caller hands the same fd to ReleaseInstanceLock.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace talemill::platform {

InstanceLockResult LockFolder(const std::string& folder, int& fd) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return InstanceLockResult::Unavailable;
  int r;
  do {
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    r = ::flock(folderFd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // Read errno before close, which may overwrite it.
    const bool busy = errno == EWOULDBLOCK;
    ::close(folderFd);
    return busy ? InstanceLockResult::Busy : InstanceLockResult::Unavailable;
  }
  fd = folderFd;
  return InstanceLockResult::Acquired;
}

InstanceLockResult AcquireInstanceLock(const std::string& gameDir, int& fd) { return LockFolder(gameDir, fd); }

void ReleaseInstanceLock(int& fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

}  // namespace talemill::platform
