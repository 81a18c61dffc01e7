// A killed run's leftovers go at the next start; the instance lock is the folder's own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/leftovers.h"
#include "test_support.h"

namespace talemill::platform {
namespace {

namespace fs = std::filesystem;
using test::MakeTestDir;
using test::WriteFile;

// Sets both times of the path to now minus the given seconds, which is how a test makes a folder
// look old without waiting. With AT_SYMLINK_NOFOLLOW a link's own times change, not those of its
// target. The ASSERT ends only this helper; the calling test goes on.
void Backdate(const std::string& path, int seconds) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// TMPDIR pointed at a folder of the test's own for as long as it lives.
struct OwnTmpDir {
  std::string dir, saved;
  // Tells a TMPDIR that was unset from one that was set but empty, so the destructor can put back
  // exactly what it found.
  bool had = false;
  explicit OwnTmpDir(const std::string& name) : dir(MakeTestDir(name)) {
    // The comma keeps both assignments under the if. The value is copied into a string before
    // setenv runs, because the pointer from getenv may no longer hold after the variable is
    // changed.
    if (const char* v = std::getenv("TMPDIR")) had = true, saved = v;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~OwnTmpDir() {
    if (had) {
      ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
};

TEST(Leftovers, TemporaryFoldersOfEndedRunsAreRemoved) {
  OwnTmpDir tmp("leftovers/temp");
  const std::string dead = tmp.dir + "/talemill-Dead01", young = tmp.dir + "/talemill-Young1",
                    other = tmp.dir + "/talemill-notours";
  for (const std::string& d : {dead, young, other}) WriteFile(d + "/extracted.bmp", "x");
  int liveLock = -1;
  const std::string live = MakeLockedTempFolder(liveLock);
  ASSERT_FALSE(live.empty());
  ASSERT_GE(liveLock, 0);
  WriteFile(live + "/in use.bmp", "x");
  // Backdating has to follow the writes, since adding a file to a folder renews the folder's
  // modification time. The live folder is made an hour old too, so only its lock can keep it,
  // while the young one is left fresh and has only its age to keep it.
  for (const std::string& d : {dead, other, live}) Backdate(d, 3600);
  RemoveDeadTempFolders();
  EXPECT_FALSE(fs::exists(dead)) << "nobody holds it";
  EXPECT_TRUE(fs::exists(live + "/in use.bmp")) << "a live run holds it locked";
  EXPECT_TRUE(fs::exists(young)) << "it may not be locked yet";
  EXPECT_TRUE(fs::exists(other)) << "not a name this engine makes";
  // The folder that the first sweep kept goes in the second, and the released lock is all that
  // changed in between.
  ReleaseInstanceLock(liveLock);
  RemoveDeadTempFolders();
  EXPECT_FALSE(fs::exists(live));
}

TEST(Leftovers, AtomicWriteLeftoversAreRemovedAndNothingElse) {
  const std::string top = MakeTestDir("leftovers/atomic");
  const std::string game = top + "/game";
  // Both end in ".tmp-" and exactly six letters or digits, one at the top of the folder and one
  // two levels down.
  const char* gone[] = {"save1.dat.tmp-Ab12Cd", "sub/deep/out.csv.tmp-zzzzzz"};
  // Each name here misses the pattern in one way: no suffix at all, three characters after the
  // dash, eight characters, nothing before ".tmp-", and six characters with an underscore among
  // them.
  const char* kept[] = {"save1.dat", "keep.tmp-abc", "keep.tmp-toolong7", ".tmp-abcdef", "sub/x.tmp-ab_def"};
  for (const char* n : gone) WriteFile(game + "/" + n, "torn");
  for (const char* n : kept) WriteFile(game + "/" + n, "kept");
  fs::create_directories(game + "/dir.tmp-qwerty");
  // The name fits the pattern and the file can be reached as game/link/far.txt.tmp-abcdef, so it
  // survives only if the sweep does not go through the link.
  WriteFile(top + "/outside/far.txt.tmp-abcdef", "not ours");
  fs::create_symlink(top + "/outside", game + "/link");
  RemoveAtomicWriteLeftovers(game);
  for (const char* n : gone) EXPECT_FALSE(fs::exists(game + "/" + n)) << n;
  for (const char* n : kept) EXPECT_TRUE(fs::exists(game + "/" + n)) << n;
  EXPECT_TRUE(fs::is_directory(game + "/dir.tmp-qwerty")) << "folders are not files";
  EXPECT_TRUE(fs::exists(top + "/outside/far.txt.tmp-abcdef")) << "links are not followed";
}

TEST(InstanceLock, TheLockIsTheFolderItselfWhateverTheEnvironment) {
  const std::string game = MakeTestDir("leftovers/lock_game");
  const std::string runtimeA = MakeTestDir("leftovers/runtime_a"), runtimeB = MakeTestDir("leftovers/runtime_b");
  ::setenv("XDG_RUNTIME_DIR", runtimeA.c_str(), 1);
  // Two separate handles in one process: the second attempt must be Busy although the same process
  // holds the first. A lock kept under XDG_RUNTIME_DIR would be looked for in runtime_b the second
  // time and wrongly be acquired.
  int first = -1, second = -1;
  ASSERT_EQ(AcquireInstanceLock(game, first), InstanceLockResult::Acquired);
  ::setenv("XDG_RUNTIME_DIR", runtimeB.c_str(), 1);
  EXPECT_EQ(AcquireInstanceLock(game, second), InstanceLockResult::Busy);
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(AcquireInstanceLock(game, second), InstanceLockResult::Busy);
  ReleaseInstanceLock(first);
  EXPECT_TRUE(fs::is_empty(runtimeA));
  EXPECT_TRUE(fs::is_empty(runtimeB));
  EXPECT_TRUE(fs::is_empty(game)) << "no lock file";
}

}  // namespace
}  // namespace talemill::platform
