// The read history, the globals file and the engine files' folder on a test engine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "../script/script_test_engine.h"
#include "platform/files.h"
#include "system/engine_files.h"
#include "system/read_history.h"
#include "system/remembered_files.h"
#include "test_support.h"
#include "text/click_wait.h"

namespace talemill {
namespace {

namespace fs = std::filesystem;
using test::MakeScriptEngine;
using test::MakeTestDir;
using test::ReadFile;
using test::WriteFile;

// Only sets the folder: the history and the globals are read when a test calls StartReadHistory or
// ReadGlobalVariables. A second engine on the same folder therefore finds what the first one
// saved, as after a restart.
std::unique_ptr<test::TestEngine> EngineIn(const std::string& dir, const std::string& script) {
  auto st = MakeScriptEngine(script);
  st->shell.gameDir = dir;
  return st;
}

TEST(ReadHistory, OneBitPerOffsetAndNoneForTheTail) {
  const std::string dir = MakeTestDir("system/read_history_bits");
  auto st = EngineIn(dir, "0123456789");  // 10 bytes: a bitmap of one byte
  StartReadHistory(*st);
  ASSERT_EQ(ReadHistoryBytes(*st).size(), 1u);
  for (int p : {0, 3, 7, 8, 9, -1}) MarkRead(*st, p);
  // Offsets 0, 3 and 7 set bits 0, 3 and 7, lowest bit first: 1 + 8 + 128 = 137 = 0x89. Offsets 8
  // and 9 belong to the tail that has no byte in the bitmap, and they and -1 are ignored without
  // touching other bits.
  EXPECT_EQ(static_cast<unsigned char>(ReadHistoryBytes(*st)[0]), 0x89);
  EXPECT_TRUE(IsRead(*st, 3));
  EXPECT_FALSE(IsRead(*st, 4));
  EXPECT_FALSE(IsRead(*st, 8)) << "offsets past the bitmap always count as unread";
}

TEST(ReadHistory, UnreadTextEndsSkipModeReadTextKeepsIt) {
  const std::string dir = MakeTestDir("system/read_history_skip");
  auto st = EngineIn(dir, std::string(64, ' '));
  StartReadHistory(*st);
  MarkRead(*st, 16);
  struct Case {
    int pos;
    bool skipOn;
    bool skipAfter;
  };
  // Only unread text met with the read skip on ends the skip mode (17 and 60). Offset 16 was
  // marked above, and at 18 the read skip is off. The statement is marked in each case, and marks
  // last from one round to the next, so each case that needs unread text has to use an offset of
  // its own.
  for (const Case& c : {Case{16, true, true}, Case{17, true, false}, Case{18, false, true}, Case{60, true, false}}) {
    SetReadSkipOn(*st, c.skipOn);
    st->ReadPos = c.pos;
    SetTextSkipMode(*st, true);
    MarkStatementRead(*st);
    EXPECT_EQ(TextSkipMode(*st), c.skipAfter) << c.pos;
    EXPECT_TRUE(IsRead(*st, c.pos));
  }
  // The skip request is refused only at unread text while the read-history skip is on.
  SetReadSkipOn(*st, true);
  st->ReadPos = 30;
  EXPECT_TRUE(SkipRefusedAtReadPos(*st));
  st->ReadPos = 16;
  EXPECT_FALSE(SkipRefusedAtReadPos(*st));
  SetReadSkipOn(*st, false);
  st->ReadPos = 30;
  EXPECT_FALSE(SkipRefusedAtReadPos(*st));
}

TEST(ReadHistory, WithoutKidokuskipNothingIsRecordedOrStopped) {
  const std::string dir = MakeTestDir("system/read_history_off");
  auto st = EngineIn(dir, std::string(64, ' '));
  // StartReadHistory was not called on this engine, so there is no bitmap: marking is a no-op, the
  // skip goes on, and saving makes no file.
  SetTextSkipMode(*st, true);
  st->ReadPos = 5;
  MarkStatementRead(*st);
  EXPECT_TRUE(TextSkipMode(*st));
  EXPECT_FALSE(SkipRefusedAtReadPos(*st));
  SaveReadHistory(*st);
  EXPECT_FALSE(fs::exists(fs::path(dir) / "kidoku.dat"));
}

TEST(ReadHistory, AShortFileIsTakenAndTheRestIsUnread) {
  const std::string dir = MakeTestDir("system/read_history_short");
  WriteFile(dir + "/kidoku.dat", "\xff");
  auto st = EngineIn(dir, std::string(40, ' '));
  StartReadHistory(*st);
  EXPECT_TRUE(IsRead(*st, 7));
  EXPECT_FALSE(IsRead(*st, 8));
  MarkRead(*st, 39);
  SaveReadHistory(*st);
  // 40 bytes of script need a bitmap of 5 bytes. The file's one byte covers offsets 0 to 7 and the
  // missing four count as zero. Offset 39 is bit 7 of byte 4, hence 0x80 at the end. The explicit
  // length is needed because the literal contains zero bytes.
  EXPECT_EQ(ReadFile(dir + "/kidoku.dat"), std::string("\xff\0\0\0\x80", 5));
}

TEST(GlobalsFile, HoldsTheGlobalsOnlyAndOnlyAfterGlobalon) {
  const std::string dir = MakeTestDir("system/globals");
  auto st = EngineIn(dir, "");
  st->GlobalBoundary = 500;
  st->script.numVars[500] = 7;
  st->script.strVars[4095] = "end";
  SaveGlobalVariables(*st);
  EXPECT_FALSE(fs::exists(dir + "/gloval.sav")) << "written only after globalon";
  SetGlobalOn(*st);
  SaveGlobalVariables(*st);
  const std::string bytes = ReadFile(dir + "/gloval.sav");
  // Each of the 4096 - 500 = 3596 globals takes 4 bytes for its number and 1 for the zero that
  // ends its string. The three letters of "end" come on top: 3596 * 5 + 3 = 17983.
  EXPECT_EQ(bytes.size(), (4096u - 500u) * 5u + 3u);
  // Variable 500, the first global: 7 with its low byte first, then the end of its empty string.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x07\0\0\0\0", 5));

  auto again = EngineIn(dir, "");
  again->GlobalBoundary = 500;
  again->script.numVars[499] = 3;  // a local: the file does not touch it
  // Reading works without globalon, which this second engine never set; only writing depends on
  // it.
  ReadGlobalVariables(*again);
  EXPECT_EQ(again->script.numVars[500], 7);
  EXPECT_EQ(again->script.strVars[4095], "end");
  EXPECT_EQ(again->script.numVars[499], 3);
}

TEST(EngineFiles, ReplacedAtomicallyAndOnlyWhenTheContentChanged) {
  const std::string dir = MakeTestDir("system/write_if_changed");
  auto st = EngineIn(dir, "");
  // Tells a replaced file from an untouched one. A new file renamed over the old one brings its
  // own inode number, while writing into the old file would keep the number although the content
  // changed.
  auto inode = [&] {
    struct stat sb {};
    ::stat((dir + "/f.dat").c_str(), &sb);
    return sb.st_ino;
  };
  ASSERT_TRUE(WriteEngineFile(*st, "f.dat", false, "one"));
  const auto first = inode();
  ASSERT_TRUE(WriteEngineFile(*st, "f.dat", false, "one"));
  EXPECT_EQ(inode(), first) << "the same content is not written again";
  ASSERT_TRUE(WriteEngineFile(*st, "f.dat", false, "two"));
  EXPECT_NE(inode(), first) << "a new content replaces the file by a rename";
  EXPECT_EQ(ReadFile(dir + "/f.dat"), "two");
  fs::remove(dir + "/f.dat");
  // The content equals the last one written, so comparing only with what the engine remembers
  // would wrongly skip this write.
  ASSERT_TRUE(WriteEngineFile(*st, "f.dat", false, "two"));
  EXPECT_EQ(ReadFile(dir + "/f.dat"), "two") << "a file removed behind the engine's back is written again";
}

TEST(EngineFiles, ASaveFolderStaysInsideAndHoldsTheHistoryAndGlobals) {
  const std::string dir = MakeTestDir("system/save_folder");
  auto st = EngineIn(dir, std::string(16, ' '));
  // Neither a path that climbs out of the game folder nor an absolute one is taken, and a refused
  // name leaves the save folder unset.
  EXPECT_FALSE(SetSaveFolder(*st, "..\\outside"));
  EXPECT_FALSE(SetSaveFolder(*st, "/tmp"));
  EXPECT_TRUE(SaveFolder(*st).empty());
  EXPECT_TRUE(SetSaveFolder(*st, "save\\"));
  StartReadHistory(*st);
  MarkRead(*st, 0);
  SaveReadHistory(*st);
  EXPECT_EQ(ReadFile(dir + "/save/kidoku.dat"), std::string("\x01\0", 2));
}

TEST(EngineFiles, ASaveFolderThatIsALinkCannotSendThemOutside) {
  const std::string dir = MakeTestDir("system/save_folder_link");
  const std::string outside = MakeTestDir("system/save_folder_link_target");
  fs::create_directory_symlink(outside, fs::path(dir) / "save");
  auto st = EngineIn(dir, std::string(16, ' '));
  // The name itself is acceptable, so this succeeds. The link has to be noticed later, when a file
  // is about to be written through it.
  ASSERT_TRUE(SetSaveFolder(*st, "save"));
  SetGlobalOn(*st);
  SaveGlobalVariables(*st);
  EXPECT_FALSE(fs::exists(fs::path(outside) / "gloval.sav"));
}

// Points XDG_DATA_HOME at a test folder for one test and puts it back after.
class DataHomeTest : public ::testing::Test {
 protected:
  // The value is copied because the pointer from getenv may not outlive a later setenv. The flag
  // keeps a variable that was unset apart from one that was set but empty, so that TearDown can
  // restore either.
  void SetUp() override {
    const char* before = std::getenv("XDG_DATA_HOME");
    hadBefore_ = before != nullptr;
    if (before) before_ = before;
  }
  void TearDown() override {
    if (hadBefore_) {
      ::setenv("XDG_DATA_HOME", before_.c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }
  // Has to be called before the engine first looks for its folder. TearDown undoes the change even
  // when the test fails halfway.
  std::string UseHome(const char* name) {
    const std::string home = MakeTestDir(name);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    return home;
  }

 private:
  bool hadBefore_ = false;
  std::string before_;
};

TEST_F(DataHomeTest, AGameFolderThatCannotBeWrittenSendsThemToTheDataHome) {
  const std::string home = UseHome("system/data_home");
  auto st = EngineIn("/proc", "");  // a folder where no file can be made
  const std::string folder = home + "/talemill/" + DataHomeKey("/proc");
  EXPECT_EQ(EngineFilesFolder(*st), folder);
  ASSERT_TRUE(WriteEngineFile(*st, "envdata", false, "x"));
  EXPECT_EQ(ReadFile(folder + "/envdata"), "x");
}

TEST(EngineFiles, TheDataHomeKeyIsTheFolderNameAndAStableHashOfItsPath) {
  EXPECT_EQ(DataHomeKey("/proc").substr(0, 5), "proc-");
  EXPECT_EQ(DataHomeKey("/games/one/game").substr(0, 5), "game-");
  // The four letters of "game", a dash and eight digits of hash.
  EXPECT_EQ(DataHomeKey("/games/one/game").size(), 4u + 9u);
  EXPECT_NE(DataHomeKey("/games/one/game"), DataHomeKey("/games/two/game"));
  // Fixed for good: a new value would lose every player's saves kept under the old one.
  EXPECT_EQ(DataHomeKey("/usr/share/games/game"), "game-25201e2f");
}

// Two read-only games in folders of the same name keep their own saves.
TEST_F(DataHomeTest, TwoGamesInFoldersOfTheSameNameKeepTheirOwnFiles) {
  const std::string own = platform::RealPath("/proc/self/task");
  // /proc/self/task resolves to this process's own folder, which gives two unwritable folders that
  // are both named "task". The test is skipped when it runs as process 1 itself, where the two
  // would be the same, or when the other folder cannot be seen.
  if (own.empty() || own == "/proc/1/task" || !fs::is_directory("/proc/1/task")) GTEST_SKIP();
  UseHome("system/data_home_same_name");
  auto first = EngineIn("/proc/1/task", "");
  auto second = EngineIn(own, "");
  EXPECT_NE(EngineFilesFolder(*first), EngineFilesFolder(*second));
  ASSERT_TRUE(WriteEngineFile(*first, "gloval.sav", true, "first"));
  ASSERT_TRUE(WriteEngineFile(*second, "gloval.sav", true, "second"));
  std::string bytes;
  // Reading the first game's file after the second has written shows that the later write did not
  // land on it.
  ASSERT_TRUE(ReadEngineFile(*first, "gloval.sav", true, bytes));
  EXPECT_EQ(bytes, "first");
}

// What an older build kept under the folder name alone is still found, and never written over.
TEST_F(DataHomeTest, FilesKeptUnderTheFolderNameAloneAreStillRead) {
  const std::string home = UseHome("system/data_home_older");
  WriteFile(home + "/talemill/proc/envdata", "older settings");
  fs::create_directories(home + "/talemill/proc/save");
  WriteFile(home + "/talemill/proc/save/save1.dat", "older save");
  auto st = EngineIn("/proc", "");
  std::string bytes;
  ASSERT_TRUE(ReadEngineFile(*st, "envdata", false, bytes));
  EXPECT_EQ(bytes, "older settings");
  ASSERT_TRUE(SetSaveFolder(*st, "save"));
  // With the save folder set, the lookup for a save also falls back to the older place, in the
  // folder of the same name below it.
  const auto save = EngineFileReadPath(*st, "save1.dat", true);
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(ReadFile(*save), "older save");
  // The fallback is for reading only. This write goes to the folder with the hashed key, and from
  // then on the copy there hides the older one.
  ASSERT_TRUE(WriteEngineFile(*st, "envdata", false, "newer settings"));
  EXPECT_EQ(ReadFile(home + "/talemill/proc/envdata"), "older settings");
  ASSERT_TRUE(ReadEngineFile(*st, "envdata", false, bytes));
  EXPECT_EQ(bytes, "newer settings") << "once written under the new key, that copy is read";
}

// A writer killed at any moment leaves the old file or the new one, never a mix.
TEST(EngineFiles, AWriteKilledMidwayLeavesTheOldOrTheNewFile) {
  const std::string dir = MakeTestDir("system/killed_write");
  // A megabyte each, so that a write takes long enough for the kill to land inside it.
  const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
  WriteFile(dir + "/gloval.sav", a);
  for (int round = 0; round < 20; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      auto st = EngineIn(dir, "");
      // The child writes until it is killed and never returns into the test framework. It has to
      // alternate the contents, since writing the same bytes again would be skipped and nothing
      // would be under way.
      for (int i = 0;; ++i) WriteEngineFile(*st, "gloval.sav", false, i % 2 ? a : b);
    }
    // The delay grows from 2 ms to 30.5 ms over the 20 rounds, so the kill hits different moments
    // of the write.
    usleep(2000 + 1500 * round);
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that the file no longer changes while it is read.
    waitpid(pid, &status, 0);
    const std::string now = ReadFile(dir + "/gloval.sav");
    EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
  }
}

}  // namespace
}  // namespace talemill
