#!/usr/bin/env bash
# Crash soak for `lnw -i`: starts it on a large file, kills it with SIGKILL at a
# random moment, and checks that the file's original bytes are whole in the
# file or in its backup. Then it recovers (the backup back under the name) and
# checks that a rerun to the end gives the expected new content. Half of the
# rounds delete backups, half keep them. Not a test: run it by hand.
# Usage: scripts/crash-soak.sh [rounds] [megabytes] [lnw binary]
#   (default 200 rounds, 300 MB, build/lnw)
set -euo pipefail

rounds=${1:-200}
megabytes=${2:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
lnw=${3:-$root/build/lnw}
command='<[T]>'

[[ -x "$lnw" ]] || { echo "No lnw at $lnw; build it with: make build" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lnw-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Lines of varying length with CR LF, lone CR and LF ends.
awk -v bytes=$((megabytes * 1024 * 1024)) 'BEGIN {
    srand(7); ends[0] = "\n"; ends[1] = "\r\n"; ends[2] = "\r"; total = 0
    while (total < bytes) {
        line = sprintf("line %d %s", NR++, substr("abcdefghijklmnopqrstuvwxyz0123456789", 1, int(rand() * 36)))
        end = ends[int(rand() * 10) % 3]
        printf "%s%s", line, end; total += length(line) + length(end)
    }
}' > original
"$lnw" "$command" original > expected
start=$(date +%s%N)
cp original f && "$lnw" -i --delete-backups "$command" f 2>/dev/null
duration_ms=$(( ($(date +%s%N) - start) / 1000000 ))
cmp -s f expected || { echo "a run to the end does not give the expected bytes" >&2; exit 1; }
echo "file: $(stat -c %s original) bytes; one rewrite takes about $duration_ms ms"

lost=0; rerun_failed=0; before_move=0; in_backup=0; finished=0; finished_with_backup=0
for ((round = 1; round <= rounds; ++round)); do
    options=(-i)
    (( round % 2 )) && options+=(--delete-backups)
    cp original f
    rm -f f.bak
    "$lnw" "${options[@]}" "$command" f 2>/dev/null &
    pid=$!
    sleep "$(awk -v max="$duration_ms" -v seed="$round" 'BEGIN { srand(seed); printf "%.3f", rand() * max * 1.1 / 1000 }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    # The original bytes must be whole in the file or in its backup.
    if [[ -f f.bak ]] && cmp -s f.bak original; then
        if [[ -f f ]] && cmp -s f expected; then
            finished_with_backup=$((finished_with_backup + 1))
        else
            in_backup=$((in_backup + 1))
        fi
        mv -f f.bak f               # recovery: the backup back under the name
    elif [[ -f f ]] && cmp -s f original; then
        before_move=$((before_move + 1))
    elif [[ -f f ]] && cmp -s f expected; then
        finished=$((finished + 1))  # rewritten, backup deleted (or never kept)
        cp original f
    else
        lost=$((lost + 1))
        echo "round $round: original bytes lost ($(ls -l f f.bak 2>&1 | tr '\n' ' '))" >&2
        cp original f
    fi
    rm -f f.bak

    # A rerun after recovery goes through.
    if ! "$lnw" "${options[@]}" "$command" f 2>/dev/null || ! cmp -s f expected; then
        rerun_failed=$((rerun_failed + 1))
        echo "round $round: rerun after recovery failed" >&2
    fi
    rm -f f.bak
done

echo "rounds: $rounds (backups deleted in $(( (rounds + 1) / 2 )), kept in $(( rounds / 2 )))"
echo "killed before the move aside: $before_move; during the rewrite (original in the backup): $in_backup;"
echo "finished before the kill: $finished_with_backup with the backup still there, $finished without"
echo "original bytes lost: $lost; reruns after recovery failed: $rerun_failed"
[[ $lost -eq 0 && $rerun_failed -eq 0 ]]
