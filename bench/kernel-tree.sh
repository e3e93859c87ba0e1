#!/usr/bin/env bash
# Whole-tree benchmarks on a real tree nobody here wrote: the Linux kernel
# source from Debian's linux-source package (about 78,000 files, 1.3 GB),
# unpacked once under TMPDIR (or /tmp). Each row is measured against the
# named tool in the same run, and the outputs are checked:
#   listing with the default rules   lnw --files -r   vs fdfind (target: within 1.5x)
#   a command that changes few lines lnw --diff -r    vs rg -c  (target: within 2x)
#   a command that changes every line lnw -i -r       vs find | xargs -0 -P2 sed -i
#                                                      (target: 3x faster; backups kept and deleted)
#   and what the disk alone takes to free the old files (rm -r) and to
#   write the new ones durably (cp -a and sync)
# Usage: bench/kernel-tree.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
bash "$bench_dir/../scripts/install-deps.sh" bench kernel

source "$bench_dir/kernel-source.sh"
runs=${LNW_BENCH_RUNS:-3}
results=$(mktemp -d)
trap 'rm -rf "$results" "$work/copy"' EXIT
q() { printf '%q' "$1"; }

echo
echo "Linux kernel source: $(find "$tree" -path "$tree/.git" -prune -o -type f -print | wc -l) files, $(du -sh --exclude=.git "$tree" | cut -f1)"
machine_note

# Listing: the same rules (hidden names and ignored files left out), fd
# without a binary check, lnw with (its default) and without.
hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$results/list.csv" \
  -n "fdfind" "fdfind --type f . $(q "$tree") > /dev/null" \
  -n "lnw --binary" "$(q "$lnw") --files -r --binary $(q "$tree") > /dev/null 2>&1" \
  -n "lnw" "$(q "$lnw") --files -r $(q "$tree") > /dev/null 2>&1" > /dev/null
fdfind --type f . "$tree" | sort > "$results/fd.txt"
"$lnw" --files -r --binary "$tree" 2>/dev/null | sort > "$results/lnw.txt"
list_differences=$(comm -3 "$results/fd.txt" "$results/lnw.txt" | wc -l)

# A command that changes few lines: the lines holding a text, as rg counts them.
text='Linus Torvalds'
hyperfine --style none --warmup 1 --runs "$runs" -i --export-csv "$results/diff.csv" \
  -n "rg -c" "cd $(q "$tree") && rg -c -F $(q "$text") . > /dev/null" \
  -n "lnw --diff" "cd $(q "$tree") && $(q "$lnw") --diff -r $(q "[B;$text]") . > /dev/null 2>&1" > /dev/null
rg_lines=$(cd "$tree" && rg -c -F "$text" . | awk -F: '{ sum += $NF } END { print sum }')
# (--diff exits with 1 when something would change.)
lnw_total=$(cd "$tree" && { "$lnw" --diff --stat -r "[B;$text]" . 2>/dev/null || true; } | tail -1)
(cd "$tree" && "$lnw" --diff -r "[B;$text]" . 2>/dev/null) > "$results/changes.diff" || true

# A command that changes every line, over every file of the tree (hidden and
# ignored ones too; lnw leaves out the binary files, which the check skips).
copy=$work/copy
prepare="rm -rf $(q "$copy") && cp -a $(q "$tree") $(q "$copy") && sync"
sed_run="find $(q "$copy") -path $(q "$copy/.git") -prune -o -type f -print0 | xargs -0 -P2 sed -i 's/^/X/'"
lnw_run="$(q "$lnw") -i -r --hidden --no-ignore 'X[T]' $(q "$copy") > /dev/null 2>&1"
lnw_delete="$(q "$lnw") -i -r --hidden --no-ignore --delete-backups 'X[T]' $(q "$copy") > /dev/null 2>&1"
hyperfine --style none --runs "$runs" --prepare "$prepare" --export-csv "$results/rewrite.csv" \
  -n "sed -i" "$sed_run" -n "lnw -i" "$lnw_run" -n "lnw -i --delete-backups" "$lnw_delete" \
  -n "rm -r" "rm -r $(q "$copy")" > /dev/null
# What the disk alone takes: rm -r frees the files of a copy, as a rewrite
# that keeps no backups frees the old files (on a disk mounted with discard,
# each waits for the device); cp -a and sync write a copy and make it
# durable, as lnw does with the new files (sed leaves its writing to the
# system, after it ends).
written=$work/written
hyperfine --style none --runs "$runs" --prepare "rm -rf $(q "$written") && sync" --export-csv "$results/write.csv" \
  -n "cp -a + sync" "cp -a $(q "$tree") $(q "$written") && sync" > /dev/null
rm -rf "$written"

# The outputs: sed's tree against lnw's (backups deleted), and the diff
# applied by patch to a fresh copy against lnw -i with the few-lines command.
eval "$prepare" && eval "$sed_run" && mv "$copy" "$work/copy-sed"
eval "$prepare" && eval "$lnw_delete" && mv "$copy" "$work/copy-lnw"
"$lnw" --files -r --hidden --no-ignore --binary "$tree" 2>/dev/null | sort > "$results/all.txt"
"$lnw" --files -r --hidden --no-ignore "$tree" 2>/dev/null | sort > "$results/text.txt"
binaries=$(comm -23 "$results/all.txt" "$results/text.txt" | sed "s|^$tree/||")
rewrite_differences=$(diff -rq -x .git "$work/copy-sed" "$work/copy-lnw" 2>&1 | grep -v -F -f <(printf '%s\n' "$binaries") | wc -l || true)
backups_left=$(find "$work/copy-lnw" -name '*.bak' | wc -l)
rm -rf "$work/copy-sed" "$work/copy-lnw"
eval "$prepare"
(cd "$copy" && patch -s -p1 < "$results/changes.diff")
mv "$copy" "$work/copy-patch"
eval "$prepare"
(cd "$copy" && "$lnw" -i -r --delete-backups "[B;$text]" . > /dev/null 2>&1)
patch_differences=$(diff -rq -x .git "$work/copy-patch" "$copy" 2>&1 | wc -l || true)
rm -rf "$work/copy-patch"

median() { median_of "$results/$1.csv" "$2"; }
echo
printf '| %-26s | %-10s | %-34s |\n' "run" "median" "against"
printf '|%s|%s|%s|\n' "----------------------------" "------------" "------------------------------------"
row() { printf '| %-26s | %-10s | %-34s |\n' "$1" "$(seconds "$2")" "$3"; }
fd=$(median list fdfind)
row "fdfind --type f" "$fd" ""
row "lnw --files -r --binary" "$(median list "lnw --binary")" "$(ratio "$(median list "lnw --binary")" "$fd")x fd (target 1.5x)"
row "lnw --files -r" "$(median list lnw)" "$(ratio "$(median list lnw)" "$fd")x fd (with the binary check)"
rg=$(median diff "rg -c")
row "rg -c" "$rg" ""
row "lnw --diff -r" "$(median diff "lnw --diff")" "$(ratio "$(median diff "lnw --diff")" "$rg")x rg (target 2x)"
sed=$(median rewrite "sed -i")
row "find | xargs -P2 sed -i" "$sed" ""
row "lnw -i -r" "$(median rewrite "lnw -i")" "$(ratio "$sed" "$(median rewrite "lnw -i")")x faster (target 3x)"
row "lnw -i -r --delete-backups" "$(median rewrite "lnw -i --delete-backups")" \
  "$(ratio "$sed" "$(median rewrite "lnw -i --delete-backups")")x faster (target 3x)"
row "rm -r (freeing alone)" "$(median rewrite "rm -r")" "$(ratio "$sed" "$(median rewrite "rm -r")")x faster than sed"
row "cp -a + sync (writing alone)" "$(median write "cp -a + sync")" "$(ratio "$sed" "$(median write "cp -a + sync")")x faster than sed"
echo
echo "Same file list as fd: $list_differences differences."
echo "rg counts $rg_lines matching lines; lnw --diff --stat: $lnw_total."
echo "sed and lnw -i wrote the same bytes: $rewrite_differences differing files (binary files left out by lnw: $(printf '%s\n' "$binaries" | grep -c . || true)); backups left with --delete-backups: $backups_left."
echo "The diff applied by patch -p1 against lnw -i: $patch_differences differing files."
