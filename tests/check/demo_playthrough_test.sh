#!/usr/bin/env bash
# The demo played through headless as a new player would, in one game folder: the walk and the
# dawn ending, the talk and the train ending, then the extras' ending list, which must show both
# (the label log and the play count are kept between runs), after the plug-ins' show. Each run
# ends from the title's 終わる.
set -u
bin=$1
demo=$2
source_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$demo" "$work/demo"
rm -f "$work"/demo/{envdata,gloval.sav,kidoku.dat,Tmilflog.dat,Tmilllog.dat,save*.dat,save*.ss,playlog.csv}
# The pictures and the movie are made by the build; make them here when a build did not.
[ -e "$work/demo/art/dawn.bmp" ] || python3 "$source_dir/tools/demo-art/make_art.py" "$work/demo/art" >/dev/null
[ -e "$work/demo/movie/opening.mpg" ] || "$source_dir/tools/demo-movie/make_movie.sh" "$work/demo/movie" >/dev/null
failed=0
fail() { echo "FAIL: $*"; failed=1; }

play() {  # NAME, then the texts its transcript must hold
  local name=$1
  shift
  "$bin" --headless --timeline "$here/demo_$name.timeline" --transcript "$work/$name.jsonl" --max-ms 120000 \
    "$work/demo" 2>"$work/$name.log"
  local rc=$?
  [[ $rc == 0 ]] || fail "$name: exit status $rc (see the transcript's last lines below)"
  if grep -q '"kind":"box"' "$work/$name.jsonl"; then fail "$name: a message box"; fi
  for want in "$@"; do
    grep -qF -- "$want" "$work/$name.jsonl" || fail "$name: the transcript lacks $want"
  done
  [[ $failed == 0 ]] || tail -5 "$work/$name.jsonl"
}

play walk_stay '"option":"街を歩こう"' '"option":"この町に残る"' 'エンディング１「夜明けの駅」' '"file":"voice\\beni_hello.wav"'
play talk_train '"option":"もう少しここで話そう"' '"option":"始発に乗る"' 'エンディング２「始発」' '"file":"se\\train.wav"'
play extras '"option":"プラグイン"' '"option":"エンディングリスト"' 'エンディング１　夜明けの駅\nエンディング２　始発\n遊んだ回数　２回'

[[ $failed == 0 ]] && echo "demo play-through: all cases passed"
exit $failed
