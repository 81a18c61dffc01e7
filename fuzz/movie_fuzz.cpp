// The movie path on arbitrary bytes: FFmpeg's readers and decoders behind our decoder must
// refuse the file or play it out within bounds: frames in time order, every one converted into
// a small surface (whatever its own size), the sound taken as it comes, and an end that comes.
// Inputs of odd length take the window's fast paths, which also show frames at their own size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/movie_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemill::platform::MovieLimits limits;
  limits.maxSide = 512;
  limits.exact = size % 2 == 0;
  std::string error;
  auto movie = talemill::platform::OpenMovieBytes(std::string(reinterpret_cast<const char*>(data), size), limits, error);
  if (!movie) return 0;
  if (movie->HasVideo() && (movie->Width() <= 0 || movie->Height() <= 0 || movie->Width() > 512 || movie->Height() > 512)) {
    __builtin_trap();
  }
  talemill::Surface screen;
  screen.width = 64, screen.height = 48, screen.stride = talemill::StrideFor(64, 24);
  screen.pixels.assign(static_cast<size_t>(screen.stride) * 48, 0);
  talemill::Surface own;
  if (movie->HasVideo()) {
    own.width = movie->Width(), own.height = movie->Height(), own.stride = talemill::StrideFor(own.width, 24);
    own.pixels.assign(static_cast<size_t>(own.stride) * static_cast<size_t>(own.height), 0);
  }
  std::vector<int16_t> sound(2 * 4096);
  int64_t last = -1;
  for (int turn = 0; turn < 300 && (movie->ReadAhead(4096) || movie->QueuedFrames() > 0); ++turn) {
    if (movie->QueuedFrames() > 0) {
      if (movie->FrameTime(0) < last) __builtin_trap();
      last = movie->FrameTime(0);
      // Half the rectangles reach past the surface's edges.
      const int shift = (turn & 1) ? -8 : 0;
      if (turn % 3 == 2 && !own.Empty()) {
        movie->ShowFrame(own, 0, 0, own.width, own.height);
      } else {
        movie->ShowFrame(screen, shift, shift, 64 - shift, 48 - shift);
      }
    }
    if (movie->TakeAudio(sound.data(), 4096) > 4096) __builtin_trap();
  }
  if (screen.pixels.size() != static_cast<size_t>(screen.stride) * 48) __builtin_trap();
  return 0;
}
