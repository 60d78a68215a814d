# Shared by the window tests: a virtual X display of their own, the game's
# window on it, and clicks at fractions of that window. Sourced, not run;
# each function takes the test's name for its messages.

# need_tools NAME TOOL...: stops the test when a tool is missing.
need_tools() {
  local name="$1" tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is not installed (scripts/deps.sh installs it)"; exit 1; }
  done
}

# start_xvfb NAME DIR: starts Xvfb on a display it picks itself (two builds
# tested side by side never share one) and exports DISPLAY; sets XVFB.
start_xvfb() {
  local name="$1" dir="$2"
  rm -f "$dir/display"  # the last test's number, which the new one is written over only once Xvfb runs
  Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  XVFB=$!
  for _ in $(seq 100); do [[ -s "$dir/display" ]] && break; sleep 0.1; done
  [[ -s "$dir/display" ]] || { echo "$name: Xvfb did not start"; cat "$dir/xvfb.log"; kill "$XVFB" 2>/dev/null; exit 1; }
  export DISPLAY=":$(head -1 "$dir/display")"
  # A game started before the server answers has no display to open.
  for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "$name: Xvfb on $DISPLAY does not answer"; cat "$dir/xvfb.log"; kill "$XVFB" 2>/dev/null; exit 1
}

# open_window_test NAME DIR: the test's own display (start_xvfb), a data
# folder of its own (DATA) and sound on the dummy driver. On exit the game
# last started into GAME is stopped, and Xvfb and the folder go.
open_window_test() {
  start_xvfb "$1" "$2"
  GAME=""
  DATA="$(mktemp -d)"
  trap close_window_test EXIT
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
}
close_window_test() {
  [[ -n "${GAME:-}" ]] && kill "$GAME" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$DATA"
}

# find_window NAME LOG: waits for the game's window (a busy machine opens it
# slowly); sets WINDOW, WIDTH and HEIGHT.
find_window() {
  local name="$1" log="$2"
  WINDOW=""
  for _ in $(seq 300); do
    WINDOW="$(xdotool search --name '^Skyloop$' 2>/dev/null | head -1 || true)"
    [[ -n "$WINDOW" ]] && break
    sleep 0.1
  done
  [[ -n "$WINDOW" ]] || { echo "$name: the game window never appeared"; cat "$log"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
}

click() {  # x, y as fractions of the window
  xdotool mousemove --window "$WINDOW" "$(awk "BEGIN{print int($WIDTH*$1)}")" "$(awk "BEGIN{print int($HEIGHT*$2)}")" click 1
}

# click_play NAME EVENTS: clicks the menu's play button (on the middle line,
# a little below the centre) until the run starts. On a busy machine the
# menu takes a while to load and slide in, and a click before that lands on
# nothing.
click_play() {
  local name="$1" events="$2"
  for _ in $(seq 30); do
    sleep 0.5
    click 0.5 0.60
    sleep 0.5
    grep -q '"event":"NewGame"' "$events" && return 0
  done
  echo "$name: play never started a run"
  exit 1
}
