#!/usr/bin/env bash
# The manual's tutorial game (docs/manual/tutorial-game) played headless in a copy of its folder:
# `talemill check` finds nothing to report; it plays to its end with its ruby, the choice of the
# park and a save from the system menu, and a second start loads that save and plays the park
# page and the end again. No error box on the way.
set -euo pipefail
engine="$1"
game="$2"
timelines="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$game" "$work/game"
rm -f "$work/game"/save*.dat "$work/game"/envdata "$work/game"/gloval.sav "$work/game"/kidoku.dat

play() {  # play NAME: runs the engine with timelines/NAME.txt, the transcript in $work/NAME.jsonl
  local status=0
  timeout 60 "$engine" --headless --max-ms 30000 --timeline "$timelines/$1.txt" \
    --transcript "$work/$1.jsonl" "$work/game" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$work/$1.jsonl"
    echo "$1: exit status $status, wanted 0"
    exit 1
  fi
  if grep -q '"kind":"box"' "$work/$1.jsonl"; then
    cat "$work/$1.jsonl"
    echo "$1: a message box was shown"
    exit 1
  fi
}

"$engine" check "$work/game" || { echo "talemill check reported problems in the tutorial game"; exit 1; }
play play
grep -q '"file":"se\\\\bell.wav"' "$work/play.jsonl" || { echo "play: the bell was not heard"; exit 1; }
grep -q '"file":"bgm\\\\theme.ogg"' "$work/play.jsonl" || { echo "play: the music did not start"; exit 1; }
[ -f "$work/game/save1.dat" ] || { echo "play: no save1.dat after saving into slot 1"; exit 1; }
shown() {  # shown NAME TEXT...: each TEXT is in the transcript of run NAME
  local run="$1"; shift
  for text in "$@"; do
    grep -qF -- "$text" "$work/$run.jsonl" || { cat "$work/$run.jsonl"; echo "$run: not in the transcript: $text"; exit 1; }
  done
}
shown play '"reading":"にちようび"' '"event":"pick","chosen":0,"option":"公園へ行く"' \
  '"text":"公園には、やわらかな風が吹いていた。\n「来てよかったね」"' '"text":"――おしまい。"'
play load
shown load '"text":"公園には、やわらかな風が吹いていた。\n「来てよかったね」"' '"text":"――おしまい。"'
echo "tutorial game: played, saved, loaded"
