/*
 * Turns a GIF held in memory into a 24-bit surface, using FFmpeg's demuxer and decoder over a read
 * callback instead of a file. DecodePicture builds the chain from I/O context to demuxer to codec,
 * feeds packets until the first frame comes out, and hands that to ToSurface, which blends it over
 * black. The FFmpeg objects belong to one local Decoder, so each early return frees whatever
 * exists by then. The size limit is applied to the header and again to the decoded frame.
 */
#include "platform/picture_decode.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include "platform/av_memory_io.h"

namespace talemill::platform {

namespace {

constexpr int kIoBuffer = 4096;

// Where blue, green, red and alpha lie in a packed pixel of the formats the GIF decoder gives.
struct Packed {
  // The numbers are byte offsets within one pixel, so a single loop in ToSurface serves every
  // packed format listed.
  AVPixelFormat format;
  int bytes, b, g, r, a;  // a -1: no alpha
};
constexpr Packed kPacked[] = {
    {AV_PIX_FMT_BGRA, 4, 0, 1, 2, 3}, {AV_PIX_FMT_RGBA, 4, 2, 1, 0, 3}, {AV_PIX_FMT_ARGB, 4, 3, 2, 1, 0},
    {AV_PIX_FMT_ABGR, 4, 1, 2, 3, 0}, {AV_PIX_FMT_BGR24, 3, 0, 1, 2, -1}, {AV_PIX_FMT_RGB24, 3, 2, 1, 0, -1},
};

// Blends over black, which adds nothing of its own: 200 at alpha 128 gives 25600 / 255 = 100.
// Alpha 255 keeps the value and alpha 0 gives black.
uint8_t Over(int c, int a) { return static_cast<uint8_t>(c * a / 255); }

bool ToSurface(const AVFrame* frame, Surface& out) {
  const int w = frame->width, h = frame->height;
  // Sized here rather than by the core's helper: the platform library links below the engine.
  out.width = w, out.height = h, out.bitsPerPixel = 24;
  out.stride = StrideFor(w, 24);
  out.pixels.assign(static_cast<size_t>(out.stride) * static_cast<size_t>(h), 0);
  const auto format = static_cast<AVPixelFormat>(frame->format);
  if (format == AV_PIX_FMT_PAL8) {
    // In PAL8 the first plane holds one index byte a pixel and the second holds 256 colours of 32
    // bits, so no index can run past the palette.
    const auto* palette = reinterpret_cast<const uint32_t*>(frame->data[1]);
    for (int y = 0; y < h; ++y) {
      // Rows are linesize bytes apart, which may be more than the width because of padding.
      const uint8_t* in = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
      uint8_t* d = out.Row(y);
      for (int x = 0; x < w; ++x, d += 3) {
        const uint32_t c = palette[in[x]];  // 0xAARRGGBB
        const int a = static_cast<int>(c >> 24);
        d[0] = Over(c & 0xFF, a), d[1] = Over((c >> 8) & 0xFF, a), d[2] = Over((c >> 16) & 0xFF, a);
      }
    }
    return true;
  }
  for (const Packed& p : kPacked) {
    if (p.format != format) continue;
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
      uint8_t* d = out.Row(y);
      for (int x = 0; x < w; ++x, d += 3, in += p.bytes) {
        // Without an alpha byte the pixel counts as opaque, and the -1 is not used as an index.
        const int a = p.a < 0 ? 255 : in[p.a];
        d[0] = Over(in[p.b], a), d[1] = Over(in[p.g], a), d[2] = Over(in[p.r], a);
      }
    }
    return true;
  }
  return false;
}

// Everything FFmpeg was given, freed in one place.
struct Decoder {
  AvMemoryFile file;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  ~Decoder() {
    // FFmpeg's free functions accept null members, so a half-built Decoder is fine. The demuxer
    // closes before the I/O context it reads through.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
    if (io) {
      // avio_context_free leaves the buffer alone, so it goes first. It is taken from the context
      // because libavformat may have replaced the one allocated at the start.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

}  // namespace

bool DecodePicture(std::string_view bytes, int maxSide, Surface& out) {
  out = Surface{};
  // The log level is global, so this silences FFmpeg for the whole process.
  av_log_set_level(AV_LOG_QUIET);
  Decoder d;
  d.file.bytes = bytes;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  if (!buffer) return false;
  d.io = avio_alloc_context(buffer, kIoBuffer, 0, &d.file, AvReadMemory, nullptr, nullptr);
  if (!d.io) {
    // The buffer passes to the I/O context only when that is created; until then it must be freed
    // here.
    av_free(buffer);
    return false;
  }
  d.format = avformat_alloc_context();
  if (!d.format) return false;
  d.format->pb = d.io;
  // Only the GIF reader and decoder: the file is never guessed to be anything else.
  const AVInputFormat* gif = av_find_input_format("gif");
  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_GIF);
  if (!gif || !decoder || avformat_open_input(&d.format, nullptr, gif, nullptr) < 0) return false;
  if (d.format->nb_streams < 1) return false;
  const AVCodecParameters* par = d.format->streams[0]->codecpar;
  // The picture's size is known from its header: one too large is refused before the decoder
  // makes room for it.
  if (par->codec_id != AV_CODEC_ID_GIF || par->width <= 0 || par->height <= 0 || par->width > maxSide ||
      par->height > maxSide) {
    return false;
  }
  d.codec = avcodec_alloc_context3(decoder);
  if (!d.codec || avcodec_parameters_to_context(d.codec, par) < 0) return false;
  // This caps the area, not the sides: with maxSide 1000, a 1500 x 500 frame is within 1,000,000
  // pixels, so the sides are checked again after decoding.
  d.codec->max_pixels = static_cast<int64_t>(maxSide) * maxSide;
  if (avcodec_open2(d.codec, decoder, nullptr) < 0) return false;
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.packet || !d.frame) return false;
  // The bound ends the search in a file whose packets yield no picture.
  for (int packets = 0; packets < 1024; ++packets) {
    const bool more = av_read_frame(d.format, d.packet) >= 0;
    // At the end of the file a null packet drains the decoder, which may still hold a frame.
    const int sent = avcodec_send_packet(d.codec, more ? d.packet : nullptr);
    if (more) av_packet_unref(d.packet);
    // EAGAIN only means that output must be taken first, which the next step does.
    if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    if (avcodec_receive_frame(d.codec, d.frame) == 0) {
      if (d.frame->width <= 0 || d.frame->height <= 0 || d.frame->width > maxSide || d.frame->height > maxSide) return false;
      return ToSurface(d.frame, out);
    }
    if (!more) return false;
  }
  return false;
}

}  // namespace talemill::platform
