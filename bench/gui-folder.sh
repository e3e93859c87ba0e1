#!/usr/bin/env bash
# The main window on the Linux kernel source (the tree of bench/kernel-tree.sh):
# Add folder filling the selection, All changes of a command that changes
# few lines and of one that changes every line (first rows, full counts,
# checked against lnw --diff --stat), keystrokes while the scan runs (time,
# and bytes allocated on the window's thread), and the resident memory.
# Each figure is the median of LNW_BENCH_RUNS runs (5 unless set).
# Usage: bench/gui-folder.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
bash "$bench_dir/../scripts/install-deps.sh" bench kernel
source "$bench_dir/kernel-source.sh"
runs=${LNW_BENCH_RUNS:-5}
cmake --build "$build_dir" -j 2 --target gui_folder_bench linewright_data >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export HOME="$results/home" XDG_CONFIG_HOME="$results/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
# The window opens on an empty file, which no command changes.
: >"$results/small.txt"

# What lnw finds with the same default rules: the bench checks the window against it.
files=$("$lnw" --files -r "$tree" 2>/dev/null | wc -l)
total_of() { { "$lnw" --diff --stat -r "$1" "$tree" 2>/dev/null || true; } | tail -1; }
few_total=$(total_of '[B;Linus Torvalds]')
every_total=$(total_of 'X[T]')

echo "## GUI: Add folder and All changes on the Linux kernel source"
echo "Tree: $tree, $files files with the default rules; $(nproc) cores, $(taskset -pc $$ | sed 's/.*: //') allowed."
for run in $(seq 1 "$runs"); do
  echo "Run $run: $(uptime)"
  (cd "$build_dir" && /usr/bin/time -v -o "$results/time-$run.txt" \
    xvfb-run -a -s "-screen 0 1600x1200x24" bench/gui_folder_bench \
    "$tree" "$results/small.txt" "$files" "$few_total" "$every_total") >"$results/run-$run.txt"
  grep -h '^check .* WRONG' "$results/run-$run.txt" || true
  awk '/Maximum resident/ { print "figure time_max_rss_mib", $NF / 1024 }' "$results/time-$run.txt" >>"$results/run-$run.txt"
done
grep -h '^note' "$results/run-1.txt" | sed 's/^note /  /'
echo "  lnw --diff --stat: few lines \"$few_total\"; every line \"$every_total\""

# The median of a figure over the runs, with its lowest and highest.
figure() {
  grep -h "^figure $1 " "$results"/run-*.txt | awk '{ print $3 }' | sort -g |
    awk -v scale="${2:-1}" -v unit="$3" '{ v[NR] = $1 * scale }
      END { printf "%.*f%s (%.*f-%.*f)", digits(v[int((NR + 1) / 2)]), v[int((NR + 1) / 2)], unit,
              digits(v[1]), v[1], digits(v[NR]), v[NR] }
      function digits(x) { return x < 10 ? 3 : x < 100 ? 1 : 0 }'
}
echo
printf '| %-58s | %-30s | %-14s |\n' "figure (median of $runs runs; lowest-highest)" "measured" "target"
printf '|%s|%s|%s|\n' "------------------------------------------------------------" "--------------------------------" "----------------"
row() { printf '| %-58s | %-30s | %-14s |\n' "$1" "$2" "$3"; }
row "Add folder: walk and selection list filled" "$(figure add_folder_s 1 ' s')" "under 3 s"
row "All changes, few lines change: first rows" "$(figure few_first_rows_s 1 ' s')" "under 0.2 s"
row "All changes, few lines change: full counts" "$(figure few_counts_s 1 ' s')" "under 10 s"
row "All changes, every line changes: first rows" "$(figure every_first_rows_s 1 ' s')" "under 0.2 s"
row "All changes, every line changes: full counts" "$(figure every_counts_s 1 ' s')" "under 10 s"
row "Keystroke refresh while the scan runs, median" "$(figure keystroke_median_ms 1 ' ms')" "under 50 ms"
row "Keystroke refresh while the scan runs, slowest" "$(figure keystroke_slowest_ms 1 ' ms')" ""
row "Window's thread CPU per keystroke, median" "$(figure keystroke_cpu_ms 1 ' ms')" ""
row "Allocated on the window's thread per keystroke, median" "$(figure keystroke_alloc_mib 1 ' MiB')" ""
row "Resident memory, highest (VmHWM)" "$(figure peak_rss_mib 1 ' MiB')" "under 500 MB"
row "Resident memory, highest (/usr/bin/time -v)" "$(figure time_max_rss_mib 1 ' MiB')" "under 500 MB"
row "Resident memory of the toolkit alone" "$(figure toolkit_mib 1 ' MiB')" ""
wrong=$(grep -h '^check .* WRONG' "$results"/run-*.txt | sort -u || true)
echo
if [[ -n $wrong ]]; then echo "Checks failed:"; echo "$wrong"; exit 1; fi
echo "Checks: every run held every file, and its counts were lnw --diff --stat's."
