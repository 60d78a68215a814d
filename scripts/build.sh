#!/usr/bin/env bash
# Configures and builds Skyloop into build/ (or $SKYLOOP_BUILD_DIR): every
# target, or only the targets named (scripts/build.sh skyloop).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SKYLOOP_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${SKYLOOP_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
cmake --build "$BUILD" -j "$JOBS" "${TARGETS[@]}"
