#!/usr/bin/env bash
# How soon the window answers while Start processing rewrites about 2 GB:
# copies of the 2,000,000-line sample, removed again when done.
source "$(dirname "$0")/gui_bench_common.sh"
size=$(stat -c %s "$sample")
count=$(((2000000000 + size - 1) / size))
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
# The inputs, and as much again for the rewritten files beside their backups.
if ((free_kb < 2 * count * size / 1024 + 1048576)); then
  echo "gui-responsiveness: not enough free space under $work for $count copies of $size bytes" >&2
  exit 1
fi
bash "$here/make-copies.sh" "$sample" "$work/copies" "$count"
echo "## GUI responsiveness during Start processing"
# Other work on the machine delays the window too: say how busy it was.
echo "Load average before the run: $(cut -d ' ' -f 1-3 /proc/loadavg)"
run_gui "$build/bench/gui_responsiveness_bench" "$work"/copies/copy-*.txt
rm -rf "$work/copies"
