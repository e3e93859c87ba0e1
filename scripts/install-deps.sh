#!/usr/bin/env bash
# Installs the Debian packages a task needs when any is missing.
# Usage: scripts/install-deps.sh [build|test|lint|bench|kernel|fuzz|sanitizers|screenshots]...
#   (build is always included)
set -euo pipefail

# The programs, their manual, icons and man pages, and the Debian package.
build_packages=(g++ make cmake pkg-config libwxgtk3.2-dev libutf8proc-dev zip gzip git
  librsvg2-bin dpkg-dev file fonts-freefont-ttf)
# The tests: Google Test, a virtual display with a window manager, and the
# tools the tests compare with or check the installation by.
test_packages=(libgtest-dev xvfb xauth openbox xdotool patch desktop-file-utils appstream)
lint_packages=(lintian devscripts appstream)
bench_packages=(hyperfine mawk gawk locales perl sed coreutils time xdotool imagemagick)
fuzz_packages=(clang libclang-rt-14-dev)
# The runtimes of g++'s AddressSanitizer, UndefinedBehaviorSanitizer and
# ThreadSanitizer (make check-sanitizers).
sanitizer_packages=(libasan8 libubsan1 libtsan2)
# The whole-tree benchmark: the Linux kernel source, and the tools it is measured against.
kernel_packages=(linux-source ripgrep fd-find git patch xz-utils hyperfine)
screenshot_packages=(openbox xdotool imagemagick)

wanted=("${build_packages[@]}")
for task in "$@"; do
  case "$task" in
    build) ;;
    test) wanted+=("${test_packages[@]}") ;;
    lint) wanted+=("${lint_packages[@]}") ;;
    bench) wanted+=("${bench_packages[@]}") ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    sanitizers) wanted+=("${sanitizer_packages[@]}") ;;
    kernel) wanted+=("${kernel_packages[@]}") ;;
    screenshots) wanted+=("${screenshot_packages[@]}") ;;
    *) echo "unknown task: $task" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Some packages are missing. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
