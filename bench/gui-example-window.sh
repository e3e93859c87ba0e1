#!/usr/bin/env bash
# The example window on a 2,000,000-line file: page-change load, keystroke
# refresh, peak memory; and the literal list fill on 100,000 lines beside it.
source "$(dirname "$0")/gui_bench_common.sh"
small="$work/small.txt"
printf 'a=1\nb=2\n' >"$small"
echo "## GUI example window"
run_gui "$build/bench/gui_example_window_bench" "$sample" "$small"
