# Shared by the benchmark scripts: the sample file, timing pairs with
# hyperfine, and table printing. Source it with the build directory in $1.

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
lnw="$build_dir/lnw"
data_dir="$build_dir/bench-data"
sample="$data_dir/sample-2M.txt"
export LC_ALL=C  # the classic tools are at their fastest with bytes

[[ -x "$lnw" ]] || { echo "no lnw in $build_dir: build it first" >&2; exit 1; }
for tool in hyperfine mawk /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh bench)" >&2; exit 1; }
done

# The 2,000,000-line sample, made once per build directory.
ensure_sample() {
  mkdir -p "$data_dir"
  if [[ ! -s "$sample" ]]; then
    echo "Generating $sample ..."
    bash "$bench_dir/make-sample.sh" "$sample"
  fi
}

# The median in seconds of the run named NAME in a hyperfine CSV export.
median_of() {
  awk -F, -v name="$2" 'NR > 1 && $1 == name { print $4 }' "$1"
}

# The mean CPU seconds (user + system, the whole pipeline) of the run named NAME.
cpu_of() {
  awk -F, -v name="$2" 'NR > 1 && $1 == name { print $5 + $6 }' "$1"
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

seconds() {
  awk -v s="$1" 'BEGIN { printf "%.3f s", s }'
}

machine_note() {
  echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
}
