#include "archive/archive.h"
#include "archive_fixture.h"
#include "core/byteorder.h"

namespace talemill::test {
namespace {

using LookupTest = ArchiveTest;

TEST_F(LookupTest, CaseRulesOfIndexAndScan) {
  WriteArchive("arc.tma", {Entry("BG\\Title.bmp", "upper"), Entry("bg\\low.bmp", "lower")});
  // Scanning compares stored names with the lowercased name: capitals in the archive never match.
  EXPECT_FALSE(Lookup("bg\\title.bmp"));
  EXPECT_EQ(Stored("BG/Low.BMP"), "lower");
  // The index lowercases stored names too.
  OpenArchiveSet(*st);
  EXPECT_EQ(Stored("bg/TITLE.bmp"), "upper");
  EXPECT_EQ(Stored("BG/Low.BMP"), "lower");
  EXPECT_FALSE(Lookup("bg\\missing.bmp"));
}

TEST_F(LookupTest, FirstMatchInArchiveOrder) {
  WriteArchive("arc.tma", {Entry("a.txt", "first"), Entry("a.txt", "again")});
  WriteArchive("arc1.tma", {Entry("b.txt", "one")});
  WriteArchive("arc2.tma", {Entry("a.txt", "later"), Entry("c.txt", "two")});
  for (bool indexed : {false, true}) {
    if (indexed) OpenArchiveSet(*st);
    EXPECT_EQ(Stored("a.txt"), "first") << indexed;
    EXPECT_EQ(Stored("c.txt"), "two") << indexed;
    ArchiveHit hit;
    ASSERT_TRUE(Lookup("c.txt", hit));
    EXPECT_EQ(hit.entry.archive, 2);
  }
}

TEST_F(LookupTest, SetEndsAtTheFirstMissingArchive) {
  WriteArchive("arc.tma", {Entry("a.txt", "a")});
  WriteArchive("arc1.tma", {Entry("b.txt", "b")});
  WriteArchive("arc3.tma", {Entry("d.txt", "d")});
  EXPECT_TRUE(Lookup("b.txt"));
  EXPECT_FALSE(Lookup("d.txt"));
  OpenArchiveSet(*st);
  EXPECT_FALSE(Lookup("d.txt"));
}

TEST_F(LookupTest, ShiftsOfTm2AndTm3) {
  struct Case {
    bool shift1, shift2;
    int bytes;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 3}}) {
    WriteArchive("arc.tma", {Entry("x.txt", "shifted data")}, c.bytes);
    st->archive.indexBuilt = false;
    st->archive.shift1 = c.shift1;
    st->archive.shift2 = c.shift2;
    EXPECT_EQ(Stored("x.txt"), "shifted data") << c.bytes;
    OpenArchiveSet(*st);
    ArchiveHit hit;
    ASSERT_TRUE(Lookup("x.txt", hit));
    EXPECT_EQ(hit.shift, c.bytes);
    EXPECT_EQ(hit.FilePosition(), hit.entry.position + static_cast<uint64_t>(c.bytes));
    EXPECT_EQ(Stored("x.txt"), "shifted data") << c.bytes;
    // A plug-in is told where the bytes start in the file, the shift included.
    std::string path;
    uint64_t offset = 0;
    uint32_t length = 0;
    ASSERT_TRUE(TmaGetFile(*st, "X.TXT", path, offset, length));
    EXPECT_EQ(ReadFile(path).substr(offset, length), "shifted data");
  }
}

TEST_F(LookupTest, ArchiveFolderAndSecondFolder) {
  st->archive.archiveFolder = "Data";
  st->archive.secondArchiveFolder = "extra";
  WriteArchive("data/ARC.TMA", {Entry("a.txt", "from data")});
  WriteArchive("extra/arc.tma", {Entry("e.txt", "from extra")});
  WriteArchive("extra/arc1.tma", {Entry("f.txt", "second set, second archive")});
  for (bool indexed : {false, true}) {
    if (indexed) OpenArchiveSet(*st);
    EXPECT_EQ(Stored("a.txt"), "from data");
    // arc1.tma is missing from the first set, so the index stops before the second folder;
    // names it lacks are looked for in the second folder's set.
    EXPECT_EQ(Stored("e.txt"), "from extra") << indexed;
    EXPECT_EQ(Stored("f.txt"), "second set, second archive") << indexed;
  }
  ArchiveHit hit;
  ASSERT_TRUE(Lookup("f.txt", hit));
  EXPECT_EQ(ArchiveFilePath(*st, hit), st->shell.gameDir + "/extra/arc1.tma");
}

TEST_F(LookupTest, IndexIsBuiltAgainWhenTheSettingsChange) {
  WriteArchive("arc.tma", {Entry("root.txt", "root")});
  WriteArchive("other/arc.tma", {Entry("other.txt", "other")});
  OpenArchiveSet(*st);
  EXPECT_TRUE(Lookup("root.txt"));
  // A restart whose define block names another folder.
  ResetArchiveSettings(*st);
  st->archive.archiveFolder = "other";
  OpenArchiveSet(*st);
  EXPECT_FALSE(Lookup("root.txt"));
  EXPECT_TRUE(Lookup("other.txt"));
}

// Hostile tables: each ends the index at the bad entry; what came before stays, later archives
// are not indexed, and nothing crashes.
TEST_F(LookupTest, DamagedTablesEndTheIndexBuild) {
  auto header = [](uint16_t count, uint32_t dataStart) {
    std::string h;
    AppendBE16(h, count);
    AppendBE32(h, dataStart);
    return h;
  };
  auto entry = [](const std::string& name, uint32_t offset, uint32_t stored) {
    std::string e = name + std::string(1, '\0') + std::string(1, '\0');
    AppendBE32(e, offset);
    AppendBE32(e, stored);
    AppendBE32(e, stored);
    return e;
  };
  struct Case {
    const char* what;
    std::string archive;
  };
  const std::string good = entry("good.txt", 0, 1);
  const Case cases[] = {
      {"size past the end", header(2, 6) + good + entry("bad.txt", 0, 0xFFFFFFF0)},
      {"offset past the end", header(2, 6) + good + entry("bad.txt", 0xFFFFFFF0, 1)},
      {"data start past the end", header(1, 0xFFFFFF00) + entry("bad.txt", 0, 1)},
      {"name without an end", header(2, 6) + good + std::string(300, 'n')},
      {"huge count", header(65535, 6) + good + "bad.txt"},
      {"cut inside an entry", header(2, 6) + good + std::string("bad.txt\0\0\0", 10)},
  };
  for (const Case& c : cases) {
    WriteRaw("arc.tma", c.archive);
    WriteArchive("arc1.tma", {Entry("later.txt", "later")});
    st->archive.indexBuilt = false;
    OpenArchiveSet(*st);
    EXPECT_FALSE(Lookup("bad.txt")) << c.what;
    EXPECT_FALSE(Lookup("later.txt")) << c.what;
    st->archive.indexBuilt = false;  // scanning: the damage ends the lookup
    EXPECT_FALSE(Lookup("bad.txt")) << c.what;
    EXPECT_FALSE(Lookup("later.txt")) << c.what;
  }
  // The good entry before the damage is kept.
  WriteRaw("arc.tma", header(2, 6) + good + entry("bad.txt", 0, 0xFFFFFFF0));
  st->archive.indexBuilt = false;
  OpenArchiveSet(*st);
  EXPECT_TRUE(Lookup("good.txt"));
}

// Shift-JIS names: the second byte of a double-byte character is neither lowercased nor taken
// for a separator, on the stored side or the asked side, with the index and by scanning.
TEST_F(LookupTest, ShiftJisTrailBytesKeepTheirCase) {
  // 'ア' 83 41 (trail 'A'), 'ヂ' 83 61 (trail 'a'), '表' 95 5C (trail '\'), 'あ' 82 A0.
  WriteArchive("arc.tma", {Entry("bg\\\x83\x41" "a.bmp", "a-kana"), Entry("bg\\\x83\x61" ".bmp", "di-kana"),
                           Entry("\x95\x5C" "\\x.txt", "table"), Entry("\x82\xA0" "B.TXT", "upper after kana"),
                           Entry("long\\folder\\name\\\x83\x41" ".txt", "long a-kana"),
                           Entry("ab\x83" "/c.txt", "slash as trail")});
  struct Case {
    const char* asked;
    const char* scanned;  // what a scan finds ("<missing>" when the stored name has capitals)
    const char* indexed;
  };
  const Case cases[] = {
      {"BG/\x83\x41" "A.BMP", "a-kana", "a-kana"},
      {"bg\\\x83\x61" "A.bmp", "<missing>", "<missing>"},  // 'ヂ' then 'a': no such name
      {"BG/\x83\x61" ".BMP", "di-kana", "di-kana"},
      {"bg/\x83\x41" ".bmp", "<missing>", "<missing>"},  // 'ア' is not 'ヂ'
      {"\x95\x5C" "/X.TXT", "table", "table"},
      {"\x95\x5C" "\\X.txt", "table", "table"},
      {"\x82\xA0" "b.txt", "<missing>", "upper after kana"},  // capitals stored: the index only
      {"\x82\xA0" "B.TXT", "<missing>", "upper after kana"},
      {"LONG/FOLDER/NAME/\x83\x41" ".TXT", "long a-kana", "long a-kana"},
      {"long/folder/name/\x83\x61" ".txt", "<missing>", "<missing>"},
      {"AB\x83" "/C.TXT", "slash as trail", "slash as trail"},
      {"ab\x83" "\\c.txt", "<missing>", "<missing>"},
  };
  for (bool indexed : {false, true}) {
    if (indexed) OpenArchiveSet(*st);
    for (const Case& c : cases) EXPECT_EQ(Stored(c.asked), indexed ? c.indexed : c.scanned) << c.asked << indexed;
  }
}

TEST_F(LookupTest, NamesTooLongForAnArchiveAreNotFound) {
  WriteArchive("arc.tma", {Entry(std::string(255, 'a'), "max")});
  OpenArchiveSet(*st);
  EXPECT_EQ(Stored(std::string(255, 'A')), "max");
  EXPECT_FALSE(Lookup(std::string(256, 'a')));
}

TEST_F(LookupTest, ImagePluginByExtension) {
  st->archive.imagePlugins = {"ifpng.spi|png", "ifgif.spi|gif"};
  EXPECT_EQ(ImagePluginFor(*st, "gif"), "ifgif.spi");
  EXPECT_EQ(ImagePluginFor(*st, "bmp"), "");
}

}  // namespace
}  // namespace talemill::test
