// Decoding by content: every format comes out as 44.1 kHz stereo; bad files are refused.
#include "platform/audio_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sound_test_engine.h"

namespace talemill::test {
namespace {

struct Decoded {
  bool opened = false;
  std::vector<int16_t> samples;
  int Frames() const { return static_cast<int>(samples.size() / 2); }
  int Peak() const {
    int p = 0;
    for (int16_t v : samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
  }
};

Decoded DecodeAll(std::string bytes, int maxFrames = 1 << 20) {
  Decoded d;
  auto dec = platform::OpenAudioDecoder(std::move(bytes));
  if (!dec) return d;
  d.opened = true;
  std::vector<int16_t> buf(8192);
  while (d.Frames() < maxFrames) {
    const int n = dec->Read(buf.data(), 4096);
    if (n <= 0) break;
    d.samples.insert(d.samples.end(), buf.begin(), buf.begin() + 2 * n);
  }
  return d;
}

struct FileCase {
  const char* name;
  int minFrames, maxFrames;  // about a quarter of a second at 44.1 kHz
};

class DecodesFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DecodesFile, ToAQuarterSecondOfStereo) {
  const FileCase c = GetParam();
  const Decoded d = DecodeAll(ReadTestData(c.name));
  ASSERT_TRUE(d.opened) << c.name;
  EXPECT_GE(d.Frames(), c.minFrames) << c.name;
  EXPECT_LE(d.Frames(), c.maxFrames) << c.name;
  EXPECT_GT(d.Peak(), 8000) << c.name << " is silent";
  // Mono sources come out on both sides.
  EXPECT_EQ(d.samples[2 * 1000], d.samples[2 * 1000 + 1]);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodesFile,
                         ::testing::Values(FileCase{"tone.ogg", 10900, 11200}, FileCase{"tone.mp3", 10900, 13000},
                                           FileCase{"tone_ima.wav", 10900, 11400},
                                           FileCase{"tone_ms.wav", 10900, 12300}));

TEST(Decode, PcmAt22kHzIsResampledToTwiceTheFrames) {
  const Decoded d = DecodeAll(SquareWav(22050, 1, 1000, 5000, 0));
  ASSERT_TRUE(d.opened);
  EXPECT_NEAR(d.Frames(), 2000, 2);
  EXPECT_EQ(d.samples[2 * 500], 5000);
}

TEST(Decode, ALawAndULawWaves) {
  // 0xD5 is A-law's code for a small positive value; 0xFF is u-law's zero.
  const Decoded alaw = DecodeAll(EightBitWav(6, 44100, std::string(441, '\x2A')));
  ASSERT_TRUE(alaw.opened);
  EXPECT_EQ(alaw.Frames(), 441);
  EXPECT_GT(alaw.Peak(), 0);
  const Decoded ulaw = DecodeAll(EightBitWav(7, 44100, std::string(441, '\xFF')));
  ASSERT_TRUE(ulaw.opened);
  EXPECT_EQ(ulaw.Frames(), 441);
  EXPECT_EQ(ulaw.Peak(), 0);
}

TEST(Decode, ContentDecidesNotTheName) {
  // An Ogg file is an Ogg file whatever it is called; the decoder never sees the name.
  EXPECT_EQ(platform::DetectAudioKind(ReadTestData("tone.ogg")), platform::AudioKind::Sampled);
  EXPECT_EQ(platform::DetectAudioKind("MThd\0\0\0\6"), platform::AudioKind::Midi);
}

struct BadCase {
  const char* what;
  std::string bytes;
};

TEST(Decode, RefusesWhatItCannotPlay) {
  std::string wav = SquareWav(44100, 1, 100, 1000, 10);
  std::string hugeFmt = wav;
  hugeFmt[16] = '\xFF', hugeFmt[17] = '\xFF', hugeFmt[18] = '\xFF', hugeFmt[19] = '\x7F';  // fmt chunk past the end
  std::string unknownTag = wav;
  unknownTag[20] = '\x55', unknownTag[21] = '\x77';  // a codec nobody knows
  const BadCase cases[] = {
      {"empty", ""},
      {"noise", std::string(5000, '\x37')},
      {"riff header only", wav.substr(0, 12)},
      {"cut inside fmt", wav.substr(0, 30)},
      {"fmt chunk longer than the file", hugeFmt},
      {"unknown format tag", unknownTag},
  };
  for (const BadCase& c : cases) {
    const Decoded d = DecodeAll(c.bytes);
    EXPECT_TRUE(!d.opened || d.Frames() <= 100) << c.what;
  }
  EXPECT_FALSE(DecodeAll(std::string(5000, '\x37')).opened);
  EXPECT_FALSE(DecodeAll(unknownTag).opened);
}

// A MIDI file of one note: middle C for a quarter note at 120 bpm, 96 ticks per beat.
std::string OneNoteMidi() {
  const unsigned char track[] = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  std::string m("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
  m += std::string("MTrk\0\0\0", 7) + static_cast<char>(sizeof(track));
  m.append(reinterpret_cast<const char*>(track), sizeof(track));
  return m;
}

TEST(Decode, MidiIsSynthesisedWithTheGeneralMidiSoundfont) {
  if (platform::FindGeneralMidiSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  const Decoded a = DecodeAll(OneNoteMidi(), 5 * 44100);
  ASSERT_TRUE(a.opened);
  EXPECT_GT(a.Peak(), 500);
  EXPECT_GE(a.Frames(), 44100 / 2 - 4096);
  EXPECT_LE(a.Frames(), 4 * 44100);
  // Timed by the samples it renders: the same file gives the same samples.
  const Decoded b = DecodeAll(OneNoteMidi(), 5 * 44100);
  EXPECT_EQ(a.samples, b.samples);
}

TEST(Decode, RewindStartsAgain) {
  auto dec = platform::OpenAudioDecoder(SquareWav(44100, 2, 500, 3000, 50));
  ASSERT_TRUE(dec);
  std::vector<int16_t> first(2000), again(2000);
  ASSERT_EQ(dec->Read(first.data(), 1000), 500);
  ASSERT_TRUE(dec->Rewind());
  ASSERT_EQ(dec->Read(again.data(), 1000), 500);
  EXPECT_EQ(first, again);
}

TEST(Decode, TranscriptNamesAreUtf8) {
  // This file's narrow literals are Shift-JIS; u8 keeps the expected text UTF-8.
  EXPECT_EQ(platform::SoundNameToUtf8("se\\ドア.wav"), reinterpret_cast<const char*>(u8"se\\ドア.wav"));
}

}  // namespace
}  // namespace talemill::test
