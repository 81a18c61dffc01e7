#pragma once
// Movies decoded by FFmpeg (MPEG-1/2, AVI and whatever else its libraries read). The decoder
// reads the file in order: video frames wait in a short queue until the player shows them, and
// the sound met on the way is decoded, resampled to the mixer's 44.1 kHz 16-bit stereo and kept
// until the player takes it. A frame is converted once, by swscale, straight into a rectangle of
// a surface in the engine's layout (24-bit BGR, bottom-up).
#include <cstdint>
#include <memory>
#include <string>

#include "core/surface.h"

namespace talemill::platform {

struct MovieLimits {
  int maxSide = 4096;  // a video larger than this a side is refused
  // Bit-exact decoding and conversion, so that a headless run gives the same frames on every
  // machine; the window's playback takes the fastest paths.
  bool exact = false;
};

class MovieDecoder {
 public:
  virtual ~MovieDecoder() = default;

  virtual bool HasVideo() const = 0;
  virtual bool HasAudio() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Reads the file on until a video frame is queued and `audioFramesWanted` frames of sound
  // wait (or the queue of frames is full); false once the file has nothing more (its end, or
  // damage that nothing decodes past).
  virtual bool ReadAhead(int audioFramesWanted) = 0;
  // Frames queued; the time of the i-th (0 comes first) in ms from the start of this pass.
  virtual int QueuedFrames() const = 0;
  virtual int64_t FrameTime(int i) const = 0;
  // Drops the first queued frame.
  virtual void DropFrame() = 0;
  // Converts the first queued frame into the rectangle (x, y, w, h) of `dst`, scaled to fill
  // it (parts outside the surface are cut off), and drops it. False when none is queued.
  virtual bool ShowFrame(Surface& dst, int x, int y, int w, int h) = 0;
  // How long a frame stands, in ms (from the stream's rate; 40 when it does not say).
  virtual int FrameDurationMs() const = 0;

  // Sound frames (stereo pairs) waiting; takes up to `frames` of them.
  virtual int AudioFramesQueued() const = 0;
  virtual int TakeAudio(int16_t* stereo, int frames) = 0;
  // Sound frames produced since the start of this pass.
  virtual int64_t AudioFramesProduced() const = 0;

  // Back to the start for the next pass; false when the file cannot go back.
  virtual bool Rewind() = 0;
};

// nullptr when the file is not a movie this build can play (no video and no sound stream, or a
// decoder that does not open). `error` says why, for the error box.
std::unique_ptr<MovieDecoder> OpenMovieFile(const std::string& hostPath, const MovieLimits& limits,
                                            std::string& error);
// The same from bytes in memory (tests and the fuzzer).
std::unique_ptr<MovieDecoder> OpenMovieBytes(std::string bytes, const MovieLimits& limits, std::string& error);

}  // namespace talemill::platform
