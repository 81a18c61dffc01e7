#!/usr/bin/env bash
# The window back end without any display: a warning on stderr, the dummy video driver, and the
# game still plays to its end (exit 0).
set -euo pipefail
engine="$1"
game="$2"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$engine" "$game" 2>"$log" || status=$?
cat "$log"
[ "$status" -eq 0 ] || { echo "exit status $status, wanted 0"; exit 1; }
grep -q "warning: no display" "$log" || { echo "no warning about the missing display"; exit 1; }
