#!/usr/bin/env bash
# CPU time of the engine idle at a click wait in a real window (its own Xvfb and window manager)
# for 10 s, as a share of one core; the goal is at most 2 %. The cursor keeps its animation, the
# mouse stands still. Usage: bench/idle_cpu.sh [ENGINE]   (default build/talemill)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=${1:-$here/../build/talemill}
seconds=10 goal=2.0
work=$(mktemp -d)
xvfb_pid="" wm_pid="" engine_pid=""
cleanup() {
  for pid in $engine_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  for pid in $engine_pid $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 1

cp -r "$here/idle_game" "$work/game"
[ -n "${IDLE_NO_CURSOR:-}" ] || cp "$here/../demo/cursor0.bmp" "$here/../demo/cursor1.bmp" "$work/game/"
SDL_AUDIODRIVER=dummy "$engine" "$work/game" >"$work/engine.log" 2>&1 &
engine_pid=$!
sleep 3  # start-up, the text typed out, the wait begun
ticks() { awk '{print $14 + $15}' "/proc/$engine_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
share=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
echo "idle at a click wait: ${share}% of one core over ${seconds} s (goal <= ${goal}%)"
awk -v s="$share" -v g="$goal" 'BEGIN { exit !(s <= g) }'
