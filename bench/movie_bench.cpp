// BM_MovieFrame: one 640 x 480 MPEG-1 frame read, decoded and converted into a screen surface
// by the movie decoder, as the window's playback does it. BM_AvcodecDecode: libavcodec decoding
// the same frame alone. The goal (check_ratios.py) is the pair BM_MovieFrameVsAvcodecDecode:
// at most 1.3 x. The stream is made here by libavcodec's MPEG-1 encoder from a busy test
// picture, every frame a key frame, so that every decode is the same work.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <string>
#include <vector>

#include "paired.h"
#include "core/surface.h"
#include "platform/movie_decode.h"

namespace talemill {
namespace {

constexpr int kW = 640, kH = 480;
constexpr int kFrames = 25;

// A picture with detail everywhere: gradients, a moving checkerboard and noise.
void PaintFrame(AVFrame* f, int n) {
  uint32_t seed = 12345u + static_cast<uint32_t>(n);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int check = (((x + n * 4) / 16 + y / 16) & 1) * 60;
      f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>((x + y) / 5 + check + (seed >> 28));
    }
  }
  for (int y = 0; y < kH / 2; ++y) {
    for (int x = 0; x < kW / 2; ++x) {
      f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(64 + x / 3);
      f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(192 - y / 2);
    }
  }
}

// The encoded frames: each packet alone, and all of them as one MPEG-1 video stream.
struct Stream {
  std::vector<std::string> packets;
  std::string bytes;
};

const Stream& TestStream() {
  static const Stream stream = [] {
    Stream s;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = kW, c->height = kH;
    c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 0;  // key frames only
    c->bit_rate = 4000000;
    avcodec_open2(c, codec, nullptr);
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt, f->width = kW, f->height = kH;
    av_frame_get_buffer(f, 0);
    AVPacket* p = av_packet_alloc();
    auto drain = [&] {
      while (avcodec_receive_packet(c, p) == 0) {
        s.packets.emplace_back(reinterpret_cast<const char*>(p->data), static_cast<size_t>(p->size));
        s.bytes += s.packets.back();
        av_packet_unref(p);
      }
    };
    for (int n = 0; n < kFrames; ++n) {
      av_frame_make_writable(f);
      PaintFrame(f, n);
      f->pts = n;
      avcodec_send_frame(c, f);
      drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    av_packet_free(&p);
    av_frame_free(&f);
    avcodec_free_context(&c);
    return s;
  }();
  return stream;
}

struct MovieFrameWork {
  std::unique_ptr<platform::MovieDecoder> movie;
  Surface screen;
  MovieFrameWork() {
    std::string error;
    movie = platform::OpenMovieBytes(TestStream().bytes, {}, error);
    screen.width = kW, screen.height = kH, screen.stride = StrideFor(kW, 24);
    screen.pixels.assign(static_cast<size_t>(screen.stride) * kH, 0);
  }
  void Step() {
    if (!movie) return;
    if (!movie->ReadAhead(0) && movie->QueuedFrames() == 0) {
      movie->Rewind();
      movie->ReadAhead(0);
    }
    movie->ShowFrame(screen, 0, 0, kW, kH);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
};

struct AvcodecWork {
  AVCodecContext* c = nullptr;
  AVPacket* p = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  size_t next = 0;
  AvcodecWork() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
    c = avcodec_alloc_context3(codec);
    c->thread_count = 1;
    avcodec_open2(c, codec, nullptr);
  }
  ~AvcodecWork() {
    av_frame_free(&f);
    av_packet_free(&p);
    avcodec_free_context(&c);
  }
  void Step() {
    const std::vector<std::string>& packets = TestStream().packets;
    const std::string& bytes = packets[next++ % packets.size()];
    av_new_packet(p, static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), p->data);
    avcodec_send_packet(c, p);
    av_packet_unref(p);
    // The decoder holds a frame back until the next picture starts; each packet yields one.
    if (avcodec_receive_frame(c, f) == 0) av_frame_unref(f);
    benchmark::ClobberMemory();
  }
};

void BM_MovieFrame(benchmark::State& state) { bench::RunSteps<MovieFrameWork>(state); }
BENCHMARK(BM_MovieFrame)->Unit(benchmark::kMicrosecond);

void BM_AvcodecDecode(benchmark::State& state) { bench::RunSteps<AvcodecWork>(state); }
BENCHMARK(BM_AvcodecDecode)->Unit(benchmark::kMicrosecond);

void BM_MovieFrameVsAvcodecDecode(benchmark::State& state) {
  bench::RunPairedSteps<MovieFrameWork, AvcodecWork>(state, 4);
}
BENCHMARK(BM_MovieFrameVsAvcodecDecode)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talemill
