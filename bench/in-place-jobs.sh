#!/usr/bin/env bash
# Times `lnw -i -j 2` against `lnw -i -j 1` on 20 fresh copies of the
# 2,000,000-line sample (target: -j 2 at least 1.6x faster on two cores).
# Usage: bench/in-place-jobs.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
ensure_sample

copies="$data_dir/copies-jobs"
count=20
prepare="bash $(printf '%q' "$bench_dir/make-copies.sh") $(printf '%q' "$sample") $(printf '%q' "$copies") $count"
files="$(printf '%q' "$copies")/copy-*.txt"

results=$(mktemp -d)
trap 'rm -rf "$results"; rm -rf "$copies"' EXIT

echo
echo "lnw -i over $count copies of the sample, one file at a time and two at once"
machine_note
hyperfine --style none --runs "${LNW_BENCH_RUNS:-3}" --prepare "$prepare" --export-csv "$results/jobs.csv" \
  -n "jobs 1" "$(printf '%q' "$lnw") -i -j 1 '[U][T]' $files 2>/dev/null" \
  -n "jobs 2" "$(printf '%q' "$lnw") -i -j 2 '[U][T]' $files 2>/dev/null" >/dev/null

one=$(median_of "$results/jobs.csv" "jobs 1")
two=$(median_of "$results/jobs.csv" "jobs 2")
echo
printf '| %-20s | %-10s |\n' "run" "median"
printf '|%s|%s|\n' "----------------------" "------------"
printf '| %-20s | %-10s |\n' "lnw -i -j 1" "$(seconds "$one")"
printf '| %-20s | %-10s |\n' "lnw -i -j 2" "$(seconds "$two")"
printf '| %-20s | %-10s |\n' "speed-up" "$(ratio "$one" "$two")x (target 1.6x)"
