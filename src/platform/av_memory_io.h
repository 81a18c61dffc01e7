#pragma once
// Bytes already in memory, read by FFmpeg through a custom I/O context (GIF pictures, movies
// from an archive). Used only inside the platform layer.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talemill::platform {

struct AvMemoryFile {
  std::string_view bytes;  // owned by the caller, alive as long as the I/O context
  size_t pos = 0;
};

// The read and seek callbacks of avio_alloc_context, with an AvMemoryFile as their opaque.
int AvReadMemory(void* opaque, uint8_t* buf, int size);
int64_t AvSeekMemory(void* opaque, int64_t offset, int whence);

}  // namespace talemill::platform
