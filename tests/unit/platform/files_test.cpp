/*
 * Checks name lookup, path resolution, atomic writing, temporary folders and the per-folder lock
 * against real folders on disk. Expected paths use the spelling stored on disk, since a lookup
 * must return that and not the spelling asked for. The tests need a file system that tells upper
 * from lower case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/instance_lock.h"
#include "test_support.h"

namespace talemill::platform {
namespace {

using test::MakeTestDir;
using test::ReadFile;
using test::WriteFile;

TEST(FindFile, ResolvesWindowsNamesIgnoringCase) {
  const std::string dir = MakeTestDir("files/find");
  WriteFile(dir + "/BG/Title.BMP", "t");
  WriteFile(dir + "/sound/se/Click.wav", "c");
  // These must be two separate files; where case is ignored, the second write would replace the
  // first.
  WriteFile(dir + "/Same.txt", "upper");
  WriteFile(dir + "/same.txt", "lower");
  // A Shift-JIS name from a script finds a file whose name is stored as UTF-8.
  WriteFile(dir + "/\xE8\x83\x8C\xE6\x99\xAF.bmp", "u");
  // The third name has two backslashes in a row, which count as one separator. SAME.TXT matches
  // neither stored spelling exactly, and 'S' (0x53) sorts before 's' (0x73), so Same.txt is taken.
  const std::pair<const char*, const char*> found[] = {
      {"bg\\title.bmp", "/BG/Title.BMP"},
      {"BG/TITLE.bmp", "/BG/Title.BMP"},
      {"Sound\\SE\\\\click.WAV", "/sound/se/Click.wav"},
      {"same.txt", "/same.txt"},  // the exact name wins
      {"SAME.TXT", "/Same.txt"},  // else the first in byte order
      {"背景.BMP", "/\xE8\x83\x8C\xE6\x99\xAF.bmp"},
  };
  for (const auto& [name, path] : found) {
    auto hit = FindFile(dir, name);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(hit.has_value()) << name;
    EXPECT_EQ(*hit, dir + path) << name;
  }
  // An empty name finds nothing, and neither does a path that goes on below a file as if it were a
  // folder.
  for (const char* missing : {"bg\\none.bmp", "nobg\\title.bmp", "", "bg\\title.bmp\\x"}) {
    EXPECT_FALSE(FindFile(dir, missing).has_value()) << missing;
  }
  EXPECT_EQ(FindFile(dir, dir + "/BG/Title.BMP"), dir + "/BG/Title.BMP");  // host paths as they are
}

TEST(ResolvePath, KeepsTheUnresolvedRestAsWritten) {
  const std::string dir = MakeTestDir("files/resolve");
  WriteFile(dir + "/Save/keep.txt", "k");
  // Save exists and is matched in its stored case; New.dat does not exist yet, so it keeps the
  // case it was asked with.
  EXPECT_EQ(ResolvePath(dir, "save\\New.dat"), dir + "/Save/New.dat");
  EXPECT_EQ(ResolvePath(dir, "SAVE\\KEEP.TXT"), dir + "/Save/keep.txt");
  EXPECT_EQ(ResolvePath(dir, "new\\deeper.dat"), dir + "/new/deeper.dat");
}

TEST(WriteFileAtomic, ReplacesAndLeavesNoTemporaryFile) {
  const std::string dir = MakeTestDir("files/atomic");
  const std::string path = dir + "/gloval.sav";
  ASSERT_TRUE(WriteFileAtomic(path, "first"));
  // The length keeps the zero byte inside, showing that contents are written as bytes and not cut
  // like a C string.
  ASSERT_TRUE(WriteFileAtomic(path, std::string("sec\0nd", 6)));
  EXPECT_EQ(ReadFile(path), std::string("sec\0nd", 6));
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);
  // Missing parent folders are not created; the write fails instead.
  EXPECT_FALSE(WriteFileAtomic(dir + "/no/such/folder/x", "x"));
}

TEST(TempFolder, IsPrivateAndRemovedWithItsFiles) {
  const std::string tmp = MakeTempFolder();
  ASSERT_FALSE(tmp.empty());
  EXPECT_TRUE(IsDirectory(tmp));
  // The mask drops the set-id and sticky bits, so just the access bits are compared: 0700.
  EXPECT_EQ(std::filesystem::status(tmp).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  WriteFile(tmp + "/a/b.bin", "x");
  RemoveTree(tmp);
  EXPECT_FALSE(IsDirectory(tmp));
}

TEST(InstanceLock, OnePerFolder) {
  const std::string a = MakeTestDir("files/lock_a"), b = MakeTestDir("files/lock_b");
  int first = -1, second = -1, other = -1;
  ASSERT_EQ(AcquireInstanceLock(a, first), InstanceLockResult::Acquired);
  // The lock goes by the real path, so another spelling of the folder cannot get a second one. The
  // refused call leaves its handle at -1, with nothing to release.
  EXPECT_EQ(AcquireInstanceLock(a + "/.", second), InstanceLockResult::Busy);  // same real path
  EXPECT_EQ(second, -1);
  EXPECT_EQ(AcquireInstanceLock(b, other), InstanceLockResult::Acquired);
  ReleaseInstanceLock(first);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(AcquireInstanceLock(a, second), InstanceLockResult::Acquired);
  ReleaseInstanceLock(second);
  ReleaseInstanceLock(other);
  ReleaseInstanceLock(other);  // twice is harmless
}

}  // namespace
}  // namespace talemill::platform
