#!/usr/bin/env bash
# The example window showing all lines of a 10 GB file of 272 million lines,
# and of a file holding one 200 MB line. Needs some 11 GB free under TMPDIR.
source "$(dirname "$0")/gui_bench_common.sh"
awk 'BEGIN { for (i = 0; i < 2720000; i++) printf "row %09d alpha=beta gamma;delta\n", i }' >"$work/chunk.txt"
for i in $(seq 1 100); do cat "$work/chunk.txt"; done >"$work/big.txt"
rm "$work/chunk.txt"
{ head -c 200000000 /dev/zero | tr '\0' 'x'; echo; } >"$work/one-line.txt"
echo "## GUI preview of very large files"
printf 'a=1\nb=2\n' >"$work/small.txt"
run_gui "$build/bench/gui_big_preview_bench" "$work/big.txt" "$work/one-line.txt" "$work/small.txt"
