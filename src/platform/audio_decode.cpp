// Sampled sound files through libsndfile, read from memory, converted to 44.1 kHz stereo.
#include <iconv.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio_decode.h"

namespace talemill::platform {

namespace {

// libsndfile reads the file from this buffer through its virtual I/O.
struct MemoryFile {
  std::string bytes;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : size;
  f->pos = std::clamp<sf_count_t>(base + offset, 0, size);
  return f->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - f->pos);
  std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO kMemoryIo = {MemLength, MemSeek, MemRead, MemWrite, MemTell};

// Codecs that decode to floating point (and float wave files). Their samples are read as
// floats and brought to 16 bits here at the usual scale (full scale is 32768), never scaled
// by the file's own peak: a quiet sound stays as quiet as it was made.
bool DecodesToFloat(int subformat) {
  switch (subformat) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
      return true;
    default:
      return false;
  }
}

int16_t FloatToSample(float v) {
  if (std::isnan(v)) return 0;
  const long s = std::lrint(static_cast<double>(v) * 32768.0);
  return static_cast<int16_t>(std::clamp<long>(s, -32768, 32767));
}

// Reads the file at its own rate and channel count; Read() gives stereo at the file's rate.
class SndfileSource {
 public:
  explicit SndfileSource(std::string bytes) { file_.bytes = std::move(bytes); }
  ~SndfileSource() {
    if (sf_) sf_close(sf_);
  }
  SndfileSource(const SndfileSource&) = delete;
  SndfileSource& operator=(const SndfileSource&) = delete;

  bool Open() {
    info_ = SF_INFO{};
    sf_ = sf_open_virtual(&kMemoryIo, SFM_READ, &info_, &file_);
    if (!sf_) return false;
    if (info_.channels < 1 || info_.channels > 64 || info_.samplerate < 1000 || info_.samplerate > 384000) return false;
    floatSamples_ = DecodesToFloat(info_.format & SF_FORMAT_SUBMASK);
    return true;
  }
  int Rate() const { return info_.samplerate; }

  int Read(int16_t* stereo, int frames) {
    const int ch = info_.channels;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(ch);
    scratch_.resize(count);
    sf_count_t got = 0;
    if (floatSamples_) {
      floats_.resize(count);
      got = sf_readf_float(sf_, floats_.data(), frames);
      for (size_t i = 0; i < static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(ch); ++i) {
        scratch_[i] = FloatToSample(floats_[i]);
      }
    } else {
      got = sf_readf_short(sf_, scratch_.data(), frames);
    }
    if (got <= 0) return 0;
    for (sf_count_t i = 0; i < got; ++i) {
      const int16_t* in = &scratch_[static_cast<size_t>(i * ch)];
      stereo[2 * i] = in[0];
      stereo[2 * i + 1] = ch > 1 ? in[1] : in[0];
    }
    return static_cast<int>(got);
  }
  bool Rewind() { return sf_seek(sf_, 0, SEEK_SET) == 0; }

 private:
  MemoryFile file_;
  SF_INFO info_{};
  SNDFILE* sf_ = nullptr;
  bool floatSamples_ = false;
  std::vector<int16_t> scratch_;
  std::vector<float> floats_;
};

// A file at 44.1 kHz passes through; other rates are resampled by linear interpolation in
// 32.32 fixed point, which is plenty for effects and voices recorded at 11, 22 or 48 kHz.
class SampledDecoder : public AudioDecoder {
 public:
  explicit SampledDecoder(std::unique_ptr<SndfileSource> src)
      : src_(std::move(src)), step_((static_cast<uint64_t>(src_->Rate()) << 32) / kAudioRate) {}

  int Read(int16_t* stereo, int frames) override {
    if (src_->Rate() == kAudioRate) return src_->Read(stereo, frames);
    int out = 0;
    while (out < frames) {
      // Keep the two source frames around the output position in prev_/next_.
      while ((phase_ >> 32) >= 1) {
        if (!Advance()) return out;
        phase_ -= uint64_t{1} << 32;
      }
      if (!primed_) {
        if (!Advance() || !Advance()) return out;
        primed_ = true;
      }
      const int64_t frac = static_cast<int64_t>((phase_ >> 16) & 0xFFFF);
      for (int c = 0; c < 2; ++c) {
        const int64_t a = prev_[c], b = next_[c];
        stereo[2 * out + c] = static_cast<int16_t>(a + (((b - a) * frac) >> 16));
      }
      ++out;
      phase_ += step_;
    }
    return out;
  }

  bool Rewind() override {
    primed_ = false;
    phase_ = 0;
    ended_ = false;
    return src_->Rewind();
  }

 private:
  // Moves one source frame on; past the end the last frame is held once, then the stream ends.
  bool Advance() {
    prev_[0] = next_[0];
    prev_[1] = next_[1];
    int16_t f[2];
    if (src_->Read(f, 1) == 1) {
      next_[0] = f[0];
      next_[1] = f[1];
      return true;
    }
    if (ended_) return false;
    ended_ = true;
    return true;
  }

  std::unique_ptr<SndfileSource> src_;
  uint64_t step_;
  uint64_t phase_ = 0;
  bool primed_ = false;
  bool ended_ = false;
  int16_t prev_[2] = {0, 0}, next_[2] = {0, 0};
};

}  // namespace

AudioKind DetectAudioKind(std::string_view bytes) {
  if (bytes.size() < 4) return AudioKind::Unknown;
  const std::string_view magic = bytes.substr(0, 4);
  if (magic == "MThd") return AudioKind::Midi;
  // Only the containers a game ships are handed to the decoder library, not every format it
  // knows: less of it is exposed to what a game folder holds.
  if (magic == "RIFF" && bytes.size() >= 12 && bytes.substr(8, 4) == "WAVE") return AudioKind::Sampled;
  if (magic == "OggS" || magic == "fLaC" || magic.substr(0, 3) == "ID3") return AudioKind::Sampled;
  const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
  if (b0 == 0xFF && (b1 & 0xE0) == 0xE0) return AudioKind::Sampled;  // an MPEG audio frame
  return AudioKind::Unknown;
}

std::unique_ptr<AudioDecoder> OpenSampledDecoder(std::string bytes) {
  if (DetectAudioKind(bytes) != AudioKind::Sampled) return nullptr;
  auto src = std::make_unique<SndfileSource>(std::move(bytes));
  if (!src->Open()) return nullptr;
  return std::make_unique<SampledDecoder>(std::move(src));
}

std::unique_ptr<AudioDecoder> OpenAudioDecoder(std::string bytes) {
  switch (DetectAudioKind(bytes)) {
    case AudioKind::Midi:
      return OpenMidiDecoder(std::move(bytes));
    case AudioKind::Sampled:
      return OpenSampledDecoder(std::move(bytes));
    case AudioKind::Unknown:
      break;
  }
  return nullptr;
}

std::string SoundNameToUtf8(std::string_view sjis) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char c : sjis) out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
    return out;
  }
  std::string in(sjis);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  std::vector<char> buf(in.size() * 4 + 8);
  while (inLeft > 0) {
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (r == static_cast<size_t>(-1) && inLeft > 0) {
      out += '?';
      ++inPtr;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace talemill::platform
