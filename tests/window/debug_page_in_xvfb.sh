#!/usr/bin/env bash
# The debug page in a real window on a virtual X display: real clicks open it
# from a development build's menu, switch the black-and-yellow design on and
# type a background colour into its field with the keyboard.
#   debug_page_in_xvfb.sh SKYLOOP_BINARY OUTPUT_DIR
set -euo pipefail
BIN="$1"
OUT="$2"
mkdir -p "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh"
need_tools debug_page_in_xvfb Xvfb xdotool

open_window_test debug_page_in_xvfb "$OUT"
"$BIN" --debug --size 540x960 --seed 4 --data-dir "$DATA" --frames 100000 >"$OUT/events.jsonl" 2>"$OUT/game.log" &
GAME=$!

find_window debug_page_in_xvfb "$OUT/game.log"
sleep 1.5
# Each click is given time to land before the next.
click_and_wait() {
  click "$1" "$2"
  sleep 0.4
}
said() { grep -q "$1" "$OUT/game.log"; }
wait_for() {  # a line of the game's log, for up to five seconds
  for _ in $(seq 50); do said "$1" && return 0; sleep 0.1; done
  return 1
}
click_and_wait 0.5 0.448   # the launcher's second cohort
wait_for "cross-promotion shown" || { echo "debug_page_in_xvfb: the menu never came up"; tail -20 "$OUT/game.log"; exit 1; }
sleep 0.5
click_and_wait 0.102 0.047 # the menu's DEBUG button
click_and_wait 0.269 0.308 # Black and yellow
click_and_wait 0.269 0.438 # the Background field
xdotool type --delay 60 "336699"
xdotool key Return
wait_for "debug page: background" || true
if command -v import >/dev/null; then import -window "$WINDOW" "$OUT/window-debug-page.png" 2>/dev/null || true; fi

kill -TERM "$GAME"
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
GAME=""

for line in "debug page: black and yellow on" "debug page: background #336699"; do
  said "$line" || {
    echo "debug_page_in_xvfb: the log never said \"$line\""; tail -20 "$OUT/game.log"; exit 1; }
done
echo "debug_page_in_xvfb: clicks and typing worked the debug page in a window"
