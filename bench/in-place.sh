#!/usr/bin/env bash
# Times `lnw -i` against `sed -i.bak` and `perl -i.bak -pe` doing the same
# rewrite (every line upper-cased, backups kept) of 20 copies of the
# 2,000,000-line sample, each run on fresh copies.
# Usage: bench/in-place.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
ensure_sample

copies="$data_dir/copies"
count=20
prepare="bash $(printf '%q' "$bench_dir/make-copies.sh") $(printf '%q' "$sample") $(printf '%q' "$copies") $count"
files="$(printf '%q' "$copies")/copy-*.txt"

lnw_run="$(printf '%q' "$lnw") -i '[U][T]' $files 2>/dev/null"
sed_run="sed -i.bak 's/.*/\\U&/' $files"
perl_run="perl -i.bak -pe '\$_=uc' $files"

# The three must write the same bytes, or the race means nothing.
check_same_result() {
  local small="$data_dir/check" tool
  for tool in lnw sed perl; do
    mkdir -p "$small/$tool"
    head -n 1000 "$sample" > "$small/$tool/copy-01.txt"
    rm -f "$small/$tool/copy-01.txt.bak"
  done
  "$lnw" -i '[U][T]' "$small/lnw/copy-01.txt" 2>/dev/null
  sed -i.bak 's/.*/\U&/' "$small/sed/copy-01.txt"
  perl -i.bak -pe '$_=uc' "$small/perl/copy-01.txt"
  cmp -s "$small/lnw/copy-01.txt" "$small/sed/copy-01.txt" &&
    cmp -s "$small/lnw/copy-01.txt" "$small/perl/copy-01.txt" ||
    echo "warning: lnw -i, sed -i and perl -i disagree" >&2
  rm -rf "$small"
}
check_same_result

results=$(mktemp -d)
trap 'rm -rf "$results"; rm -rf "$copies"' EXIT

echo
echo "In-place rewrite of $count copies of the sample ($(du -m "$sample" | cut -f1) MB each), backups kept"
machine_note
hyperfine --style none --runs "${LNW_BENCH_RUNS:-3}" --prepare "$prepare" --export-csv "$results/in-place.csv" \
  -n "lnw -i" "$lnw_run" -n "sed -i.bak" "$sed_run" -n "perl -i.bak" "$perl_run" >/dev/null

lnw_median=$(median_of "$results/in-place.csv" "lnw -i")
echo
printf '| %-40s | %-10s | %-13s |\n' "tool" "median" "lnw faster by"
printf '|%s|%s|%s|\n' "------------------------------------------" "------------" "---------------"
printf '| %-40s | %-10s | %-13s |\n' "\`lnw -i '[U][T]'\`" "$(seconds "$lnw_median")" "-"
for tool in "sed -i.bak|\`sed -i.bak 's/.*/\\U&/'\`" "perl -i.bak|\`perl -i.bak -pe '\$_=uc'\`"; do
  median=$(median_of "$results/in-place.csv" "${tool%%|*}")
  printf '| %-40s | %-10s | %-13s |\n' "${tool#*|}" "$(seconds "$median")" "$(ratio "$median" "$lnw_median")x"
done

echo
kb=$( { bash -c "$prepare" && /usr/bin/time -v bash -c "$lnw_run"; } 2>&1 |
      awk -F': ' '/Maximum resident set size/ { print $2 }')
printf 'Peak memory of lnw -i over the %d files: %.1f MB\n' "$count" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
