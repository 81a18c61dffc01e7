// The channel commands, the wave channel and the voice shortcuts on a headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/engine_state.h"
#include "encoders.h"
#include "script/variables.h"
#include "sound/sound.h"
#include "sound/sound_ops.h"
#include "sound_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// 0.1 s of a 10000 square wave at 44.1 kHz.
std::string ShortSound() { return SquareWav(44100, 1, 4410, 10000, 100); }

// The largest sample, without its sign, from fromMs up to but not including toMs. 88 values per
// millisecond is 44.1 kHz stereo rounded down from 88.2, so a window starts slightly early: 91 ms
// begins at value 8008, or 90.8 ms. A window past the end of the data gives 0.
int PeakBetween(const std::vector<int16_t>& s, int fromMs, int toMs) {
  int p = 0;
  for (size_t i = static_cast<size_t>(fromMs) * 88; i < std::min(s.size(), static_cast<size_t>(toMs) * 88); ++i) {
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    p = std::max(p, std::abs(static_cast<int>(s[i])));
  }
  return p;
}

TEST(SoundChannels, DwaveLogsStartAndEndAndIsReleasedAtTheNextTick) {
  auto e = MakeSoundEngine("dwave_start_end");
  e->WriteGameFile("se/door.wav", ShortSound());
  ASSERT_FALSE(e->Run("sevol 80").exited);
  // The file was written as se/door.wav: the lookup accepts other letter case and backslashes,
  // while the log keeps the script's spelling.
  ASSERT_FALSE(e->Run("dwave 3,\"SE\\Door.WAV\"").exited);
  EXPECT_TRUE(e->st->sound.channels[3].loaded);
  EXPECT_EQ(e->TakeLines(), (std::vector<std::string>{
                                "0 sound event=start channel=3 file=SE\\Door.WAV volume=80 loop=false"}));
  e->Tick(150);
  const auto lines = e->TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  // The sound lasts 100 ms, but its end is noticed at a tick, and the first 30 ms tick after that
  // is at 120.
  EXPECT_EQ(lines[0], "120 sound event=stop channel=3 file=SE\\Door.WAV reason=end");
  EXPECT_FALSE(e->st->sound.channels[3].loaded) << "the tick frees a finished one-shot";
}

TEST(SoundChannels, ChannelsOutsideTheBankAreIgnored) {
  auto e = MakeSoundEngine("outside_bank");
  e->WriteGameFile("a.wav", ShortSound());
  // Both sides of the bank are tried: 52 and above, and negative numbers.
  for (const char* stmt : {"dwave 52,\"a.wav\"", "dwave -1,\"a.wav\"", "dwaveloop 999,\"a.wav\"", "dwaveplay 60",
                           "dwavestop -5", "chvol 70,50"}) {
    const RunResult r = e->Run(stmt);
    EXPECT_FALSE(r.exited) << stmt;
    // The arguments must be read even when the channel is refused, or the interpreter would go on
    // in the middle of the statement.
    EXPECT_EQ(e->st->ReadPos, static_cast<int>(std::string(stmt).size())) << stmt << " left arguments unread";
  }
  EXPECT_TRUE(e->TakeLines().empty());
}

// The channel stores an attenuation, which is 100 minus the volume: 60 gives 40, 150 is cut to 100
// and gives 0, and -40 is raised to 0 and gives 100. -1 is taken out before the clamping and stops
// the channel.
TEST(SoundChannels, ChvolStopsOnMinusOneAndClampsOtherValues) {
  auto e = MakeSoundEngine("chvol");
  e->WriteGameFile("a.wav", ShortSound());
  ASSERT_FALSE(e->Run("dwaveloop 3,\"a.wav\"").exited);
  ASSERT_FALSE(e->Run("chvol 3,150").exited);
  EXPECT_EQ(e->st->sound.channels[3].attenuation, 0);
  ASSERT_FALSE(e->Run("chvol 3,-40").exited);
  EXPECT_EQ(e->st->sound.channels[3].attenuation, 100);
  ASSERT_FALSE(e->Run("chvol 3,60").exited);
  EXPECT_EQ(e->st->sound.channels[3].attenuation, 40);
  // Drops the start line, so the stop is the one line left to compare.
  e->TakeLines();
  ASSERT_FALSE(e->Run("chvol 3,-1").exited);
  EXPECT_FALSE(e->st->sound.channels[3].loaded);
  EXPECT_EQ(e->TakeLines(), (std::vector<std::string>{"0 sound event=stop channel=3 file=a.wav reason=stop"}));
}

struct VolumeErrorCase {
  const char* statement;
  // True for the statements that are run as part of the define section.
  bool define;
};

// Tries values above 100 and below 0. Unlike chvol, these commands do not clamp but end the run
// with a message.
TEST(SoundChannels, VolumesOutsideTheRangeAreAnError) {
  for (const VolumeErrorCase c : {VolumeErrorCase{"sevol 101", false}, VolumeErrorCase{"voicevol -1", false},
                                  VolumeErrorCase{"defsevol 200", true}, VolumeErrorCase{"bgmvol 101", false},
                                  VolumeErrorCase{"defmp3vol -3", true}}) {
    // A new engine per case, because the error ends the run of the one before.
    auto e = MakeSoundEngine("volume_range");
    const RunResult r = e->Run(c.statement, c.define);
    EXPECT_TRUE(r.exited) << c.statement;
    EXPECT_EQ(r.title, "エラー") << c.statement;
    EXPECT_EQ(r.message, "ボリュームは０～１００です。") << c.statement;
  }
}

TEST(SoundChannels, GettersNeedANumericVariable) {
  auto e = MakeSoundEngine("getters");
  // The two volumes differ, so getters that mixed them up would be caught.
  ASSERT_FALSE(e->Run("voicevol 70").exited);
  ASSERT_FALSE(e->Run("sevol 30").exited);
  ASSERT_FALSE(e->Run("getvoicevol %5").exited);
  ASSERT_FALSE(e->Run("getsevol %6").exited);
  EXPECT_EQ(GetNumVar(*e->st, 5), 70);
  EXPECT_EQ(GetNumVar(*e->st, 6), 30);
  // Two kinds of wrong argument are tried, a plain number and a string variable. The message names
  // the command that was called.
  for (auto [stmt, msg] : {std::pair{"getvoicevol 5", "getvoicevolの第一引数は数字変数です。"},
                           std::pair{"getsevol $1", "getsevolの第一引数は数字変数です。"},
                           std::pair{"getbgmvol 3", "getbgmvolの第一引数は数字変数です。"}}) {
    const RunResult r = e->Run(stmt);
    EXPECT_EQ(r.title, "構文エラー") << stmt;
    EXPECT_EQ(r.message, msg) << stmt;
  }
}

TEST(SoundChannels, MissingFileIsALoadErrorUnlessSilenced) {
  auto e = MakeSoundEngine("missing");
  RunResult r = e->Run("dwave 2,\"se\\none.wav\"");
  EXPECT_EQ(r.title, "ロードエラー");
  EXPECT_EQ(r.message, "ファイルse\\none.wavを開けません。");
  // The options are turned on one after the other: noDv silences the missing file for dwave while
  // bgm still fails, and noLoadError then covers bgm and wave too.
  e->st->script.options.noDv = true;
  EXPECT_FALSE(e->Run("dwave 2,\"se\\none.wav\"").exited);
  r = e->Run("bgm \"none.ogg\"");
  EXPECT_EQ(r.title, "ロードエラー") << "nodv covers the channels only";
  e->st->script.options.noLoadError = true;
  EXPECT_FALSE(e->Run("bgm \"none.ogg\"").exited);
  EXPECT_FALSE(e->Run("wave \"none.wav\"").exited);
}

TEST(SoundChannels, AFileThatCannotBePlayedLeavesTheChannelEmpty) {
  auto e = MakeSoundEngine("unplayable");
  // The length is given because the text holds zero bytes, at which a plain conversion would stop:
  // 4 + 4 + 4 + 8 = 20 bytes. The header says RIFF and WAVE, but no format or data part follows.
  e->WriteGameFile("bad.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20));
  EXPECT_FALSE(e->Run("dwave 0,\"bad.wav\"").exited);
  EXPECT_FALSE(e->st->sound.channels[0].loaded);
  // A script that waits for the voice on channel 0 would hang if the failed sound still counted as
  // playing.
  EXPECT_FALSE(IsVoicePlaying(*e->st)) << "nothing to wait for";
  EXPECT_TRUE(e->TakeLines().empty());
}

// There is no sound whose end could clear the flag, so the channel still counts as playing after
// 300 ms, which is ten ticks.
TEST(SoundChannels, DwaveplayOnAnEmptyChannelIsMarkedPlayingButNeverEnds) {
  auto e = MakeSoundEngine("empty_play");
  EXPECT_FALSE(e->Run("dwaveplay 4").exited);
  e->Tick(300);
  EXPECT_TRUE(e->st->sound.channels[4].playing);
  EXPECT_TRUE(IsChannelPlaying(*e->st, 4));
}

// Loading alone logs nothing. Playing then logs the start, and the end within the 400 ms logs the
// stop, which makes the two lines.
TEST(SoundChannels, DwaveloadThenDwaveplayPlaysAnOggFile) {
  auto e = MakeSoundEngine("load_then_play");
  e->WriteGameFile("tone.ogg", ReadTestData("tone.ogg"));
  EXPECT_FALSE(e->Run("dwaveload 6,\"tone.ogg\"").exited);
  EXPECT_TRUE(e->TakeLines().empty());
  EXPECT_FALSE(e->Run("dwaveplay 6").exited);
  EXPECT_TRUE(IsChannelPlaying(*e->st, 6));
  e->Tick(400);
  EXPECT_FALSE(IsChannelPlaying(*e->st, 6));
  EXPECT_EQ(e->TakeLines().size(), 2u);
}

TEST(SoundChannels, ACueOnChannelTenCutsADwaveThere) {
  auto e = MakeSoundEngine("cue_cut");
  e->WriteGameFile("a.wav", ShortSound());
  e->WriteGameFile("cue.wav", ShortSound());
  ASSERT_FALSE(e->Run("dwave 10,\"a.wav\"").exited);
  PlaySoundCue(*e->st, "cue.wav");
  const auto lines = e->TakeLines();
  // Must hold before the lines are indexed. The first is the start of the dwave, and the old sound
  // has to stop before the cue starts.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "0 sound event=stop channel=10 file=a.wav reason=stop");
  EXPECT_EQ(lines[2], "0 sound event=start channel=10 file=cue.wav volume=100 loop=false");
}

// The commands still run without an error in skip mode; they just start no sound. Skip mode stays
// on for the second half, so the option alone brings the effect back.
TEST(SoundChannels, SkipModeSilencesEffectsUnlessWaveDemoMode) {
  auto e = MakeSoundEngine("skip");
  e->WriteGameFile("a.wav", ShortSound());
  e->st->text.skipMode = true;
  EXPECT_FALSE(e->Run("dwave 1,\"a.wav\"").exited);
  EXPECT_FALSE(e->Run("wave \"a.wav\"").exited);
  EXPECT_TRUE(e->TakeLines().empty());
  e->st->script.options.waveInSkip = true;
  EXPECT_FALSE(e->Run("dwave 1,\"a.wav\"").exited);
  EXPECT_EQ(e->TakeLines().size(), 1u);
}

// The same name after a different prefix goes to a different place: v plays a .wav on the wave
// channel, dv the same file on channel 0, and mv an .mp3 on the music channel.
TEST(SoundChannels, VoiceShortcutsPickTheirChannels) {
  auto e = MakeSoundEngine("voices");
  e->WriteGameFile("voice/a01.wav", ShortSound());
  e->WriteGameFile("voice/b01.mp3", ReadTestData("tone.mp3"));
  ASSERT_FALSE(e->Run("va01").exited) << "the dispatcher hands the shortcut over";
  EXPECT_TRUE(e->st->sound.waveVoice);
  CutWaveVoice(*e->st);
  EXPECT_FALSE(e->st->sound.wavePlaying) << "a click cuts a v voice";
  ASSERT_FALSE(e->Run("dva01").exited);
  EXPECT_TRUE(IsVoicePlaying(*e->st));
  // Set after the first two voices have started, so only the music line shows volume 50.
  ASSERT_FALSE(e->Run("voicevol 50").exited);
  ASSERT_FALSE(e->Run("mvb01").exited);
  EXPECT_TRUE(e->st->sound.musicHoldsVoice);
  // Channel 0 has no stop line: the voice on the music channel does not cut it.
  EXPECT_EQ(e->TakeLines(), (std::vector<std::string>{
                                "0 sound event=start channel=wave file=voice\\a01.wav volume=100 loop=false",
                                "0 sound event=stop channel=wave file=voice\\a01.wav reason=stop",
                                "0 sound event=start channel=0 file=voice\\a01.wav volume=100 loop=false",
                                "0 sound event=start channel=music file=voice\\b01.mp3 volume=50 loop=false",
                            }));
}

TEST(SoundChannels, AudioOutHoldsTheMixAtTheRightTimeAndVolume) {
  const std::string out = MakeTestDir("sound/audio_out_file") + "/mix.wav";
  {
    // The engine lives in an inner block and is shut down at its end, so the file is finished
    // before it is read.
    auto e = MakeSoundEngine("audio_out", out);
    e->WriteGameFile("a.wav", ShortSound());
    // Three ticks of 30 ms, so the 100 ms sound fills the mix from 90 to 190.
    e->Tick(90);  // silence first
    ASSERT_FALSE(e->Run("sevol 60").exited);
    ASSERT_FALSE(e->Run("dwave 1,\"a.wav\"").exited);
    e->Tick(300);
    SoundShutdown(*e->st);
  }
  const std::vector<int16_t> s = ReadWavSamples(out);
  // 90 + 300 ms were mixed, and the checks below look as far as 380.
  ASSERT_GE(s.size(), 88u * 380);
  EXPECT_EQ(PeakBetween(s, 0, 89), 0);
  // The windows keep a millisecond or two away from the edges of the sound. The expected peak is
  // 10000 * 10^(-10/20), which is 3162.
  EXPECT_EQ(PeakBetween(s, 91, 189), 3162);  // 10000 at -1000 hundredths of a decibel (-10 dB)
  EXPECT_EQ(PeakBetween(s, 192, 380), 0);
}


// One list for the whole process, so a test has to clear it before use.
std::vector<std::string>& OpenCalls() {
  static std::vector<std::string> calls;  // the plug-in's entry points are plain functions
  return calls;
}
// Notes the channel, file name, offset and length it is offered, as one line of text.
int32_t RecordOpen(int32_t ch, const char* path, int32_t offset, int32_t length) {
  const std::string p(path);
  // Cuts off the folder, which depends on where the tests run. With no slash, npos + 1 is 0 and
  // the whole path is kept.
  OpenCalls().push_back(std::to_string(ch) + " " + p.substr(p.find_last_of('/') + 1) + " " + std::to_string(offset) +
                        " " + std::to_string(length));
  return 0;  // refused: the mixer plays it
}
// This and NoPlay do nothing; they fill the remaining entry points so that none is null.
void NoClose(int32_t) {}
void NoPlay(int32_t, int32_t) {}

TEST(SoundChannels, SoundsComeFromTheArchivesWhenNotOnDisk) {
  auto e = MakeSoundEngine("from_archive");
  const std::string sound = ShortSound();
  pack::PackedEntry entry;
  // The stored name is in lower case while the script asks for SE\Packed.wav, so the archive
  // lookup must ignore case.
  entry.name = "se\\packed.wav";
  // The sound is stored as it is, which is why the expanded size equals its own length.
  entry.stored = sound;
  entry.expandedSize = static_cast<uint32_t>(sound.size());
  e->WriteGameFile("arc.tma", pack::WriteTma({entry}));
  e->st->archive.archivesOn = true;
  OggPlayerPlugin& og = e->st->plugin.oggPlayer;
  // No real library is loaded; the address just makes the handle non-null.
  og.library = &og;
  og.open = RecordOpen;
  og.close = NoClose;
  og.play = NoPlay;
  OpenCalls().clear();
  ASSERT_FALSE(e->Run("dwave 2,\"SE\\Packed.wav\"").exited);
  // Emptied right after the command, so the made-up handle is gone before the engine is torn down.
  og = OggPlayerPlugin{};
  EXPECT_TRUE(e->st->sound.channels[2].loaded);
  // One open for one dwave. The check is fatal because the lines below index the list.
  ASSERT_EQ(OpenCalls().size(), 1u);
  // The plug-in is offered the archive itself, with where the entry lies in it.
  EXPECT_EQ(OpenCalls()[0].substr(0, 10), "2 arc.tma ");
  // The length must be that of the sound. The offset is left unchecked, as it depends on how the
  // archive is laid out.
  EXPECT_NE(OpenCalls()[0].find(" " + std::to_string(sound.size())), std::string::npos);
}

}  // namespace
}  // namespace talemill::test
