#!/usr/bin/env bash
# Runs a command-language fuzzer for a while on a corpus kept in build-fuzz/corpus-NAME.
# Usage: scripts/run-fuzzer.sh [seconds] [parse_transform|utf8_transform|line_split]
#   (default 60 seconds, parse_transform; build first with `make fuzz`)
set -euo pipefail

seconds=${1:-60}
name=${2:-parse_transform}
root=$(cd "$(dirname "$0")/.." && pwd)
fuzzer="$root/build-fuzz/${name}_fuzzer"
corpus="$root/build-fuzz/corpus-$name"

if [[ ! -x "$fuzzer" ]]; then
  echo "No fuzzer at $fuzzer; build it with: make fuzz" >&2
  exit 1
fi

seed() {
  local file=$1; shift
  [[ -e "$corpus/$file" ]] || printf '%b' "$*" > "$corpus/$file"
}
mkdir -p "$corpus"
case "$name" in
parse_transform)
  # A row byte, a command text, then lines, separated by newlines.
  seed whole '\x03[T]\nabcdefgh\n\nxyz'
  seed ranges '\x05[T3,2][T-3-][T3--2][T-5-6][T6,10]\nabcdefgh\nab'
  seed searches '\x01[A;=;2;e][B;=][A;aa;2][A;a[;]b]\nkey=value=x\naaaa\n'
  seed inner '\x02[T[A[B;=;1;e];=]1-3][U][A[T];E]\nkey=value=x\nk=v'
  seed counters '\x07[C][C10-2:4][Cx+2][CzZ][C-3:3]\n\n\n\n'
  seed cases '\x00[F][B[A;,];,][n] [U][B;,][n], [A;,;1;e][L][[][]][;]\nsmith,john,1975\no'"'"'neil'
  seed wrap '\xff[C2147483646+1][CAA+700]\na\nb\nc'
  seed bytes '\x04[U][A;\xff]\xe9\nA\x00b\xffc\x80'
  ;;
utf8_transform)
  # A command text, then lines, separated by newlines.
  seed accents '[T1,3]|[U][T]|[F][T-4-]|[L][B;é]\nnaïve café\nélodie écrit\nGENÈVE'
  seed scripts '[F][T]·[T2]·[T-1]\nмосква красная\nαθηνα ωσς\n日本語\na😀b'
  seed marks '[F][A;e]|[U][T2,2]\ne\xcc\x81cole\nıɐȺ straße'
  seed searches '[A;é;2][B;é;1;e][T[A;=]2-][U][T[B;ü]-2,2]\naébéc=àéîx\nüber=ü'
  seed mixed '[U]é-[T]-[C]\nabc\ncaf\xe9\nna\xc3\xaf\xc3\n\xf0\x9f\x98'
  seed errors '日本[T1,x]'
  ;;
line_split)
  # Block size, largest read, scanner step, command, output block; then the bytes.
  seed ends '\x03\x02\x01\x00\x04a\r\nb\rc\n\r\n\rd'
  seed cut '\x02\x01\x02\x01\x03\xc3\xa9\xe8\xaa\x9e\xf0\x9f\x98\x80\r\xe8\xaa\x9e\n'
  seed spoiled '\x05\x04\x03\x04\x02abc\xe8\xaa\n\xc3\xa9\xff\r\r\nx'
  seed long '\x3f\x60\x0c\x02\x1f'"$(printf 'Grüße 東京 %.0s' {1..20})"'\n'
  ;;
*)
  echo "unknown fuzzer: $name" >&2
  exit 2
  ;;
esac

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$fuzzer" "$corpus" -max_total_time="$seconds" -print_final_stats=1 -max_len=512 2>&1 | tee "$log" | grep -E '^#[0-9]+.*(pulse|NEW|DONE)' | tail -n 3 || true
echo "--- final statistics"
grep -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" || true
# A crash leaves the fuzzer's exit status non-zero and a crash-* file behind.
! grep -q -E '==[0-9]+==ERROR|Test unit written' "$log"
