#!/usr/bin/env bash
# The command line a new user tries first: --version, and a bare start. Outside a game folder a
# bare `talemill` prints its usage on standard error (exit 2) instead of playing an empty folder;
# inside one it plays the game there.
set -uo pipefail
engine=$1 pack=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ "$("$engine" --version)" = "talemill $version" ] || fail "talemill --version says $("$engine" --version)"
[ "$("$pack" --version)" = "talemill-pack $version" ] || fail "talemill-pack --version says $("$pack" --version)"
"$engine" --help | grep -q '^usage: talemill' || fail "--help prints no usage"
"$pack" --help >"$work/pack_help.out" 2>/dev/null || fail "talemill-pack --help ended with $?, not 0"
grep -q 'talemill-pack pack DIR' "$work/pack_help.out" || fail "talemill-pack --help prints no usage on standard output"

# 1. No GAME_DIR, no script in the working folder: the usage, on standard error, exit 2.
mkdir "$work/empty"
(cd "$work/empty" && "$engine" --headless >"$work/empty.out" 2>"$work/empty.err")
code=$?
[ "$code" = 2 ] || fail "a bare start outside a game ended with $code, not 2"
grep -q '^usage: talemill' "$work/empty.err" || fail "no usage on standard error: $(cat "$work/empty.err")"
[ -s "$work/empty.out" ] && fail "the usage went to standard output"
[ -z "$(ls -A "$work/empty")" ] || fail "the bare start left files: $(ls "$work/empty")"

# 2. The same with a script in the working folder (any of the names the loader reads): it plays.
for name in 0.txt 05.txt 42.txt tmscript.dat; do
  mkdir "$work/$name.game"
  if [ "$name" = tmscript.dat ]; then
    printf '*define\ngame\n*start\nend\n' >"$work/plain.txt"
    "$pack" scramble "$work/plain.txt" "$work/$name.game/$name" || fail "scramble failed"
  else
    printf '*define\ngame\n*start\nend\n' >"$work/$name.game/$name"
  fi
  (cd "$work/$name.game" && "$engine" --headless --transcript run.jsonl 2>"$work/run.err")
  code=$?
  [ "$code" = 0 ] || fail "a bare start beside $name ended with $code: $(cat "$work/run.err")"
  grep -q '"kind":"exit","code":0' "$work/$name.game/run.jsonl" || fail "no exit line beside $name"
done

# 3. A GAME_DIR that holds no script still goes to the engine (its error box says why).
"$engine" --headless --transcript "$work/given.jsonl" "$work/empty" 2>/dev/null
[ "$?" = 1 ] || fail "a named folder without a script did not end with the script error"
# 4. A script file named instead of its folder (the desktop entry's %f) plays that folder; a file
# in a folder without a script is still no game folder.
(cd "$work" && "$engine" --headless --transcript file.jsonl 0.txt.game/0.txt 2>"$work/file.err")
code=$?
[ "$code" = 0 ] || fail "talemill GAME_DIR/0.txt ended with $code: $(cat "$work/file.err")"
grep -q '"kind":"exit","code":0' "$work/file.jsonl" || fail "no exit line after talemill GAME_DIR/0.txt"
"$engine" --headless "$work/plain.txt" 2>/dev/null
[ "$?" = 2 ] || fail "a file outside a game folder was played"
echo PASS
