// Music, fades, the music pair, ducking, MIDI and the plug-in player on a headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/engine_state.h"
#include "platform/audio_decode.h"
#include "script/variables.h"
#include "sound/sound.h"
#include "sound_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// Runs script commands on a test engine whose clock moves only when a test or a blocking command
// advances it, then compares the outcome with exact times and levels. Results are read from the
// sound state, from the event lines stamped in milliseconds, and for some tests from the mix
// written to a WAV file. Those tests pass an output path and call SoundShutdown before reading the
// file. Tone supplies most of the sources at 44.1 frames per millisecond, so 100 ms is 4410
// frames. The plug-in test replaces the player's entry points with fakes that record their calls.
std::string Tone(int ms, int amplitude = 10000) { return SquareWav(44100, 2, 441 * ms / 10, amplitude, 100); }

// Counts 88 samples per millisecond where 44.1 stereo frames make 88.2, so windows start slightly
// early: 1000 ms reads from sample 88000, about 2 ms before the true place. The end is clamped to
// the data, and a window wholly past it gives 0.
int PeakBetween(const std::vector<int16_t>& s, int fromMs, int toMs) {
  int p = 0;
  for (size_t i = static_cast<size_t>(fromMs) * 88; i < std::min(s.size(), static_cast<size_t>(toMs) * 88); ++i) {
    p = std::max(p, std::abs(static_cast<int>(s[i])));
  }
  return p;
}

TEST(SoundMusic, BgmLoopsAndStopsAtOnceWithoutAFadeOutTime) {
  auto e = MakeSoundEngine("bgm_loop");
  e->WriteGameFile("bgm/theme.wav", Tone(100));
  ASSERT_FALSE(e->Run("bgm \"bgm\\theme.wav\"").exited);
  // Six passes of the 100 ms file. The joints between passes write no event lines, so the list
  // below holds just one start and one stop.
  e->Tick(600);
  EXPECT_TRUE(e->st->sound.musicPlaying) << "a looping bgm does not end";
  EXPECT_TRUE(e->st->sound.musicKeptInSaves);
  const uint64_t before = e->platform.now;
  ASSERT_FALSE(e->Run("bgmstop").exited);
  // Without a fade-out time the command must return with the clock unmoved, which is also why the
  // stop line is stamped 600.
  EXPECT_EQ(e->platform.now, before);
  EXPECT_TRUE(e->st->sound.musicName.empty());
  EXPECT_EQ(e->TakeLines(), (std::vector<std::string>{
                                "0 sound event=start channel=music file=bgm\\theme.wav volume=100 loop=true",
                                "600 sound event=stop channel=music file=bgm\\theme.wav reason=stop"}));
}

TEST(SoundMusic, Mp3PlaysOnceAndIsNotKeptInSaves) {
  auto e = MakeSoundEngine("mp3_once");
  e->WriteGameFile("m.mp3", ReadTestData("tone.mp3"));
  ASSERT_FALSE(e->Run("mp3 \"m.mp3\"").exited);
  EXPECT_FALSE(e->st->sound.musicKeptInSaves);
  e->Tick(600);
  EXPECT_FALSE(e->st->sound.musicPlaying);
  const auto lines = e->TakeLines();
  ASSERT_EQ(lines.size(), 2u);
  // The match leaves out the time stamp, and reason=end tells a natural end from a stop by
  // command.
  EXPECT_NE(lines[1].find("event=stop channel=music file=m.mp3 reason=end"), std::string::npos);
}

TEST(SoundMusic, EmptyNameStopsTheMusic) {
  auto e = MakeSoundEngine("bgm_empty");
  e->WriteGameFile("a.wav", Tone(100));
  ASSERT_FALSE(e->Run("bgm \"a.wav\"").exited);
  // An empty name is not treated as a missing file: the command succeeds and clears the music that
  // was playing.
  ASSERT_FALSE(e->Run("bgm \"\"").exited);
  EXPECT_TRUE(e->st->sound.musicName.empty());
  EXPECT_FALSE(e->st->sound.musicPlaying);
}

struct FadeCase {
  bool skip;
  uint64_t expectedMs;
};

class FadeOutTime : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeOutTime, TakesTheFadeOutTimeAndAnEighthWhileSkipping) {
  auto e = MakeSoundEngine("fade_time");
  e->WriteGameFile("a.wav", Tone(100));
  ASSERT_FALSE(e->Run("bgmfadeout 1000").exited);
  ASSERT_FALSE(e->Run("bgm \"a.wav\"").exited);
  e->st->text.skipMode = GetParam().skip;
  const uint64_t before = e->platform.now;
  // The command holds the script until the fade is over, so the time it takes can be read from the
  // clock without any Tick.
  ASSERT_FALSE(e->Run("bgmstop").exited);
  EXPECT_NEAR(static_cast<double>(e->platform.now - before), static_cast<double>(GetParam().expectedMs), 10.0);
  // Attenuation 0 is volume 100. The fade must work on the gain alone; if it wrote its steps here,
  // the next piece of music would inherit a faded volume.
  EXPECT_EQ(e->st->sound.musicAttenuation, 0) << "the stored volume survives the fade";
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeOutTime, ::testing::Values(FadeCase{false, 1000}, FadeCase{true, 100}));

TEST(SoundMusic, FadeShapesFollowTheAttenuationScale) {
  const std::string out = MakeTestDir("sound/fade_shape_out") + "/mix.wav";
  {
    auto e = MakeSoundEngine("fade_shape", out);
    e->WriteGameFile("a.wav", Tone(100));
    ASSERT_FALSE(e->Run("bgmfadein 1000").exited);
    ASSERT_FALSE(e->Run("bgmfadeout 1000").exited);
    // The fade-in also holds the script, so this returns at 1000 ms and the Tick after it covers
    // 1000 to 1300.
    ASSERT_FALSE(e->Run("bgm \"a.wav\"").exited);  // fades in over 0 ... 1000 ms
    e->Tick(300);                                     // full from 1000 to 1300
    ASSERT_FALSE(e->Run("bgmstop").exited);           // fades out over 1300 ... 2300
    e->Tick(300);
    // Shut down inside the block, so that the engine is finished with the WAV file before it is
    // read back.
    SoundShutdown(*e->st);
  }
  const std::vector<int16_t> s = ReadWavSamples(out);
  // Fade in: attenuation 100 - t/10, so the level at t is 10000 x 10^(-25 (100 - t/10) / 2000).
  EXPECT_LT(PeakBetween(s, 0, 8), 60);
  // A 10 ms window spans more than four periods of the 100-frame square wave, so its peak follows
  // the fade and does not depend on where in a period it starts.
  EXPECT_NEAR(PeakBetween(s, 495, 505), 2371, 120);  // attenuation 50
  EXPECT_NEAR(PeakBetween(s, 895, 905), 7499, 300);  // attenuation 10
  EXPECT_EQ(PeakBetween(s, 1050, 1250), 10000);
  EXPECT_NEAR(PeakBetween(s, 1795, 1805), 2371, 250);
  // The early drift of PeakBetween matters here: 2320 really starts near 2315 ms, which is still
  // past the end of the fade at 2300.
  EXPECT_EQ(PeakBetween(s, 2320, 2500), 0);
  // Both fades move one way only.
  for (int t = 20; t < 980; t += 20) ASSERT_LE(PeakBetween(s, t - 10, t), PeakBetween(s, t, t + 10) + 1) << t;
  // Neighbouring 10 ms windows are compared from 20 ms inside the fade's ends, with one level of
  // slack for rounding.
  for (int t = 1320; t < 2280; t += 20) ASSERT_GE(PeakBetween(s, t - 10, t) + 1, PeakBetween(s, t, t + 10)) << t;
}

TEST(SoundMusic, BgmvolSetsBothVolumesAndTheGetterReadsTheCurrentOne) {
  auto e = MakeSoundEngine("bgmvol");
  ASSERT_FALSE(e->Run("bgmvol 35").exited);
  // The state stores attenuation, not volume: 100 - 35 = 65. The getter below turns it back into
  // 35, and its mp3 name reads the same music volume that bgmvol set.
  EXPECT_EQ(e->st->sound.musicSetAttenuation, 65);
  ASSERT_FALSE(e->Run("getmp3vol %2").exited);
  EXPECT_EQ(GetNumVar(*e->st, 2), 35);
}

TEST(SoundMusic, LoopBgmSwitchesFromIntroToLoopAndStops) {
  const std::string out = MakeTestDir("sound/loopbgm_out") + "/mix.wav";
  std::vector<std::string> lines;
  {
    auto e = MakeSoundEngine("loopbgm", out);
    e->WriteGameFile("intro.wav", Tone(100, 4000));
    e->WriteGameFile("loop.wav", Tone(50, 8000));
    ASSERT_FALSE(e->Run("loopbgm \"intro.wav\",\"loop.wav\"").exited);
    EXPECT_EQ(e->st->sound.loopBgmPhase, LoopBgmPhase::Intro);
    e->Tick(300);
    EXPECT_EQ(e->st->sound.loopBgmPhase, LoopBgmPhase::Loop);
    ASSERT_FALSE(e->Run("loopbgmstop").exited);
    EXPECT_EQ(e->st->sound.loopBgmPhase, LoopBgmPhase::Idle);
    // Taken before the shutdown, so the list holds only what the commands and the clock caused.
    lines = e->TakeLines();
    SoundShutdown(*e->st);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "0 sound event=start channel=50 file=intro.wav volume=100 loop=false",
                       "100 sound event=stop channel=50 file=intro.wav reason=end",
                       "100 sound event=start channel=51 file=loop.wav volume=100 loop=true",
                       "300 sound event=stop channel=51 file=loop.wav reason=stop",
                   }));
  const std::vector<int16_t> s = ReadWavSamples(out);
  // The intro's last frame is 4409, and 4409 % 100 = 9 lies in the positive half of the wave, so
  // 4000 is expected. The loop part starts with its own positive half, so frame 4410 must jump
  // straight to 8000.
  EXPECT_EQ(s[2 * 4409], 4000 * (4409 % 100 < 50 ? 1 : -1));
  EXPECT_EQ(s[2 * 4410], 8000) << "the loop part follows the intro's last frame";
  EXPECT_EQ(PeakBetween(s, 101, 299), 8000);
}

TEST(SoundMusic, VoiceDucksTheMusicToHalfAndItComesBack) {
  auto e = MakeSoundEngine("ducking");
  e->WriteGameFile("bgm.wav", Tone(100));
  e->WriteGameFile("voice.wav", Tone(1000));
  ASSERT_FALSE(e->Run("bgmdownmode 1").exited);
  ASSERT_FALSE(e->Run("bgmvol 80").exited);  // set attenuation 20: half the volume is 40
  ASSERT_FALSE(e->Run("bgm \"bgm.wav\"").exited);
  ASSERT_FALSE(e->Run("dwave 0,\"voice.wav\"").exited);
  // At 90 ms the music must be strictly between attenuation 20 and its target of 60, which shows
  // that ducking is a glide and not a jump.
  e->Tick(90);
  EXPECT_GT(e->st->sound.musicAttenuation, 20);
  EXPECT_LT(e->st->sound.musicAttenuation, 60);
  e->Tick(600);
  EXPECT_EQ(e->st->sound.musicAttenuation, 60) << "volume 40 = half of 80";
  // The getter reports the ducked volume, 100 - 60 = 40, and not the 80 the script set.
  ASSERT_FALSE(e->Run("getbgmvol %1").exited);
  EXPECT_EQ(GetNumVar(*e->st, 1), 40);
  // The clock reaches 1590 ms, which leaves 590 ms after the voice for the music to return to
  // attenuation 20.
  e->Tick(900);  // the voice ends at 1000 ms
  EXPECT_EQ(e->st->sound.musicAttenuation, 20);
}

TEST(SoundMusic, MidiPlaysThroughTheSynthesiser) {
  if (platform::FindGeneralMidiSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  const unsigned char track[] = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  // The explicit length of 21 keeps the zero bytes inside the literal, which would otherwise end
  // it early. It stops one byte short of the track's four-byte length; the next line adds that
  // last byte, 12.
  std::string midi("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0", 21);
  midi += static_cast<char>(sizeof(track));
  midi.append(reinterpret_cast<const char*>(track), sizeof(track));
  auto e = MakeSoundEngine("midi");
  e->WriteGameFile("m.mid", midi);
  ASSERT_FALSE(e->Run("play \"m.mid\"").exited);
  EXPECT_TRUE(e->st->sound.midiPlaying);
  EXPECT_TRUE(e->st->sound.midiLoop);
  e->Tick(3000);
  EXPECT_TRUE(e->st->sound.midiPlaying) << "play loops";
  ASSERT_FALSE(e->Run("playstop").exited);
  ASSERT_FALSE(e->Run("playonce \"m.mid\"").exited);
  e->Tick(6000);
  EXPECT_FALSE(e->st->sound.midiPlaying);
  const auto lines = e->TakeLines();
  // Two starts and two stops: playstop ends the looping play, and the playonce ends by itself
  // within the 6000 ms.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("channel=midi file=m.mid volume=100 loop=true"), std::string::npos);
  EXPECT_NE(lines[3].find("reason=end"), std::string::npos);
}

// The plug-in's entry points are plain functions, so the fake records into one list.
std::vector<std::string>& PluginCalls() {
  // The list lives as long as the process, so a test that compares it has to clear it first.
  static std::vector<std::string> calls;
  return calls;
}
// Accepts a file only if its name contains "plug" and returns 0 for others, which sends them to
// the mixer. With no slash in the path, npos + 1 wraps to 0 and the whole path is taken as the
// name.
int32_t FakeOpen(int32_t ch, const char* path, int32_t, int32_t) {
  const std::string p(path);
  // Only the file name counts: the folder the tests run in may have any name.
  const std::string name = p.substr(p.find_last_of('/') + 1);
  PluginCalls().push_back("open " + std::to_string(ch) + " " + name);
  return name.find("plug") != std::string::npos ? 1 : 0;
}
void FakeClose(int32_t ch) { PluginCalls().push_back("close " + std::to_string(ch)); }
void FakePlay(int32_t ch, int32_t loop) {
  PluginCalls().push_back("play " + std::to_string(ch) + " " + std::to_string(loop));
}
void FakeVolume(int32_t ch, int32_t level) {
  PluginCalls().push_back("volume " + std::to_string(ch) + " " + std::to_string(level));
}
// The fake never reports an end, so a sound it has taken stops only when the engine closes it.
int32_t FakeIsPlaying(int32_t) { return 1; }

TEST(SoundMusic, ThePluginPlayerTakesWhatItCanOpen) {
  PluginCalls().clear();
  auto e = MakeSoundEngine("tmogg");
  OggPlayerPlugin& ep = e->st->plugin.oggPlayer;
  ep.library = &ep;  // any non-null handle: bound
  ep.open = FakeOpen;
  ep.close = FakeClose;
  ep.play = FakePlay;
  ep.volume = FakeVolume;
  ep.isPlaying = FakeIsPlaying;
  e->WriteGameFile("plug.ogg", ReadTestData("tone.ogg"));
  e->WriteGameFile("own.wav", Tone(100));
  ASSERT_FALSE(e->Run("sevol 60").exited);
  ASSERT_FALSE(e->Run("dwave 4,\"plug.ogg\"").exited);
  ASSERT_FALSE(e->Run("chvol 4,0").exited);
  ASSERT_FALSE(e->Run("chvol 4,80").exited);
  ASSERT_FALSE(e->Run("dwave 5,\"own.wav\"").exited);  // the plug-in refuses it: the mixer plays it
  EXPECT_TRUE(e->st->sound.channels[5].loaded);
  ASSERT_FALSE(e->Run("bgm \"plug.ogg\"").exited);
  ASSERT_FALSE(e->Run("bgmstop").exited);
  // Unbinds the fakes while the engine still exists, so that its teardown does not meet the
  // made-up library handle.
  ep = OggPlayerPlugin{};
  // Levels are -25 times the attenuation: sevol 60 gives -1000 and chvol 80 gives -500, while
  // volume 0 becomes -10000. The volume has to be sent between open and play. The refused own.wav
  // leaves only its open call, and the music uses channel 99 with loop set to 1.
  EXPECT_EQ(PluginCalls(), (std::vector<std::string>{
                               "open 4 plug.ogg", "volume 4 -1000", "play 4 0", "volume 4 -10000", "volume 4 -500",
                               "open 5 own.wav", "open 99 plug.ogg", "volume 99 0", "play 99 1", "close 99"}));
}


TEST(SoundSaves, KeptMusicAndLoopingSoundsComeBackAfterALoad) {
  auto e = MakeSoundEngine("save_restore");
  e->WriteGameFile("theme.wav", Tone(100));
  e->WriteGameFile("rain.wav", Tone(100));
  e->WriteGameFile("intro.wav", Tone(100));
  e->WriteGameFile("loop.wav", Tone(100));
  ASSERT_FALSE(e->Run("bgm \"theme.wav\"").exited);
  ASSERT_FALSE(e->Run("waveloop \"rain.wav\"").exited);
  ASSERT_FALSE(e->Run("loopbgm \"intro.wav\",\"loop.wav\"").exited);
  // Taken while all three kinds of sound are active. The record is a separate value, so the mp3
  // started below does not change it.
  const SoundSaveRecord rec = SoundForSave(*e->st);
  EXPECT_EQ(rec.musicName, "theme.wav");
  ASSERT_FALSE(e->Run("mp3 \"theme.wav\"").exited);
  EXPECT_TRUE(SoundForSave(*e->st).musicName.empty()) << "mp3 music is not kept";

  auto loaded = MakeSoundEngine("save_restore_loaded");
  // The game files were written only to the first engine's folder, so the second one must look
  // there.
  loaded->st->shell.gameDir = e->gameDir;
  RestoreSoundFromSave(*loaded->st, rec);
  // The loop part has no line yet, because the clock still stands at 0 and the restored pair is in
  // its intro.
  EXPECT_EQ(loaded->TakeLines(), (std::vector<std::string>{
                                     "0 sound event=start channel=wave file=rain.wav volume=100 loop=true",
                                     "0 sound event=start channel=music file=theme.wav volume=100 loop=true",
                                     "0 sound event=start channel=50 file=intro.wav volume=100 loop=false",
                                 }));
}

// The sound thread looks at the intro every 5 ms: the pair is in its loop part from the first
// turn at or after the intro's last frame, not at the next 30 ms housekeeping tick.
TEST(SoundMusic, LoopBgmSwitchesOnTheFirstFiveMillisecondTurnAfterTheIntro) {
  struct Case {
    int startMs, introFrames;
  };
  // The cases sit on both sides of a turn. Start 20 with 4631 frames ends at 882 + 4631 = 5513;
  // turn 125 covers only 5512 frames, one too few, so the switch comes at 130. Start 0 with 4410
  // frames is covered exactly by turn 100.
  for (const Case c : {Case{0, 4410}, Case{0, 4500}, Case{20, 4631}, Case{40, 13230}, Case{20, 2206}}) {
    auto e = MakeSoundEngine("loopbgm_turns");
    e->WriteGameFile("intro.wav", SquareWav(44100, 2, c.introFrames, 4000, 100));
    e->WriteGameFile("loop.wav", Tone(50, 8000));
    e->platform.Advance(static_cast<uint64_t>(c.startMs));
    ASSERT_FALSE(e->Run("loopbgm \"intro.wav\",\"loop.wav\"").exited);
    // The intro plays frames start ... start + frames - 1 (the clock's ms at 44.1 frames each);
    // the first turn T (a multiple of 5 ms) whose mixed frames T x 44.1 cover them all switches.
    const int64_t endFrame = int64_t{c.startMs} * 441 / 10 + c.introFrames;
    int64_t turn = c.startMs;
    while (turn % 5 != 0 || turn * 441 / 10 < endFrame) ++turn;
    const std::string what = "start " + std::to_string(c.startMs) + " frames " + std::to_string(c.introFrames);
    // Steps one millisecond at a time up to the one before the turn, so a switch that comes too
    // early fails at the time it happens.
    while (static_cast<int64_t>(e->platform.now) < turn - 1) {
      e->platform.Advance(1);
      ASSERT_EQ(e->st->sound.loopBgmPhase, LoopBgmPhase::Intro) << what << " at " << e->platform.now;
    }
    e->platform.Advance(1);
    EXPECT_EQ(e->st->sound.loopBgmPhase, LoopBgmPhase::Loop) << what << " at " << e->platform.now;
    const std::vector<std::string> lines = e->TakeLines();
    ASSERT_EQ(lines.size(), 3u) << what;
    EXPECT_EQ(lines[2], std::to_string(turn) + " sound event=start channel=51 file=loop.wav volume=100 loop=true") << what;
    SoundShutdown(*e->st);
  }
}

// loopbgmstop right after the intro ended fades and stops the loop part, which is what plays.
TEST(SoundMusic, LoopBgmStopSeesTheLoopPartOnceTheIntroEnded) {
  const std::string out = MakeTestDir("sound/loopbgm_stop_out") + "/mix.wav";
  {
    auto e = MakeSoundEngine("loopbgm_stop", out);
    e->WriteGameFile("intro.wav", Tone(100, 4000));
    e->WriteGameFile("loop.wav", Tone(50, 8000));
    ASSERT_FALSE(e->Run("loopbgm \"intro.wav\",\"loop.wav\"").exited);
    ASSERT_FALSE(e->Run("bgmfadeout 200").exited);
    // Setting the clock directly, without Advance, leaves the stored phase at Intro although the
    // mix is already in the loop part. The stop command has to notice this itself, or it would
    // fade channel 50, which has ended.
    e->platform.now = 102;  // past the intro's end, before any turn or tick has looked
    ASSERT_FALSE(e->Run("loopbgmstop").exited);
    EXPECT_EQ(e->st->sound.loopBgmPhase, LoopBgmPhase::Idle);
    SoundShutdown(*e->st);
  }
  const std::vector<int16_t> s = ReadWavSamples(out);
  EXPECT_EQ(PeakBetween(s, 101, 102), 8000) << "the loop part plays at full volume before the fade";
  // The 200 ms fade runs from 102 to 302, so this window lies near its end. Had the fade gone to
  // the intro's channel, the loop part would still peak at 8000 here.
  EXPECT_LT(PeakBetween(s, 280, 300), 8000) << "the loop part was faded";
}

}  // namespace
}  // namespace talemill::test
