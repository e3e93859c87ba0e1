#!/usr/bin/env bash
# Times the lnw filter against the classic tools on the 2,000,000-line sample,
# each piped into cat, in the same hyperfine run; then lnw's peak memory.
# Usage: bench/cli.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
ensure_sample

# lnw command | classic tool doing the same
pairs=(
  "[T3,2]|cut -c3-4"
  "[B;=]|mawk -F= '{print \$1}'"
  "Line [C]: [T]|mawk '{print \"Line \" NR \": \" \$0}'"
  "[U][T]|tr a-z A-Z"
  "[T]|cat"
)

q() { printf '%q' "$1"; }

check_same_output() {
  local command=$1 classic=$2
  if ! cmp -s <("$lnw" "$command" "$sample") <(eval "$classic < $(q "$sample")"); then
    echo "warning: lnw '$command' and $classic give different output" >&2
  fi
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

echo
echo "lnw filter against the classic tools: $(wc -l < "$sample") lines, $(du -m "$sample" | cut -f1) MB, output piped into cat"
machine_note
i=0
for pair in "${pairs[@]}"; do
  command=${pair%%|*}
  classic=${pair#*|}
  check_same_output "$command" "$classic"
  hyperfine --style none --warmup 2 --min-runs 10 --export-csv "$results/$i.csv" \
    -n lnw "$(q "$lnw") $(q "$command") $(q "$sample") | cat" \
    -n classic "$classic < $(q "$sample") | cat" >/dev/null
  i=$((i + 1))
done

echo
row() { printf '| %-15s | %-9s | %-35s | %-9s | %-8s | %-9s | %-9s | %-8s | %-10s |\n' "$@"; }
row "lnw command" "lnw" "classic tool" "classic" "speed-up" "lnw CPU" "tool CPU" "CPU gain" "lnw vs cat"
row "---------------" "---------" "-----------------------------------" "---------" "--------" \
  "---------" "---------" "--------" "----------"
cat_median=$(median_of "$results/$((${#pairs[@]} - 1)).csv" classic)
i=0
for pair in "${pairs[@]}"; do
  csv="$results/$i.csv"
  lnw_median=$(median_of "$csv" lnw)
  classic_median=$(median_of "$csv" classic)
  lnw_cpu=$(cpu_of "$csv" lnw)
  classic_cpu=$(cpu_of "$csv" classic)
  row "\`${pair%%|*}\`" "$(seconds "$lnw_median")" "\`${pair#*|}\`" "$(seconds "$classic_median")" \
    "$(ratio "$classic_median" "$lnw_median")x" "$(seconds "$lnw_cpu")" "$(seconds "$classic_cpu")" \
    "$(ratio "$classic_cpu" "$lnw_cpu")x" "$(ratio "$lnw_median" "$cat_median")x"
  i=$((i + 1))
done
echo "(medians of wall time; CPU is the mean user + system time of the whole pipeline, cat included)"

echo
echo "Peak memory of lnw (maximum resident set, /usr/bin/time -v):"
for pair in "${pairs[@]}"; do
  command=${pair%%|*}
  kb=$( { /usr/bin/time -v "$lnw" "$command" "$sample" >/dev/null; } 2>&1 |
        awk -F': ' '/Maximum resident set size/ { print $2 }')
  printf '  %-15s %6.1f MB\n' "$command" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
done
