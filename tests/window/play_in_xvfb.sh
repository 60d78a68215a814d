#!/usr/bin/env bash
# Plays Skyloop in a real window on a virtual X display: real mouse clicks
# on the menu's play button and taps on the game start a run and flap.
#   play_in_xvfb.sh SKYLOOP_BINARY OUTPUT_DIR
set -euo pipefail
BIN="$1"
OUT="$2"
mkdir -p "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh"
need_tools play_in_xvfb Xvfb xdotool

open_window_test play_in_xvfb "$OUT"
"$BIN" --size 540x960 --seed 4 --events --data-dir "$DATA" --frames 100000 >"$OUT/events.jsonl" 2>"$OUT/game.log" &
GAME=$!

find_window play_in_xvfb "$OUT/game.log"
click_play play_in_xvfb "$OUT/events.jsonl"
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
