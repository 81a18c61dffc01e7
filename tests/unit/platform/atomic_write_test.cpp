// A save or any other engine file replaced while a write fails, or the process dies, at any
// point: the file is then the old one or the new one, whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace talemill::platform {
namespace {

namespace fs = std::filesystem;

// The step at which the injected fault strikes (0 = the temporary file's creation), and how:
// the step fails, or the process ends there.
int g_faultAt = -1;
int g_step = 0;
bool g_dieAtFault = false;

bool Strike() {
  if (g_step++ != g_faultAt) return false;
  if (g_dieAtFault) ::_exit(0);
  return true;
}

int OpenTemp(std::string& t) { return Strike() ? -1 : RealAtomicWriteOps().openTemp(t); }
long Write(int fd, const char* d, size_t n) {
  if (Strike()) return -1;
  // A short write now and then, as a full disk gives.
  return RealAtomicWriteOps().write(fd, d, n > 1000 ? n / 2 : n);
}
int Sync(int fd) { return Strike() ? -1 : RealAtomicWriteOps().sync(fd); }
int Close(int fd) {
  const bool fail = Strike();
  const int r = RealAtomicWriteOps().close(fd);
  return fail ? -1 : r;
}
int Rename(const char* a, const char* b) { return Strike() ? -1 : RealAtomicWriteOps().rename(a, b); }

constexpr AtomicWriteOps kFaulty{OpenTemp, Write, Sync, Close, Rename};

std::string Slurp(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(ReadWholeFile(p.string(), s));
  return s;
}

struct AtomicWrite : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("talemill_atomic_" + std::to_string(::getpid()));
  fs::path file = dir / "save1.dat";
  const std::string oldBytes = std::string(5000, 'o');
  const std::string newBytes = std::string(200000, 'n');  // several writes
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Reset() {
    ASSERT_TRUE(WriteFileAtomic(file.string(), oldBytes));
    g_step = 0;
  }
  int Steps() {
    Reset();
    g_faultAt = -1;
    EXPECT_TRUE(WriteFileAtomicWith(kFaulty, file.string(), newBytes));
    return g_step;
  }
};

TEST_F(AtomicWrite, FailingAnyStepKeepsTheOldFileWhole) {
  const int steps = Steps();
  ASSERT_GT(steps, 6);
  for (int at = 0; at < steps; ++at) {
    Reset();
    g_faultAt = at;
    g_dieAtFault = false;
    EXPECT_FALSE(WriteFileAtomicWith(kFaulty, file.string(), newBytes)) << "step " << at;
    EXPECT_EQ(Slurp(file), oldBytes) << "step " << at;
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "step " << at;
  }
}

TEST_F(AtomicWrite, DyingAtAnyStepLeavesTheOldOrTheNewFile) {
  const int steps = Steps();
  for (int at = 0; at <= steps; ++at) {
    Reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_faultAt = at;
      g_dieAtFault = true;
      WriteFileAtomicWith(kFaulty, file.string(), newBytes);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string now = Slurp(file);
    EXPECT_TRUE(now == oldBytes || now == newBytes) << "died at step " << at << ", " << now.size() << " bytes";
    if (at == steps) {
      EXPECT_EQ(now, newBytes);
    }
  }
}

}  // namespace
}  // namespace talemill::platform
