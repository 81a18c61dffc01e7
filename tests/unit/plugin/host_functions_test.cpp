// The host table's drawing, window and resource functions against hostile arguments: bad
// sprite numbers and contexts are refused without touching a picture, cells and strengths are
// clamped, positions at the int extremes draw within the picture, fixed buffers are terminated.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "../graphics/graphics_test_util.h"
#include "encoders.h"
#include "platform/files.h"
#include "plugin/host_api_internal.h"
#include "plugin/host_api.h"
#include "plugin/reader_plugins.h"
#include "test_support.h"

namespace talemill::test {
namespace {

struct HostFixture {
  std::unique_ptr<GraphicsFixture> g = std::make_unique<GraphicsFixture>(64, 48);
  EngineState& st = g->st;
  const TalemillHost& h = HostTable(st);

  // Sprite n holding a w x h picture of `cells` cells, each a colour of its own (cell i: blue i+1).
  void PutSprite(int n, int w, int h, int cells, TransMode mode = TransMode::Copy) {
    Sprite& s = st.graphics.slots[static_cast<size_t>(n)].sprite;
    s = SolidSprite(w, h, Bgr{0, 0, 0}, mode);
    s.cellCount = cells;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) SetPixel(s.surface, x, y, Bgr{static_cast<uint8_t>(x / (w / cells) + 1), 0, 0});
    }
  }
  std::vector<uint8_t> Screen() const { return st.graphics.screen.surface.pixels; }
};

const int kBadSprites[] = {-1, 1000, INT_MIN, INT_MAX};

TEST(PluginHostDrawing, BadSpriteNumbersAreRefusedAndDrawNothing) {
  HostFixture f;
  f.PutSprite(0, 8, 8, 1);
  const auto before = f.Screen();
  void* screen = f.h.TmilGetDestDC(&f.h);
  for (const int n : kBadSprites) {
    int w = 7, ht = 7, cells = 7;
    EXPECT_EQ(f.h.GetSpriteData(&f.h, n, &w, &ht, &cells), 0) << n;
    EXPECT_EQ(w + ht + cells, 0) << n;
    EXPECT_EQ(f.h.BltSpriteTo(&f.h, screen, n), 0) << n;
    EXPECT_EQ(f.h.DrawSP(&f.h, n, 0, 255, 0, 0), 0) << n;
    EXPECT_EQ(f.h.DrawSP2(&f.h, n, 0, 255, 10, 10, 100, 100, 0), 0) << n;
    EXPECT_EQ(f.h.RenderSprite(&f.h, n, 0, 0, 0, 255), 0) << n;
  }
  // A free slot has no picture to draw.
  EXPECT_EQ(f.h.DrawSP(&f.h, 5, 0, 255, 0, 0), 0);
  EXPECT_EQ(f.Screen(), before);
}

TEST(PluginHostDrawing, OnlyTheHandedOutContextsAreAccepted) {
  HostFixture f;
  f.PutSprite(1, 4, 4, 1);
  int local = 0;
  const std::vector<void*> bad = {nullptr, &local, &f.st, const_cast<TalemillHost*>(&f.h),
                                  reinterpret_cast<void*>(uintptr_t{1}), &f.st.graphics.background};
  for (void* context : bad) {
    EXPECT_EQ(f.h.BltSpriteTo(&f.h, context, 1), 0) << context;
    EXPECT_EQ(f.h.BltBGTo(&f.h, context), 0) << context;
  }
  const int presents = f.g->clock.presents;
  EXPECT_EQ(f.h.BltSpriteTo(&f.h, f.h.TmilGetSrcDC(&f.h), 1), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 3, 3), (Bgr{1, 0, 0}));
  EXPECT_EQ(f.g->clock.presents, presents);
  // The window context draws on the screen picture and shows it.
  EXPECT_EQ(f.h.BltSpriteTo(&f.h, f.h.TmilGetWindow(&f.h), 1), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 0, 0), (Bgr{1, 0, 0}));
  EXPECT_EQ(f.g->clock.presents, presents + 1);
  // Without a table nothing is reached.
  EXPECT_EQ(f.h.BltSpriteTo(nullptr, f.h.TmilGetDestDC(&f.h), 1), 0);
  EXPECT_EQ(f.h.TmilGetDestDC(nullptr), nullptr);
}

TEST(PluginHostDrawing, CellsAndStrengthsAreClamped) {
  struct Case {
    int cell, alpha, wantCell, wantAlpha;
  };
  const Case cases[] = {{99, 255, 2, 255}, {3, 255, 2, 255}, {-5, 255, 0, 255}, {INT_MIN, 1000, 0, 255},
                        {1, -7, 1, 0},     {INT_MAX, INT_MIN, 2, 0}};
  for (const Case& c : cases) {
    HostFixture f;
    f.PutSprite(2, 30, 10, 3);
    Sprite& s = f.st.graphics.slots[2].sprite;
    ASSERT_EQ(f.h.DrawSP(&f.h, 2, c.cell, c.alpha, 0, 0), 1);
    EXPECT_EQ(s.cell, c.wantCell) << c.cell;
    EXPECT_EQ(s.alpha, c.wantAlpha) << c.alpha;
    if (c.wantAlpha == 255) {
      EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 0, 0).b, c.wantCell + 1) << c.cell;
    }
    ASSERT_EQ(f.h.RenderSprite(&f.h, 2, c.cell, 0, 0, c.alpha), 1);
    EXPECT_EQ(s.cell, c.wantCell) << c.cell;
    EXPECT_EQ(s.alpha, c.wantAlpha) << c.alpha;
    ASSERT_EQ(f.h.DrawSP2(&f.h, 2, c.cell, c.alpha, 5, 5, 100, 100, 0), 1);
    EXPECT_EQ(s.cell, c.wantCell) << c.cell;
  }
}

TEST(PluginHostDrawing, ExtremePositionsAndPlacementsStayInsideThePictures) {
  HostFixture f;
  f.PutSprite(3, 16, 16, 1);
  const int values[] = {INT_MIN, -1, 0, 63, INT_MAX};
  for (const int v : values) {
    EXPECT_EQ(f.h.DrawSP(&f.h, 3, 0, 255, v, v), 1) << v;
    EXPECT_EQ(f.h.RenderSprite(&f.h, 3, 0, v, v, 128), 1) << v;
    EXPECT_EQ(f.h.DrawSP2(&f.h, 3, 0, 255, v, v, v, v, v), 1) << v;
    EXPECT_EQ(f.h.DrawBG2(&f.h, v, v, v, v, v), 1) << v;
  }
  // DrawBG2 leaves the background as one opaque cell.
  EXPECT_EQ(f.st.graphics.background.cellCount, 1);
  EXPECT_EQ(f.st.graphics.background.transMode, TransMode::Copy);
  EXPECT_EQ(f.st.graphics.background.alpha, 255);
}

TEST(PluginHostDrawing, TheBackgroundGoesWhereItIsAsked) {
  HostFixture f;
  FillSurface(f.st.graphics.background.surface, 0x102030);
  EXPECT_EQ(f.h.DrawBG(&f.h), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 63, 47), (Bgr{0x30, 0x20, 0x10}));
  EXPECT_EQ(f.h.BltBGTo(&f.h, f.h.TmilGetSrcDC(&f.h)), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 0, 0), (Bgr{0x30, 0x20, 0x10}));
  // An 8-bit sprite is copied through its palette, cut to the picture it lands on.
  Sprite& s = f.st.graphics.slots[7].sprite;
  ResizeSurface(s.surface, 100, 3, 8);
  s.surface.palette[0] = 0xABCDEF;
  EXPECT_EQ(f.h.BltSpriteTo(&f.h, f.h.TmilGetSrcDC(&f.h), 7), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 63, 2), (Bgr{0xEF, 0xCD, 0xAB}));
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 63, 3), (Bgr{0x30, 0x20, 0x10}));
}

TEST(PluginHostDrawing, SpriteDataGivesTheVisibleCellWidth) {
  HostFixture f;
  f.PutSprite(4, 400, 20, 4, TransMode::Alpha);
  int w = 0, ht = 0, cells = 0;
  EXPECT_EQ(f.h.GetSpriteData(&f.h, 4, &w, &ht, &cells), 4);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(ht, 20);
  EXPECT_EQ(cells, 4);
  EXPECT_EQ(f.h.GetSpriteData(&f.h, 4, nullptr, nullptr, nullptr), 4);
}

TEST(PluginHostDrawing, FillsTakeTheLowBytesAndEmptyTheScreenTag) {
  HostFixture f;
  f.st.graphics.screen.tag = "bg.bmp";
  EXPECT_EQ(f.h.DrawFill(&f.h, 0x1FF, -1, 256), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 10, 10), (Bgr{0, 255, 255}));
  EXPECT_TRUE(f.st.graphics.screen.tag.empty());
  EXPECT_EQ(f.h.DrawClear(&f.h), 1);
  EXPECT_EQ(PixelAt(f.st.graphics.screen.surface, 63, 47), (Bgr{0, 0, 0}));
}

TEST(PluginHostWindow, FontFaceIsCutToItsBufferAndTerminated) {
  HostFixture f;
  std::vector<char> face(TALEMILL_FONT_FACE_BYTES + 16, 'X');
  int index = -3;
  // A face longer than the buffer, ending in two-byte characters: cut before one, terminated.
  f.st.text.nextPageFace = std::string(TALEMILL_FONT_FACE_BYTES - 2, 'a') + "\x82\xa0\x82\xa0";
  f.h.TmilGetFontType(&f.h, face.data(), &index);
  EXPECT_EQ(std::strlen(face.data()), static_cast<size_t>(TALEMILL_FONT_FACE_BYTES - 2));
  EXPECT_EQ(face[TALEMILL_FONT_FACE_BYTES], 'X');  // nothing past the buffer
  EXPECT_EQ(index, -3);                            // not an installed face: left alone
  f.st.shell.menu.fontFaces = {"one", "two"};
  f.st.text.nextPageFace = "two";
  f.h.TmilGetFontType(&f.h, face.data(), &index);
  EXPECT_STREQ(face.data(), "two");
  EXPECT_EQ(index, 1);
  f.h.TmilGetFontType(&f.h, nullptr, nullptr);
  f.h.TmilGetFontType(nullptr, face.data(), &index);
}

TEST(PluginHostWindow, EventsAndRefreshWithoutAnEngineFailSoftly) {
  HostFixture f;
  EXPECT_EQ(f.h.TmilDoEvents(nullptr), 1);  // nothing to run for: return
  EXPECT_EQ(f.h.TmilRefreshWindow(nullptr), 0);
  EXPECT_EQ(f.h.TmilRefreshWindow(&f.h), 1);
  EXPECT_EQ(f.h.TmilDoEvents(&f.h), 0);
  f.st.shell.ShutdownInProgress = true;
  EXPECT_EQ(f.h.TmilDoEvents(&f.h), 1);
}

TEST(PluginHostResources, PictureCopiesAreTrackedAndFreedOnce) {
  HostFixture f;
  f.st.shell.gameDir = MakeTestDir("plugin_host_dib");
  WriteFile(f.st.shell.gameDir + "/pic.bmp", MakeBmp(3, 2, 24, {}, {BgrRow({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
                                                                     BgrRow({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}})}));
  PluginDib dib{7, 7, 7, reinterpret_cast<unsigned char*>(&f)};
  f.h.AllocDIB(&f.h, &dib, "pic.bmp");
  ASSERT_NE(dib.pixels, nullptr);
  EXPECT_EQ(dib.width, 3);
  EXPECT_EQ(dib.height, 2);
  EXPECT_EQ(dib.paletteCount, 0);
  // Bottom-up: the first row in memory is the picture's bottom row; the top row follows.
  EXPECT_EQ(dib.pixels[TALEMILL_ROW_BYTES(3) + 3], 4);
  EXPECT_EQ(f.st.plugin.dibs.size(), 1u);

  // A record the engine did not fill is left alone; a copy is freed once.
  unsigned char foreign[4] = {};
  PluginDib other{1, 1, 0, foreign};
  f.h.FreeDIB(&f.h, &other);
  EXPECT_EQ(other.pixels, foreign);
  PluginDib copy = dib;
  f.h.FreeDIB(&f.h, &dib);
  EXPECT_EQ(dib.pixels, nullptr);
  EXPECT_TRUE(f.st.plugin.dibs.empty());
  f.h.FreeDIB(&f.h, &copy);  // freed already: nothing happens
  f.h.FreeDIB(&f.h, nullptr);

  // A missing picture under noloaderror, a null tag, a null record: all four fields 0.
  f.st.script.options.noLoadError = true;
  dib = PluginDib{7, 7, 7, foreign};
  f.h.AllocDIB(&f.h, &dib, "missing.bmp");
  EXPECT_EQ(dib.width + dib.height + dib.paletteCount, 0);
  EXPECT_EQ(dib.pixels, nullptr);
  dib = PluginDib{7, 7, 7, foreign};
  f.h.AllocDIB(&f.h, &dib, nullptr);
  EXPECT_EQ(dib.pixels, nullptr);
  f.h.AllocDIB(&f.h, nullptr, "pic.bmp");
  EXPECT_TRUE(f.st.plugin.dibs.empty());
}

TEST(PluginHostResources, ArchiveLookupWritesNothingWhenNotFound) {
  HostFixture f;
  f.st.shell.gameDir = MakeTestDir("plugin_host_tma");
  std::vector<char> path(TALEMILL_PATH_BYTES, 'X');
  int offset = -5, length = -5;
  EXPECT_EQ(f.h.TMAGetFile(&f.h, "none.ogg", path.data(), &offset, &length), 0);
  EXPECT_EQ(path[0], 'X');
  EXPECT_EQ(offset, -5);
  EXPECT_EQ(length, -5);
  EXPECT_EQ(f.h.TMAGetFile(&f.h, nullptr, path.data(), &offset, &length), 0);
  EXPECT_EQ(f.h.TMAGetFile(nullptr, "none.ogg", path.data(), &offset, &length), 0);
}

// The archive's whole path reaches the plug-in, up to the longest one its buffer holds.
TEST(PluginHostResources, ArchiveLookupGivesTheArchivesWholePath) {
  HostFixture f;
  std::string dir = MakeTestDir("plugin_host_tma_path");
  const std::string archive = "/arc.tma";
  // Folders to make the archive's path exactly as long as the buffer holds, its zero included.
  while (dir.size() + archive.size() < TALEMILL_PATH_BYTES - 1) {
    dir += "/" + std::string(std::min<size_t>(200, TALEMILL_PATH_BYTES - 2 - dir.size() - archive.size()), 'd');
  }
  std::filesystem::create_directories(dir);
  pack::PackedEntry entry;
  entry.name = "notes\\first.txt";
  entry.stored = "first";
  entry.expandedSize = 5;
  WriteFile(dir + archive, pack::WriteTma({entry}));
  f.st.shell.gameDir = dir;
  f.st.archive.archivesOn = true;
  std::vector<char> path(TALEMILL_PATH_BYTES, 'X');
  int offset = -1, length = -1;
  ASSERT_EQ(f.h.TMAGetFile(&f.h, "NOTES/First.txt", path.data(), &offset, &length), 1);
  EXPECT_EQ(std::string(path.data()), dir + archive);
  EXPECT_EQ(std::string(path.data()).size(), size_t{TALEMILL_PATH_BYTES - 1});
  EXPECT_EQ(length, 5);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path.data(), bytes));
  EXPECT_EQ(bytes.substr(static_cast<size_t>(offset), 5), "first");
}

// One byte more than the buffer holds: nothing is written, rather than a cut path that would
// name another file.
TEST(PluginHostResources, APathThatDoesNotFitIsRefusedWhole) {
  std::vector<char> buffer(TALEMILL_PATH_BYTES, 'X');
  EXPECT_FALSE(CopyWholePath(std::string(TALEMILL_PATH_BYTES, 'a'), buffer.data()));
  EXPECT_EQ(buffer, std::vector<char>(TALEMILL_PATH_BYTES, 'X'));
  EXPECT_TRUE(CopyWholePath(std::string(TALEMILL_PATH_BYTES - 1, 'a'), buffer.data()));
  EXPECT_EQ(buffer.back(), '\0');
  EXPECT_EQ(buffer[TALEMILL_PATH_BYTES - 2], 'a');
  EXPECT_FALSE(CopyWholePath("/arc.tma", nullptr));
}

}  // namespace
}  // namespace talemill::test

namespace talemill::test {
namespace {

TEST(PluginReaders, PictureHeadersTheSurfacesCannotHoldAreRefused) {
  auto g = std::make_unique<GraphicsFixture>(8, 8);
  TalemillPictureInfo good{};
  good.size = 40, good.width = 2, good.height = 2, good.planes = 1, good.bitCount = 24;
  struct Case {
    const char* what;
    void (*spoil)(TalemillPictureInfo&);
  };
  const Case bad[] = {
      {"size 39", [](TalemillPictureInfo& i) { i.size = 39; }},
      {"size 124", [](TalemillPictureInfo& i) { i.size = 124; }},
      {"compressed", [](TalemillPictureInfo& i) { i.compression = 1; }},
      {"16 bits", [](TalemillPictureInfo& i) { i.bitCount = 16; }},
      {"32 bits", [](TalemillPictureInfo& i) { i.bitCount = 32; }},
      {"0 bits", [](TalemillPictureInfo& i) { i.bitCount = 0; }},
      {"width 0", [](TalemillPictureInfo& i) { i.width = 0; }},
      {"width -1", [](TalemillPictureInfo& i) { i.width = -1; }},
      {"width 16385", [](TalemillPictureInfo& i) { i.width = 16385; }},
      {"height 0", [](TalemillPictureInfo& i) { i.height = 0; }},
      {"top-down", [](TalemillPictureInfo& i) { i.height = -2; }},
      {"height INT_MAX", [](TalemillPictureInfo& i) { i.height = INT_MAX; }},
      {"257 colours", [](TalemillPictureInfo& i) { i.bitCount = 8, i.colorsUsed = 257; }},
      {"past the budget", [](TalemillPictureInfo& i) { i.width = i.height = 16384; }},
  };
  g->st.graphics.pictureBudget->limitBytes = 1 << 20;
  const std::vector<unsigned char> bits(16, 7);
  for (const Case& c : bad) {
    TalemillPictureInfo info = good;
    c.spoil(info);
    Surface out;
    EXPECT_FALSE(CopyPluginPicture(g->st, info, bits.data(), out)) << c.what;
    EXPECT_TRUE(out.Empty()) << c.what;
  }
  Surface out;
  ASSERT_TRUE(CopyPluginPicture(g->st, good, bits.data(), out));
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.pixels, std::vector<uint8_t>(16, 7));  // two rows of 8 bytes
  // An 8-bit picture without a colour count has 256 palette entries, taken without their top byte.
  TalemillPictureInfo indexed = good;
  indexed.bitCount = 8;
  indexed.palette[255] = 0xFF123456;
  ASSERT_TRUE(CopyPluginPicture(g->st, indexed, bits.data(), out));
  EXPECT_EQ(out.bitsPerPixel, 8);
  EXPECT_EQ(out.palette[255], 0x123456u);
}

}  // namespace
}  // namespace talemill::test
