#!/usr/bin/env bash
# What the terminal tells a player: a folder without a script says so before the error box; a
# script error is printed in UTF-8 (title, message, location, excerpt with its long line cut);
# SIGTERM ends a headless run with exit 0 and removes its temporary folder.
set -uo pipefail
engine=$1 error_game=$2 endless_game=$3
work=$(mktemp -d)
engine_pid=""
trap '[ -n "$engine_pid" ] && kill -9 "$engine_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 1. No script at all.
mkdir "$work/empty"
"$engine" --headless --transcript "$work/empty.jsonl" "$work/empty" 2>"$work/empty.err"
code=$?
cat "$work/empty.err"
[ "$code" = 1 ] || fail "an empty folder ended with $code, not 1"
grep -qF "no script (0.txt … 99.txt, 00.txt … 09.txt, tmscript.dat) in $work/empty" "$work/empty.err" ||
  fail "nothing said that the folder has no script"
grep -q 'ラベル\*defineは存在しません' "$work/empty.err" || fail "the error box's text is not on stderr"

# 2. A script error: the box's text on stderr, its long line cut as in the transcript.
"$engine" --headless --transcript "$work/error.jsonl" "$error_game" 2>"$work/error.err"
code=$?
cat "$work/error.err"
[ "$code" = 1 ] || fail "the script error ended with $code, not 1"
grep -q '^talemill: 構文エラー: 不正な命令"unknowncommand"です。$' "$work/error.err" || fail "no title and message line"
grep -q '^  0.txt line:6$' "$work/error.err" || fail "no location line"
grep -q '^  >unknowncommand$' "$work/error.err" || fail "no excerpt"
grep -q '^  |;xあ*…$' "$work/error.err" || fail "the long line is not cut with …"
iconv -f UTF-8 -t UTF-8 "$work/error.err" >/dev/null || fail "stderr is not UTF-8"

# 3. SIGTERM: the normal shutdown, exit 0, the temporary folder removed.
mkdir "$work/tmp"
cp -r "$endless_game" "$work/endless"
TMPDIR="$work/tmp" "$engine" --headless --max-ms 1000000000 --transcript "$work/endless.jsonl" "$work/endless" \
  2>"$work/endless.err" &
engine_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -n "$(ls -A "$work/tmp")" ] && break
  sleep 0.05
done
[ -n "$(ls -A "$work/tmp")" ] || fail "no temporary folder appeared"
kill -TERM "$engine_pid"
wait "$engine_pid"
code=$?
engine_pid=""
cat "$work/endless.err"
[ "$code" = 0 ] || fail "SIGTERM ended the run with $code, not 0"
[ -z "$(ls -A "$work/tmp")" ] || fail "the temporary folder was left: $(ls "$work/tmp")"
tail -1 "$work/endless.jsonl" | grep -q '"kind":"exit","code":0' || fail "the transcript does not end with exit 0"
grep -q '"kind":"box"' "$work/endless.jsonl" && fail "SIGTERM asked a question"
echo PASS
