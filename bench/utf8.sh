#!/usr/bin/env bash
# Characters: lnw's UTF-8 mode against --bytes on the ASCII sample, lnw on
# accented text against gawk and sed in a UTF-8 locale, and searches on one
# 100 MB line. Usage: bench/utf8.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
ensure_sample
accented="$data_dir/accented-2M.txt"
if [[ ! -s "$accented" ]]; then
  echo "Generating $accented ..."
  bash "$bench_dir/make-accented-sample.sh" "$accented"
fi
for tool in gawk sed; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh bench)" >&2; exit 1; }
done
utf8_locale=C.UTF-8
locale -a 2>/dev/null | grep -qix 'C.utf-\?8' || { echo "no C.UTF-8 locale" >&2; exit 1; }

q() { printf '%q' "$1"; }
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
row() { printf '| %-22s | %-9s | %-9s | %-7s |\n' "$@"; }

echo
echo "UTF-8 mode against --bytes on the ASCII sample ($(wc -l < "$sample") lines), output piped into cat"
machine_note
row "lnw command" "UTF-8" "--bytes" "ratio"
row "----------------------" "---------" "---------" "-------"
for command in '[T3,2]' '[U][T]' '[F][T]' '[L][B;=]' 'Line [C]: [T]'; do
  csv="$results/ascii.csv"
  hyperfine --style none --warmup 1 --min-runs 10 --export-csv "$csv" \
    -n utf8 "$(q "$lnw") $(q "$command") $(q "$sample") | cat" \
    -n bytes "$(q "$lnw") --bytes $(q "$command") $(q "$sample") | cat" >/dev/null
  utf8=$(median_of "$csv" utf8)
  bytes=$(median_of "$csv" bytes)
  row "\`$command\`" "$(seconds "$utf8")" "$(seconds "$bytes")" "$(ratio "$utf8" "$bytes")x"
done

echo
echo "lnw against gawk and sed in $utf8_locale on accented text ($(wc -l < "$accented") lines, $(du -m "$accented" | cut -f1) MB), output piped into cat"
# lnw command | tool | tool's command
pairs=(
  "[U][T]|gawk|gawk '{ print toupper(\$0) }'"
  "[U][T]|sed|sed 's/.*/\\U&/'"
  "[T3,5]|gawk|gawk '{ print substr(\$0, 3, 5) }'"
  "[L][T]|gawk|gawk '{ print tolower(\$0) }'"
)
row2() { printf '| %-9s | %-9s | %-32s | %-9s | %-8s |\n' "$@"; }
row2 "lnw" "lnw time" "tool" "tool time" "speed-up"
row2 "---------" "---------" "--------------------------------" "---------" "--------"
i=0
for pair in "${pairs[@]}"; do
  IFS='|' read -r command _ classic <<< "$pair"
  if ! cmp -s <("$lnw" "$command" "$accented") <(eval "LC_ALL=$utf8_locale $classic < $(q "$accented")"); then
    echo "warning: lnw '$command' and $classic give different output" >&2
  fi
  csv="$results/$i.csv"
  hyperfine --style none --warmup 1 --min-runs 5 --export-csv "$csv" \
    -n lnw "$(q "$lnw") $(q "$command") $(q "$accented") | cat" \
    -n classic "LC_ALL=$utf8_locale $classic < $(q "$accented") | cat" >/dev/null
  lnw_median=$(median_of "$csv" lnw)
  classic_median=$(median_of "$csv" classic)
  row2 "\`$command\`" "$(seconds "$lnw_median")" "\`$classic\`" "$(seconds "$classic_median")" \
    "$(ratio "$classic_median" "$lnw_median")x"
  i=$((i + 1))
done

echo
echo "Searches on one line of 100 MB with a search text of 120,000 characters (and one of 2):"
long_line="$data_dir/line-100M.txt"
if [[ ! -s "$long_line" ]]; then
  # 100 MB of "a" with "b" every 150,000 bytes: almost a match everywhere.
  awk 'BEGIN { block = sprintf("%149999s", ""); gsub(/ /, "a", block);
               for (i = 0; i < 700; i++) printf "%sb", block; print "" }' > "$long_line"
fi
pattern=$(awk 'BEGIN { s = sprintf("%119999s", ""); gsub(/ /, "a", s); printf "%sb", s }')
row3() { printf '| %-34s | %-9s |\n' "$@"; }
row3 "lnw command" "time"
row3 "----------------------------------" "---------"
for search in "[A;P]|first" "[A;P;350]|350th" "[B;P;1;e]|last" "[B;P;700;e]|700th from the end" \
            "[A;aa;50000000]|aa, 50,000,000th" "[B;aa;50000000;e]|aa, 50,000,000th from the end"; do
  command=${search%%|*}
  command=${command/P/$pattern}
  csv="$results/search.csv"
  hyperfine --style none --warmup 1 --min-runs 3 --export-csv "$csv" \
    -n search "$(q "$lnw") $(q "$command") $(q "$long_line") > /dev/null" >/dev/null
  row3 "${search#*|}" "$(seconds "$(median_of "$csv" search)")"
done
