/*
 * Packs small folders with the pack tool's own functions and reads the archives back, mostly
 * through the engine's lookup and decoding calls, so that writer and reader are checked against
 * each other. Where the engine does the reading, the archive goes into `st->shell.gameDir` as
 * `arc.tma`, and the `shift1` and `shift2` settings must agree with the shift it was packed with.
 * The remaining tests stay within the tool: listing, unpacking and scrambling, with messages
 * compared word for word, so a change of wording there has to be made here too.
 */
#include <filesystem>
#include <random>
#include <sstream>

#include "archive/archive.h"
#include "archive_fixture.h"
#include "core/surface.h"
#include "encoders.h"
#include "pack_commands.h"
#include "script/load_script.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;
using PackTool = ArchiveTest;

// Values run from 0 to `alphabet` - 1: 256 gives any byte, while 5 gives data with few distinct
// values that a packer can shrink. The same seed yields the same bytes on every call.
std::string RandomBytes(size_t n, int alphabet, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() % alphabet);
  return s;
}

// Rows are stored without padding. The values climb unevenly (0, 1, 2, 4, 5, 7) and wrap at 256:
// byte 183 gives 1281 / 5 = 256, stored as 0.
pack::Picture Gradient(int w, int h) {
  pack::Picture pic{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (size_t i = 0; i < pic.bgr.size(); ++i) pic.bgr[i] = static_cast<uint8_t>(i * 7 / 5);
  return pic;
}

// Source files (relative name with `/`) and their content.
std::vector<std::pair<std::string, std::string>> SampleFolder() {
  std::string palette = pack::WriteBmp24(Gradient(3, 2));
  // Byte 28 is the low byte of the BMP header's bit count, so 24 becomes 8 while the pixel data
  // stays as it was.
  palette[28] = 8;  // claims 8 bits: not a 24-bit picture, packed with LZSS
  // The tests call this once to write the files and again to compare them, which works only
  // because each call builds the same content.
  return {
      {"0.txt", "*define\ngame\n*start\nend\n"},
      {"BG/Title.bmp", pack::WriteBmp24(Gradient(37, 21))},
      {"bg/odd.bmp", palette},
      {"se/hit.wav", RandomBytes(5000, 256, 1)},
      {"voice/long/line.ogg", RandomBytes(40000, 5, 2)},
      {"empty.dat", ""},
  };
}

// Each source name is looked up as it was written, capitals and `/` included, though the archive
// holds `bg\title.bmp`. The lookup has to bring both to one form.
TEST_F(PackTool, EngineReadsBackEveryFile) {
  const std::string src = dir + "/src";
  for (const auto& [name, content] : SampleFolder()) WriteFile(src + "/" + name, content);
  std::ostringstream err;
  pack::PackOptions opts;
  opts.folder = src;
  opts.output = st->shell.gameDir + "/arc.tma";
  ASSERT_EQ(pack::PackFolder(opts, err), 0) << err.str();
  OpenArchiveSet(*st);
  for (const auto& [name, content] : SampleFolder()) {
    ArchiveHit hit;
    ASSERT_TRUE(LookupArchive(*st, name, hit)) << name;
    // The one true 24-bit picture is packed as SPB, which decodes to a surface and not to a BMP
    // file, so its pixels are compared instead of the file's bytes.
    if (name == "BG/Title.bmp") {
      ASSERT_EQ(hit.entry.type, kEntrySpb);
      Surface s;
      ASSERT_TRUE(DecodeSpbEntry(*st, hit, s));
      pack::Picture original;
      ASSERT_TRUE(pack::ReadBmp24(content, original));
      for (int y = 0; y < s.height; ++y) {
        // Only the pixels of each row are compared, so any padding in the surface's rows does not
        // matter. The original has none: at 37 pixels a row takes 111 bytes, and row 2 starts at
        // byte 222.
        ASSERT_TRUE(std::equal(s.Row(y), s.Row(y) + s.width * 3, original.bgr.begin() + y * s.width * 3)) << y;
      }
      continue;
    }
    // Only `bg/odd.bmp` gets here. Its extension says picture but its header does not say 24 bits,
    // so the packer must fall back to LZSS and keep every byte.
    if (name.ends_with(".bmp")) {
      EXPECT_EQ(hit.entry.type, kEntryLzss) << name;
    }
    std::string bytes;
    ASSERT_TRUE(ReadEntryExpanded(*st, hit, bytes)) << name;
    EXPECT_EQ(bytes, content) << name;
  }
  std::ostringstream listing;
  EXPECT_EQ(pack::ListArchive(opts.output, 0, listing, err), 0);
  EXPECT_NE(listing.str().find("spb\t"), std::string::npos);
  EXPECT_NE(listing.str().find("bg\\title.bmp"), std::string::npos);
}

// A method given for a whole file name wins over one given for its extension, even when the
// extension comes first in the list: `a.txt` is stored and `b.txt` gets LZSS.
TEST_F(PackTool, MethodsByExtensionAndShift) {
  const std::string src = dir + "/src";
  WriteFile(src + "/a.txt", std::string(1000, 'a'));
  WriteFile(src + "/b.txt", std::string(1000, 'b'));
  pack::PackOptions opts{src, st->shell.gameDir + "/arc.tma", 3, {{"txt", pack::Method::Stored}, {"b.txt", pack::Method::Lzss}}, false};
  std::ostringstream err;
  ASSERT_EQ(pack::PackFolder(opts, err), 0) << err.str();
  // The two settings add up, 1 byte for `shift1` and 2 for `shift2`, to match the shift of 3 the
  // archive was packed with.
  st->archive.shift1 = st->archive.shift2 = true;
  ArchiveHit hit;
  ASSERT_TRUE(LookupArchive(*st, "a.txt", hit));
  EXPECT_EQ(hit.entry.type, kEntryStored);
  ASSERT_TRUE(LookupArchive(*st, "b.txt", hit));
  EXPECT_EQ(hit.entry.type, kEntryLzss);
  std::string bytes;
  ASSERT_TRUE(ReadResource(*st, "b.txt", bytes));
  EXPECT_EQ(bytes, std::string(1000, 'b'));
  // SPB is for 24-bit BMP files only.
  opts.methods = {{"txt", pack::Method::Spb}};
  // Both sources are plain text, so asking for SPB must fail the whole run and not quietly pick
  // another method.
  EXPECT_EQ(pack::PackFolder(opts, err), 1);
}

// The engine decodes a JPEG entry from its stored bytes, never expanding it: the automatic
// method keeps a JPEG as it is even where LZSS would make it smaller.
TEST_F(PackTool, AutomaticMethodKeepsJpegAsItIs) {
  const std::string src = dir + "/src";
  // The content is no JPEG at all, so only the file names can mark the two pictures, one of them
  // with its extension in capitals. `note.txt` holds the same bytes and shows that LZSS would have
  // been chosen otherwise.
  const std::string compressible(4000, 'j');
  for (const char* name : {"bg/Room.JPG", "bg/park.jpeg", "note.txt"}) WriteFile(src + "/" + name, compressible);
  pack::PackOptions opts;
  opts.folder = src;
  opts.output = st->shell.gameDir + "/arc.tma";
  std::ostringstream err;
  ASSERT_EQ(pack::PackFolder(opts, err), 0) << err.str();
  OpenArchiveSet(*st);
  struct Case {
    const char* name;
    int type;
  };
  for (const Case& c : {Case{"bg\\room.jpg", kEntryStored}, Case{"bg\\park.jpeg", kEntryStored}, Case{"note.txt", kEntryLzss}}) {
    ArchiveHit hit;
    ASSERT_TRUE(LookupArchive(*st, c.name, hit)) << c.name;
    EXPECT_EQ(hit.entry.type, c.type) << c.name;
    std::string bytes;
    ASSERT_TRUE(ReadEntryStored(*st, hit, bytes)) << c.name;
    // For `note.txt` the stored bytes are the LZSS form, which cannot equal the source, so there
    // only the read itself is checked.
    if (c.type == kEntryStored) {
      EXPECT_EQ(bytes, compressible) << c.name;
    }
  }
}

// Packing a folder into an archive inside it, a second time, leaves the first archive out.
TEST_F(PackTool, ArchiveInsideThePackedFolderIsNotPackedIntoItself) {
  const std::string game = st->shell.gameDir;
  WriteFile(game + "/se/hit.wav", RandomBytes(3000, 256, 3));
  pack::PackOptions opts;
  opts.folder = game;
  opts.output = game + "/arc.tma";
  opts.progress = false;
  std::ostringstream err;
  // The first run creates `arc.tma` in the source folder. The second then meets it there as a
  // source file and as its own output.
  for (int run = 0; run < 2; ++run) ASSERT_EQ(pack::PackFolder(opts, err), 0) << err.str();
  std::ostringstream listing;
  ASSERT_EQ(pack::ListArchive(opts.output, 0, listing, err), 0) << err.str();
  EXPECT_EQ(listing.str().find("arc.tma"), std::string::npos) << listing.str();
  EXPECT_NE(listing.str().find("se\\hit.wav"), std::string::npos) << listing.str();
}

// What `list` says: a file that is no archive is told apart from an archive that breaks off.
TEST_F(PackTool, ListTellsNotAnArchiveFromADamagedOne) {
  WriteArchive("good.tma", {Entry("a.txt", "aaaa"), Entry("b.txt", "bbbb")});
  std::string damaged = ReadFile(st->shell.gameDir + "/good.tma");
  // Cuts the four bytes of `b.txt` to two. The entry table and `a.txt` stay whole, so the file
  // still reads as an archive up to that point.
  damaged.resize(damaged.size() - 2);  // the last entry's data runs past the end
  WriteFile(st->shell.gameDir + "/damaged.tma", damaged);
  WriteFile(st->shell.gameDir + "/notes.txt", "These are my notes, not an archive.\n");
  WriteFile(st->shell.gameDir + "/tiny.tma", "ab");
  struct Case {
    const char* file;
    int shift;
    int status;
    const char* said;
  };
  // Read as a header, `notes.txt` starts with a count of 0x5468 (21608 entries) and a data start
  // far beyond its end, while `tiny.tma` is shorter than the six header bytes. The last row reads
  // a sound archive two bytes too late.
  const Case cases[] = {
      {"good.tma", 0, 0, ""},
      {"damaged.tma", 0, 1, " is damaged after the entries listed\n"},
      {"notes.txt", 0, 1, " is not an archive (or it was packed with --shift)\n"},
      {"tiny.tma", 0, 1, " is not an archive (or it was packed with --shift)\n"},
      {"good.tma", 2, 1, " is not an archive packed with --shift 2\n"},
  };
  for (const Case& c : cases) {
    const std::string path = st->shell.gameDir + "/" + c.file;
    std::ostringstream out, err, unpackErr;
    EXPECT_EQ(pack::ListArchive(path, c.shift, out, err), c.status) << c.file;
    EXPECT_EQ(err.str(), c.status == 0 ? std::string() : "talemill-pack: " + path + c.said) << c.file;
    // Unpacking must refuse such a file with the same status and the same words as listing. The
    // damaged archive is left out, as its message differs.
    if (std::string(c.said).find("not an archive") != std::string::npos) {
      EXPECT_EQ(pack::UnpackArchive(path, c.shift, dir + "/out", unpackErr), 1);
      EXPECT_EQ(unpackErr.str(), err.str());
    }
  }
}

// Packing ends with the reminder that the define block must switch the archives on.
TEST_F(PackTool, PackRemindsThatTheDefineBlockNeedsTma) {
  const std::string src = dir + "/src";
  WriteFile(src + "/a.txt", "a");
  WriteFile(src + "/b.txt", "b");
  const std::pair<int, const char*> shifts[] = {{0, "`tma`"}, {1, "`tm2`"}, {2, "`tm3`"}, {3, "`tm2` and `tm3`"}};
  for (const auto& [shift, commands] : shifts) {
    pack::PackOptions opts{src, dir + "/arc.tma", shift, {}, true};
    // A fresh stream for each shift, because the whole text is compared and an earlier reminder
    // would still be in it.
    std::ostringstream err;
    ASSERT_EQ(pack::PackFolder(opts, err), 0);
    EXPECT_EQ(err.str(), "talemill-pack: wrote " + opts.output +
                             " (2 files); the game reads it only when its *define block has " + commands + "\n");
  }
  // The last field is `progress`; switched off, it silences the reminder too.
  pack::PackOptions quiet{src, dir + "/arc.tma", 0, {}, false};
  std::ostringstream err;
  ASSERT_EQ(pack::PackFolder(quiet, err), 0);
  EXPECT_EQ(err.str(), "");
}

// Unpacked files come back under lowercase names, since that is how the packer files them:
// `BG/Title.bmp` returns as `bg/title.bmp`.
TEST_F(PackTool, UnpackRoundTrips) {
  const std::string src = dir + "/src", out = dir + "/out";
  for (const auto& [name, content] : SampleFolder()) WriteFile(src + "/" + name, content);
  pack::PackOptions opts;
  opts.folder = src;
  opts.output = dir + "/arc.tma";
  std::ostringstream err;
  ASSERT_EQ(pack::PackFolder(opts, err), 0);
  ASSERT_EQ(pack::UnpackArchive(opts.output, 0, out, err), 0) << err.str();
  for (const auto& [name, content] : SampleFolder()) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string back = ReadFile(out + "/" + lower);
    // This picture went through SPB and is written anew as a BMP when unpacked, so the pixels are
    // what must survive. The other files have to return byte for byte.
    if (name == "BG/Title.bmp") {
      pack::Picture a, b;
      ASSERT_TRUE(pack::ReadBmp24(content, a));
      ASSERT_TRUE(pack::ReadBmp24(back, b));
      EXPECT_EQ(a.bgr, b.bgr);
    } else {
      EXPECT_EQ(back, content) << name;
    }
  }
}

TEST_F(PackTool, UnpackNeverWritesOutsideItsFolder) {
  // The harmless entry comes last, so it also shows that the refused names before it do not stop
  // the unpacking.
  WriteArchive("evil.tma", {Entry("..\\outside.txt", "x"), Entry("a\\..\\..\\outside2.txt", "x"),
                            Entry("/tmp/abs.txt", "x"), Entry("c:\\win.ini", "x"), Entry("ok\\fine.txt", "fine")});
  const std::string out = dir + "/out/inner";
  fs::create_directories(dir + "/out");
  // A link planted inside the target folder must not lead writes elsewhere.
  fs::create_directories(out);
  // If the link were followed, `ok\fine.txt` would land in `dir` itself, which is what the check
  // for `fine.txt` there looks for.
  fs::create_directory_symlink(dir, out + "/ok");
  std::ostringstream err;
  EXPECT_EQ(pack::UnpackArchive(st->shell.gameDir + "/evil.tma", 0, out, err), 1);
  EXPECT_FALSE(fs::exists(dir + "/out/outside.txt"));
  EXPECT_FALSE(fs::exists(dir + "/outside2.txt"));
  EXPECT_FALSE(fs::exists(dir + "/fine.txt"));
  // Other programs share `/tmp`, so a file of that name counts as a failure only when it holds
  // this entry's content.
  EXPECT_FALSE(fs::exists("/tmp/abs.txt") && ReadFile("/tmp/abs.txt") == "x");
  fs::remove(out + "/ok");
  // With the link gone the good entry is written, yet the status stays 1 because the other names
  // are still refused.
  EXPECT_EQ(pack::UnpackArchive(st->shell.gameDir + "/evil.tma", 0, out, err), 1);
  EXPECT_EQ(ReadFile(out + "/ok/fine.txt"), "fine");
}

TEST_F(PackTool, ScrambledScriptLoads) {
  const std::string script = "*define\r\ngame\r\n*start\r\n\x82\xa0\r\nend\r\n";
  for (const char* file : {"tmscript.dat", "tmscript.zat"}) {
    const std::string game = dir + "/" + file + "_game";
    WriteFile(dir + "/plain.txt", script);
    fs::create_directories(game);
    std::ostringstream err;
    // The third argument names the scrambled file in both directions: here it is the output, and
    // below, when unscrambling, the input.
    ASSERT_EQ(pack::ScrambleFile(dir + "/plain.txt", game + "/" + file, game + "/" + file, err), 0) << err.str();
    EXPECT_NE(ReadFile(game + "/" + file), script);
    st->shell.gameDir = game;
    // Emptied so that text from the first file cannot satisfy the check on the second.
    st->ScriptText.clear();
    LoadScript(*st);
    // Looks only at the start of the loaded text: the script with its CRs kept, then one line feed
    // added by loading.
    EXPECT_EQ(st->ScriptText.substr(0, script.size() + 1), script + "\n") << file;
    // Scrambling undoes itself: the same call on the scrambled file gives back the plain script.
    ASSERT_EQ(pack::ScrambleFile(game + "/" + file, dir + "/back.txt", game + "/" + file, err), 0);
    EXPECT_EQ(ReadFile(dir + "/back.txt"), script);
  }
}

// Scrambling a script with CR LF line ends warns: the CRs stay in the scrambled file, where the
// engine reads each one as text. Unscrambling says nothing.
TEST_F(PackTool, ScrambleWarnsOfCarriageReturns) {
  WriteFile(dir + "/crlf.txt", "*define\r\ngame\r\n");
  WriteFile(dir + "/lf.txt", "*define\ngame\n");
  std::ostringstream crlf, lf, back;
  ASSERT_EQ(pack::ScrambleFile(dir + "/crlf.txt", dir + "/tmscript.dat", dir + "/tmscript.dat", crlf), 0);
  // Two lines end in CR LF, but the whole output is compared, so there must be exactly one warning
  // for the file.
  EXPECT_EQ(crlf.str(), "talemill-pack: warning: " + dir +
                            "/crlf.txt has CR LF line ends; a scrambled script keeps each CR, which the engine "
                            "reads as text: save it with LF line ends first\n");
  // The restored text has the CRs again, yet nothing may be said in this direction.
  ASSERT_EQ(pack::ScrambleFile(dir + "/tmscript.dat", dir + "/back.txt", dir + "/tmscript.dat", back), 0);
  EXPECT_EQ(back.str(), "");
  ASSERT_EQ(pack::ScrambleFile(dir + "/lf.txt", dir + "/tmscript.zat", dir + "/tmscript.zat", lf), 0);
  EXPECT_EQ(lf.str(), "");
}

}  // namespace
}  // namespace talemill::test
