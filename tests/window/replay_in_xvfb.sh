#!/usr/bin/env bash
# A run played in a real window on a virtual X display (real clicks on play,
# real taps and a Space press), kept as a replay, then watched headless and
# in a window: both give the run's events again, line for line.
#   replay_in_xvfb.sh SKYLOOP_BINARY OUTPUT_DIR
set -euo pipefail
BIN="$1"
OUT="$2/replay"
mkdir -p "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh"
need_tools replay_in_xvfb Xvfb xdotool

open_window_test replay_in_xvfb "$OUT"
# Without a video on offer a failed run goes back to the menu soon.
"$BIN" --size 540x960 --no-video --events --data-dir "$DATA" >"$OUT/played.jsonl" 2>"$OUT/played.log" &
GAME=$!

find_window replay_in_xvfb "$OUT/played.log"
click_play replay_in_xvfb "$OUT/played.jsonl"
for _ in $(seq 5); do click 0.5 0.5; sleep 0.2; done
xdotool key --window "$WINDOW" space
sleep 0.2
for _ in $(seq 4); do click 0.3 0.7; sleep 0.3; done
# Then the ball falls; the run ends and the menu comes back.
for _ in $(seq 200); do grep -q '"event":"BackToMenu"' "$OUT/played.jsonl" && break; sleep 0.1; done
kill -TERM "$GAME"
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
GAME=""
grep -q '"event":"BackToMenu"' "$OUT/played.jsonl" || {
  echo "replay_in_xvfb: the run did not come back to the menu"; cat "$OUT/played.jsonl"; exit 1; }
REPLAY="$DATA/replays/run-000001.replay"
[[ -s "$REPLAY" ]] || { echo "replay_in_xvfb: the run was not kept as a replay"; ls -la "$DATA" "$DATA/replays" || true; exit 1; }
cp "$REPLAY" "$OUT/run.replay"

# The events of the run itself, from its start to the menu.
awk '/"event":"NewGame"/{on=1} on{print} /"event":"BackToMenu"/{if(on) exit}' "$OUT/played.jsonl" >"$OUT/run.jsonl"
grep -q '"event":"StartGame"' "$OUT/run.jsonl" || { echo "replay_in_xvfb: the taps did not start the ball"; cat "$OUT/run.jsonl"; exit 1; }

"$BIN" --replay "$REPLAY" --headless --events 2>"$OUT/headless.log" | grep '"event"' >"$OUT/headless.jsonl" || true
diff "$OUT/run.jsonl" "$OUT/headless.jsonl" >"$OUT/headless.diff" || {
  echo "replay_in_xvfb: watched headless, the run's events differ:"; cat "$OUT/headless.diff"; tail -3 "$OUT/headless.log"; exit 1; }

# Watched in a window it ends by itself once the menu is back.
"$BIN" --replay "$REPLAY" --events >"$OUT/window.jsonl" 2>"$OUT/window.log" &
GAME=$!
for _ in $(seq 300); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GAME" 2>/dev/null; then echo "replay_in_xvfb: watching in a window did not end"; exit 1; fi
wait "$GAME" || { echo "replay_in_xvfb: watching in a window failed"; tail -3 "$OUT/window.log"; GAME=""; exit 1; }
GAME=""
grep '"event"' "$OUT/window.jsonl" | diff "$OUT/run.jsonl" - >"$OUT/window.diff" || {
  echo "replay_in_xvfb: watched in a window, the run's events differ:"; cat "$OUT/window.diff"; exit 1; }
echo "replay_in_xvfb: a run played in a window ($(wc -l <"$OUT/run.jsonl") events, $(wc -c <"$REPLAY") bytes of replay) watched headless and in a window gives the same events"
