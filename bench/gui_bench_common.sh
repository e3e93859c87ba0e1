# Sourced by the bench/gui-*.sh scripts: builds the GUI benchmark programs,
# provides the 2,000,000-line sample and a throw-away home folder.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
cmake --build "$build" -j 2 --target gui_benches >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

sample="$work/sample.txt"
if [[ -x "$here/make-sample.sh" || -f "$here/make-sample.sh" ]]; then
  bash "$here/make-sample.sh" "$sample"
else
  awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "theta%d=eta delta beta=%d\n", i % 10, i }' >"$sample"
fi

# The programs load data/ from the working directory: the build tree has it.
run_gui() {
  (cd "$build" && xvfb-run -a -s "-screen 0 1600x1200x24" "$@")
}
