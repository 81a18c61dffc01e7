// The picture commands run from script text, on a fresh engine with a clock-only platform.
#include <gtest/gtest.h>

#include <filesystem>

#include "../script/script_test_engine.h"
#include "graphics/command_handlers.h"
#include "graphics/commands.h"
#include "graphics/compose.h"
#include "graphics_test_util.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/variables.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// The engine keeps a pointer to clock, so both live in one heap object whose address stays put
// when Play returns it. Members are destroyed in reverse order, so st goes before the clock it
// points to.
struct Game {
  ClockPlatform clock;
  std::unique_ptr<TestEngine> st;
  RunResult result;
  std::string dir;
};

// A w x h BMP of one colour in the case's folder.
void PutPicture(const std::string& dir, const std::string& name, int w, int h) {
  WriteFile(dir + "/" + name, MakeBmp(w, h, 24, {}, std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w) * 3, '\x40'))));
}

// Runs define in the define section and game after the start label, then returns the engine for
// inspection. The files callback runs first so that the pictures are on disk when the script asks
// for them. Screen size, platform and game folder are set before InitGraphics and the script run.
std::unique_ptr<Game> Play(const std::string& define, const std::string& game, int w = 640, int h = 480,
                           const std::function<void(const std::string&)>& files = {}) {
  auto g = std::make_unique<Game>();
  // The folder is named after the running test, so two Play calls in one test use the same name.
  g->dir = MakeTestDir(std::string("graphics_commands/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  if (files) files(g->dir);
  g->st = MakeScriptEngine("*define\n" + define + "\ngame\n*start\n" + game + "\nend\n", false);
  TestEngine& st = *g->st;
  st.ScreenWidth = w, st.ScreenHeight = h;
  st.platform = &g->clock;
  st.shell.gameDir = g->dir;
  RegisterCommands(st, GraphicsCommands());
  InitGraphics(st);
  g->result = RunCatchingExit(st, [&] {
    // The label table has to exist before GotoLabel looks up start. The define section runs first
    // so that its settings hold when the game section begins.
    BuildLabelTable(st);
    ExecuteScript(st, ExecMode::Define);
    GotoLabel(st, "start");
    ExecuteScript(st, ExecMode::Game);
  });
  return g;
}

TEST(PictureCommands, MovesAndAlphaArithmetic) {
  auto g = Play("", "lsp 5,\"p.bmp\",10,20\nmsp 5,1,2,-300\nlsp 6,\"p.bmp\",0,0\namsp 6,7,8,999\nlsp 7,\"p.bmp\",0,0,300", 640, 480,
                [](const std::string& d) { PutPicture(d, "p.bmp", 4, 4); });
  // The script closes with its own end command, so an exit with code 0 is accepted and only a
  // nonzero code fails the test.
  ASSERT_FALSE(g->result.exited && g->result.code != 0) << g->result.message;
  const GraphicsState& gs = g->st->graphics;
  // msp adds to the position lsp gave: 10 + 1 = 11 and 20 + 2 = 22.
  EXPECT_EQ(gs.slots[5].x, 11);
  EXPECT_EQ(gs.slots[5].y, 22);
  EXPECT_EQ(gs.slots[5].sprite.alpha, 0);  // -1 counts as 255, minus 300, cut to 0
  EXPECT_EQ(gs.slots[6].sprite.alpha, 255);
  EXPECT_EQ(gs.slots[6].x, 7);
  // lsp cuts its alpha argument too: 300 becomes 255.
  EXPECT_EQ(gs.slots[7].sprite.alpha, 255);
}

TEST(PictureCommands, TheSameTagMovesWithoutReadingTheFileAgain) {
  auto g = Play("", "lsp 5,\"p.bmp\",10,20", 640, 480, [](const std::string& d) { PutPicture(d, "p.bmp", 4, 4); });
  TestEngine& st = *g->st;
  // With the file gone, a second load could not find the picture, so the surface still present at
  // the end must be the one already in the slot.
  std::filesystem::remove(g->dir + "/p.bmp");
  // CmdLsp is called directly, past the command name, so the text holds only its arguments.
  // ScriptLength must change with it, as the old value belongs to a longer script.
  st.ScriptText = "5,\"p.bmp\",30,40\n";
  st.ScriptLength = static_cast<int>(st.ScriptText.size());
  const RunResult r = RunCatchingExit(st, [&] {
    st.ReadPos = 0;  // the arguments of a second lsp
    CmdLsp(st, CommandDef{"lsp", CmdLsp});
  });
  EXPECT_FALSE(r.exited) << r.message;
  EXPECT_EQ(st.graphics.slots[5].x, 30);
  EXPECT_TRUE(st.graphics.slots[5].sprite.HasSurface());
}

TEST(PictureCommands, LayerSlotsReadNoPositionAndDirtyTheScreen) {
  // After a tag starting with * the next argument is the alpha, not x: the 5 for slot 4 ends up in
  // sprite.alpha.
  auto g = Play("", "lsp 3,\"*3\"\nlsp 4,\"*1\",5");
  const GraphicsState& gs = g->st->graphics;
  EXPECT_EQ(gs.slots[3].tag, "*3");
  EXPECT_EQ(gs.slots[4].sprite.alpha, 5);
  // Dirty edges are inclusive, so 639 and 479 mean the whole 640 x 480 screen. No print follows,
  // so the region is still pending.
  EXPECT_EQ(gs.dirty.right, 639);
  EXPECT_EQ(gs.dirty.bottom, 479);
}

TEST(PictureCommands, ClearAllMovesEverySlotInUseAway) {
  auto g = Play("", "lsp 1,\"*3\"\nlsp 2,\"*3\"\ncsp -1");
  const GraphicsState& gs = g->st->graphics;
  EXPECT_EQ(gs.slots[1].x, -1000);
  EXPECT_EQ(gs.slots[2].y, -1000);
  // Slot 3 was never loaded, so csp -1 leaves its position at 0 instead of moving it to -1000.
  EXPECT_EQ(gs.slots[3].x, 0);
  EXPECT_TRUE(gs.slots[1].tag.empty());
}

TEST(PictureCommands, CharactersStandOnTheBaseLineAroundTheirCentres) {
  auto g = Play("", "ld r,\"c.bmp\",1", 640, 480, [](const std::string& d) { PutPicture(d, "c.bmp", 200, 400); });
  const Character& c = g->st->graphics.characters[2];
  // The right-hand centre is three quarters of the width, 480; minus half of the 200 pixel picture
  // that gives 380. The feet stand at the bottom edge: 480 - 400 = 80.
  EXPECT_EQ(c.x, 380);
  EXPECT_EQ(c.y, 80);
  // x is none of the position letters, so the character on the left keeps its tag. ld with effect
  // 0 leaves its change pending until the effect of cl shows it.
  auto cleared = Play("", "ld l,\"c.bmp\",0\ncl x,1", 640, 480, [](const std::string& d) { PutPicture(d, "c.bmp", 20, 40); });
  EXPECT_FALSE(cleared->st->graphics.characters[0].tag.empty());
  EXPECT_TRUE(cleared->st->graphics.dirty.IsZero());  // shown by cl's effect argument
}

TEST(PictureCommands, SmallBackgroundsAreCentredOnBlack) {
  auto g = Play("", "bg \"b.bmp\",1", 640, 480, [](const std::string& d) { PutPicture(d, "b.bmp", 320, 240); });
  const Surface& screen = g->st->graphics.screen.surface;
  // The margins are (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120, so the picture covers 160 to
  // 479 by 120 to 359. The four points lie just inside and just outside two opposite corners.
  EXPECT_EQ(PixelAt(screen, 159, 119), (Bgr{0, 0, 0}));
  EXPECT_EQ(PixelAt(screen, 160, 120), (Bgr{0x40, 0x40, 0x40}));
  EXPECT_EQ(PixelAt(screen, 479, 359), (Bgr{0x40, 0x40, 0x40}));
  EXPECT_EQ(PixelAt(screen, 480, 360), (Bgr{0, 0, 0}));
  EXPECT_EQ(g->st->graphics.backgroundName, "b.bmp");
  auto colour = Play("", "bg #102030,1");
  // The script writes red first and Bgr holds blue first, so #102030 reads back as 0x30, 0x20,
  // 0x10.
  EXPECT_EQ(PixelAt(colour->st->graphics.screen.surface, 5, 5), (Bgr{0x30, 0x20, 0x10}));
  EXPECT_EQ(colour->st->graphics.backgroundName, "#102030");
}

TEST(PictureCommands, PrintZeroKeepsTheChangesPending) {
  // Effect 0 presents nothing: the screen surface stays black while the dirty region still covers
  // the full width.
  auto g = Play("", "bg white,0\nprint 0");
  EXPECT_EQ(g->st->graphics.dirty.right, 639);
  EXPECT_EQ(PixelAt(g->st->graphics.screen.surface, 1, 1), (Bgr{0, 0, 0}));
}

TEST(PictureCommands, QueriesFillTheirVariables) {
  auto g = Play("", "lsp 9,\":a/3,0,3;p.bmp\",0,0\ngetspsize 9,%1,%2,%3\ngetspmode %4,9\ngetwindowsize %5,%6\nseteffectspeed 1\ngeteffectspeed %7",
                320, 240, [](const std::string& d) { PutPicture(d, "p.bmp", 60, 5); });
  TestEngine& st = *g->st;
  // The 60 pixel width is split into 3 cells of 20, and mode a gives half of a cell to its mask,
  // which leaves 10.
  EXPECT_EQ(GetNumVar(st, 1), 10);
  EXPECT_EQ(GetNumVar(st, 2), 5);
  EXPECT_EQ(GetNumVar(st, 3), 3);
  EXPECT_EQ(GetNumVar(st, 4), 1);
  EXPECT_EQ(GetNumVar(st, 5), 320);
  EXPECT_EQ(GetNumVar(st, 6), 240);
  EXPECT_EQ(GetNumVar(st, 7), 1);
}

TEST(PictureCommands, ErrorsNameTheirCommand) {
  // The bad command goes in define or game, whichever section it belongs to, and the other string
  // stays empty. Numbers 300 and 7 show that an effect number out of range and one merely
  // undefined end with the same message.
  struct Case {
    const char* define;
    const char* game;
    const char* title;
    const char* message;
  } cases[] = {
      {"humanz 1000", "", "エラー", "humanz指定が範囲外です。"},
      {"effect 1,10,100", "", "パラメータエラー", "effect命令の第一パラメータは2～255です。"},
      {"", "print 300", "エラー", "未定義のエフェクトを使いました"},
      {"", "print 7", "エラー", "未定義のエフェクトを使いました"},
      {"", "msp 3,1,1", "エラー", "定義されていないスプライト3を使おうとしました。"},
      {"", "monocro 5", "構文エラー", "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。"},
      {"", "geteffectspeed 5", "構文エラー", "geteffectspeedの第一引数は数字変数です。"},
  };
  for (const Case& c : cases) {
    auto g = Play(c.define, c.game);
    EXPECT_TRUE(g->result.exited) << c.game << c.define;
    EXPECT_EQ(g->result.title, c.title) << c.game << c.define;
    EXPECT_EQ(g->result.message, c.message) << c.game << c.define;
  }
  auto stored = Play("humanz 1000", "");
  // humanz is stored before its range check stops the script, so the refused 1000 can still be
  // read back.
  EXPECT_EQ(stored->st->graphics.humanz, 1000);
}

}  // namespace
}  // namespace talemill::test
