#!/usr/bin/env bash
# A command plug-in built from the kit's header alone, exactly as docs/plugins.md shows, run
# from a game folder: it reads and writes variables through the host table and returns to
# getret. Names that leave the folder and a library without the entry point are refused with
# the error box.
set -uo pipefail
engine=$1 game=$2 cc=$3 include=$4 source=$5 nomain=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/game" && cp "$game"/0.txt "$work/game/"
# The kit's one header, in a folder of its own: nothing else of the engine is in reach.
mkdir -p "$work/kit/talemill" && cp "$include/talemill/plugin.h" "$work/kit/talemill/"
"$cc" -std=c99 -shared -fPIC -Wall -Wextra -Werror -o "$work/game/sample.dll" "$source" -I"$work/kit" ||
  fail "the sample does not build from the header alone"
"$engine" --headless --transcript "$work/run.jsonl" "$work/game" 2>"$work/run.err"
cat "$work/run.jsonl"
grep -qF '"title":"result","text":"42 name:480 7 done"' "$work/run.jsonl" || fail "the plug-in's results are not in the box"
grep -qF 'exec_dllへのDLL指定が不正です' "$work/run.jsonl" || fail "a name leaving the folder was not refused"

# The same script with a library lacking TmilPlugInMain: refused at the first exec_dll.
mkdir "$work/nomain" && cp "$game"/0.txt "$work/nomain/" && cp "$nomain" "$work/nomain/sample.dll"
"$engine" --headless --transcript "$work/nomain.jsonl" "$work/nomain" 2>"$work/nomain.err"
cat "$work/nomain.jsonl"
grep -qF 'exec_dllへのDLL指定が不正です' "$work/nomain.jsonl" || fail "a library without the entry point was not refused"
grep -qF '"title":"result"' "$work/nomain.jsonl" && fail "the script went on after the refusal"
echo ok
