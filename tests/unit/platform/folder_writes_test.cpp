// Writes and removals stay inside the folder they are given: no symlink is followed out of it,
// and only regular files are written (a FIFO or a device never blocks or receives bytes).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/process.h"
#include "test_support.h"

namespace talemill::platform {
namespace {

namespace fs = std::filesystem;
using test::MakeTestDir;
using test::ReadFile;
using test::WriteFile;

// <top>/game with a link d -> .. inside it, and <top>/X beside the game folder.
struct LinkedFolder {
  std::string top, game;
  // The folder takes the name of the running test, so tests do not share files. This must be
  // constructed inside a test, as there is no current test info outside one.
  LinkedFolder() {
    top = MakeTestDir(std::string("folder_writes/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    game = top + "/game";
    fs::create_directories(game + "/sub");
    fs::create_symlink("..", game + "/d");
    WriteFile(top + "/X", "outside");
  }
  // Searches from the top and not from the game folder, because a temporary file could also be
  // left outside through the link. The iterator does not follow directory links by default, so d
  // -> .. makes no endless loop.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      if (e.path().filename().string().find(".tmp-") != std::string::npos) names.push_back(e.path());
    }
    return names;
  }
};

TEST(FolderWrites, ALinkInTheFolderLeadsNoWriteOutOfIt) {
  LinkedFolder f;
  // Through the link, game/d/out.csv is top/out.csv. The place outside is checked as well as the
  // result, since a call could report failure after creating the file.
  EXPECT_FALSE(WriteFileAtomic(f.game, f.game + "/d/out.csv", "a,b\n"));
  EXPECT_FALSE(fs::exists(f.top + "/out.csv"));
  EXPECT_FALSE(AppendToFile(f.game, f.game + "/d/out.csv", "a,b\n"));
  EXPECT_FALSE(fs::exists(f.top + "/out.csv"));
  // X exists at the far end of the link, so the refusal is not due to a missing file.
  EXPECT_FALSE(RemoveFile(f.game, f.game + "/d/X"));
  EXPECT_EQ(ReadFile(f.top + "/X"), "outside");
  EXPECT_FALSE(WriteFileAtomic(f.game, f.game + "/../X", "no")) << "a .. part";
  EXPECT_FALSE(WriteFileAtomic(f.game, f.top + "/X", "no")) << "a path outside the folder";
  EXPECT_EQ(ReadFile(f.top + "/X"), "outside");
  EXPECT_TRUE(f.Leftovers().empty());
}

// Here the last part of the path is the link. It must also survive as a link: replacing by rename
// would put a regular file in its place and still leave X unchanged.
TEST(FolderWrites, ALinkInPlaceOfTheFileIsNotWrittenThrough) {
  LinkedFolder f;
  fs::create_symlink(f.top + "/X", f.game + "/debuglog.txt");
  EXPECT_FALSE(AppendToFile(f.game, f.game + "/debuglog.txt", "entry\n"));
  EXPECT_FALSE(WriteFileAtomic(f.game, f.game + "/debuglog.txt", "entry\n"));
  EXPECT_FALSE(RemoveFile(f.game, f.game + "/debuglog.txt"));
  EXPECT_EQ(ReadFile(f.top + "/X"), "outside");
  EXPECT_TRUE(fs::is_symlink(f.game + "/debuglog.txt"));
}

// Opening a FIFO for writing normally waits for a reader, and there is none here, so a mistake
// would show as a hanging test and not as a failed check.
TEST(FolderWrites, AFifoInPlaceOfTheFileDoesNotBlock) {
  LinkedFolder f;
  const std::string fifo = f.game + "/debuglog.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(AppendToFile(f.game, fifo, "entry\n"));
  // The form without a folder must refuse the FIFO as well.
  EXPECT_FALSE(AppendToFile(fifo, "entry\n"));
  EXPECT_FALSE(WriteFileAtomic(f.game, fifo, "entry\n"));
  EXPECT_FALSE(RemoveFile(f.game, fifo));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// The counterpart to the refusals: ordinary files can still be written with the link d present in
// the same folder.
TEST(FolderWrites, RegularFilesInsideAreWrittenReplacedAndRemoved) {
  LinkedFolder f;
  EXPECT_TRUE(WriteFileAtomic(f.game, f.game + "/sub/a.txt", "one"));
  EXPECT_TRUE(WriteFileAtomic(f.game, f.game + "/sub/a.txt", "two"));
  EXPECT_EQ(ReadFile(f.game + "/sub/a.txt"), "two");
  EXPECT_TRUE(AppendToFile(f.game, f.game + "/sub/a.txt", "+"));
  // log.txt does not exist yet; appending creates it.
  EXPECT_TRUE(AppendToFile(f.game, f.game + "/log.txt", "x"));
  EXPECT_EQ(ReadFile(f.game + "/sub/a.txt"), "two+");
  EXPECT_TRUE(RemoveFile(f.game, f.game + "/sub/a.txt"));
  EXPECT_FALSE(fs::exists(f.game + "/sub/a.txt"));
  EXPECT_FALSE(RemoveFile(f.game, f.game + "/sub/a.txt")) << "already gone";
  EXPECT_TRUE(WriteFileAtomic(f.game + "/plain.txt", "beside")) << "confined to its own folder";
  EXPECT_TRUE(f.Leftovers().empty());
}

}  // namespace
}  // namespace talemill::platform
