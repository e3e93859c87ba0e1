#!/usr/bin/env bash
# Writes mixed UTF-8 benchmark text: 2,000,000 lines (about 105 MB) of
# European, Greek, Cyrillic, Chinese, Japanese and Korean words such as
# "élève=서울 Москва=42 θάλασσα 東京", varied but the same on every run.
# Usage: bench/make-mixed-sample.sh PATH [LINES]
set -euo pipefail
path=${1:?usage: make-mixed-sample.sh PATH [LINES]}
lines=${2:-2000000}

LC_ALL=C awk -v lines="$lines" 'BEGIN {
  n = split("café élève Zürich garçon naïve forêt déjà noël cœur Straße Mädchen Grüße schön Käse Sehenswürdigkeit " \
            "año niño mañana corazón łódź żółw príliš " \
            "θάλασσα ήλιος καλημέρα Αριστοτέλης ψυχή Θεσσαλονίκη λόγος " \
            "привет мир Ленинград ёлка жизнь хлеб Україна " \
            "日本語 東京都 中文 汉字 学生 電車 ひらがな " \
            "한국어 서울특별시 안녕하세요 사랑 학교 바다", w, " ")
  seed = 4243
  # Exact in double arithmetic, so every awk gives the same text.
  for (i = 0; i < lines; i++) {
    seed = (seed * 75 + 74) % 65537
    a = seed + i % 1000
    printf "%s=%s %s=%d %s %s\n", w[a % n + 1], w[int(a / 7) % n + 1], w[int(a / 3) % n + 1], \
      a % 97, w[int(a / 11) % n + 1], w[int(a / 13) % n + 1]
  }
}' > "$path"
