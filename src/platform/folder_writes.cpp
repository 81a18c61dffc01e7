// Writing and removing files inside a folder without ever leaving it: every folder on the way is
// opened from the one above with no symlink followed, and only regular files are written to,
// replaced or removed (never a FIFO, a device or a link's target). Reading is not confined.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"

namespace talemill::platform {

namespace {

// An open folder descriptor, closed when it goes.
struct Folder {
  int fd = -1;
  Folder() = default;
  explicit Folder(int f) : fd(f) {}
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  Folder(Folder&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Folder& operator=(Folder&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~Folder() {
    if (fd >= 0) ::close(fd);
  }
};

std::vector<std::string> Parts(std::string_view rel) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : rel) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// The folder that will hold `hostPath`, opened from `folder` without following a link, and the
// file's own name in it. False when the path is not inside `folder`, names a "." or ".." part,
// or passes through a link or something that is not a folder.
bool OpenParent(const std::string& folder, const std::string& hostPath, Folder& parent, std::string& name) {
  std::string root = folder.empty() ? "." : folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::string_view rel = hostPath;
  if (!folder.empty()) {
    if (rel.substr(0, root.size()) != root) return false;
    rel.remove_prefix(root.size());
    if (root != "/" && (rel.empty() || rel.front() != '/')) return false;
  }
  const std::vector<std::string> parts = Parts(rel);
  if (parts.empty()) return false;
  for (const std::string& p : parts) {
    if (p == "." || p == "..") return false;
  }
  Folder at(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (at.fd < 0) return false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    Folder next(::openat(at.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd < 0) return false;
    at = std::move(next);
  }
  parent = std::move(at);
  name = parts.back();
  return true;
}

// The entry is absent (`absent` set) or a regular file, not a link.
bool AbsentOrRegular(int dirFd, const std::string& name, bool& absent) {
  struct stat sb;
  if (::fstatat(dirFd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
    absent = errno == ENOENT;
    return absent;
  }
  absent = false;
  return S_ISREG(sb.st_mode);
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// A new file `<name>.tmp-XXXXXX` in the folder, X from the clock and the process id.
int CreateTemporary(int dirFd, const std::string& name, std::string& tmpName) {
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t seed = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 20) ^
                  (static_cast<uint64_t>(::getpid()) << 40);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix(6, 'x');
    for (char& c : suffix) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      c = kDigits[(seed >> 33) % (sizeof kDigits - 1)];
    }
    tmpName = name + ".tmp-" + suffix;
    const int fd = ::openat(dirFd, tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

}  // namespace

bool WriteFileAtomic(const std::string& folder, const std::string& hostPath, std::string_view data) {
  Folder parent;
  std::string name;
  bool absent = false;
  if (!OpenParent(folder, hostPath, parent, name) || !AbsentOrRegular(parent.fd, name, absent)) return false;
  std::string tmp;
  const int fd = CreateTemporary(parent.fd, name, tmp);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::renameat(parent.fd, tmp.c_str(), parent.fd, name.c_str()) == 0;
  if (!ok) ::unlinkat(parent.fd, tmp.c_str(), 0);
  return ok;
}

bool WriteFileAtomic(const std::string& hostPath, std::string_view data) {
  return WriteFileAtomic(ParentOf(hostPath), hostPath, data);
}

bool AppendToFile(const std::string& folder, const std::string& hostPath, std::string_view data) {
  Folder parent;
  std::string name;
  bool absent = false;
  if (!OpenParent(folder, hostPath, parent, name) || !AbsentOrRegular(parent.fd, name, absent)) return false;
  // Non-blocking, so that a FIFO put in the file's place cannot hold the engine up.
  const int fd = ::openat(parent.fd, name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0644);
  if (fd < 0) return false;
  struct stat sb;
  const bool ok = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && WriteAll(fd, data);
  ::close(fd);
  return ok;
}

bool AppendToFile(const std::string& hostPath, const std::string& data) {
  return AppendToFile(ParentOf(hostPath), hostPath, data);
}

bool RemoveFile(const std::string& folder, const std::string& hostPath) {
  Folder parent;
  std::string name;
  bool absent = false;
  if (!OpenParent(folder, hostPath, parent, name) || !AbsentOrRegular(parent.fd, name, absent) || absent) return false;
  return ::unlinkat(parent.fd, name.c_str(), 0) == 0;
}

}  // namespace talemill::platform
