#!/usr/bin/env bash
# Preferences opened again after the manual, as a user does it: the program
# itself under the openbox window manager, driven by keys. The toolkit takes
# what it learns of the manager's frames from one window to the next (here
# from the manual to the dialog); the dialog must still open whole each
# time, no toolkit check may fail, and the program ends normally.
# Usage: preferences_after_manual.sh LINEWRIGHT   (inside xvfb-run)
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d /tmp/lnw-prefs-XXXXXX)
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
printf 'hello\n' >"$work/notes.txt"
failures=0

fail() { echo "FAIL ($1): $2"; failures=$((failures + 1)); }
window() { timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
height() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x//p'; }
# Opens Preferences from the main window and notes the dialog's height.
preferences() {
  xdotool windowactivate --sync "$main"; xdotool key ctrl+p
  dialog=$(window '^Preferences$')
  # Its height once it has settled.
  local now last=0
  for _ in $(seq 20); do
    sleep 0.3
    now=$(height "$dialog")
    [ "$now" = "$last" ] && break
    last=$now
  done
  heights+=("$now")
}
# F1 in the window that has the keys, then the manual closed by the window manager (Alt+F4).
manual() {
  xdotool key F1
  local viewer
  viewer=$(window 'manual')
  [ -n "$viewer" ] || { fail "$name" "no manual"; return; }
  sleep 0.5
  xdotool mousemove --window "$viewer" 200 200 click 1; sleep 0.3; xdotool key alt+F4; sleep 1
}
cancel() { xdotool windowactivate --sync "$dialog"; xdotool key Escape; sleep 0.5; }

run() {
  name=$1
  rm -rf "$HOME"; mkdir -p "$XDG_CONFIG_HOME"
  (cd "$work" && exec "$program" notes.txt) 2>"$work/errors" &
  local pid=$!
  main=$(window 'Linewright$')
  heights=()
  "$2"
  preferences; cancel
  xdotool windowactivate --sync "$main"; xdotool key ctrl+q
  wait "$pid"; local status=$?
  [ "$status" -eq 0 ] || fail "$name" "exit status $status"
  ! grep -qE 'toolkit check failed|\): assert ' "$work/errors" || fail "$name" "$(grep -m1 -E 'toolkit check failed|\): assert ' "$work/errors")"
  for h in "${heights[@]}"; do
    [ "$h" = "${heights[0]}" ] || fail "$name" "dialog heights ${heights[*]}"
  done
}

# Ctrl+P and Esc three times, F1, close the manual, Ctrl+P.
from_main_window() {
  for _ in 1 2 3; do preferences; cancel; done
  xdotool windowactivate --sync "$main"; manual
}
# Ctrl+P, Help, close the manual, Cancel, Ctrl+P.
from_the_dialog() { preferences; manual; cancel; }

run "manual from the main window" from_main_window
run "manual from the dialog" from_the_dialog
[ "$failures" -eq 0 ] && echo "passed" || exit 1
