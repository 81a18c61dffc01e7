#!/usr/bin/env bash
# The real-window test: starts its own Xvfb, plays a small game in an SDL window, answers the
# game's yes/no boxes (drawn in the window) with the mouse and with the keys, types Japanese into
# its text input dialog, chooses a menu item
# with the mouse, toggles full screen with Alt+Enter, reads the close question with OCR and
# answers it (first No, then Yes), ends the engine with SIGTERM, and checks screenshots and window
# sizes. Every wait is bounded; Xvfb and the engine are stopped whatever happens.
# Usage: real_window_test.sh ENGINE CLOSE_HELPER GAME_DIR OUTPUT_DIR
set -uo pipefail
engine=$1 closer=$2 game_src=$3 out=$4

log() { echo "[real-window] $(date +%T) $*"; }
fail() {
  log "FAIL: $*"
  [ -f "$out/engine.log" ] && sed 's/^/[engine] /' "$out/engine.log" | tail -20
  exit 1
}
for tool in Xvfb openbox xdotool xdpyinfo xprop convert import tesseract; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

# No X client may hang the test: each call is bounded, and a hang is named in the log.
bounded() {
  local tool=$1
  shift
  timeout 20 "$tool" "$@"
  local code=$?
  [ "$code" = 124 ] && echo "[real-window] $(date +%T) $tool $* hung" >&2
  return "$code"
}
import() { bounded import "$@"; }
convert() { bounded convert "$@"; }
xdotool() { bounded xdotool "$@"; }
xwininfo() { bounded xwininfo "$@"; }

rm -rf "$out"
mkdir -p "$out"
exec > >(tee "$out/test.log") 2>&1  # the steps stay readable after a failed run

xvfb_pid="" wm_pid="" engine_pid=""
cleanup() {
  [ -n "$engine_pid" ] && kill -9 "$engine_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  # Only what this script started (a bare `wait` would also wait for the log's tee).
  for pid in $engine_pid $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds or time runs out.
wait_for() {
  local tries=$(( $1 * 10 ))
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Our own display: Xvfb picks a free number and writes it to fd 3.
screen_w=1600 screen_h=1200
Xvfb -displayfd 3 -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$out/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$out/display")"
wait_for 10 xdpyinfo || fail "Xvfb does not answer on $DISPLAY"
# A window manager, as on a desktop: full screen is a request to it.
openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm_pid=$!
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox did not start"
log "Xvfb and openbox on $DISPLAY"

# window_id TITLE: the id of a window with exactly that title (xdotool's name search does not
# match non-ASCII titles), empty when there is none.
window_id() { xwininfo -root -tree | grep -F "\"$1\": (" | awk '{print $1}' | head -1; }

no_window() { [ -z "$(window_id "$1")" ]; }

# find_window TITLE SECONDS: waits for the window and prints its id.
find_window() {
  local id="" tries=$(( $2 * 10 ))
  for ((i = 0; i < tries; i++)); do
    id=$(window_id "$1")
    [ -n "$id" ] && { printf '%d\n' "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# start_engine NAME ARGS...: plays a fresh copy of the game; sets engine_pid and wid.
start_engine() {
  local name=$1
  shift
  rm -rf "$out/$name"
  cp -r "$game_src" "$out/$name"
  # Each engine makes its temporary folder in a folder of its own, to see it removed.
  tmp_dir="$out/$name.tmp"
  mkdir -p "$tmp_dir"
  # Leaks inside the X11, fontconfig and driver libraries are not ours to report here.
  TMPDIR="$tmp_dir" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$engine" "$@" "$out/$name" >"$out/engine.log" 2>&1 &
  engine_pid=$!
  wid=$(find_window 'Talemill window test' 20) || fail "no engine window"
  kill -0 "$engine_pid" 2>/dev/null || fail "the engine ended at start"
}

geometry() {  # prints "W H" of the window
  xdotool getwindowgeometry --shell "$wid" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}'
}
has_geometry() { [ "$(geometry)" = "$1 $2" ]; }

# pixel FILE X Y: prints "R G B" (0-255)
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
expect_light() { read -r r g b <<<"$(pixel "$1" "$2" "$3")"; [ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -gt 150 ]; }
expect_dark() { read -r r g b <<<"$(pixel "$1" "$2" "$3")"; [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]; }

# The boxes are drawn inside the game window: a box is shown while the middle of the picture
# (black in the test game) is mostly light.
# light_share FILE X Y W H: prints the share of light pixels in the rectangle, 0 ... 1.
light_share() { convert "$1" -crop "$4x$5+$2+$3" -colorspace Gray -threshold 60% -format '%[fx:mean]' info:; }
box_shown() {
  import -window "$wid" "$out/box.png" &&
    awk -v m="$(light_share "$out/box.png" $(( $(geometry | cut -d' ' -f1) / 2 - 40 )) $(( $(geometry | cut -d' ' -f2) / 2 )) 80 8)" 'BEGIN { exit !(m > 0.5) }'
}
box_gone() { ! box_shown; }

# box_key DONE KEYS...: waits for a box and presses the keys in it until the command DONE
# succeeds (box_gone when nothing follows the box).
box_key() {
  local done=$1
  shift
  wait_for 10 box_shown || fail "no box in the window"
  for ((try = 0; try < 10; try++)); do
    timeout 5 xdotool windowfocus "$wid" 2>/dev/null
    timeout 5 xdotool key "$@"
    wait_for 2 "$done" && return 0
  done
  fail "$done did not come after the keys $*"
}

# box_click N DONE: clicks the box's button N (1 = left) of two, found by the buttons' colour,
# until the command DONE succeeds.
box_click() {
  wait_for 10 box_shown || fail "no box in the window"
  sleep 0.3  # the box sizes itself on its first frames
  import -window "$wid" "$out/box.png"
  local w h x y
  read -r w h x y <<<"$(convert "$out/box.png" -fuzz 4% -fill black +opaque '#AACCF4' -fill white -opaque '#AACCF4' \
    -trim -format '%w %h %X %Y' info: | tr -d '+')"
  [ -n "$y" ] && [ "$w" -gt 20 ] || fail "no buttons in the box"
  local bx=$(( x + (2 * $1 - 1) * w / 4 )) by=$(( y + h / 2 ))
  log "buttons at ${w}x${h}+$x+$y; clicking $bx,$by"
  for ((try = 0; try < 5; try++)); do
    xdotool mousemove --window "$wid" "$bx" "$by" click 1
    wait_for 2 "$2" && return 0
  done
  fail "$2 did not come after a click on button $1 at $bx,$by"
}

# close_window KEY: sends the close request and answers the question.
close_window() {
  timeout 10 "$closer" "$wid" || fail "cannot send the close request"
  box_key box_gone "$1"
}

# ocr_box FILE: the text of the box in the middle of the window screenshot FILE.
ocr_box() {
  convert "$1" -gravity center -crop 70%x40%+0+0 +repage -fuzz 15% -trim +repage -colorspace Gray -resize 400% \
    -threshold 50% "$out/ocr.png"
  timeout 60 tesseract "$out/ocr.png" - -l jpn --psm 6 2>/dev/null | tr -d ' \n'
}

engine_exited() { ! kill -0 "$engine_pid" 2>/dev/null; }

# --- 1. A window at scale 1: the picture under a menu bar. ---
start_engine scale1
wait_for 10 bash -c "[ \"\$(xdotool getwindowgeometry --shell $wid | grep -c 'WIDTH=640')\" = 1 ]" ||
  fail "window is $(geometry), not 640 wide"
read -r width height <<<"$(geometry)"
bar=$((height - 480))
[ "$bar" -ge 12 ] && [ "$bar" -le 30 ] || fail "window is ${width}x${height}: no menu bar above 640x480"
log "window ${width}x${height}, menu bar $bar px"
# The bar appears once its font is ready (slower under the sanitizers): poll the screenshot.
bar_drawn() { import -window "$wid" "$out/window.png" && expect_light "$out/window.png" 620 $((bar / 2)); }
wait_for 30 bar_drawn || fail "no menu bar at the top ($(pixel "$out/window.png" 620 $((bar / 2))))"
expect_dark "$out/window.png" 320 $((bar + 240)) || fail "the game area is not the black start screen"

# --- 2. A click on the menu bar stays with the bar; a click in the picture ends the game's
#        click wait, and the game then asks twice: No with the mouse, then Tab and Return. ---
xdotool mousemove --window "$wid" 630 $((bar / 2)) click 1
sleep 1
box_shown && fail "a click on the menu bar reached the game"
# A click that arrives before the click wait begins is dropped by the wait: click until the box comes.
for _ in 1 2 3 4 5; do
  xdotool mousemove --window "$wid" 320 $((bar + 300)) click 1
  wait_for 2 box_shown && break
done
has_title() { [ -n "$(window_id "$1")" ]; }
answered_by_mouse() { has_title 'answer 0 by mouse'; }
answered_by_key() { has_title 'answer 0 by key'; }
box_click 2 answered_by_mouse
sleep 0.3
box_key answered_by_key Tab Return
# The text input: Japanese typed on the X keyboard (xdotool maps each character to a key).
wait_for 10 box_shown || fail "no input dialog in the window"
sleep 0.3
xdotool windowfocus "$wid" 2>/dev/null
xdotool type --delay 80 'あいう'
sleep 0.3
import -window "$wid" "$out/input_typed.png"
# Right after typing, the keyboard map may still be settling: press Return until the answer comes.
typed_answer() { has_title 'input あいう'; }
box_key typed_answer Return
log "the input dialog took あいう typed on the X keyboard"
log "the click in the picture reached the game; its boxes were answered by mouse and by keys"

# --- 3. Full screen chosen in the menu with the mouse: "画面", then "フルスクリーン". ---
item_y=$((bar + bar / 2 + 4))
popup_open() { import -window "$wid" "$out/menu_open.png" && expect_light "$out/menu_open.png" 90 "$item_y"; }
# Right after a box closes, the window manager may still be handing the focus back and take
# the first click for itself: click again while the popup has not shown.
opened=""
for ((try = 0; try < 5; try++)); do
  xdotool mousemove --window "$wid" 18 $((bar / 2)) click 1
  if wait_for 3 popup_open; then opened=yes; break; fi
done
[ -n "$opened" ] || fail "the 画面 popup did not open"
xdotool mousemove --window "$wid" 40 "$item_y" click 1
wait_for 10 has_geometry $screen_w $screen_h || fail "the menu's full screen left the window at $(geometry)"
log "full screen: $(geometry)"
sleep 0.5
import -window "$wid" "$out/fullscreen.png"
expect_dark "$out/fullscreen.png" $((screen_w / 2)) $((screen_h / 2)) || fail "full screen does not show the game picture"

# --- 4. Alt+Enter returns to the window. ---
xdotool mousemove --window "$wid" $((screen_w / 2)) $((screen_h / 2))
xdotool windowfocus "$wid" 2>/dev/null
xdotool key alt+Return
wait_for 10 has_geometry 640 "$height" || fail "Alt+Enter left the window at $(geometry)"
log "back in a window: $(geometry)"

# --- 5. The close box, read with OCR: real Japanese glyphs. No (Escape) keeps the game, Yes
#        (Return) ends it with code 0. ---
"$closer" "$wid" || fail "cannot send the close request"
wait_for 10 box_shown || fail "no close question in the window"
sleep 0.3
import -window "$wid" "$out/close_question.png"
text=$(ocr_box "$out/close_question.png")
log "OCR of the close question: $text"
case "$text" in *終了確認*) ;; *) fail "the close question's title does not read 終了確認 (OCR: $text)" ;; esac
case "$text" in *しますか*) ;; *) fail "the close question does not read しますか (OCR: $text)" ;; esac
box_key box_gone Escape
log "answered No"
sleep 0.5
engine_exited && fail "the engine ended although the close question was answered No"
close_window Return
log "answered Yes"
wait_for 15 engine_exited || fail "the engine did not end after Yes"
wait "$engine_pid"
code=$?
engine_pid=""
[ "$code" = 0 ] || fail "exit code $code after a confirmed close"

# usable_fits: the window with its frame lies inside the screen.
frame_inside() {
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]
}

# --- 6. Scaled x2 for today's displays. ---
start_engine scale2 --scale 2
# The bar's captions grow with the window: 16-pixel text instead of 12.
wait_for 10 has_geometry 1280 $((960 + bar + 4)) || fail "--scale 2 gave $(geometry)"
frame_inside || fail "--scale 2 put the window outside the screen: $(xdotool getwindowgeometry "$wid")"
log "scale 2: $(geometry)"

# --- 7. SIGTERM ends the engine without a question, with code 0, its temporary folder gone;
#        also while a box is open. ---
# The click wait may not have begun yet: click until the box comes.
for ((try = 0; try < 10; try++)); do
  xdotool mousemove --window "$wid" 320 500 click 1
  wait_for 2 box_shown && break
done
box_shown || fail "no box after the click"
[ -n "$(ls -A "$tmp_dir")" ] || fail "the engine made no temporary folder in $tmp_dir"
kill -TERM "$engine_pid"
wait_for 10 engine_exited || fail "SIGTERM did not end the engine"
wait "$engine_pid"
code=$?
engine_pid=""
[ "$code" = 0 ] || fail "exit code $code after SIGTERM"
[ -z "$(ls -A "$tmp_dir")" ] || fail "SIGTERM left the temporary folder: $(ls "$tmp_dir")"
log "SIGTERM with a box open: exit 0"

# --- 8. --scale 4 does not fit 1600x1200: the window takes the largest scale that does. ---
start_engine scale4 --scale 4
sleep 1
frame_inside || fail "--scale 4 put the window outside the screen: $(xdotool getwindowgeometry "$wid")"
read -r width4 height4 <<<"$(geometry)"
[ "$width4" -le "$screen_w" ] && [ "$height4" -le "$screen_h" ] || fail "--scale 4 gave ${width4}x${height4}"
log "scale 4 asked, window ${width4}x${height4}"
kill -TERM "$engine_pid"
wait_for 10 engine_exited || fail "SIGTERM did not end the scaled engine"
engine_pid=""

log "PASS"
