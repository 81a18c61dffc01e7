/*
 * Checks how a resource name turns into bytes, either as a temporary file through ExtractResource
 * or in memory through ReadResource and ReadEntryExpanded. The tests put hand-made archives or
 * loose files in the fixture's game folder, ask for names in varied case and separators, and
 * compare the contents. Some call OpenArchiveSet first and so look names up in the index; others
 * leave it out and rely on the lookup that works without one. Plug-in archives and fatal outcomes
 * are covered as well.
 */
#include <filesystem>

#include "archive/archive.h"
#include "archive/codecs.h"
#include "archive_fixture.h"
#include "core/surface.h"
#include "encoders.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;
using ExtractTest = ArchiveTest;

// True only for a path directly in the temporary folder, not in a folder below it.
// weakly_canonical resolves ".." and links on both sides before the comparison, so a path such as
// tmp/../x.txt, which merely begins with the folder's name, does not pass.
bool InsideTemp(const std::string& temp, const std::string& path) {
  fs::path parent = fs::weakly_canonical(fs::path(path)).parent_path();
  return parent == fs::weakly_canonical(fs::path(temp));
}

TEST_F(ExtractTest, StoredAndLzssEntries) {
  // The repeated nine-byte line gives the LZSS encoder something to refer back to; the whole text
  // is 27 bytes, which is also the expanded size recorded for the packed entry.
  const std::string text = "line one\nline one\nline two\n";
  WriteArchive("arc.tma", {
                              // A stored entry copies its stored size, whatever the expanded size says.
                              Entry("data\\plain.txt", "stored bytes", 0, 3),
                              Entry("data\\packed.txt", pack::EncodeLzss(text), 2, static_cast<int64_t>(text.size())),
                          });
  OpenArchiveSet(*st);
  std::string path;
  ASSERT_TRUE(ExtractResource(*st, "data/plain.txt", path));
  EXPECT_TRUE(InsideTemp(st->TempFolder, path));
  EXPECT_EQ(ReadFile(path), "stored bytes");
  EXPECT_EQ(fs::path(path).extension(), ".txt");
  std::string packed;
  ASSERT_TRUE(ExtractResource(*st, "DATA\\Packed.txt", packed));
  EXPECT_EQ(ReadFile(packed), text);
  std::string bytes;
  ASSERT_TRUE(ReadResource(*st, "data\\packed.txt", bytes));
  EXPECT_EQ(bytes, text);
  EXPECT_FALSE(ExtractResource(*st, "data\\none.txt", path));
}

// Both entries end in 01.ogg, so a temporary file named from the last component alone would let
// the second extraction overwrite the first. Both files are read only after both extractions to
// catch that.
TEST_F(ExtractTest, SameLastComponentTwiceDoesNotCollide) {
  WriteArchive("arc.tma", {Entry("bgm\\01.ogg", "music"), Entry("se\\01.ogg", "effect")});
  OpenArchiveSet(*st);
  std::string a, b;
  ASSERT_TRUE(ExtractResource(*st, "bgm\\01.ogg", a));
  ASSERT_TRUE(ExtractResource(*st, "se\\01.ogg", b));
  EXPECT_NE(a, b);
  EXPECT_EQ(ReadFile(a), "music");
  EXPECT_EQ(ReadFile(b), "effect");
  // The caller deletes them; nothing else stays behind.
  fs::remove(a);
  fs::remove(b);
  // TempFiles lists folders as well as files, so even an empty folder left by the extraction would
  // fail this.
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ExtractTest, HostileNamesStayInTheTemporaryFolder) {
  const std::string names[] = {"..\\..\\escape.txt", "a\\..", "..", "c:\\win.ini", std::string("ctl\x01\x1f.txt")};
  std::vector<pack::PackedEntry> entries;
  for (const std::string& n : names) entries.push_back(Entry(n, "x"));
  // Stored names with `/` can never be asked for (lookups use `\`), but must not harm either.
  entries.push_back(Entry("../../escape2.txt", "x"));
  entries.push_back(Entry("/etc/x.txt", "x"));
  WriteArchive("arc.tma", entries);
  OpenArchiveSet(*st);
  std::string none;
  EXPECT_FALSE(ExtractResource(*st, "../../escape2.txt", none));
  for (const std::string& n : names) {
    std::string path;
    ASSERT_TRUE(ExtractResource(*st, n, path)) << n;
    EXPECT_TRUE(InsideTemp(st->TempFolder, path)) << n << " -> " << path;
    EXPECT_EQ(ReadFile(path), "x");
  }
  EXPECT_FALSE(fs::exists(dir + "/escape.txt"));
  EXPECT_FALSE(fs::exists(dir + "/escape2.txt"));
}

TEST_F(ExtractTest, PictureEntryCannotBeExtracted) {
  // Two by two pixels of three bytes make the 12 bytes given here and as the entry's expanded
  // size. All of them are 0x40, so the pixel check below does not depend on channel order.
  pack::Picture pic{2, 2, std::vector<uint8_t>(12, 0x40)};
  WriteArchive("arc.tma", {Entry("bg\\a.bmp", pack::EncodeSpb(pic), 1, 12)});
  OpenArchiveSet(*st);
  std::string path;
  // The name is asked for with a slash, but the message shows it with a backslash, the form that
  // lookups use.
  ExpectFatal(*st, [&] { ExtractResource(*st, "bg/a.bmp", path); }, "エラー", "bg\\a.bmpが開けませんでした。");
  // It decodes as a picture instead.
  ArchiveHit hit;
  ASSERT_TRUE(LookupArchive(*st, "bg\\a.bmp", hit));
  Surface s;
  ASSERT_TRUE(DecodeSpbEntry(*st, hit, s));
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.Row(1)[5], 0x40);
}

TEST_F(ExtractTest, ArchivesOffOrMissingTemporaryFolder) {
  WriteArchive("arc.tma", {Entry("a.txt", "a")});
  st->archive.archivesOn = false;
  std::string path;
  EXPECT_FALSE(ExtractResource(*st, "a.txt", path));
  EXPECT_FALSE(ResourceExists(*st, "a.txt"));
  st->archive.archivesOn = true;
  EXPECT_TRUE(ResourceExists(*st, "A.TXT"));
  st->TempFolder.clear();  // never written to the working folder instead
  ExpectFatal(*st, [&] { ExtractResource(*st, "a.txt", path); }, "エラー", "a.txtが開けませんでした。");
}

TEST_F(ExtractTest, DiskComesBeforeTheArchives) {
  WriteArchive("arc.tma", {Entry("note.txt", "archived")});
  WriteRaw("Note.TXT", "on disk");
  std::string bytes;
  ASSERT_TRUE(ReadResource(*st, "note.txt", bytes));
  EXPECT_EQ(bytes, "on disk");
  EXPECT_TRUE(ResourceExists(*st, "NOTE.txt"));
}

TEST_F(ExtractTest, ShortLzssEntryIsZeroFilledInMemory) {
  std::string packed = pack::EncodeLzss("abcdefgh");
  // The stream expands to 8 bytes. The first entry claims 16, so 8 zero bytes are added; the
  // second claims 0xFFFFFFF0, which Entry takes as a 64-bit value so that it does not turn
  // negative and select the default size.
  WriteArchive("arc.tma", {Entry("short.bin", packed, 2, 16), Entry("absurd.bin", packed, 2, 0xFFFFFFF0)});
  OpenArchiveSet(*st);
  ArchiveHit hit;
  ASSERT_TRUE(LookupArchive(*st, "short.bin", hit));
  std::string bytes;
  ASSERT_TRUE(ReadEntryExpanded(*st, hit, bytes));
  EXPECT_EQ(bytes, std::string("abcdefgh") + std::string(8, '\0'));
  // An expanded size no stream of that length could reach is refused, not allocated.
  ASSERT_TRUE(LookupArchive(*st, "absurd.bin", hit));
  EXPECT_FALSE(ReadEntryExpanded(*st, hit, bytes));
  // Extracting it writes what the stream holds.
  std::string path;
  ASSERT_TRUE(ExtractResource(*st, "absurd.bin", path));
  EXPECT_EQ(ReadFile(path), "abcdefgh");
}

TEST_F(ExtractTest, BuiltInPluginArchiveReader) {
  // u16 count, u32 data start, {name, u32 offset, u32 size}, then the data.
  std::string table = std::string("movie\\op.mpg\0", 13) + std::string("\0\0\0\0\0\0\0\5", 8);
  // Numbers are big-endian. The first five bytes are the count, 1, and the upper three bytes of
  // the data start; the cast supplies its lowest byte. The header takes 6 bytes and the table 13 +
  // 8 = 21, so the data starts at 27. A longer table must keep this sum within one byte.
  std::string archive = std::string("\0\1\0\0\0", 5) + static_cast<char>(6 + table.size()) + table + "video";
  WriteRaw("movies.dat", archive);
  st->archive.archivesOn = false;  // plug-in archives are asked whether or not the archives are on
  // Each item is the archive's file name, a bar and the plug-in's name. The folder before the DLL
  // name does not keep the built-in reader from being chosen, and this test registers no other.
  st->archive.archivePlugins = {"movies.dat|plugins\\tmilunarc.dll"};
  std::string path;
  ASSERT_TRUE(ExtractResource(*st, "Movie/OP.mpg", path));
  EXPECT_EQ(ReadFile(path), "video");
  EXPECT_TRUE(InsideTemp(st->TempFolder, path));
  std::string bytes;
  ASSERT_TRUE(ReadResource(*st, "movie\\op.mpg", bytes));
  EXPECT_EQ(bytes, "video");
  EXPECT_FALSE(ExtractResource(*st, "movie\\ed.mpg", path));
}

TEST_F(ExtractTest, OtherPluginsGoThroughTheRegisteredReader) {
  WriteRaw("pack.xyz", "whatever");
  st->archive.archivePlugins = {"pack.xyz|axsample.spi"};
  RegisterArchivePluginReader(*st, [](EngineState&, std::string_view dll, std::string_view archive,
                                      std::string_view name, const std::string& out) {
    // The reader receives the name with backslashes although the test asks with a slash, and the
    // archive as text that contains its file name. It must write the result to the path in out
    // itself; returning false makes the extraction report that nothing was found.
    if (dll != "axsample.spi" || name != "se\\hit.wav" || archive.find("pack.xyz") == std::string_view::npos) {
      return false;
    }
    WriteFile(out, "from the plug-in");
    return true;
  });
  std::string path;
  ASSERT_TRUE(ExtractResource(*st, "se/hit.wav", path));
  EXPECT_EQ(ReadFile(path), "from the plug-in");
  EXPECT_FALSE(ExtractResource(*st, "se/miss.wav", path));
  EXPECT_EQ(TempFiles().size(), 1u);  // only the first extraction; the failed one left nothing
}

}  // namespace
}  // namespace talemill::test
