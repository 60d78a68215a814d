#!/usr/bin/env bash
# The bot plays in a real window on a virtual X display, stepped by the wall
# clock, and gives the very events it gives headless with the same seed and
# size; the window also times its drawn frames.
#   autopilot_in_xvfb.sh SKYLOOP_BINARY OUTPUT_DIR
set -euo pipefail
BIN="$1"
OUT="$2"
mkdir -p "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh"
need_tools autopilot_in_xvfb Xvfb xdotool

open_window_test autopilot_in_xvfb "$OUT"
WINDOW_DATA="$DATA/window"
HEADLESS_DATA="$DATA/headless"
RUN=(--autopilot --seed 6 --size 540x960 --frames 720 --events)
"$BIN" "${RUN[@]}" --data-dir "$WINDOW_DATA" \
  --frame-times "$OUT/autopilot-frame-times.txt" >"$OUT/autopilot-window.jsonl" 2>"$OUT/autopilot-window.log"
"$BIN" --headless "${RUN[@]}" --data-dir "$HEADLESS_DATA" >"$OUT/autopilot-headless.jsonl" 2>/dev/null

grep '"event"' "$OUT/autopilot-headless.jsonl" >"$OUT/autopilot-headless-events.jsonl"
grep '"event"' "$OUT/autopilot-window.jsonl" >"$OUT/autopilot-window-events.jsonl" || true
grep -q '"event":"PassHoop"' "$OUT/autopilot-headless-events.jsonl" || {
  echo "autopilot_in_xvfb: the bot passed no hoop headless"; cat "$OUT/autopilot-headless.jsonl"; exit 1; }
if ! diff "$OUT/autopilot-headless-events.jsonl" "$OUT/autopilot-window-events.jsonl"; then
  echo "autopilot_in_xvfb: the window's run differs from the headless run (above: < headless, > window)"
  tail -20 "$OUT/autopilot-window.log"
  exit 1
fi
drawn=$(wc -l <"$OUT/autopilot-frame-times.txt")
# 720 steps are 12 s of play; the window draws at the display's rate (60 Hz
# when a virtual display does not say), a few frames fewer on a busy machine.
if (( drawn < 360 )); then
  echo "autopilot_in_xvfb: only $drawn frames drawn in 12 s of play"; exit 1
fi
echo "autopilot_in_xvfb: the window's run gave the headless events ($(wc -l <"$OUT/autopilot-window-events.jsonl") events, $drawn frames drawn)"
