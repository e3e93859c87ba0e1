#!/usr/bin/env bash
# Fills DIR with COUNT fresh copies of SAMPLE (copy-01.txt, ...), removing
# whatever an earlier run left there, backups included.
# Usage: bench/make-copies.sh SAMPLE DIR [COUNT]
set -euo pipefail
sample=${1:?usage: make-copies.sh SAMPLE DIR [COUNT]}
dir=${2:?usage: make-copies.sh SAMPLE DIR [COUNT]}
count=${3:-20}

mkdir -p "$dir"
rm -f "$dir"/copy-*
for ((i = 1; i <= count; i++)); do
  cp "$sample" "$dir/$(printf 'copy-%02d.txt' "$i")"
done
