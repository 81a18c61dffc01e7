#pragma once
// One running engine per game folder: an advisory lock (flock) on the folder itself, opened
// read-only. It does not depend on the environment, leaves no file behind, and ends with the
// process however it ends.
#include <string>

namespace talemill::platform {

enum class InstanceLockResult { Acquired, Busy, Unavailable };

// Locks the folder; `fd` holds it open while the lock is held. Busy: another process has it.
// Unavailable: the folder cannot be opened or locked (the caller goes on without the lock).
InstanceLockResult LockFolder(const std::string& folder, int& fd);
// The game folder's single-instance lock (LockFolder on it).
InstanceLockResult AcquireInstanceLock(const std::string& gameDir, int& fd);
// Releases a folder lock (safe to call twice; sets fd to -1).
void ReleaseInstanceLock(int& fd);

}  // namespace talemill::platform
