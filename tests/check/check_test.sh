#!/usr/bin/env bash
# `talemill check` as a game maker runs it: the broken folder's report line by line (run in the
# folder, so GAME_DIR defaults to it), a clean folder, the demo, and a folder that is not there.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
demo=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

out=$(cd "$here/broken_game" && "$bin" check); rc=$?
[[ $rc == 1 ]] || fail "broken_game: exit status $rc, expected 1"
if ! diff -u "$here/broken_game.expected" <(printf '%s\n' "$out"); then fail "broken_game: report differs"; fi

out=$(cd "$here" && "$bin" check clean_game); rc=$?
[[ $rc == 0 && $out == "clean_game: no problems found" ]] || fail "clean_game: status $rc, report: $out"

# A script file named in place of its folder (as the desktop entry passes it) checks the folder.
out=$(cd "$here" && "$bin" check clean_game/0.txt); rc=$?
[[ $rc == 0 && $out == "clean_game: no problems found" ]] || fail "clean_game/0.txt: status $rc, report: $out"

out=$("$bin" check "$demo"); rc=$?
[[ $rc == 0 && $out == *": no problems found" ]] || fail "demo: status $rc, report: $out"

"$bin" check "$here/no_such_folder" 2>/dev/null; rc=$?
[[ $rc == 2 ]] || fail "a missing folder: exit status $rc, expected 2"

[[ $failed == 0 ]] && echo "check: all cases passed"
exit $failed
