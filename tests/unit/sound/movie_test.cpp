// Movies: the decoder (frames, their times, the conversion into a rectangle, damaged files) and
// the player (the commands, the temporary file of an archived movie, a movie replacing another,
// looping, the sound at the music volume, winexec's stops).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "core/engine_state.h"
#include "encoders.h"
#include "platform/movie_decode.h"
#include "script/command_table.h"
#include "script/variables.h"
#include "sound/commands.h"
#include "sound/movie.h"
#include "sound/runtime.h"
#include "sound/sound.h"
#include "sound_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

std::string MovieBytes(const std::string& name) {
  return ReadFile(std::string(TALEMILL_SOURCE_DIR) + "/tests/movies/" + name);
}

// Asks for the bit-exact decode, so pixel comparisons give the same result on each run. The error
// text is dropped: a failed open shows up only as a null pointer, which callers have to assert
// before use.
std::unique_ptr<platform::MovieDecoder> OpenTestMovie(const std::string& name) {
  std::string error;
  platform::MovieLimits limits;
  limits.exact = true;
  return platform::OpenMovieBytes(MovieBytes(name), limits, error);
}

// A 24-bit surface with each byte zero, so any byte that is not zero afterwards was written by
// ShowFrame. Rows are `stride` bytes apart, which is why the tests reach pixels through Row() and
// not through width times three.
Surface Blank(int w, int h) {
  Surface s;
  s.width = w, s.height = h, s.bitsPerPixel = 24, s.stride = StrideFor(w, 24);
  s.pixels.assign(static_cast<size_t>(s.stride) * h, 0);
  return s;
}

TEST(MovieDecode, FramesComeInTimeOrderWithTheirSound) {
  for (const char* name : {"op.mpg", "clip.avi"}) {
    auto dec = OpenTestMovie(name);
    ASSERT_TRUE(dec) << name;
    EXPECT_TRUE(dec->HasVideo());
    EXPECT_TRUE(dec->HasAudio());
    EXPECT_EQ(dec->Width(), 160);
    EXPECT_EQ(dec->Height(), 120);
    int frames = 0;
    int64_t last = -1;
    // Both conditions are needed: ReadAhead may have nothing more to decode while frames still
    // wait in the queue, and it may also return true with no frame queued, in which case the loop
    // just asks again. DropFrame is what empties the queue, so without it the loop would not end.
    while (dec->ReadAhead(0) || dec->QueuedFrames() > 0) {
      if (dec->QueuedFrames() == 0) continue;
      EXPECT_GE(dec->FrameTime(0), last) << name;
      last = dec->FrameTime(0);
      dec->DropFrame();
      ++frames;
    }
    const int fps = std::string(name) == "op.mpg" ? 25 : 10;
    EXPECT_EQ(frames, fps) << name << ": one second of frames";
    // The last frame starts one frame length before the end of the second: 1000 - 40 = 960 ms at
    // 25 frames a second, 1000 - 100 = 900 ms at 10. The 60 ms leave room for how each container
    // stamps its times.
    EXPECT_NEAR(static_cast<double>(last), 1000.0 - 1000.0 / fps, 60.0) << name;
    EXPECT_NEAR(static_cast<double>(dec->AudioFramesProduced()), 44100.0, 2000.0) << name << ": a second of sound";
  }
}

TEST(MovieDecode, AFrameGoesIntoItsRectangleTheRightWayUpAndIsCutAtTheEdges) {
  auto whole = OpenTestMovie("op.mpg");
  auto shifted = OpenTestMovie("op.mpg");
  ASSERT_TRUE(whole && shifted);
  ASSERT_TRUE(whole->ReadAhead(0) && shifted->ReadAhead(0));
  Surface a = Blank(160, 120), b = Blank(160, 120);
  ASSERT_TRUE(whole->ShowFrame(a, 0, 0, 160, 120));
  // Shifted 20 right and 10 up: the frame's top rows are cut off.
  ASSERT_TRUE(shifted->ShowFrame(b, 20, -10, 160, 120));
  // Ten rows were cut at the top, so row y of b holds row y + 10 of a, and row 109 is the last one
  // with a source row (119). On the right 20 columns fall off the surface, which leaves 140 pixels
  // of 3 bytes, starting 60 bytes into b's row.
  for (int y = 0; y < 110; ++y) {
    ASSERT_EQ(0, std::memcmp(b.Row(y) + 3 * 20, a.Row(y + 10), 3 * 140)) << "row " << y;
  }
  EXPECT_EQ(b.Row(50)[0], 0) << "left of the rectangle stays as it was";
  // Rectangles that miss the surface, or are beyond any screen's size, draw nothing.
  const std::vector<uint8_t> before = b.pixels;
  // The first two lie far off to either side, close enough to the limits of int to upset careless
  // edge sums. The third does cover the surface and draws nothing only because of its size. The
  // last one ends at -1000 in both directions. ShowFrame still returns true each time: drawing
  // nothing is no failure.
  for (const auto& r : std::vector<std::array<int, 4>>{{2000000000, 0, 160, 120}, {-2000000000, 0, 160, 120},
                                                      {0, 0, 100000, 100000}, {-5000, -5000, 4000, 4000}}) {
    ASSERT_TRUE(shifted->ReadAhead(0));
    ASSERT_TRUE(shifted->ShowFrame(b, r[0], r[1], r[2], r[3]));
    EXPECT_EQ(b.pixels, before) << r[0] << "," << r[1] << " " << r[2] << "x" << r[3];
  }
  // The test picture's colour bars: white at the top left is not where the bottom-up rows put
  // the picture's last row (the gradient).
  const uint8_t* topLeft = a.Row(2) + 3 * 2;
  // The limit applies to the three colour bytes added up, so it allows an average of just under 60
  // for each. A white pixel would add up to 765.
  EXPECT_LT(topLeft[0] + topLeft[1] + topLeft[2], 3 * 60) << "testsrc starts with a black bar at its top left";
}

// The window decodes and converts by its fastest paths, headless runs bit-exactly: the pictures
// differ by rounding only, the right way up, at the rectangle's place.
TEST(MovieDecode, TheWindowsFastPathShowsTheBitExactPicture) {
  std::string error;
  auto fast = platform::OpenMovieBytes(MovieBytes("op.mpg"), {}, error);
  auto exact = OpenTestMovie("op.mpg");
  ASSERT_TRUE(fast && exact);
  int frames = 0;
  // Both decoders move on one frame per round, so the same frame of each is compared. If either
  // ended early the loop would stop quietly, which is why the count of 25 is checked after it.
  while (fast->ReadAhead(0) && exact->ReadAhead(0)) {
    Surface a = Blank(180, 130), b = Blank(180, 130);
    ASSERT_TRUE(fast->ShowFrame(a, 10, 5, 160, 120));
    ASSERT_TRUE(exact->ShowFrame(b, 10, 5, 160, 120));
    // The bit-exact conversion interpolates the chroma, the fast ones repeat each sample: only
    // the sharp colour edges of the test picture differ by more than rounding.
    int64_t total = 0, far = 0;
    // Two measures, because a mean alone would hide a small area that is badly wrong. `total`
    // gives the mean difference per byte, and `far` counts the bytes more than 16 levels apart,
    // which may be at most 3 in 100. The black margin around the picture is part of both.
    for (size_t i = 0; i < a.pixels.size(); ++i) {
      const int d = std::abs(a.pixels[i] - b.pixels[i]);
      total += d, far += d > 16;
    }
    const auto bytes = static_cast<double>(a.pixels.size());
    EXPECT_LT(static_cast<double>(total) / bytes, 3.0) << "frame " << frames;
    EXPECT_LT(static_cast<double>(far) / bytes, 0.03) << "frame " << frames;
    EXPECT_EQ(a.Row(2)[0], 0) << "left of the rectangle stays as it was";
    ++frames;
  }
  EXPECT_EQ(frames, 25);
}

TEST(MovieDecode, DamagedFilesAreRefusedOrEndWithoutHanging) {
  std::string error;
  EXPECT_FALSE(platform::OpenMovieBytes("not a movie at all", {}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::OpenMovieBytes("", {}, error));
  // The first half of the movie and then noise: what decodes plays, then the end comes.
  std::string cut = MovieBytes("op.mpg");
  // The noise is worked out from the offset, so each run damages the file in the same way. The
  // first half stays whole, which lets the movie open before the damage is met.
  for (size_t i = cut.size() / 2; i < cut.size(); ++i) cut[i] = static_cast<char>(i * 7);
  auto dec = platform::OpenMovieBytes(cut, {}, error);
  ASSERT_TRUE(dec);
  int turns = 0;
  // The turn limit makes a decoder that never reaches its end fail the test instead of blocking
  // it. Each turn takes both frames and sound out, so neither queue can fill up and stall the
  // other. DropFrame also runs when no frame is queued, and TakeAudio with a null buffer and a
  // count of 0, so both have to bear that.
  while ((dec->ReadAhead(4096) || dec->QueuedFrames() > 0) && turns < 10000) {
    dec->DropFrame();
    dec->TakeAudio(nullptr, 0);
    std::vector<int16_t> sink(2 * 4096);
    dec->TakeAudio(sink.data(), 4096);
    ++turns;
  }
  EXPECT_LT(turns, 10000);
}

TEST(MovieDecode, NamesInsideAFileOpenNothing) {
  // Playlists and file lists name other files; a movie file that is one is refused, even where
  // the files it names are movies beside it.
  const std::string dir = MakeTestDir("sound/movie_lists");
  WriteFile(dir + "/op.mpg", MovieBytes("op.mpg"));
  const struct {
    const char* name;
    const char* text;
  } lists[] = {
      {"list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nop.mpg\n#EXT-X-ENDLIST\n"},
      {"list.ffconcat", "ffconcat version 1.0\nfile op.mpg\n"},
  };
  std::string error;
  // The movie opens by itself from this folder, so when the lists beside it are refused, the cause
  // is the list and not the movie they name.
  ASSERT_TRUE(platform::OpenMovieFile(dir + "/op.mpg", {}, error));
  // Each list is tried from disk, where the name in it could be found beside it, and from memory,
  // where there is no folder to look in.
  for (const auto& l : lists) {
    WriteFile(dir + "/" + l.name, l.text);
    EXPECT_FALSE(platform::OpenMovieFile(dir + "/" + l.name, {}, error)) << l.name;
    EXPECT_FALSE(platform::OpenMovieBytes(l.text, {}, error)) << l.name;
  }
}

TEST(MovieDecode, ATooLargeVideoIsRefusedFromItsHeader) {
  platform::MovieLimits limits;
  // The clip is 160 by 120, so its picture is over this limit in both directions.
  limits.maxSide = 100;
  std::string error;
  auto dec = platform::OpenMovieBytes(MovieBytes("clip.avi"), limits, error);
  // The sound alone still plays.
  ASSERT_TRUE(dec);
  EXPECT_FALSE(dec->HasVideo());
  EXPECT_TRUE(dec->HasAudio());
}

// The movie commands come on top of the sound commands that MakeSoundEngine registers. Each engine
// name has its own temporary folder, so the file counts below see only what that test's movies
// leave there. The screen has the size of the test movies.
std::unique_ptr<SoundTestEngine> MovieEngine(const std::string& name) {
  auto e = MakeSoundEngine(name);
  RegisterCommands(*e->st, MovieCommands());
  e->st->TempFolder = MakeTestDir("sound/movie_temp/" + name);
  e->st->ScreenWidth = 160, e->st->ScreenHeight = 120;
  return e;
}

// Returns the movie events since the last call. It clears the whole transcript, the lines of other
// kinds included, so a test that also wants those has to read them first. The spaces around the
// word match the event's kind and not a file name that contains it.
std::vector<std::string> MovieLines(SoundTestEngine& e) {
  std::vector<std::string> out;
  for (const std::string& l : e.platform.lines) {
    if (l.find(" movie ") != std::string::npos) out.push_back(l);
  }
  e.platform.lines.clear();
  return out;
}

size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& f : fs::directory_iterator(dir)) n += f.is_regular_file() ? 1 : 0;
  return n;
}

// Writes an archive with this one entry, its bytes stored as they are, so the stored and the
// expanded size agree. No loose file is written, which leaves the archive as the only source. A
// second call on the same engine replaces arc.tma and with it the first movie.
void PackMovie(SoundTestEngine& e, const std::string& name, const std::string& bytes) {
  pack::PackedEntry entry;
  entry.name = name;
  entry.stored = bytes;
  entry.expandedSize = static_cast<uint32_t>(bytes.size());
  e.WriteGameFile("arc.tma", pack::WriteTma({entry}));
  e.st->archive.archivesOn = true;
}

TEST(MoviePlayer, AMovieFromTheArchivesPlaysFromATemporaryFileThatIsRemoved) {
  auto e = MovieEngine("archived");
  PackMovie(*e, "movie\\op.mpg", MovieBytes("op.mpg"));
  // The name differs in case from the packed entry, so this also checks that the lookup ignores
  // case. Without `async` the command returns only when the movie is over, which is why both lines
  // and the clock can be checked right after it.
  ASSERT_FALSE(e->Run("mpegplay \"Movie\\OP.mpg\",0").exited);
  const auto lines = MovieLines(*e);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("event=start"), std::string::npos);
  EXPECT_NE(lines[1].find("reason=end"), std::string::npos);
  EXPECT_GE(e->platform.now, 900u) << "the wait lasted the movie";
  EXPECT_EQ(FilesIn(e->st->TempFolder), 0u);
}

TEST(MoviePlayer, ANewMovieStopsTheAsyncOneAndRemovesItsTemporaryFile) {
  auto e = MovieEngine("replaced");
  PackMovie(*e, "op.mpg", MovieBytes("op.mpg"));
  e->WriteGameFile("clip.avi", MovieBytes("clip.avi"));
  ASSERT_FALSE(e->Run("movie \"op.mpg\",loop,async").exited);
  EXPECT_TRUE(MoviePlaying(*e->st));
  EXPECT_EQ(FilesIn(e->st->TempFolder), 1u) << "the archived movie plays from its temporary file";
  e->Tick(2500);  // loops past its end
  EXPECT_TRUE(MoviePlaying(*e->st));
  ASSERT_FALSE(e->Run("movie \"clip.avi\",async").exited);
  EXPECT_EQ(FilesIn(e->st->TempFolder), 0u);
  auto lines = MovieLines(*e);
  // The start of op.mpg, its stop and the start of clip.avi. Going round the loop twice in the
  // 2500 ms writes no line of its own.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("file=op.mpg reason=stop"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("file=clip.avi"), std::string::npos);
  // Not looping, the async movie ends by itself and the screen comes back.
  e->Tick(1500);
  EXPECT_FALSE(MoviePlaying(*e->st));
  lines = MovieLines(*e);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("reason=end"), std::string::npos);
  // `movie stop` with nothing playing does nothing.
  ASSERT_FALSE(e->Run("movie stop").exited);
  EXPECT_TRUE(MovieLines(*e).empty());
}

TEST(MoviePlayer, Mpegplay2StoresWhetherTheMoviePlayed) {
  auto e = MovieEngine("mpegplay2");
  e->WriteGameFile("op.mpg", MovieBytes("op.mpg"));
  e->WriteGameFile("bad.mpg", "this is no movie");
  ASSERT_FALSE(e->Run("mpegplay2 %3,\"op.mpg\",0").exited);
  EXPECT_EQ(GetNumVar(*e->st, 3), 1);
  const uint64_t before = e->platform.now;
  ASSERT_FALSE(e->Run("mpegplay2 %3,\"bad.mpg\",0").exited);
  EXPECT_EQ(GetNumVar(*e->st, 3), 0) << "a movie that cannot be played stores 0";
  EXPECT_LT(e->platform.now - before, 50u) << "and returns at once";
  e->st->script.options.noLoadError = true;
  // The call before left 0 in the variable. With 7 in it, the 0 checked below can only have been
  // stored by this command.
  SetNumVar(*e->st, 3, 7);
  ASSERT_FALSE(e->Run("mpegplay2 %3,\"none.mpg\",0").exited);
  EXPECT_EQ(GetNumVar(*e->st, 3), 0);
}

TEST(MoviePlayer, TheSoundPlaysAtTheMusicVolume) {
  auto e = MovieEngine("volume");
  e->WriteGameFile("op.mpg", MovieBytes("op.mpg"));
  SetMusicVolume(*e->st, 60);
  ASSERT_FALSE(e->Run("movie \"op.mpg\",async").exited);
  // The mixer takes an attenuation, the distance from full volume: music volume 60 gives 100 - 60
  // = 40, and 20 gives 80. The movie has to be async here, or it would be over before its gain
  // could be read.
  EXPECT_EQ(Runtime(*e->st).mixer.Gain(kMoviePlayer), AttenuationToMillibels(40));
  ASSERT_FALSE(e->Run("bgmvol 20").exited);
  EXPECT_EQ(Runtime(*e->st).mixer.Gain(kMoviePlayer), AttenuationToMillibels(80)) << "and follows it";
  StopAllSound(*e->st, true);
  EXPECT_FALSE(MoviePlaying(*e->st)) << "stopping all sound releases the movie";
}

TEST(MoviePlayer, CommandErrors) {
  const struct {
    const char* statement;
    const char* title;
    const char* message;
  } cases[] = {
      {"movie \"op.mpg\",fast", "エラー", "movie命令に与えるパラメータが間違っています。"},
      {"movie start", "エラー", "movie命令への指定が間違っています。"},
      {"mpegplay2 3,\"op.mpg\",0", "構文エラー", "mpegplay2の第一引数は数字変数です。"},
      {"mpegplay \"none.mpg\",0", "ロードエラー", "ファイルnone.mpgを開けません。"},
      {"avi \"bad.avi\",0", "AVI Error 1", "bad.aviを再生できません。"},
  };
  // An error ends the engine's run, so each case gets a fresh one. op.mpg is there and plays, so
  // the cases that name it fail by their arguments alone. The last two differ in the file:
  // none.mpg does not exist, while bad.avi exists but cannot be decoded.
  for (const auto& c : cases) {
    auto e = MovieEngine("errors");
    e->WriteGameFile("op.mpg", MovieBytes("op.mpg"));
    e->WriteGameFile("bad.avi", "RIFF....AVI damaged");
    const RunResult r = e->Run(c.statement);
    ASSERT_TRUE(r.exited) << c.statement;
    EXPECT_EQ(r.title, c.title) << c.statement;
    EXPECT_EQ(r.message, c.message) << c.statement;
  }
}

TEST(MoviePlayer, WinexecStopsMidiTheCdAndTheWavePlayer) {
  auto e = MovieEngine("winexec");
  e->WriteGameFile("se/long.wav", SquareWav(44100, 2, 44100 * 5, 8000, 100));
  e->WriteGameFile("cd/track02.wav", SquareWav(44100, 2, 44100 * 5, 8000, 100));
  ASSERT_FALSE(e->Run("wave \"se\\long.wav\"").exited);
  ASSERT_FALSE(e->Run("play \"*2\"").exited);
  // Both must be playing at this point, or the checks after winexec would pass without it having
  // stopped them. The sounds last five seconds so that they do not run out first.
  ASSERT_TRUE(e->st->sound.wavePlaying);
  ASSERT_TRUE(e->st->sound.cdPlaying);
  ASSERT_FALSE(e->Run("winexec \"true\",0").exited);
  EXPECT_FALSE(e->st->sound.wavePlaying);
  EXPECT_FALSE(e->st->sound.cdPlaying);
  EXPECT_FALSE(e->st->sound.midiPlaying);
}

}  // namespace
}  // namespace talemill::test
