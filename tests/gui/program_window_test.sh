#!/usr/bin/env bash
# The program itself as a user meets it, under the openbox window manager on
# a 1366x768 display, driven by keys:
#  - a first start with a file opens whole on the screen, and no failed
#    toolkit check is printed (nor anywhere below), nor a GTK critical of a
#    notebook given less room than GTK draws it in (as a layout at the
#    passing sizes of the first show would give it);
#  - the window can be made half the screen wide (tiling);
#  - Preferences opened again after the manual (the toolkit takes what it
#    learns of the manager's frames from one window to the next) opens whole
#    each time;
#  - the program ends with status 0.
# Usage: program_window_test.sh LINEWRIGHT   (inside xvfb-run -s "-screen 0 1366x768x24")
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d /tmp/lnw-window-XXXXXX)
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
printf 'hello\n' >"$work/notes.txt"
failures=0
# Slow builds (the sanitizers') wait longer.
wait_seconds=$((10 * ${LNW_TIMEOUT_SCALE:-1}))

fail() { echo "FAIL ($1): $2"; failures=$((failures + 1)); }
window() { timeout $wait_seconds xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# x y width height of a window's outer frame's inside, as the X server has it.
geometry() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | tr '\n' ' '; }
height() { geometry "$1" | cut -d' ' -f4; }
# Waits until the window's geometry stops changing, then prints it.
settled() {
  local now last=""
  for _ in $(seq 20); do
    sleep 0.3
    now=$(geometry "$1")
    [ "$now" = "$last" ] && break
    last=$now
  done
  echo "$now"
}
# Opens Preferences from the main window and notes the dialog's height.
preferences() {
  xdotool windowactivate --sync "$main"; xdotool key ctrl+p
  dialog=$(window '^Preferences$')
  settled "$dialog" >/dev/null
  heights+=("$(height "$dialog")")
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
  xdotool windowactivate --sync "$main"; xdotool key ctrl+q
  wait "$pid"; local status=$?
  [ "$status" -eq 0 ] || fail "$name" "exit status $status"
  ! grep -qE 'toolkit check failed|\): assert ' "$work/errors" ||
    fail "$name" "$(grep -m1 -E 'toolkit check failed|\): assert ' "$work/errors")"
  for h in "${heights[@]}"; do
    [ "$h" = "${heights[0]}" ] || fail "$name" "dialog heights ${heights[*]}"
  done
}

# The first start, then half the display's width.
first_start() {
  read -r x y w h <<<"$(settled "$main")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1366 ] && [ $((y + h)) -le 768 ] ||
    fail "$name" "the window is not whole on the 1366x768 screen: $x $y $w $h"
  local squeezed="gtk_box_gadget_distribute: assertion 'size >= 0' failed in GtkNotebook"
  ! grep -qF "$squeezed" "$work/errors" || fail "$name" "$(grep -m1 -F "$squeezed" "$work/errors")"
  xdotool windowsize "$main" 683 600
  read -r x y w h <<<"$(settled "$main")"
  [ "$w" -le 683 ] || fail "$name" "the window stays $w wide, not 683"
}
# Ctrl+P and Esc three times, F1, close the manual, Ctrl+P.
from_main_window() {
  for _ in 1 2 3; do preferences; cancel; done
  xdotool windowactivate --sync "$main"; manual
  preferences; cancel
}
# Ctrl+P, Help, close the manual, Cancel, Ctrl+P.
from_the_dialog() { preferences; manual; cancel; preferences; cancel; }

run "first start" first_start
run "manual from the main window" from_main_window
run "manual from the dialog" from_the_dialog
[ "$failures" -eq 0 ] && echo "passed" || exit 1
