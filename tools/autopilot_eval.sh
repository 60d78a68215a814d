#!/usr/bin/env bash
# Plays the first endless run of each seed with the autopilot and prints how
# many hoops it passed, then the median over the seeds.
# Usage: tools/autopilot_eval.sh [BINARY] [FIRST_SEED] [LAST_SEED] [FRAMES]
set -euo pipefail
binary=${1:-build/skyloop}
first=${2:-1}
last=${3:-20}
frames=${4:-60000}
counts=()
for seed in $(seq "$first" "$last"); do
    # Hoops passed before the first game over of the session.
    events=$("$binary" --headless --autopilot --seed "$seed" --frames "$frames" --events 2>/dev/null)
    n=$(awk '/"event":"GameOver"/ { over = 1 } /"event":"PassHoop"/ && !over { n++ } END { print n + 0 }' <<<"$events")
    ended=$(grep -c '"event":"GameOver"' <<<"$events" || true)
    note=""
    [ "$ended" -eq 0 ] && note=" (still flying after $frames frames)"
    echo "seed $seed: $n hoops$note"
    counts+=("$n")
done
printf '%s\n' "${counts[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median: %s hoops over %d seeds (min %d, max %d)\n", m, NR, v[1], v[NR] }'
