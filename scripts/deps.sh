#!/usr/bin/env bash
# Installs the Debian packages Skyloop needs to build, test and run, when any
# of them is missing. Uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ccache
  libsdl2-dev libbox2d-dev libpugixml-dev libsqlite3-dev libstb-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
  fonts-dejavu-core fonts-noto-cjk
  python3 python3-fonttools
  libgtest-dev libgmock-dev libbenchmark-dev
)
# scripts/test --sanitize and scripts/fuzz: clang with its sanitizer and
# libFuzzer runtimes, and the symbolizer for readable reports.
if [[ "${SKYLOOP_SANITIZE_TOOLS:-0}" == "1" ]]; then
  PACKAGES+=(clang libclang-rt-14-dev llvm)
fi
if [[ "${SKYLOOP_WINDOW_TOOLS:-0}" == "1" ]]; then
  PACKAGES+=(xvfb xauth xdotool imagemagick desktop-file-utils)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

echo "skyloop: installing ${missing[*]}" >&2
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
