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

# Xvfb picks a free display itself and writes its number: two of these
# running at once (two builds tested side by side) never share one.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$OUT/display" >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
GAME=""
cleanup() {
  [[ -n "$GAME" ]] && kill "$GAME" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s "$OUT/display" ]] && break; sleep 0.1; done
[[ -s "$OUT/display" ]] || { echo "play_in_xvfb: Xvfb did not start"; cat "$OUT/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$OUT/display")"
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
# The play button sits on the window's middle line, a little below the centre.
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
click() {  # x, y as fractions of the window
  xdotool mousemove --window "$WINDOW" "$(awk "BEGIN{print int($WIDTH*$1)}")" "$(awk "BEGIN{print int($HEIGHT*$2)}")" click 1
}
# Click play until the run starts: on a busy machine the menu takes a while
# to load and slide in, and a click before that lands on nothing.
for _ in $(seq 30); do
  sleep 0.5
  click 0.5 0.60
  sleep 0.5
  grep -q '"event":"NewGame"' "$OUT/events.jsonl" && break
done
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
