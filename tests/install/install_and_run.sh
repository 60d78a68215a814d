#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the prefix moved elsewhere and
# the installed game started headless from another folder: it must read the
# installed resources (found relative to itself), not the source tree's.
#   install_and_run.sh BUILD_DIR
set -euo pipefail
BUILD="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "install_and_run: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$TMP/first" >/dev/null
mv "$TMP/first" "$TMP/moved"
P="$TMP/moved"
for f in bin/skyloop share/skyloop/resources/language.xml share/skyloop/resources/difficulty.xml \
         share/applications/skyloop.desktop share/icons/hicolor/256x256/apps/skyloop.png \
         share/icons/hicolor/48x48/apps/skyloop.png; do
  [[ -f "$P/$f" ]] || fail "cmake --install did not put $f in the prefix"
done
[[ -x "$P/bin/skyloop" ]] || fail "the installed game is not executable"
[[ "$(head -c 8 "$P/share/icons/hicolor/256x256/apps/skyloop.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  fail "the icon is not a PNG"
grep -qx 'Exec=skyloop' "$P/share/applications/skyloop.desktop" || fail "the desktop entry does not start skyloop"
grep -qx 'Icon=skyloop' "$P/share/applications/skyloop.desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$P/share/applications/skyloop.desktop"; fi

mkdir "$TMP/elsewhere"
cd "$TMP/elsewhere"
unset SKYLOOP_RESOURCES

# Which resources it reads: take one away from the installed copy and it must say that file is missing there.
mv "$P/share/skyloop/resources/difficulty.xml" "$TMP/difficulty.xml"
set +e
missing="$("$P/bin/skyloop" --headless --frames 5 2>&1)"
status=$?
set -e
[[ $status -eq 1 ]] || fail "with the installed difficulty table gone it exited $status: $missing"
[[ "$missing" == *"$P/share/skyloop/resources"* ]] || fail "it did not read the installed resources: $missing"
mv "$TMP/difficulty.xml" "$P/share/skyloop/resources/difficulty.xml"

# And which fonts: a damaged copy of the installed bold face is reported by its installed path.
[[ -f "$P/share/skyloop/fonts/manifest.txt" ]] || fail "the cut fonts were not installed"
cp "$P/share/skyloop/fonts/DejaVuSans-Bold.ttf" "$TMP/bold.ttf"
head -c 100 "$TMP/bold.ttf" >"$P/share/skyloop/fonts/DejaVuSans-Bold.ttf"
damaged="$("$P/bin/skyloop" --headless --frames 5 --screenshot font.png 2>&1 || true)"
[[ "$damaged" == *"$P/share/skyloop/fonts/DejaVuSans-Bold.ttf"* ]] || fail "it did not read the installed fonts: $damaged"
cp "$TMP/bold.ttf" "$P/share/skyloop/fonts/DejaVuSans-Bold.ttf"

"$P/bin/skyloop" --headless --autopilot --seed 2 --frames 240 --screenshot shot.png >summary.json 2>log.txt ||
  fail "the installed game did not run: $(cat log.txt)"
[[ -s shot.png ]] || fail "the installed game drew no screenshot"
grep -q '"frames":240' summary.json || fail "no summary of 240 frames: $(cat summary.json)"
echo "install_and_run: installed, moved and run from $TMP/elsewhere"
