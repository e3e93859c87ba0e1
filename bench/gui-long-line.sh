#!/usr/bin/env bash
# The example window painting a file with one 200 KB line and one with a 20 MB
# line, beside a file of short lines.
source "$(dirname "$0")/gui_bench_common.sh"
awk 'BEGIN { s = sprintf("%200000s", ""); gsub(/ /, "x", s); print "short"; print s; print "after" }' >"$work/line-200k.txt"
awk 'BEGIN { s = sprintf("%1000000s", ""); gsub(/ /, "y", s); print "short"; for (i = 0; i < 20; i++) printf "%s", s; print ""; print "after" }' >"$work/line-20m.txt"
printf 'short\nlines\nonly\n' >"$work/short-lines.txt"
echo "## GUI long lines"
run_gui "$build/bench/gui_long_line_bench" "$work/short-lines.txt" "$work/line-200k.txt" "$work/line-20m.txt"
