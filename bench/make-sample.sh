#!/usr/bin/env bash
# Writes the benchmark text: 2,000,000 lines (about 70 MB) such as
# "theta1=eta delta beta=1 kappa lambda=27", varied but the same on every run.
# Usage: bench/make-sample.sh PATH [LINES]
set -euo pipefail
path=${1:?usage: make-sample.sh PATH [LINES]}
lines=${2:-2000000}

LC_ALL=C awk -v lines="$lines" 'BEGIN {
  n = split("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu omicron sigma", w, " ")
  seed = 12345
  # Exact in double arithmetic, so every awk gives the same text.
  for (i = 0; i < lines; i++) {
    seed = (seed * 75 + 74) % 65537
    a = seed + i % 1000
    printf "%s%d=%s %s %s=%d %s%s\n", w[a % n + 1], a % 10, w[int(a / 7) % n + 1], \
      w[int(a / 3) % n + 1], w[int(a / 11) % n + 1], a % 97, w[int(a / 13) % n + 1], \
      (a % 5 == 0 ? " [x];y" : "")
  }
}' > "$path"
