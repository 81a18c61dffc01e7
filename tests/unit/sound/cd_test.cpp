// CD music from track files: the track list, the track and volume rules, playing, stopping with
// the fade, the restart of a looping track and the CD switch.
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "script/variables.h"
#include "sound/cd.h"
#include "sound/sound.h"
#include "sound_test_engine.h"

namespace talemill::test {
namespace {

// Checks CD music at two levels: the CdRules tests call the functions for names, track numbers and
// volumes directly, and the SoundCd tests run script commands on an engine whose folder holds
// generated tracks. Tick moves the virtual clock, and TakeLines hands over the sound log gathered
// since it was last called. Tests that need stops without delay run "cdfadeout 0" first. Track
// lengths are exact: 200 ms gives 441 * 200 / 10 = 8820 stereo frames.
std::string Tone(int ms) { return SquareWav(44100, 2, 441 * ms / 10, 8000, 100); }

// A name counts when it is "track" in upper or lower case, then digits, a dot and an extension. 0
// means no track, which is also the answer for number 0, for 100 and for a missing extension.
TEST(CdRules, TrackNumberOfName) {
  const struct {
    const char* name;
    int track;
  } cases[] = {{"track02.ogg", 2},  {"TRACK7.flac", 7}, {"Track99.wav", 99}, {"track00.ogg", 0},
               {"track100.ogg", 0}, {"track02", 0},     {"track02.", 0},     {"track.ogg", 0},
               {"trak02.ogg", 0},   {"xtrack02.ogg", 0}, {"track2a.ogg", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(CdTrackNumberOfName(c.name), c.track) << c.name;
}

TEST(CdRules, TrackCountIsTheHighestTrackPresentAndTheFirstNameWins) {
  const auto files = CdTrackFilesFromNames("g/cd", {"readme.txt", "track02.ogg", "track02.wav", "track05.flac"});
  // The list is indexed by track number, so slot 0 is there too and the size is the highest track
  // plus one.
  ASSERT_EQ(files.size(), 6u) << "five tracks: the highest file is track 5";
  EXPECT_EQ(files[2], "g/cd/track02.ogg");
  // A gap in the numbering keeps its slot as an empty string, so later tracks stay at their own
  // index.
  EXPECT_TRUE(files[3].empty());
  EXPECT_EQ(files[5], "g/cd/track05.flac");
  EXPECT_TRUE(CdTrackFilesFromNames("g/cd", {"notes.txt"}).empty());
}

// A number past the end plays the last track, so 99 of 12 gives 12. A result of 0 means play
// nothing, as for 0, a negative number, 1 of 1 and 2 of 0.
TEST(CdRules, TrackToPlay) {
  const struct {
    int asked, count, plays;
  } cases[] = {{3, 12, 3}, {99, 12, 12}, {1, 1, 0}, {2, 0, 0}, {0, 12, 0}, {-4, 12, 0}, {12, 12, 12}};
  for (const auto& c : cases) EXPECT_EQ(CdTrackToPlay(c.asked, c.count), c.plays) << c.asked << " of " << c.count;
}

TEST(CdRules, VolumeRules) {
  EXPECT_EQ(ClampCdVolume(-5), 0);
  EXPECT_EQ(ClampCdVolume(40000), 40000);
  EXPECT_EQ(ClampCdVolume(70000), 65535);
  EXPECT_EQ(CdVolumeMillibels(65535), 0);
  // Silence has no logarithm, so volume 0 is given the lowest value, -10000 hundredths of a
  // decibel.
  EXPECT_EQ(CdVolumeMillibels(0), -10000);
  EXPECT_EQ(CdVolumeMillibels(32768), -602) << "half the amplitude is about -6 dB";
  // Step n of 100 leaves 100 - n percent, rounded down: 65535 * 99 / 100 is 64879, and at step 99
  // one percent is 655.
  EXPECT_EQ(CdFadeStepVolume(65535, 1), 64879);
  EXPECT_EQ(CdFadeStepVolume(65535, 99), 655);
  EXPECT_EQ(CdTrackOfPlayName("*3"), 3);
  EXPECT_EQ(CdTrackOfPlayName("*"), 0);
  // Reading stops at the first character that is no digit; with no digits at all the track is 0.
  EXPECT_EQ(CdTrackOfPlayName("*12x"), 12);
}

// Makes tracks 2 and 3, which gives a track count of 3 although there is no track 1. The capital
// in Track03 keeps the name match honest about case.
std::unique_ptr<SoundTestEngine> CdEngine(const std::string& name) {
  auto e = MakeSoundEngine(name);
  e->WriteGameFile("cd/track02.wav", Tone(200));
  e->WriteGameFile("cd/Track03.wav", Tone(200));
  return e;
}

TEST(SoundCd, PlayLoopsTheTrackAndPlayOnceEnds) {
  auto e = CdEngine("cd_play");
  ASSERT_FALSE(e->Run("cdfadeout 0").exited);
  ASSERT_FALSE(e->Run("play \"*2\"").exited);
  // Three times the length of the 200 ms track, so one that did not loop would have ended.
  e->Tick(600);
  EXPECT_TRUE(e->st->sound.cdPlaying) << "a looping track does not end";
  ASSERT_FALSE(e->Run("play \"*2\"").exited);  // the same track again: nothing happens
  // 99 is past the end and becomes track 3, the last one.
  ASSERT_FALSE(e->Run("playonce \"*99\"").exited);
  e->Tick(600);
  EXPECT_FALSE(e->st->sound.cdPlaying);
  EXPECT_EQ(e->st->sound.cdTrackCount, 3);
  // With no fade the change of track happens at 600. Track 3 runs out at 800 and its end is noted
  // at 810, the next tick of 30 ms.
  EXPECT_EQ(e->TakeLines(), (std::vector<std::string>{
                                "0 sound event=start channel=cd file=cd\\track02.wav volume=100 loop=true",
                                "600 sound event=stop channel=cd file=cd\\track02.wav reason=stop",
                                "600 sound event=start channel=cd file=cd\\Track03.wav volume=100 loop=false",
                                "810 sound event=stop channel=cd file=cd\\Track03.wav reason=end"}));
  // The track that just ended plays again.
  ASSERT_FALSE(e->Run("playonce \"*3\"").exited);
  EXPECT_TRUE(e->st->sound.cdPlaying);
}

TEST(SoundCd, StopFadesForTheFadeTimeThenWaitsASecond) {
  auto e = CdEngine("cd_fade");
  ASSERT_FALSE(e->Run("play \"*2\"").exited);
  const uint64_t start = e->platform.now;
  ASSERT_FALSE(e->Run("playstop").exited);
  const uint64_t took = e->platform.now - start;
  // About one second of fade at the default setting plus one second of waiting, with some room for
  // the size of the clock's steps.
  EXPECT_GE(took, 1990u);
  EXPECT_LE(took, 2200u);
  EXPECT_EQ(e->st->sound.cdTrack, -1);
  EXPECT_EQ(e->st->sound.cdVolume, 65535) << "the volume comes back after the stop";

  ASSERT_FALSE(e->Run("play \"*2\"").exited);
  ASSERT_FALSE(e->Run("cdfadeout 0").exited);
  const uint64_t again = e->platform.now;
  // Track 0 cannot be played, so this only stops the one that is running.
  ASSERT_FALSE(e->Run("play \"*0\"").exited);
  EXPECT_EQ(e->platform.now, again) << "with no fade-out time the stop is immediate";
  EXPECT_FALSE(e->st->sound.cdPlaying);
}

TEST(SoundCd, VolumeCommandsAreOurOwnGain) {
  auto e = CdEngine("cd_volume");
  const int var = 5;
  ASSERT_FALSE(e->Run("setcdvol 40000").exited);
  ASSERT_FALSE(e->Run("getcdvol %5").exited);
  EXPECT_EQ(GetNumVar(*e->st, var), 40000);
  ASSERT_FALSE(e->Run("setcdvol -3").exited);
  ASSERT_FALSE(e->Run("getcdvol %5").exited);
  EXPECT_EQ(GetNumVar(*e->st, var), 0);
  ASSERT_FALSE(e->Run("restorecdvol").exited);  // nothing remembered: no change
  EXPECT_EQ(e->st->sound.cdVolume, 0);
  ASSERT_FALSE(e->Run("setcdrestorevol 30000").exited);
  ASSERT_FALSE(e->Run("restorecdvol").exited);
  EXPECT_EQ(e->st->sound.cdVolume, 30000);
  // Forgets the remembered 30000, so the restore that follows must leave the 100 just set.
  ASSERT_FALSE(e->Run("resetcdrestorevol").exited);
  ASSERT_FALSE(e->Run("setcdvol 100").exited);
  ASSERT_FALSE(e->Run("restorecdvol").exited);
  EXPECT_EQ(e->st->sound.cdVolume, 100);
  // A plain number where a variable is needed ends the run with a syntax error.
  const RunResult bad = e->Run("getcdvol 3");
  EXPECT_TRUE(bad.exited);
  EXPECT_EQ(bad.title, "構文エラー");
}

TEST(SoundCd, LoopingTrackThatStoppedComesBackAfterTenTicks) {
  auto e = CdEngine("cd_restart");
  ASSERT_FALSE(e->Run("cdfadeout 0").exited);
  ASSERT_FALSE(e->Run("play \"*3\"").exited);
  // Switching CD audio off stops the sound but keeps the looping track in mind, which is why it
  // can come back later.
  SetCdAudioOn(*e->st, false);
  EXPECT_FALSE(e->st->sound.cdPlaying);
  e->Tick(600);
  EXPECT_FALSE(e->st->sound.cdPlaying) << "with CD audio off nothing plays";
  SetCdAudioOn(*e->st, true);
  e->st->sound.cdRestartCounter = 0;  // the count as it stands right after the sound stopped
  // 300 ms is ten ticks of 30 ms, still too early; the 60 ms after it add two more.
  e->Tick(300);
  EXPECT_FALSE(e->st->sound.cdPlaying) << "ten ticks pass first";
  e->Tick(60);
  EXPECT_TRUE(e->st->sound.cdPlaying);
}

TEST(SoundCd, ASaveKeepsTheTrackAndLoadingPlaysItAgain) {
  auto e = CdEngine("cd_save");
  ASSERT_FALSE(e->Run("cdfadeout 0").exited);
  ASSERT_FALSE(e->Run("play \"*3\"").exited);
  const SoundSaveRecord rec = SoundForSave(*e->st);
  EXPECT_EQ(rec.cdTrack, 3);
  EXPECT_EQ(rec.cdLoop, 1);
  // Changes both the track and the looping, so the restore has to bring back both.
  ASSERT_FALSE(e->Run("playonce \"*2\"").exited);
  // Drops the lines so far, leaving just those of the restore to compare.
  e->TakeLines();
  RestoreSoundFromSave(*e->st, rec);
  EXPECT_TRUE(e->st->sound.cdPlaying);
  EXPECT_TRUE(e->st->sound.cdLoop);
  EXPECT_EQ(e->TakeLines(), (std::vector<std::string>{
                                "0 sound event=stop channel=cd file=cd\\track02.wav reason=stop",
                                "0 sound event=start channel=cd file=cd\\Track03.wav volume=100 loop=true"}));
}

// With a track count of 1 there is nothing to play. Neither command may end the run with an error.
TEST(SoundCd, NoTrackFilesIsSilent) {
  auto e = MakeSoundEngine("cd_none");
  e->WriteGameFile("cd/track01.wav", Tone(100));  // a disc of one track is the data track
  ASSERT_FALSE(e->Run("play \"*1\"").exited);
  ASSERT_FALSE(e->Run("playonce \"*4\"").exited);
  EXPECT_FALSE(e->st->sound.cdPlaying);
  EXPECT_TRUE(e->TakeLines().empty());
}

}  // namespace
}  // namespace talemill::test
