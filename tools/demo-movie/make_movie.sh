#!/usr/bin/env bash
# Makes the demo's opening movie from FFmpeg's own test sources (nothing is downloaded): five
# seconds of MPEG-1 at the demo's 800 x 600 with MPEG audio, a zoom into the Mandelbrot set that
# fades in and out over a soft chord. `make build` runs it when this script changes.
#   tools/demo-movie/make_movie.sh OUT_FOLDER
set -euo pipefail
out="${1:?usage: make_movie.sh OUT_FOLDER}"
mkdir -p "$out"
seconds=5
size=800x600
title=""
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
# The title is written only when FFmpeg has its text filter and the font is there.
filters="$(ffmpeg -hide_banner -filters 2>/dev/null || true)"
if [ -f "$font" ] && [[ "$filters" == *" drawtext "* ]]; then
  title=",drawtext=fontfile=$font:text=Talemill:fontsize=72:fontcolor=white:borderw=3:x=(w-text_w)/2:y=h*0.72"
fi
video="mandelbrot=size=$size:rate=25:start_scale=3:end_scale=0.02:end_pts=$((seconds * 25)),format=yuv420p"
video+=",fade=in:st=0:d=1,fade=out:st=$((seconds - 1)):d=1$title"
# A chord of three sines, each a little out of tune with the others, fading in and out.
audio="aevalsrc=0.2*sin(2*PI*220*t)+0.15*sin(2*PI*277.2*t)+0.12*sin(2*PI*329.6*t):s=44100:d=$seconds"
audio+=",afade=in:st=0:d=1,afade=out:st=$((seconds - 1)):d=1"
tmp="$out/.opening.mpg.part"
ffmpeg -v error -y -f lavfi -i "$video" -f lavfi -i "$audio" -t "$seconds" \
  -c:v mpeg1video -q:v 6 -g 12 -c:a mp2 -b:a 128k -ac 2 -f mpeg "$tmp"
mv "$tmp" "$out/opening.mpg"
