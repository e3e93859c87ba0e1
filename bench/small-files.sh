#!/usr/bin/env bash
# Times `lnw -i --delete-backups` against `sed -i` over many small files
# (10,000 files of 4 KB in one folder, made afresh and flushed to disk
# before each run): once with a command that changes every line, once with
# one that changes nothing. With LNW_BEFORE naming another lnw binary (an
# older build, say), that one runs too, so that a change can be measured
# before and after. The outputs are checked equal before the timing.
# Usage: bench/small-files.sh BUILD_DIR [COUNT]
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
count=${2:-10000}
before=${LNW_BEFORE:-}

template="$data_dir/small-files-template"
work="$data_dir/small-files"
results=$(mktemp -d)
trap 'rm -rf "$results" "$work" "$template"' EXIT

# COUNT files of 4 KB: 64 lines of 63 letters and digits each, all different.
rm -rf "$template"
mkdir -p "$template"
awk -v dir="$template" -v count="$count" 'BEGIN {
  for (f = 1; f <= count; f++) {
    name = sprintf("%s/file-%05d.txt", dir, f)
    for (l = 1; l <= 64; l++)
      printf "line %02d of file %05d: the quick brown fox jumps over the dog %02d\n", l, f, l % 100 > name
    close(name)
  }
}'

q() { printf '%q' "$1"; }
prepare="rm -rf $(q "$work") && cp -r $(q "$template") $(q "$work") && sync"
files="$(q "$work")/file-*.txt"

# Each pair must leave the same bytes, or the race means nothing.
check_same() {
  local lnw_command=$1 sed_script=$2 binary=$3
  rm -rf "$results/lnw" "$results/sed"
  cp -r "$template" "$results/lnw"
  cp -r "$template" "$results/sed"
  "$binary" -i --delete-backups "$lnw_command" "$results/lnw"/file-*.txt 2>/dev/null
  sed -i "$sed_script" "$results/sed"/file-*.txt
  diff -r "$results/lnw" "$results/sed" >/dev/null || { echo "$binary and sed -i disagree" >&2; exit 1; }
}

race() {
  local title=$1 lnw_command=$2 sed_script=$3 csv=$4
  check_same "$lnw_command" "$sed_script" "$lnw"
  local runs=(-n "lnw" "$(q "$lnw") -i --delete-backups $(q "$lnw_command") $files 2>/dev/null")
  if [[ -n "$before" ]]; then
    check_same "$lnw_command" "$sed_script" "$before"
    runs+=(-n "lnw before" "$(q "$before") -i --delete-backups $(q "$lnw_command") $files 2>/dev/null")
  fi
  runs+=(-n "sed" "sed -i $(q "$sed_script") $files")
  echo
  echo "$title"
  hyperfine --style none --runs "${LNW_BENCH_RUNS:-3}" --prepare "$prepare" --export-csv "$csv" "${runs[@]}" >/dev/null
  local sed_median
  sed_median=$(median_of "$csv" "sed")
  printf '| %-58s | %-10s | %-12s |\n' "command" "median" "sed -i = 1"
  printf '|%s|%s|%s|\n' "------------------------------------------------------------" "------------" "--------------"
  for name in lnw "lnw before" sed; do
    [[ "$name" == "lnw before" && -z "$before" ]] && continue
    local shown median
    case "$name" in
      lnw) shown="lnw -i --delete-backups '$lnw_command'" ;;
      "lnw before") shown="lnw (before) -i --delete-backups '$lnw_command'" ;;
      sed) shown="sed -i '$sed_script'" ;;
    esac
    median=$(median_of "$csv" "$name")
    printf '| %-58s | %-10s | %-12s |\n' "\`$shown\`" "$(seconds "$median")" "$(ratio "$median" "$sed_median")"
  done
}

echo "$count files of 4 KB in one folder, made afresh and synced before each run"
machine_note
race "Every line changes (upper case):" '[U][T]' 's/.*/\U&/' "$results/changes.csv"
race "Nothing changes:" '[T]' 's/^QQQ//' "$results/unchanged.csv"
