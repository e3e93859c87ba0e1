#!/usr/bin/env bash
# Crash soak for `lnw -i -j 2` over a dozen files (or as many as asked): each round starts it, sends
# one signal at a random moment (from the start to a little past the time a
# whole run takes) and waits for its end. Then every name must hold its whole
# old or its whole new content; a name holding anything else is torn. Where a
# name holds its new content and backups are kept, its backup must hold the
# whole old content. Rounds go through KILL, TERM, HUP and INT in turn; half of
# them delete backups. Every tenth round of each signal also puts the backups
# back with `lnw --restore` and reruns to the end, which must give the new
# content everywhere. The table counts per signal the torn names, the lost
# backups, and how the runs ended: ran out (before the signal, or too late
# for it), stopped at a safe point with the counts, or killed. Not a test:
# run it by hand.
# Usage: scripts/crash-soak.sh [rounds per signal] [megabytes per file] [lnw binary] [files]
#   (default 200 rounds of each signal, 2 MB, build/lnw, 12 files; with more files
#   than 16 the files of each worker are flushed in batches of several)
set -euo pipefail

rounds=${1:-200}
megabytes=${2:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
lnw=${3:-$root/build/lnw}
command='<[T]>'
files=${4:-12}
signals=(KILL TERM HUP INT)

[[ -x "$lnw" ]] || { echo "No lnw at $lnw; build it with: make build" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lnw-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/old" "$work/new"

# Lines of varying length with CR LF, lone CR and LF ends; each file its own.
for ((file = 1; file <= files; ++file)); do
    name=$(printf 'f%02d' "$file")
    awk -v bytes=$((megabytes * 1024 * 1024)) -v seed="$file" 'BEGIN {
        srand(seed); ends[0] = "\n"; ends[1] = "\r\n"; ends[2] = "\r"; total = 0
        while (total < bytes) {
            line = sprintf("file %d line %d %s", seed, NR++, substr("abcdefghijklmnopqrstuvwxyz0123456789", 1, int(rand() * 36)))
            end = ends[int(rand() * 10) % 3]
            printf "%s%s", line, end; total += length(line) + length(end)
        }
    }' > "$work/old/$name"
    "$lnw" "$command" "$work/old/$name" > "$work/new/$name"
done
names=$(cd "$work/old" && echo f*)

# A fresh folder of the old files, as each round starts from.
fresh() {
    rm -rf "$work/run"
    cp -r "$work/old" "$work/run"
}

fresh
start=$(date +%s%N)
(cd "$work/run" && "$lnw" -i -j 2 --delete-backups "$command" $names 2>/dev/null)
duration_ms=$(( ($(date +%s%N) - start) / 1000000 ))
for name in $names; do
    cmp -s "$work/run/$name" "$work/new/$name" || { echo "a run to the end does not give the expected bytes" >&2; exit 1; }
done
echo "$files files of $megabytes MB; one run to the end takes about $duration_ms ms"

printf '%-6s %7s %11s %13s %8s %8s %7s %14s\n' signal rounds "torn names" "lost backups" "ran out" stopped killed "reruns failed"
status=0
for signal in "${signals[@]}"; do
    number=$(kill -l "$signal")
    RANDOM=$number  # the same moments on every soak
    torn=0; lost=0; ran_out=0; stopped=0; killed=0; rerun_failed=0
    for ((round = 1; round <= rounds; ++round)); do
        options=(-i -j 2)
        (( round % 2 )) && options+=(--delete-backups)
        fresh
        cd "$work/run"
        # A job started with & would ignore INT (and lnw then with it).
        env --default-signal=INT "$lnw" "${options[@]}" "$command" $names 2>"$work/err" &
        pid=$!
        delay_ms=$(( (RANDOM * 32768 + RANDOM) % (duration_ms * 11 / 10 + 1) ))
        sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
        kill -s "$signal" "$pid" 2>/dev/null || true
        code=0
        wait "$pid" 2>/dev/null || code=$?
        if (( code == 0 || code == 1 )); then
            ran_out=$((ran_out + 1))
        elif (( code == 128 + number )) && grep -q 'Processing was stopped' "$work/err"; then
            stopped=$((stopped + 1))
        else
            killed=$((killed + 1))
        fi

        for name in $names; do
            if cmp -s "$name" "$work/old/$name"; then
                continue
            elif cmp -s "$name" "$work/new/$name"; then
                if [[ " ${options[*]} " != *" --delete-backups "* ]] && ! cmp -s "$name.bak" "$work/old/$name"; then
                    lost=$((lost + 1))
                    echo "$signal round $round: $name.bak does not hold the old content" >&2
                fi
            else
                torn=$((torn + 1))
                echo "$signal round $round: $name torn ($(stat -c %s "$name" 2>/dev/null || echo no) bytes)" >&2
            fi
        done

        # The backups back, then a rerun to the end, amid whatever the
        # stopped run left in the folder.
        if (( round % 10 == 0 )); then
            backed=$(for name in $names; do if [[ -e $name.bak ]]; then echo "$name"; fi; done)
            [[ -z $backed ]] || "$lnw" --restore $backed 2>/dev/null || rerun_failed=$((rerun_failed + 1))
            old=$(for name in $names; do if cmp -s "$name" "$work/old/$name"; then echo "$name"; fi; done)
            [[ -z $old ]] || "$lnw" -i -j 2 --delete-backups "$command" $old 2>/dev/null || rerun_failed=$((rerun_failed + 1))
            for name in $names; do
                if ! cmp -s "$name" "$work/new/$name" || [[ -e $name.bak ]]; then
                    rerun_failed=$((rerun_failed + 1))
                    echo "$signal round $round: $name is not rewritten after the restore and the rerun" >&2
                    break
                fi
            done
        fi
        cd "$work"
    done
    printf '%-6s %7d %11d %13d %8d %8d %7d %14d\n' "$signal" "$rounds" "$torn" "$lost" "$ran_out" "$stopped" "$killed" "$rerun_failed"
    (( torn == 0 && lost == 0 && rerun_failed == 0 )) || status=1
done
exit $status
