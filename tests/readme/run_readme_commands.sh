#!/usr/bin/env bash
# Runs every `build/skyloop ...` command of the README as written, from a
# folder where build/ and examples/ are the real ones, with a short run: a
# command without a script gets --frames 90 (in place of its own). A script
# sets its own length, and a screenshot ends the run at its frame. A window
# command runs in an offscreen window. The saves folder of the README's
# example (and any path in it) is swapped for a temporary one.
#   run_readme_commands.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SRC="$1"
BUILD="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
ln -s "$BUILD" "$TMP/build"
ln -s "$SRC/examples" "$TMP/examples"
cd "$TMP"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

mapfile -t commands < <(grep -E '^    build/skyloop( |$)' "$SRC/README.md" | sed -e 's/^    //' -e 's/[[:space:]]*#.*$//')
(( ${#commands[@]} > 0 )) || { echo "run_readme_commands: no build/skyloop commands in the README" >&2; exit 1; }

failed=0
for command in "${commands[@]}"; do
  read -ra words <<<"$command"
  short=1
  [[ " $command " == *" --script "* ]] && short=0
  run=()
  for ((i = 0; i < ${#words[@]}; i++)); do
    case "${words[i]}" in
      --frames) if ((short)); then ((i++)) || true; else run+=("${words[i]}"); fi ;;
      /tmp/skyloop | /tmp/skyloop/*) run+=("$TMP/data${words[i]#/tmp/skyloop}") ;;
      *) run+=("${words[i]}") ;;
    esac
  done
  ((short)) && run+=(--frames 90)
  if "${run[@]}" >"$TMP/out.txt" 2>"$TMP/err.txt"; then
    echo "ok: $command"
  else
    echo "FAILED (status $?): $command" >&2
    echo "  ran: ${run[*]}" >&2
    sed 's/^/  /' "$TMP/err.txt" | tail -5 >&2
    failed=1
  fi
done
[[ -s shot.png ]] || { echo "run_readme_commands: the screenshot example wrote no shot.png" >&2; failed=1; }
exit "$failed"
