/*
 * Sets up the engine and folders that the archive tests share, so a test only has to write
 * archives and ask for names. SetUp runs before each test and points the engine at the game and
 * temporary folders under dir, with archives switched on but no index built by the fixture. Tests
 * that need the index call OpenArchiveSet after writing their files.
 */
#pragma once
// A game folder with hand-made archives and a private temporary folder, for archive tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../script/script_test_engine.h"
#include "archive/archive.h"
#include "encoders.h"
#include "test_support.h"

namespace talemill::test {

// One entry as it goes into a hand-made archive.
inline pack::PackedEntry Entry(std::string name, std::string stored, uint8_t type = 0, int64_t expanded = -1) {
  pack::PackedEntry e;
  e.name = std::move(name);
  e.type = type;
  // A negative size stands for "same as stored", so this must be worked out before stored is moved
  // from below. Entry("a.txt", "abc") records 3.
  e.expandedSize = static_cast<uint32_t>(expanded < 0 ? static_cast<int64_t>(stored.size()) : expanded);
  e.stored = std::move(stored);
  return e;
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together keep tests out of each other's folders, for example
    // archive_ExtractTest_StoredAndLzssEntries.
    dir = MakeTestDir(std::string("archive_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::create_directories(dir + "/tmp");
    st = MakeScriptEngine("*define\ngame\n*start\nend\n");
    st->shell.gameDir = dir + "/game";
    std::filesystem::create_directories(st->shell.gameDir);
    st->TempFolder = dir + "/tmp";
    st->archive.archivesOn = true;
  }

  // Writes `file` (relative to the game folder, `/` separators) holding these entries.
  void WriteArchive(const std::string& file, const std::vector<pack::PackedEntry>& entries, int shift = 0) {
    WriteFile(st->shell.gameDir + "/" + file, pack::WriteTma(entries, shift));
  }
  void WriteRaw(const std::string& file, const std::string& bytes) { WriteFile(st->shell.gameDir + "/" + file, bytes); }

  bool Lookup(const std::string& name, ArchiveHit& hit) { return LookupArchive(*st, name, hit); }
  bool Lookup(const std::string& name) {
    ArchiveHit hit;
    return LookupArchive(*st, name, hit);
  }
  std::string Stored(const std::string& name) {
    ArchiveHit hit;
    std::string bytes;
    // A failed lookup and a failed read give the same marker, so a comparison with the expected
    // text fails readably.
    if (!Lookup(name, hit) || !ReadEntryStored(*st, hit, bytes)) return "<missing>";
    return bytes;
  }
  std::vector<std::string> TempFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir + "/tmp")) names.push_back(e.path().string());
    return names;
  }

  std::string dir;
  std::unique_ptr<TestEngine> st;
};

}  // namespace talemill::test
