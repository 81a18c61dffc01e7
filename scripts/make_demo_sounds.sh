#!/usr/bin/env bash
# Makes the demo's sounds (our own, synthesised): a short looping theme, a chime and a voiced line.
# Needs sox, espeak-ng and ffmpeg (apt-get install sox libsox-fmt-all espeak-ng ffmpeg); the results
# are committed.
set -euo pipefail
cd "$(dirname "$0")/../demo"
mkdir -p bgm cd se voice
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Theme: an arpeggio over two chords, plucked, with a soft pad under it; 8 seconds, loops cleanly.
notes=(C4 E4 G4 C5 G4 E4 C4 E4 A3 C4 E4 A4 E4 C4 A3 C4)
parts=()
for i in "${!notes[@]}"; do
  sox -n -r 22050 -c 1 "$tmp/n$i.wav" synth 0.5 pluck "${notes[$i]}" fade 0 0.5 0.3 vol 0.5
  parts+=("$tmp/n$i.wav")
done
sox "${parts[@]}" "$tmp/melody.wav"
sox -n -r 22050 -c 1 "$tmp/pad.wav" synth 4 sine C3 sine G3 vol 0.12 : synth 4 sine A2 sine E3 vol 0.12
sox -m "$tmp/melody.wav" "$tmp/pad.wav" -C 0 bgm/theme.ogg
# CD track 2 for the picture show: a slow swelling drone on A and E, 8 seconds.
ffmpeg -loglevel error -y -f lavfi \
  -i "aevalsrc=(0.16*sin(2*PI*220*t)+0.08*sin(2*PI*330*t)+0.05*sin(2*PI*440*t))*(0.7+0.3*sin(2*PI*t/4)):s=22050:d=8" \
  -ac 1 -c:a libvorbis -q:a 0 cd/track02.ogg
# Chime: two bell-like partials fading out.
sox -n -r 22050 -c 1 -b 16 se/chime.wav synth 0.6 sine 1318 sine 1975 fade 0 0.6 0.55 vol 0.4
# The voiced line, IMA ADPCM to keep it small.
espeak-ng -v ja -s 150 -w "$tmp/hello.wav" "ようこそ、テールミルへ。"
sox "$tmp/hello.wav" -r 16000 -c 1 -e ima-adpcm voice/hello.wav
ls -l bgm cd se voice
