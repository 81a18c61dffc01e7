#!/usr/bin/env bash
# Makes the demo's sounds (our own, synthesised): the music, the sound effects and the voiced lines.
# Needs sox, espeak-ng and ffmpeg (apt-get install sox libsox-fmt-all espeak-ng ffmpeg); the results
# are committed. Only files that are missing are made, so the committed ones stay as they are
# (remove a file to make it again).
set -euo pipefail
cd "$(dirname "$0")/../demo"
mkdir -p bgm cd se voice
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
missing() { [ ! -e "$1" ]; }

# An arpeggio of plucked notes (one a half second) over a soft pad of two chords, mixed to FILE.
arpeggio() {
  local file=$1 pad1=$2 pad2=$3
  shift 3
  local parts=() i=0
  for note in "$@"; do
    sox -n -r 22050 -c 1 "$tmp/n$i.wav" synth 0.5 pluck "$note" fade 0 0.5 0.3 vol 0.5
    parts+=("$tmp/n$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$tmp/melody.wav"
  local half; half=$(echo "$i * 0.25" | bc)
  sox -n -r 22050 -c 1 "$tmp/pad.wav" synth "$half" sine $pad1 vol 0.12 : synth "$half" sine $pad2 vol 0.12
  sox -m "$tmp/melody.wav" "$tmp/pad.wav" -C 0 "$file"
}

# Title theme: C major and A minor, 8 seconds, loops cleanly.
missing bgm/theme.ogg && arpeggio bgm/theme.ogg "C3 sine G3" "A2 sine E3" \
  C4 E4 G4 C5 G4 E4 C4 E4 A3 C4 E4 A4 E4 C4 A3 C4
# The night at the station: slower and lower, D minor and B flat, 8 seconds.
missing bgm/night.ogg && arpeggio bgm/night.ogg "D3 sine A3" "A#2 sine F3" \
  D4 F4 A4 F4 D4 A3 D4 F4 A#3 D4 F4 A#4 F4 D4 A#3 D4
# Dawn, for the endings: F major and C major rising, 8 seconds.
missing bgm/dawn.ogg && arpeggio bgm/dawn.ogg "F3 sine C4" "C3 sine G3" \
  F4 A4 C5 F5 C5 A4 F4 A4 C4 E4 G4 C5 G4 E4 C4 G4
# CD track 2 for the picture show: a slow swelling drone on A and E, 8 seconds.
missing cd/track02.ogg && ffmpeg -loglevel error -y -f lavfi \
  -i "aevalsrc=(0.16*sin(2*PI*220*t)+0.08*sin(2*PI*330*t)+0.05*sin(2*PI*440*t))*(0.7+0.3*sin(2*PI*t/4)):s=22050:d=8" \
  -ac 1 -c:a libvorbis -q:a 0 cd/track02.ogg
# Chime: two bell-like partials fading out.
missing se/chime.wav && sox -n -r 22050 -c 1 -b 16 se/chime.wav synth 0.6 sine 1318 sine 1975 fade 0 0.6 0.55 vol 0.4
# A choice taken: a short high blip.
missing se/select.wav && sox -n -r 22050 -c 1 -b 16 se/select.wav synth 0.12 sine 1760 fade 0 0.12 0.1 vol 0.3
# The first train pulling in: brown noise swelling and fading, with a low hum, 3 seconds.
missing se/train.wav && sox -n -r 22050 -c 1 -b 16 se/train.wav synth 3 brownnoise synth 3 sine mix 55 \
  fade q 1.2 3 1.5 vol 0.5
# The voiced lines, IMA ADPCM to keep them small.
voice() {
  missing "voice/$1.wav" || return 0
  espeak-ng -v ja -s "$2" -p "$3" -w "$tmp/v.wav" "$4"
  sox "$tmp/v.wav" -r 16000 -c 1 -e ima-adpcm "voice/$1.wav"
}
voice hello 150 50 "ようこそ、テールミルへ。"
voice aoi_late 150 70 "遅かったね。"
voice aoi_wait 140 70 "待ってたんだよ、ずっと。"
voice beni_hello 170 90 "はじめまして！"
voice aoi_stay 140 70 "おかえり。"
voice aoi_bye 140 70 "またね。きっとだよ。"
ls -l bgm cd se voice
