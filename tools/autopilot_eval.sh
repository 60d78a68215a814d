#!/usr/bin/env bash
# Plays the first endless run of each seed with the autopilot and prints the
# hoops it passed before its first failure, and in the whole run (a second
# chance taken included), then the medians over the seeds.
# Usage: tools/autopilot_eval.sh [BINARY] [FIRST_SEED] [LAST_SEED] [FRAMES]
set -euo pipefail
binary=${1:-build/skyloop}
first=${2:-1}
last=${3:-20}
frames=${4:-60000}
median() {
    sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s (min %d, max %d)", m, v[1], v[NR] }'
}
firsts=()
wholes=()
for seed in $(seq "$first" "$last"); do
    events=$("$binary" --headless --autopilot --seed "$seed" --frames "$frames" --events 2>/dev/null)
    read -r n whole ended < <(awk '
        /"event":"NewGame"/ { runs++ }
        /"event":"GameOver"/ && !failed { failed = 1 }
        /"event":"PassHoop"/ { if (!failed) n++; if (runs == 1) whole++ }
        /"event":"BackToMenu"/ { over = 1 }
        END { print n + 0, whole + 0, over + 0 }' <<<"$events")
    note=""
    [ "$ended" -eq 0 ] && note=" (the run was still going after $frames frames)"
    echo "seed $seed: $n hoops before the first failure, $whole in the run$note"
    firsts+=("$n")
    wholes+=("$whole")
done
echo "median before the first failure: $(printf '%s\n' "${firsts[@]}" | median) over ${#firsts[@]} seeds"
echo "median of whole runs: $(printf '%s\n' "${wholes[@]}" | median)"
