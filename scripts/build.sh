#!/usr/bin/env bash
# Configures and builds Skyloop into build/ (or $SKYLOOP_BUILD_DIR): every
# target, or only the targets named (scripts/build.sh skyloop).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SKYLOOP_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
# ccache, when there is one, makes a rebuild (or a second tree) cheap.
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# SKYLOOP_CMAKE_ARGS: more settings for the tree (scripts/test --sanitize gives its own).
read -r -a EXTRA <<<"${SKYLOOP_CMAKE_ARGS:-}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${SKYLOOP_BUILD_TYPE:-RelWithDebInfo}" "${LAUNCHER[@]}" "${EXTRA[@]}" >/dev/null
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
cmake --build "$BUILD" -j "$JOBS" "${TARGETS[@]}"
