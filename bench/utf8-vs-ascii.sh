#!/usr/bin/env bash
# UTF-8 text against ASCII text: six commands on the 2,000,000-line ASCII
# sample and on 2,000,000 lines of mixed European, Greek, Cyrillic, CJK and
# Korean text, the cost per byte of the one against the other, and gawk and
# sed doing the same in C.UTF-8 on the mixed text.
# Usage: bench/utf8-vs-ascii.sh BUILD_DIR [OTHER_LNW]
#   OTHER_LNW: another lnw binary (say, of an older build) timed beside this one.
#   LNW_ONLY=1 leaves gawk and sed out (they take minutes on the mixed text).
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
other=${2:-}
classic=$([[ ${LNW_ONLY:-0} == 1 ]] && echo no || echo yes)
ensure_sample
mixed="$data_dir/mixed-2M.txt"
if [[ ! -s "$mixed" ]]; then
  echo "Generating $mixed ..."
  bash "$bench_dir/make-mixed-sample.sh" "$mixed"
fi
for tool in gawk sed; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh bench)" >&2; exit 1; }
done
locale -a 2>/dev/null | grep -qix 'C.utf-\?8' || { echo "no C.UTF-8 locale" >&2; exit 1; }
[[ -z "$other" || -x "$other" ]] || { echo "no program at $other" >&2; exit 1; }

q() { printf '%q' "$1"; }
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
ascii_bytes=$(stat -L -c %s "$sample")
mixed_bytes=$(stat -L -c %s "$mixed")

# lnw command | gawk program | sed script, each doing what the command does
commands=(
  '[T]|{ print }|'
  '[A;=]|{ i = index($0, "="); print (i ? substr($0, i + 1) : $0) }|s/^[^=]*=//'
  '[T3-12]|{ print substr($0, 3, 10) }|s/^..\(.\{0,10\}\).*/\1/'
  '[T-5-]|{ print substr($0, length($0) - 4) }|s/.*\(.....\)$/\1/'
  '[U][T]|{ print toupper($0) }|s/.*/\U&/'
  '[F][T]|{ s = $0; out = ""; while (match(s, /[[:alpha:]]+/)) { out = out substr(s, 1, RSTART - 1) toupper(substr(s, RSTART, 1)) tolower(substr(s, RSTART + 1, RLENGTH - 1)); s = substr(s, RSTART + RLENGTH) } print out s }|s/[[:alpha:]]\+/\L\u&/g'
)

per_byte() {  # seconds on UTF-8, seconds on ASCII
  awk -v u="$1" -v a="$2" -v ub="$mixed_bytes" -v ab="$ascii_bytes" 'BEGIN { printf "%.2fx", (u / ub) / (a / ab) }'
}

echo
echo "ASCII: $(wc -l < "$sample") lines, $((ascii_bytes / 1000000)) MB; UTF-8: $(wc -l < "$mixed") lines, $((mixed_bytes / 1000000)) MB; output piped into cat"
machine_note
if [[ -n "$other" ]]; then
  row() { printf '| %-9s | %-9s | %-9s | %-9s | %-11s | %-11s | %-9s | %-9s | %-9s |\n' "$@"; }
  row command "ASCII" "UTF-8" "per byte" "other ASCII" "other UTF-8" "per byte" "gawk" "sed"
  row --------- --------- --------- --------- --------- --------- --------- --------- ---------
else
  row() { printf '| %-9s | %-9s | %-9s | %-9s | %-9s | %-9s |\n' "$@"; }
  row command "ASCII" "UTF-8" "per byte" "gawk" "sed"
  row --------- --------- --------- --------- --------- ---------
fi
i=0
for entry in "${commands[@]}"; do
  IFS='|' read -r command program script <<< "$entry"
  [[ -n "$script" ]] || script=''
  # The classic tools on the mixed text, checked against lnw.
  gawk_run="LC_ALL=C.UTF-8 gawk $(q "$program") $(q "$mixed")"
  sed_run="LC_ALL=C.UTF-8 sed $(q "$script") $(q "$mixed")"
  for run in "$gawk_run" "$sed_run"; do
    [[ $classic == yes ]] || break
    if ! cmp -s <("$lnw" "$command" "$mixed") <(eval "$run"); then
      echo "note: lnw '$command' and: $run give different output" >&2
    fi
  done
  names=(-n ascii "$(q "$lnw") $(q "$command") $(q "$sample") | cat"
         -n utf8 "$(q "$lnw") $(q "$command") $(q "$mixed") | cat")
  [[ $classic == yes ]] && names+=(-n gawk "$gawk_run | cat" -n sed "$sed_run | cat")
  if [[ -n "$other" ]]; then
    names+=(-n other_ascii "$(q "$other") $(q "$command") $(q "$sample") | cat"
            -n other_utf8 "$(q "$other") $(q "$command") $(q "$mixed") | cat")
  fi
  csv="$results/$i.csv"
  hyperfine --style none --warmup 1 --min-runs 5 --export-csv "$csv" "${names[@]}" >/dev/null
  a=$(median_of "$csv" ascii)
  u=$(median_of "$csv" utf8)
  g=- s=-
  if [[ $classic == yes ]]; then
    g=$(seconds "$(median_of "$csv" gawk)")
    s=$(seconds "$(median_of "$csv" sed)")
  fi
  if [[ -n "$other" ]]; then
    oa=$(median_of "$csv" other_ascii)
    ou=$(median_of "$csv" other_utf8)
    row "\`$command\`" "$(seconds "$a")" "$(seconds "$u")" "$(per_byte "$u" "$a")" \
      "$(seconds "$oa")" "$(seconds "$ou")" "$(per_byte "$ou" "$oa")" "$g" "$s"
  else
    row "\`$command\`" "$(seconds "$a")" "$(seconds "$u")" "$(per_byte "$u" "$a")" "$g" "$s"
  fi
  i=$((i + 1))
done
echo "(medians of wall time; per byte: the seconds per byte on UTF-8 over those on ASCII; gawk and sed on the UTF-8 text)"
