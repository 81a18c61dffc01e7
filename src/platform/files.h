#pragma once
// Files. Scripts name files the Windows way (`bg\Title.BMP`); these helpers resolve such a name
// against a folder case-insensitively, with `\` and `/` both separators.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talemill::platform {

// Host path of the existing file or folder that `name` denotes inside `dir`, if any. An absolute
// host path is taken as it is.
std::optional<std::string> FindFile(const std::string& dir, std::string_view name);
// Host path for `name` inside `dir`: the existing entry when there is one, else the path with
// the existing folders resolved and the rest as written (for creating files).
std::string ResolvePath(const std::string& dir, std::string_view name);

bool ReadWholeFile(const std::string& hostPath, std::string& out);
// The names in a folder (not "." or ".."), in byte order; empty when it cannot be read.
std::vector<std::string> ListFolder(const std::string& hostPath);

// Writing inside a folder (the game folder, the engine's data folder). `hostPath` lies inside
// `folder`, as ResolvePath gives it. Every folder on the way is opened from `folder` without
// following a symlink, and only a regular file (or a new one) is replaced, appended to or
// removed; a FIFO or a device is never opened. False when the path leaves the folder, passes
// through a link, or names something that is not a regular file.
//
// Replaces the file atomically: writes `<name>.tmp-XXXXXX` beside it, flushes, renames.
bool WriteFileAtomic(const std::string& folder, const std::string& hostPath, std::string_view data);
// Appends, creating the file when missing (logs that only grow).
bool AppendToFile(const std::string& folder, const std::string& hostPath, std::string_view data);
bool RemoveFile(const std::string& folder, const std::string& hostPath);
// The same, confined to the folder the file is in.
bool WriteFileAtomic(const std::string& hostPath, std::string_view data);
// The system calls of an atomic write, so that a test can make any one of them fail.
struct AtomicWriteOps {
  int (*openTemp)(std::string& pathTemplate);  // mkstemp: the template's XXXXXX filled in
  long (*write)(int fd, const char* data, size_t size);
  int (*sync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
const AtomicWriteOps& RealAtomicWriteOps();
bool WriteFileAtomicWith(const AtomicWriteOps& ops, const std::string& hostPath, std::string_view data);
bool IsRegularFile(const std::string& hostPath);
std::optional<uint64_t> FileSize(const std::string& hostPath);
bool RemoveFile(const std::string& hostPath);  // the engine's own temporary files

// A private folder made with mkdtemp under $TMPDIR (or /tmp); empty on failure.
std::string MakeTempFolder();
// Removes the folder and everything in it.
void RemoveTree(const std::string& hostPath);

// The absolute, symlink-free path of an existing folder or file; empty when it does not exist.
std::string RealPath(const std::string& hostPath);
bool IsDirectory(const std::string& hostPath);
// Makes `hostPath` the process's working folder.
bool ChangeDirectory(const std::string& hostPath);
// Creates the folder and its parents when missing.
bool MakeDirectories(const std::string& hostPath);
// The folder can be written to: files can be made and replaced in it.
bool IsWritableDirectory(const std::string& hostPath);
// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is known.
std::string UserDataHome();

}  // namespace talemill::platform
