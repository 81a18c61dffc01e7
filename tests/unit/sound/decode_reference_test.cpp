// Every decoder against an independent one: FFmpeg's `ffmpeg` decodes the same file to 16-bit
// stereo at 44.1 kHz, and ours must give the file's own samples, at the file's own level (a
// quiet tone stays quiet). The mix at volume 100 must carry those samples unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/byteorder.h"
#include "platform/audio_decode.h"
#include "sound/sound.h"
#include "sound_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

std::string TestDataPath(const std::string& name) { return std::string(TALEMILL_SOURCE_DIR) + "/tests/unit/sound/data/" + name; }

void AppendLE16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

bool HaveFfmpeg() { return std::system("ffmpeg -version > /dev/null 2>&1") == 0; }

// What FFmpeg makes of the file: 16-bit samples at 44.1 kHz in the file's own channels (a mono
// file is not remixed to stereo, which would lower it by 3 dB), given back as stereo pairs.
std::vector<int16_t> FfmpegDecode(const std::string& path) {
  const std::string command = "ffmpeg -v error -nostdin -i '" + path + "' -f wav -c:a pcm_s16le -ar 44100 -";
  std::vector<int16_t> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  unsigned char buf[4096];
  std::string bytes;
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) bytes.append(reinterpret_cast<char*>(buf), n);
  pclose(pipe);
  const size_t fmt = bytes.find("fmt "), data = bytes.find("data");
  if (fmt == std::string::npos || data == std::string::npos || fmt + 12 > bytes.size()) return out;
  const int channels = static_cast<uint8_t>(bytes[fmt + 10]);
  if (channels < 1) return out;
  for (size_t i = data + 8; i + 2 * static_cast<size_t>(channels) <= bytes.size(); i += 2 * static_cast<size_t>(channels)) {
    for (int c = 0; c < 2; ++c) {
      const size_t at = i + 2 * static_cast<size_t>(std::min(c, channels - 1));
      out.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8)));
    }
  }
  return out;
}

std::vector<int16_t> OurDecode(const std::string& bytes) {
  std::vector<int16_t> out;
  auto dec = platform::OpenAudioDecoder(bytes);
  if (!dec) return out;
  std::vector<int16_t> buf(8192);
  for (int n; (n = dec->Read(buf.data(), 4096)) > 0;) out.insert(out.end(), buf.begin(), buf.begin() + 2 * n);
  return out;
}

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The largest difference between the two when frame i of `a` meets frame i + shift of `b`, over
// the frames both have (none in common counts as no match at all).
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, long shift, size_t fromFrame = 0,
                  size_t frames = SIZE_MAX) {
  int worst = 0;
  bool met = false;
  const long framesA = static_cast<long>(a.size() / 2), framesB = static_cast<long>(b.size() / 2);
  const long last = std::min<long>(framesA, static_cast<long>(std::min<size_t>(frames, SIZE_MAX / 4) + fromFrame));
  for (long i = static_cast<long>(fromFrame); i < last; ++i) {
    const long j = i + shift;
    if (j < 0 || j >= framesB) continue;
    met = true;
    for (int c = 0; c < 2; ++c) {
      worst = std::max(worst, std::abs(static_cast<int>(a[2 * i + c]) - b[2 * j + c]));
    }
  }
  return met ? worst : INT_MAX;
}

// Decoders may trim a codec's start-up delay differently: the shift (in frames, within
// `range`) at which a stretch from the middle of `a` matches `b` best.
long BestShift(const std::vector<int16_t>& a, const std::vector<int16_t>& b, long range) {
  const size_t middle = a.size() / 4;
  long best = 0;
  int bestDiff = MaxDifference(a, b, 0, middle, 1024);
  for (long shift = -range; shift <= range; ++shift) {
    const int d = MaxDifference(a, b, shift, middle, 1024);
    if (d < bestDiff) bestDiff = d, best = shift;
  }
  return best;
}

struct ReferenceCase {
  const char* file;
  int maxDifference;   // per sample, against FFmpeg; -1: compare the level only (resampled)
  int maxFramesApart;  // the decoded lengths and starts may differ by this much (codec delay)
};

// The quiet tones peak at about 300; the others near full scale. Lossless files must match
// bit for bit; lossy codecs within a few levels, as two good decoders of the same stream do.
// The files at 22.05 kHz go through two different resamplers: only their level is compared.
const ReferenceCase kReferenceCases[] = {
    {"quiet_tone.ogg", 2, 2048},   {"quiet_tone.flac", 0, 0}, {"quiet_tone.mp3", 4, 2048},
    {"quiet_tone.opus", -1, 2048}, {"tone.ogg", -1, 2048},   {"tone.mp3", -1, 2048},
    {"tone_ima.wav", -1, 0},       {"tone_ms.wav", -1, 0},
};

TEST(DecodeReference, EveryFormatGivesTheSamplesAnIndependentDecoderGives) {
  ASSERT_TRUE(HaveFfmpeg()) << "ffmpeg (Debian package ffmpeg, scripts/packages.txt) is needed for this test";
  for (const ReferenceCase& c : kReferenceCases) {
    const std::vector<int16_t> ours = OurDecode(ReadTestData(c.file));
    const std::vector<int16_t> ref = FfmpegDecode(TestDataPath(c.file));
    ASSERT_FALSE(ours.empty()) << c.file;
    ASSERT_FALSE(ref.empty()) << c.file;
    const long framesApart = std::labs(static_cast<long>(ours.size() / 2) - static_cast<long>(ref.size() / 2));
    EXPECT_LE(framesApart, c.maxFramesApart) << c.file << ": " << ours.size() / 2 << " frames, ffmpeg " << ref.size() / 2;
    // The level first: a decoder that scales the file shows here whatever else it does.
    EXPECT_NEAR(Peak(ours), Peak(ref), std::max(8, Peak(ref) / 50)) << c.file;
    EXPECT_NEAR(Rms(ours), Rms(ref), std::max(2.0, Rms(ref) / 50)) << c.file;
    if (c.maxDifference < 0) continue;
    const long shift = BestShift(ours, ref, c.maxFramesApart);
    EXPECT_LE(MaxDifference(ours, ref, shift), c.maxDifference) << c.file << " shifted by " << shift;
  }
}

TEST(DecodeReference, TheQuietVorbisToneKeepsItsLevel) {
  // The tone was made from 16-bit samples peaking at 306; lossy coding moves that by a few.
  const std::vector<int16_t> ours = OurDecode(ReadTestData("quiet_tone.ogg"));
  EXPECT_GE(Peak(ours), 290);
  EXPECT_LE(Peak(ours), 330);
}

// A float wave of samples k / 32768 comes back as k: the usual full scale, not the file's peak.
TEST(DecodeReference, FloatWavesUseFullScaleNotTheirOwnPeak) {
  const int frames = 2000;
  std::string data;
  std::vector<int16_t> want;
  for (int i = 0; i < frames; ++i) {
    const int k = static_cast<int>(std::lround(300 * std::sin(i * 2 * M_PI * 440 / 44100)));
    for (int c = 0; c < 2; ++c) {
      const float f = static_cast<float>(k) / 32768.0f;
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      AppendLE32(data, bits);
      want.push_back(static_cast<int16_t>(k));
    }
  }
  std::string fmt;
  AppendLE16(fmt, 3);  // IEEE float
  AppendLE16(fmt, 2);
  AppendLE32(fmt, 44100);
  AppendLE32(fmt, 44100 * 8);
  AppendLE16(fmt, 8);
  AppendLE16(fmt, 32);
  std::string body = "WAVEfmt ";
  AppendLE32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt + "data";
  AppendLE32(body, static_cast<uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  AppendLE32(file, static_cast<uint32_t>(body.size()));
  file += body;
  EXPECT_EQ(OurDecode(file), want);
}

// Played at volume 100, the quiet Vorbis tone comes out of the mix with the samples FFmpeg
// decodes from the file.
TEST(DecodeReference, TheMixAtFullVolumeCarriesTheFilesOwnSamples) {
  ASSERT_TRUE(HaveFfmpeg()) << "ffmpeg (Debian package ffmpeg, scripts/packages.txt) is needed for this test";
  const std::string out = MakeTestDir("sound/decode_reference_mix") + "/mix.wav";
  {
    auto e = MakeSoundEngine("decode_reference_mix", out);
    e->WriteGameFile("tone.ogg", ReadTestData("quiet_tone.ogg"));
    e->Tick(60);
    ASSERT_FALSE(e->Run("dwave 1,\"tone.ogg\"").exited);
    e->Tick(600);
    SoundShutdown(*e->st);
  }
  const std::vector<int16_t> mix = ReadWavSamples(out);
  const std::vector<int16_t> ref = FfmpegDecode(TestDataPath("quiet_tone.ogg"));
  ASSERT_FALSE(ref.empty());
  ASSERT_GT(mix.size(), ref.size());
  EXPECT_NEAR(Peak(mix), Peak(ref), 4);
  const long shift = BestShift(mix, ref, static_cast<long>(mix.size() / 2));
  EXPECT_LE(MaxDifference(mix, ref, shift), 2) << "shifted by " << shift;
}

}  // namespace
}  // namespace talemill::test
