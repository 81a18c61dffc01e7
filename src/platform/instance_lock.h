#pragma once
// One running engine per game folder: an advisory lock on a file named after the folder.
#include <string>

namespace talemill::platform {

enum class InstanceLockResult { Acquired, Busy, Unavailable };

// Locks the game folder (by its real path) through a file under $XDG_RUNTIME_DIR, else /tmp;
// `fd` holds the lock file. Busy: another engine has it. Unavailable: no lock file could be
// made (the caller goes on without the lock).
InstanceLockResult AcquireInstanceLock(const std::string& gameDir, int& fd);
// Releases the lock (safe to call twice; sets fd to -1). The file stays: removing it would
// race with a starting instance that has just opened it.
void ReleaseInstanceLock(int& fd);

}  // namespace talemill::platform
