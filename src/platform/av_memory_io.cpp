/*
 * Lets FFmpeg read and seek in a byte buffer through two callbacks that share one position, kept
 * between 0 and the buffer's size.
 */
#include "platform/av_memory_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

namespace talemill::platform {

int AvReadMemory(void* opaque, uint8_t* buf, int size) {
  auto* f = static_cast<AvMemoryFile*>(opaque);
  // The subtraction cannot wrap while pos stays within the size; with 10 bytes, pos 8 and size 4,
  // n is 2.
  const size_t n = std::min(static_cast<size_t>(size), f->bytes.size() - f->pos);
  // FFmpeg expects the end as this code, not as a zero-byte read.
  if (n == 0) return AVERROR_EOF;
  std::memcpy(buf, f->bytes.data() + f->pos, n);
  f->pos += n;
  return static_cast<int>(n);
}

int64_t AvSeekMemory(void* opaque, int64_t offset, int whence) {
  auto* f = static_cast<AvMemoryFile*>(opaque);
  const auto size = static_cast<int64_t>(f->bytes.size());
  // A length query, answered without moving pos.
  if (whence == AVSEEK_SIZE) return size;
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(f->pos); break;
    case SEEK_END: base = size; break;
    default: return -1;
  }
  const int64_t to = base + offset;
  // Landing exactly on size is allowed, and the next read then reports the end; a refused seek
  // leaves pos unchanged.
  if (to < 0 || to > size) return -1;
  f->pos = static_cast<size_t>(to);
  return to;
}

}  // namespace talemill::platform
