/*
 * Makes the run's temporary folder and sweeps up after earlier runs. The folder's flock is the
 * sign of life: if a sweep can take it, no run owns the folder. A second sweep walks a given
 * folder for unfinished atomic writes, within limits on depth and entries. Entries that cannot be
 * read are passed over.
 */
#include "platform/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/instance_lock.h"

namespace talemill::platform {

namespace {

constexpr std::string_view kTempPrefix = "talemill-";
constexpr int kMkstempLetters = 6;
// A folder younger than this may belong to a run that has made it and not yet locked it.
constexpr time_t kNewFolderSeconds = 600;
// A game folder is searched this deep and this wide for leftovers, no further.
constexpr int kMaxDepth = 8;
constexpr int kMaxEntries = 100000;

std::string TempBase() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return base && *base ? base : "/tmp";
}

bool IsMkstempSuffix(std::string_view s) {
  if (s.size() != kMkstempLetters) return false;
  for (char c : s) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

bool IsAtomicLeftover(std::string_view name) {
  // The last marker decides, so a.tmp-b.tmp-Ab12Cd is judged by Ab12Cd; a name that begins with
  // its marker is not a leftover.
  const size_t at = name.rfind(".tmp-");
  return at != std::string_view::npos && at > 0 && IsMkstempSuffix(name.substr(at + 5));
}

// Collects the names before the caller deletes anything, so removals cannot disturb the directory
// read. A folder that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  ::closedir(d);
  return names;
}

void RemoveLeftoversIn(const std::string& dir, int depth, int& budget) {
  for (const std::string& name : Entries(dir)) {
    // One budget is shared by the whole recursion; once it is spent, every level stops at its next
    // entry.
    if (--budget < 0) return;
    const std::string path = dir + "/" + name;
    struct stat sb;
    if (::lstat(path.c_str(), &sb) != 0) continue;
    if (S_ISDIR(sb.st_mode) && depth < kMaxDepth) {
      RemoveLeftoversIn(path, depth + 1, budget);
    } else if (S_ISREG(sb.st_mode) && IsAtomicLeftover(name)) {
      ::unlink(path.c_str());
    }
  }
}

}  // namespace

std::string MakeLockedTempFolder(int& lockFd) {
  std::string pattern = TempBase() + "/" + std::string(kTempPrefix) + "XXXXXX";
  // mkdtemp writes the real name over the X letters in pattern. On failure lockFd is left as it
  // was.
  if (!::mkdtemp(pattern.data())) return std::string();
  // A failed lock does not fail the call: the folder is still returned, with lockFd at -1.
  if (LockFolder(pattern, lockFd) != InstanceLockResult::Acquired) lockFd = -1;
  return pattern;
}

void RemoveDeadTempFolders() {
  const std::string base = TempBase();
  const time_t now = ::time(nullptr);
  for (const std::string& name : Entries(base)) {
    if (name.size() != kTempPrefix.size() + kMkstempLetters || name.compare(0, kTempPrefix.size(), kTempPrefix) != 0 ||
        !IsMkstempSuffix(std::string_view(name).substr(kTempPrefix.size()))) {
      continue;
    }
    const std::string path = base + "/" + name;
    struct stat sb;
    if (::lstat(path.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_uid != ::getuid()) continue;
    // A modification time in the future gives a negative age and also counts as new.
    if (now - sb.st_mtime < kNewFolderSeconds) continue;
    int fd = -1;
    if (LockFolder(path, fd) != InstanceLockResult::Acquired) continue;  // a live run holds it
    RemoveTree(path);
    // The lock is kept until the tree is gone.
    ReleaseInstanceLock(fd);
  }
}

void RemoveAtomicWriteLeftovers(const std::string& folder) {
  int budget = kMaxEntries;
  RemoveLeftoversIn(folder, 0, budget);
}

}  // namespace talemill::platform
