// Movies through libavformat/libavcodec, frames converted by libswscale, sound resampled by
// libswresample.
#include "platform/movie_decode.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/av_memory_io.h"
#include "platform/yuv_to_bgr.h"

namespace talemill::platform {

namespace {

constexpr int kIoBuffer = 32768;
constexpr int kOutRate = 44100;
// Frames decoded ahead of the one shown: enough to keep the sound ahead where a file interleaves
// its streams loosely, small enough to stay a few megabytes.
constexpr size_t kMaxQueuedFrames = 12;
// A damaged file that keeps yielding packets nothing decodes from is given up after this many.
constexpr int kMaxFruitlessPackets = 4096;

// Every reader FFmpeg has, but those that open further files or network streams named inside
// the file (playlists, lists of files, session descriptions, numbered picture sequences): a
// movie is the file it is, and the names written inside it open nothing.
const std::string& SelfContainedReaders() {
  static const std::string list = [] {
    static const char* const kRefused[] = {"hls", "dash", "concat", "sdp", "rtsp", "rtp", "image2", "ffmetadata"};
    std::string names;
    void* it = nullptr;
    while (const AVInputFormat* f = av_demuxer_iterate(&it)) {
      bool refused = false;
      for (const char* r : kRefused) refused = refused || std::strcmp(f->name, r) == 0;
      if (refused) continue;
      if (!names.empty()) names += ',';
      names += f->name;
    }
    return names;
  }();
  return list;
}

// The options every open passes: only the readers above, and only the file itself (or nothing,
// when the bytes are in memory) for the protocols.
AVDictionary* OpenOptions(const char* protocols) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", SelfContainedReaders().c_str(), 0);
  av_dict_set(&options, "protocol_whitelist", protocols, 0);
  return options;
}

class FfmpegMovie : public MovieDecoder {
 public:
  explicit FfmpegMovie(const MovieLimits& limits) : limits_(limits) {}
  ~FfmpegMovie() override {
    for (AVFrame* f : frames_) av_frame_free(&f);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(sws_);
    swr_free(&swr_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    if (format_) avformat_close_input(&format_);
    if (io_) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }

  bool OpenPath(const std::string& path, std::string& error) {
    AVDictionary* options = OpenOptions("file");
    const int opened = avformat_open_input(&format_, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
      error = "not a movie file";
      return false;
    }
    return OpenStreams(error);
  }

  bool OpenMemory(std::string bytes, std::string& error) {
    memoryBytes_ = std::move(bytes);
    memory_ = AvMemoryFile{memoryBytes_, 0};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
    if (!buffer) return false;
    io_ = avio_alloc_context(buffer, kIoBuffer, 0, &memory_, AvReadMemory, nullptr, AvSeekMemory);
    if (!io_) {
      av_free(buffer);
      return false;
    }
    format_ = avformat_alloc_context();
    if (!format_) return false;
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = OpenOptions("none");
    const int opened = avformat_open_input(&format_, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
      error = "not a movie file";
      return false;
    }
    return OpenStreams(error);
  }

  bool HasVideo() const override { return video_ != nullptr; }
  bool HasAudio() const override { return audio_ != nullptr; }
  int Width() const override { return video_ ? video_->width : 0; }
  int Height() const override { return video_ ? video_->height : 0; }
  int FrameDurationMs() const override { return frameMs_; }

  bool ReadAhead(int audioFramesWanted) override {
    int fruitless = 0;
    while (NeedsMore(audioFramesWanted)) {
      if (drained_) return false;
      const size_t before = frames_.size() + audioFifo_.size();
      if (!ReadPacket()) return false;
      if (frames_.size() + audioFifo_.size() != before) {
        fruitless = 0;
      } else if (++fruitless > kMaxFruitlessPackets) {
        drained_ = true;
        return false;
      }
    }
    return true;
  }

  int QueuedFrames() const override { return static_cast<int>(frames_.size()); }
  int64_t FrameTime(int i) const override {
    return (i >= 0 && i < QueuedFrames()) ? FrameMs(frames_[static_cast<size_t>(i)]) : 0;
  }

  void DropFrame() override {
    if (frames_.empty()) return;
    AVFrame* f = frames_.front();
    frames_.pop_front();
    av_frame_free(&f);
  }

  bool ShowFrame(Surface& dst, int x, int y, int w, int h) override {
    if (frames_.empty()) return false;
    const AVFrame* f = frames_.front();
    // A rectangle larger than the size limit is not drawn: its conversion would need more memory
    // than any screen shows.
    if (w > 0 && h > 0 && w <= limits_.maxSide && h <= limits_.maxSide && !dst.Empty() && dst.bitsPerPixel == 24) {
      Convert(f, dst, x, y, w, h);
    }
    DropFrame();
    return true;
  }

  int AudioFramesQueued() const override { return static_cast<int>(audioFifo_.size() / 2); }

  int TakeAudio(int16_t* stereo, int frames) override {
    const int n = std::min(frames, AudioFramesQueued());
    std::copy_n(audioFifo_.begin(), 2 * n, stereo);
    audioFifo_.erase(audioFifo_.begin(), audioFifo_.begin() + 2 * n);
    return n;
  }

  int64_t AudioFramesProduced() const override { return audioProduced_; }

  bool Rewind() override {
    if (avformat_seek_file(format_, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD) < 0) {
      return false;
    }
    if (video_) avcodec_flush_buffers(video_);
    if (audio_) avcodec_flush_buffers(audio_);
    for (AVFrame* f : frames_) av_frame_free(&f);
    frames_.clear();
    eof_ = drained_ = false;
    audioProduced_ = 0;
    lastFrameMs_ = -1;
    return true;
  }

 private:
  bool OpenStreams(std::string& error) {
    format_->probesize = 5 * 1024 * 1024;
    if (avformat_find_stream_info(format_, nullptr) < 0) {
      error = "the movie's streams cannot be read";
      return false;
    }
    startMs_ = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time / (AV_TIME_BASE / 1000);
    videoIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoIndex_ >= 0 && !OpenVideo()) videoIndex_ = -1;
    if (audioIndex_ >= 0 && !OpenAudio()) audioIndex_ = -1;
    if (!video_ && !audio_) {
      error = "no stream of the movie can be decoded";
      return false;
    }
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    return packet_ && frame_;
  }

  AVCodecContext* OpenCodec(int index) {
    const AVStream* s = format_->streams[index];
    const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    c->thread_count = 1;
    if (limits_.exact) {
      c->flags |= AV_CODEC_FLAG_BITEXACT;
      c->idct_algo = FF_IDCT_SIMPLE;
    }
    c->max_pixels = static_cast<int64_t>(limits_.maxSide) * limits_.maxSide;
    if (avcodec_parameters_to_context(c, s->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
      avcodec_free_context(&c);
      return nullptr;
    }
    return c;
  }

  bool OpenVideo() {
    const AVCodecParameters* par = format_->streams[videoIndex_]->codecpar;
    // The size is known from the header: a picture too large is refused before it is decoded.
    if (par->width <= 0 || par->height <= 0 || par->width > limits_.maxSide || par->height > limits_.maxSide) return false;
    video_ = OpenCodec(videoIndex_);
    if (!video_) return false;
    const AVRational rate = av_guess_frame_rate(format_, format_->streams[videoIndex_], nullptr);
    if (rate.num > 0 && rate.den > 0) frameMs_ = std::clamp(static_cast<int>(1000LL * rate.den / rate.num), 1, 1000);
    return true;
  }

  bool OpenAudio() {
    audio_ = OpenCodec(audioIndex_);
    if (!audio_) return false;
    if (!ConfigureResampler(audio_->ch_layout, audio_->sample_fmt, audio_->sample_rate)) {
      avcodec_free_context(&audio_);
      return false;
    }
    return true;
  }

  // The resampler for sound of this layout, format and rate (a layout without an order stands
  // for the usual one of its channel count).
  bool ConfigureResampler(const AVChannelLayout& layout, int format, int rate) {
    swr_free(&swr_);
    if (rate <= 0 || format < 0 || layout.nb_channels <= 0) return false;
    AVChannelLayout in{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&in, layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &layout) < 0) {
      return false;
    }
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const bool ok = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, kOutRate, &in,
                                        static_cast<AVSampleFormat>(format), rate, 0, nullptr) >= 0 &&
                    swr_init(swr_) >= 0;
    av_channel_layout_uninit(&in);
    if (!ok) {
      swr_free(&swr_);
      return false;
    }
    swrFormat_ = format, swrRate_ = rate, swrChannels_ = layout.nb_channels;
    return true;
  }

  bool NeedsMore(int audioFramesWanted) const {
    if (frames_.size() >= kMaxQueuedFrames) return false;
    if (video_ && frames_.empty()) return true;
    return audio_ && AudioFramesQueued() < audioFramesWanted;
  }

  // One packet read and decoded; at the end of the file the decoders are emptied. False once
  // nothing more comes.
  bool ReadPacket() {
    if (eof_) {
      drained_ = true;
      return false;
    }
    const int got = av_read_frame(format_, packet_);
    if (got < 0) {
      eof_ = true;
      if (video_) Decode(video_, nullptr);
      if (audio_) Decode(audio_, nullptr);
      return !frames_.empty() || AudioFramesQueued() > 0;
    }
    if (video_ && packet_->stream_index == videoIndex_) {
      Decode(video_, packet_);
    } else if (audio_ && packet_->stream_index == audioIndex_) {
      Decode(audio_, packet_);
    }
    av_packet_unref(packet_);
    return true;
  }

  void Decode(AVCodecContext* c, const AVPacket* p) {
    // A packet the decoder refuses is skipped: a damaged stretch loses its frames, not the movie.
    if (avcodec_send_packet(c, p) < 0 && p) return;
    while (avcodec_receive_frame(c, frame_) == 0) {
      if (c == video_) {
        QueueVideo();
      } else {
        QueueAudio();
      }
      av_frame_unref(frame_);
    }
  }

  void QueueVideo() {
    // A frame of another size than the stream's header said (a damaged or changing stream) is
    // still bounded by the same limit.
    if (frame_->width <= 0 || frame_->height <= 0 || frame_->width > limits_.maxSide ||
        frame_->height > limits_.maxSide) {
      return;
    }
    const AVStream* s = format_->streams[videoIndex_];
    int64_t ms = lastFrameMs_ < 0 ? 0 : lastFrameMs_ + frameMs_;
    const int64_t pts = frame_->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) ms = av_rescale_q(pts, s->time_base, AVRational{1, 1000}) - startMs_;
    ms = std::max<int64_t>(ms, lastFrameMs_ < 0 ? 0 : lastFrameMs_);  // never backwards
    lastFrameMs_ = ms;
    AVFrame* copy = av_frame_clone(frame_);
    if (!copy) return;
    copy->opaque = reinterpret_cast<void*>(static_cast<intptr_t>(ms));
    frames_.push_back(copy);
  }

  static int64_t FrameMs(const AVFrame* f) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(f->opaque)); }

  void QueueAudio() {
    // A damaged stream may change its sound's shape midway: the resampler follows it, and a
    // frame it cannot take is skipped.
    if (frame_->nb_samples <= 0 || !frame_->extended_data) return;
    if (!swr_ || frame_->format != swrFormat_ || frame_->sample_rate != swrRate_ ||
        frame_->ch_layout.nb_channels != swrChannels_) {
      if (!ConfigureResampler(frame_->ch_layout, frame_->format, frame_->sample_rate)) return;
    }
    const int room = swr_get_out_samples(swr_, frame_->nb_samples);
    if (room <= 0) return;
    convertBuf_.resize(static_cast<size_t>(room) * 2);
    auto* out = reinterpret_cast<uint8_t*>(convertBuf_.data());
    const int n = swr_convert(swr_, &out, room, const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
    if (n <= 0) return;
    audioFifo_.insert(audioFifo_.end(), convertBuf_.begin(), convertBuf_.begin() + 2 * n);
    audioProduced_ += n;
  }

  void Convert(const AVFrame* f, Surface& dst, int x, int y, int w, int h) {
    if (ConvertUnscaled(f, dst, x, y, w, h)) return;
    const int flags = limits_.exact ? (SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND) : SWS_BILINEAR;
    sws_ = sws_getCachedContext(sws_, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                AV_PIX_FMT_BGR24, flags, nullptr, nullptr, nullptr);
    if (!sws_) return;
    const int64_t right = static_cast<int64_t>(x) + w, bottom = static_cast<int64_t>(y) + h;
    if (right <= 0 || bottom <= 0 || x >= dst.width || y >= dst.height) return;  // nothing shows
    const bool inside = x >= 0 && y >= 0 && right <= dst.width && bottom <= dst.height;
    if (inside) {
      // The surface is stored bottom-up: its top row comes last, so the rows step backwards.
      uint8_t* planes[4] = {dst.Row(y) + 3 * static_cast<ptrdiff_t>(x), nullptr, nullptr, nullptr};
      const int strides[4] = {-dst.stride, 0, 0, 0};
      sws_scale(sws_, f->data, f->linesize, 0, f->height, planes, strides);
      return;
    }
    // A rectangle reaching past the surface: converted whole, then the part that shows copied.
    const int rowBytes = 3 * w;
    clipBuf_.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(h));
    uint8_t* planes[4] = {clipBuf_.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {rowBytes, 0, 0, 0};
    sws_scale(sws_, f->data, f->linesize, 0, f->height, planes, strides);
    const int x0 = std::max(0, x), x1 = static_cast<int>(std::min<int64_t>(dst.width, right));
    const int y1 = static_cast<int>(std::min<int64_t>(dst.height, bottom));
    for (int row = std::max(0, y); row < y1; ++row) {
      std::memcpy(dst.Row(row) + 3 * x0, clipBuf_.data() + static_cast<size_t>(row - y) * rowBytes + 3 * (x0 - x),
                  static_cast<size_t>(3 * (x1 - x0)));
    }
  }

  // The window's usual case, a frame shown at its own size inside the surface, by our own
  // conversion (two to three times as fast as swscale's unscaled one). The bit-exact mode keeps swscale's, so
  // headless frames stay what they were.
  bool ConvertUnscaled(const AVFrame* f, Surface& dst, int x, int y, int w, int h) const {
    if (limits_.exact || f->format != AV_PIX_FMT_YUV420P || w != f->width || h != f->height) return false;
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + w > dst.width || static_cast<int64_t>(y) + h > dst.height) return false;
    YuvPicture picture{{f->data[0], f->data[1], f->data[2]}, {f->linesize[0], f->linesize[1], f->linesize[2]}, w, h};
    // The surface is stored bottom-up: its top row comes last, so the rows step backwards.
    return YuvToBgr(picture, dst.Row(y) + 3 * static_cast<ptrdiff_t>(x), -static_cast<ptrdiff_t>(dst.stride));
  }

  MovieLimits limits_;
  std::string memoryBytes_;  // a movie read from memory: the bytes memory_ reads
  AvMemoryFile memory_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  int videoIndex_ = -1, audioIndex_ = -1;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  std::deque<AVFrame*> frames_;
  std::deque<int16_t> audioFifo_;
  std::vector<int16_t> convertBuf_;
  std::vector<uint8_t> clipBuf_;
  int64_t startMs_ = 0;
  int64_t lastFrameMs_ = -1;
  int64_t audioProduced_ = 0;
  int frameMs_ = 40;
  int swrFormat_ = -1, swrRate_ = 0, swrChannels_ = 0;
  bool eof_ = false, drained_ = false;
};

}  // namespace

std::unique_ptr<MovieDecoder> OpenMovieFile(const std::string& hostPath, const MovieLimits& limits,
                                            std::string& error) {
  av_log_set_level(AV_LOG_QUIET);
  auto movie = std::make_unique<FfmpegMovie>(limits);
  if (!movie->OpenPath(hostPath, error)) return nullptr;
  return movie;
}

std::unique_ptr<MovieDecoder> OpenMovieBytes(std::string bytes, const MovieLimits& limits, std::string& error) {
  av_log_set_level(AV_LOG_QUIET);
  auto movie = std::make_unique<FfmpegMovie>(limits);
  if (!movie->OpenMemory(std::move(bytes), error)) return nullptr;
  return movie;
}

}  // namespace talemill::platform
