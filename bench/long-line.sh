#!/usr/bin/env bash
# One huge line: time and peak memory of lnw on a single line of 100, 400
# and 1,000 MB, of ASCII and of UTF-8 text, read from a file and from a
# pipe (/usr/bin/time -v).
# Usage: bench/long-line.sh BUILD_DIR [OTHER_LNW [SECONDS]]
#   OTHER_LNW: another lnw binary (say, of an older build) measured the same
#   way; SECONDS (default 300) bounds each of its runs.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
other=${2:-}
limit=${3:-300}
sizes=(${LONG_LINE_SIZES:-100 400 1000})
command='[U][T]'
mkdir -p "$data_dir"

# A line of SIZE MB of KIND: ASCII words, or words with accented and CJK ones.
long_line() {
  local path="$data_dir/line-$2-$1M.txt" words='word=value plain and more plain text '
  [[ $2 == utf8 ]] && words='word=value élève Straße 東京 and more plain text '
  if [[ ! -s "$path" ]]; then
    echo "Generating $path ..." >&2
    { yes "$words" | tr -d '\n' | head -c "$(($1 * 1000000))"; echo; } > "$path"
  fi
  echo "$path"
}

# Prints "wall  CPU  peak MB" of one run, or "(over N s)".
measure() {  # program, source (file|pipe), path
  local program=$1 how=$2 path=$3 log
  log=$(mktemp)
  local run="$(printf '%q %q %q' "$program" "$command" "$path") > /dev/null"
  [[ $how == pipe ]] && run="cat $(printf '%q' "$path") | $(printf '%q %q' "$program" "$command") > /dev/null"
  if timeout "$limit" /usr/bin/time -v -o "$log" bash -c "$run"; then
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = t[n] + (n > 1 ? t[n-1] * 60 : 0) }
                /User time/ { cpu += $2 } /System time/ { cpu += $2 }
                /Maximum resident set size/ { rss = $2 / 1024 }
                END { printf "%7.2f s %7.2f s %7.0f MB", wall, cpu, rss }' "$log"
  else
    printf '(over %s s)' "$limit"
  fi
  rm -f "$log"
}

echo
echo "One line of 100 to 1,000 MB through lnw '$command' (wall, CPU of lnw and cat, peak memory of the largest process)"
machine_note
printf '| %-7s | %-5s | %-5s | %-32s |' "line" "text" "from" "lnw"
[[ -n "$other" ]] && printf ' %-32s |' "other lnw"
echo
for size in "${sizes[@]}"; do
  for kind in ascii utf8; do
    path=$(long_line "$size" "$kind")
    for how in file pipe; do
      printf '| %-7s | %-5s | %-5s | %-32s |' "$size MB" "$kind" "$how" "$(measure "$lnw" "$how" "$path")"
      [[ -n "$other" ]] && printf ' %-32s |' "$(measure "$other" "$how" "$path")"
      echo
    done
  done
done
