#!/usr/bin/env bash
# Runs a test program under the openbox window manager, on the display that
# xvfb-run made, for the tests that need a manager (a frame maximized).
# The program starts once the manager has taken the screen; its exit status
# is the script's.
# Usage: with_window_manager.sh PROGRAM [ARGUMENT...]
set -u
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; wait $manager 2>/dev/null' EXIT
# The number of desktops is known only through a manager.
for _ in $(seq 200); do
  xdotool get_num_desktops >/dev/null 2>&1 && break
  kill -0 $manager 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.05
done
xdotool get_num_desktops >/dev/null 2>&1 || { echo "openbox has not taken the screen" >&2; exit 1; }
"$@"
