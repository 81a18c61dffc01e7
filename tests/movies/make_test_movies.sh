#!/usr/bin/env bash
# Makes the small movies the tests play, from FFmpeg's test sources (nothing is downloaded).
# The files are committed: their expected frames depend on these exact bytes, so run this only
# to make new ones, and update the expected frames after it.
set -euo pipefail
out="${1:-$(dirname "$0")}"
common=(-v error -y -fflags +bitexact -flags +bitexact)
# One second of MPEG-1 at 25 frames a second with a 440 Hz tone: the picture's counter moves
# every tenth of a second.
ffmpeg "${common[@]}" -f lavfi -i testsrc=size=160x120:rate=25:duration=1:decimals=1 \
  -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 \
  -c:v mpeg1video -q:v 12 -g 25 -c:a mp2 -b:a 32k -ac 1 "$out/op.mpg"
# One second of AVI (MPEG-4 part 2 video, 8-bit PCM sound) at 10 frames a second.
ffmpeg "${common[@]}" -f lavfi -i testsrc2=size=160x120:rate=10:duration=1 \
  -f lavfi -i sine=frequency=660:sample_rate=8000:duration=1 \
  -c:v mpeg4 -q:v 24 -c:a pcm_u8 -ac 1 "$out/clip.avi"
