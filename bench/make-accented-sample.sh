#!/usr/bin/env bash
# Writes accented benchmark text: 2,000,000 lines (about 110 MB) of French,
# German, Greek and Russian words such as "élève=Straße θάλασσα=42 ёлка",
# varied but the same on every run.
# Usage: bench/make-accented-sample.sh PATH [LINES]
set -euo pipefail
path=${1:?usage: make-accented-sample.sh PATH [LINES]}
lines=${2:-2000000}

LC_ALL=C awk -v lines="$lines" 'BEGIN {
  n = split("café élève garçon naïve forêt déjà noël cœur été où " \
            "Straße Mädchen Grüße Übung schön Käse Bären Öl " \
            "θάλασσα ήλιος καλημέρα ψυχή ωραίο Αθήνα λόγος " \
            "привет мир Москва ёлка щука жизнь хлеб Россия", w, " ")
  seed = 4242
  # Exact in double arithmetic, so every awk gives the same text.
  for (i = 0; i < lines; i++) {
    seed = (seed * 75 + 74) % 65537
    a = seed + i % 1000
    printf "%s=%s %s=%d %s %s\n", w[a % n + 1], w[int(a / 7) % n + 1], w[int(a / 3) % n + 1], \
      a % 97, w[int(a / 11) % n + 1], w[int(a / 13) % n + 1]
  }
}' > "$path"
