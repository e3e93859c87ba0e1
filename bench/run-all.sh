#!/usr/bin/env bash
# Runs every benchmark: the lnw filter, lnw -i, characters (bench/utf8.sh, bench/utf8-vs-ascii.sh), one huge line (bench/long-line.sh), then each GUI benchmark
# (bench/gui-*.sh) present. Usage: bench/run-all.sh BUILD_DIR
set -euo pipefail
build_dir=${1:?usage: run-all.sh BUILD_DIR}
here=$(dirname "$0")

bash "$here/cli.sh" "$build_dir"
bash "$here/in-place.sh" "$build_dir"
bash "$here/in-place-jobs.sh" "$build_dir"
bash "$here/utf8.sh" "$build_dir"
bash "$here/utf8-vs-ascii.sh" "$build_dir"
bash "$here/long-line.sh" "$build_dir"
for gui_bench in "$here"/gui-*.sh; do
  [[ -e "$gui_bench" ]] || continue
  bash "$gui_bench" "$build_dir"
done
