#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a runnable engine: the programs, the plug-in header,
# the manual pages, the desktop entry and the icon land in their places, and the installed engine
# plays a small game headless from a folder outside the source and build trees.
set -uo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

for f in bin/talemill bin/talemill-pack; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in include/talemill/plugin.h share/man/man1/talemill.1 share/man/man1/talemill-pack.1 \
         share/applications/talemill.desktop share/icons/hicolor/scalable/apps/talemill.svg \
         share/icons/hicolor/48x48/apps/talemill.png share/icons/hicolor/128x128/apps/talemill.png \
         share/icons/hicolor/256x256/apps/talemill.png share/doc/talemill/headless.md; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done

# The versions, from the one number in CMakeLists.txt.
[ "$("$prefix/bin/talemill" --version)" = "talemill $version" ] || fail "talemill --version: $("$prefix/bin/talemill" --version)"
[ "$("$prefix/bin/talemill-pack" --version)" = "talemill-pack $version" ] || fail "talemill-pack --version"

# The manual pages format without a warning and name the version.
for page in talemill.1 talemill-pack.1; do
  warnings=$(groff -man -ww -z "$prefix/share/man/man1/$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  grep -q "Talemill $version" "$prefix/share/man/man1/$page" || fail "$page does not carry the version"
done
desktop-file-validate "$prefix/share/applications/talemill.desktop" || fail "the desktop entry is not valid"
python3 - "$prefix/share/icons/hicolor" <<'PY' || fail "an icon is damaged"
import struct, sys, xml.etree.ElementTree as ET
root = sys.argv[1]
ET.parse(f"{root}/scalable/apps/talemill.svg")
for size in (48, 128, 256):
    data = open(f"{root}/{size}x{size}/apps/talemill.png", "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (size, size), size
PY

# The installed manual's pictures and the tutorial's game are there, and the game checks clean.
for f in manual/tutorial.md manual/images/tutorial-choice.png manual/tutorial-game/0.txt \
         manual/tutorial-game/bg/room.jpg manual/tutorial-game/chara/mika.bmp; do
  [ -s "$prefix/share/doc/talemill/$f" ] || fail "share/doc/talemill/$f is not installed"
done
"$prefix/bin/talemill" check "$prefix/share/doc/talemill/manual/tutorial-game" >"$work/check.out" 2>&1 ||
  fail "the installed tutorial game does not check clean: $(cat "$work/check.out")"

# A plug-in builds against the installed header alone.
printf '#include <talemill/plugin.h>\nint main(void) { return TALEMILL_PLUGIN_API_VERSION > 0 ? 0 : 1; }\n' >"$work/plugin.c"
cc -std=c99 -Wall -Werror -I"$prefix/include" -o "$work/plugin" "$work/plugin.c" || fail "plugin.h does not build"

# The installed engine plays a game, started in a folder of its own.
mkdir "$work/game"
# (the text line is a greeting in Shift-JIS)
printf '*define\ngame\n*start\n\202\261\202\361\202\311\202\277\202\315\\\nend\n' >"$work/game/0.txt"
printf '2000 click 10 10\n' >"$work/timeline.txt"
(cd "$work" && "$prefix/bin/talemill" --headless --timeline timeline.txt --transcript run.jsonl game) 2>"$work/run.err"
code=$?
cat "$work/run.err"
[ "$code" = 0 ] || fail "the installed engine ended with $code"
grep -qF '"kind":"text","at":"page_wait","text":"こんにちは"}' "$work/run.jsonl" ||
  fail "the page is not in the transcript: $(cat "$work/run.jsonl")"
tail -1 "$work/run.jsonl" | grep -q '"kind":"exit","code":0' || fail "the transcript does not end with exit 0: $(cat "$work/run.jsonl")"
echo PASS
