// Files: Windows-style names resolved case-insensitively, atomic replacement, private temp folders.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/cp932.h"
#include "platform/platform.h"

namespace talemill::platform {

namespace {

// stat follows symbolic links, so a dangling link counts as missing, as does a path that cannot be
// examined.
bool Exists(const std::string& path) {
  struct stat sb;
  return ::stat(path.c_str(), &sb) == 0;
}

// The gap from 0xA0 to 0xDF is left out because half-width katakana there take a single byte.
bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive for ASCII letters only; with `sjis`, the second byte of a two-byte Shift-JIS
// character is compared exactly (it may look like an ASCII letter).
bool NamesEqual(std::string_view a, std::string_view b, bool sjis) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The bytes 83 41 and 83 61 are two different characters, though their second bytes look like
    // 'A' and 'a'; folding would confuse them. A lead byte at the very end has no partner and is
    // compared as a single byte.
    if (sjis && IsSjisLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool HasHighBytes(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Empty parts are dropped, so `\se\\Door.wav` gives `se` and `Door.wav`. The leading separator is
// lost too, which is why callers test for an absolute name themselves.
std::vector<std::string> SplitName(std::string_view name) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// An empty `dir` stands for the current folder, so the entry is returned alone; adding a '/' would
// turn it into a path from the root.
std::string Join(const std::string& dir, const std::string& entry) {
  if (dir.empty()) return entry;
  if (dir.back() == '/') return dir + entry;
  return dir + "/" + entry;
}

// The entry of `dir` that `component` names: the exact name, else the first (in byte order)
// that matches ignoring case, as Shift-JIS bytes or as their UTF-8 spelling.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& component) {
  // The dot names pass through unchecked, so a name may climb out of the starting folder.
  if (component == "." || component == "..") return component;
  if (Exists(Join(dir, component))) return component;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  // Stays empty for a pure ASCII component, whose UTF-8 spelling would be the same bytes, and so
  // turns off the second comparison below.
  const std::string utf8 = HasHighBytes(component) ? SjisToUtf8(component) : std::string();
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d)) {
    std::string_view entry = e->d_name;
    bool match = NamesEqual(component, entry, true) || (!utf8.empty() && NamesEqual(utf8, entry, false));
    // readdir gives entries in no fixed order. Keeping the smallest makes the choice repeatable:
    // between `DOOR.wav` and `Door.wav`, the former wins.
    if (match && (!best || entry < *best)) best = std::string(entry);
  }
  ::closedir(d);
  return best;
}

}  // namespace

// Returns files and subfolders alike, sorted by byte value. A folder that cannot be opened gives
// an empty list, the same as an empty folder.
std::vector<std::string> ListFolder(const std::string& hostPath) {
  std::vector<std::string> names;
  DIR* d = ::opendir(hostPath.empty() ? "." : hostPath.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry != "." && entry != "..") names.emplace_back(entry);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Each component is looked up in the folder found so far, and one miss ends the search. An
// absolute name ignores `dir`. The result may be a folder, since just its existence is checked.
std::optional<std::string> FindFile(const std::string& dir, std::string_view name) {
  if (name.empty()) return std::nullopt;
  const bool absolute = name.front() == '/';
  std::string path = absolute ? "/" : dir;
  for (const std::string& component : SplitName(name)) {
    std::optional<std::string> entry = FindEntry(path, component);
    if (!entry) return std::nullopt;
    path = Join(path, *entry);
  }
  if (!Exists(path)) return std::nullopt;
  return path;
}

// Like FindFile, but always gives a path, so it also serves for files yet to be made. If `game`
// holds `save` but no `New`, the name `SAVE\New\a.dat` becomes `game/save/New/a.dat`.
std::string ResolvePath(const std::string& dir, std::string_view name) {
  const bool absolute = !name.empty() && name.front() == '/';
  std::string path = absolute ? "/" : dir;
  bool resolving = true;
  for (const std::string& component : SplitName(name)) {
    std::optional<std::string> entry = resolving ? FindEntry(path, component) : std::nullopt;
    // Nothing can exist below a missing entry, so the remaining components are joined as written,
    // without more lookups.
    if (!entry) resolving = false;
    path = Join(path, entry ? *entry : component);
  }
  return path;
}

// Collects into a local string and hands it over at the end, so `out` keeps its old contents on
// failure.
bool ReadWholeFile(const std::string& hostPath, std::string& out) {
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string data;
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before it moved any data; trying again loses nothing.
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (ok) out = std::move(data);
  return ok;
}

namespace {

// mkstemp replaces the X's in place, so after this call the string holds the real name of the
// temporary file.
int RealOpenTemp(std::string& pathTemplate) { return ::mkstemp(pathTemplate.data()); }
long RealWrite(int fd, const char* data, size_t size) { return static_cast<long>(::write(fd, data, size)); }
int RealSync(int fd) { return ::fsync(fd); }
int RealClose(int fd) { return ::close(fd); }
int RealRename(const char* from, const char* to) { return ::rename(from, to); }

constexpr size_t kWriteChunk = 1 << 16;  // writes go out in pieces of at most this

}  // namespace

const AtomicWriteOps& RealAtomicWriteOps() {
  static constexpr AtomicWriteOps ops{RealOpenTemp, RealWrite, RealSync, RealClose, RealRename};
  return ops;
}

// Writes a temporary file beside the target, then renames it over the target, so readers see
// either the old contents or the new. It has to be in the same folder because rename cannot cross
// file systems. The steps go through `ops`, apart from fchmod and unlink.
bool WriteFileAtomicWith(const AtomicWriteOps& ops, const std::string& hostPath, std::string_view data) {
  std::string tmp = hostPath + ".tmp-XXXXXX";
  int fd = ops.openTemp(tmp);
  if (fd < 0) return false;
  // mkstemp makes the file readable by its owner alone, and the rename would carry that mode over
  // to the target.
  bool ok = ::fchmod(fd, 0644) == 0;
  const char* p = data.data();
  size_t left = data.size();
  while (ok && left > 0) {
    // A write may take fewer bytes than offered, so p and left advance by what was accepted. If
    // none falls short, 100000 bytes go out as 65536 and then 34464.
    const long n = ops.write(fd, p, std::min(left, kWriteChunk));
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or a write that makes no progress would loop forever.
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  ok = ok && ops.sync(fd) == 0;
  // close stands first in the expression so that it runs even after an earlier failure; otherwise
  // the descriptor would leak.
  ok = (ops.close(fd) == 0) && ok;
  ok = ok && ops.rename(tmp.c_str(), hostPath.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool Platform::FileTime(const std::string& hostPath, LocalDateTime& out) {
  struct stat sb;
  if (::stat(hostPath.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  std::time_t t = sb.st_mtime;
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The weekday is
  // passed on as it is, with 0 for Sunday.
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.weekday = tm.tm_wday;
  return true;
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat sb;
  return ::stat(hostPath.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

bool IsDirectory(const std::string& hostPath) {
  struct stat sb;
  return ::stat(hostPath.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// An empty result means there is no regular file to measure, which keeps it apart from a file of 0
// bytes.
std::optional<uint64_t> FileSize(const std::string& hostPath) {
  struct stat sb;
  if (::stat(hostPath.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(sb.st_size);
}

bool RemoveFile(const std::string& hostPath) { return ::unlink(hostPath.c_str()) == 0; }

// mkdtemp creates the folder with access for its owner alone and fills in the name. An empty
// string means failure, and RemoveTree accepts that as nothing to do.
std::string MakeTempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = Join(base && *base ? base : "/tmp", "talemill-XXXXXX");
  if (!::mkdtemp(pattern.data())) return std::string();
  return pattern;
}

void RemoveTree(const std::string& hostPath) {
  if (hostPath.empty()) return;
  std::error_code ec;
  // With the error_code form, file system errors are dropped instead of thrown. Symbolic links
  // inside the tree are removed, not followed.
  std::filesystem::remove_all(hostPath, ec);
}

std::string RealPath(const std::string& hostPath) {
  char* resolved = ::realpath(hostPath.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string out = resolved;
  // realpath allocates the result when given a null buffer, so it has to be freed here, after the
  // copy.
  std::free(resolved);
  return out;
}

// Changes the folder for the whole process: relative paths held elsewhere, and an empty `dir` in
// the lookups above, then refer to the new one.
bool ChangeDirectory(const std::string& hostPath) { return ::chdir(hostPath.c_str()) == 0; }

bool IsWritableDirectory(const std::string& hostPath) {
  if (!IsDirectory(hostPath)) return false;
  // Permission bits do not tell a read-only mount, and the superuser passes them all: only
  // making a file there says whether files can be made there.
  std::string probe = Join(hostPath, ".talemill-probe-XXXXXX");
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// Falls back to `.local/share` under HOME, and to an empty string when HOME is unset or empty, so
// callers must handle having no folder.
std::string UserDataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;  // a relative value is to be ignored
  const char* home = std::getenv("HOME");
  if (home && *home) return Join(home, ".local/share");
  return std::string();
}

bool MakeDirectories(const std::string& hostPath) {
  std::error_code ec;
  std::filesystem::create_directories(hostPath, ec);
  // Judged by the outcome, because create_directories returns false when the folder was already
  // there.
  return IsDirectory(hostPath);
}

}  // namespace talemill::platform
