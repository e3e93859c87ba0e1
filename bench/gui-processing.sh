#!/usr/bin/env bash
# Start processing in the main window against lnw -i, 20 fresh copies each.
source "$(dirname "$0")/gui_bench_common.sh"
echo "## GUI Start processing"
run_gui "$build/bench/gui_processing_bench" "$build/lnw" "$sample" "$work/copies" 20
