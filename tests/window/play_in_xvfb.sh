#!/usr/bin/env bash
# Plays Skyloop in a real window on a virtual X display: real mouse clicks
# on the menu's play button and taps on the game start a run and flap.
#   play_in_xvfb.sh SKYLOOP_BINARY OUTPUT_DIR
set -euo pipefail
BIN="$1"
OUT="$2"
mkdir -p "$OUT"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "play_in_xvfb: $tool is not installed (scripts/deps.sh installs it)"; exit 1; }
done

# A free display number.
DISPLAY_NUMBER=90
while [[ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" || -e "/tmp/.X$DISPLAY_NUMBER-lock" ]]; do
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb "$DISPLAY" -screen 0 720x1280x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
GAME=""
cleanup() {
  [[ -n "$GAME" ]] && kill "$GAME" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
DATA="$(mktemp -d)"
"$BIN" --size 540x960 --seed 4 --events --data-dir "$DATA" --frames 100000 >"$OUT/events.jsonl" 2>"$OUT/game.log" &
GAME=$!

WINDOW=""
for _ in $(seq 100); do
  WINDOW="$(xdotool search --name '^Skyloop$' 2>/dev/null | head -1 || true)"
  [[ -n "$WINDOW" ]] && break
  sleep 0.1
done
[[ -n "$WINDOW" ]] || { echo "play_in_xvfb: the game window never appeared"; cat "$OUT/game.log"; exit 1; }
sleep 1.5  # the menu is up

# The play button sits on the window's middle line, a little below the centre.
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
click() {  # x, y as fractions of the window
  xdotool mousemove --window "$WINDOW" "$(awk "BEGIN{print int($WIDTH*$1)}")" "$(awk "BEGIN{print int($HEIGHT*$2)}")" click 1
}
click 0.5 0.60
sleep 1
for _ in $(seq 6); do click 0.5 0.5; sleep 0.25; done
# A picture of the window in play, for people to look at.
if command -v import >/dev/null; then import -window "$WINDOW" "$OUT/window-play.png" 2>/dev/null || true; fi
for _ in $(seq 6); do click 0.5 0.5; sleep 0.25; done

kill -TERM "$GAME"  # the window closes like a quit from the window manager
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
GAME=""

for event in NewGame StartGame; do
  grep -q "\"event\":\"$event\"" "$OUT/events.jsonl" || {
    echo "play_in_xvfb: no $event in the events"; cat "$OUT/events.jsonl"; tail -20 "$OUT/game.log"; exit 1; }
done
echo "play_in_xvfb: a click on play and taps played a run ($(grep -c '"event"' "$OUT/events.jsonl") events)"
