#!/usr/bin/env bash
# Builds the programs and the whole suite under a sanitizer and runs the
# suite: "address" is AddressSanitizer with UndefinedBehaviorSanitizer (and
# LeakSanitizer) in build-asan/, "thread" is ThreadSanitizer in build-tsan/.
# A report ends the program that made it with a failure, and so fails its
# test. The toolkit's libraries come from Debian uninstrumented: their own
# reports are suppressed by the files in tests/sanitizers/, each entry with
# its reason. Run a single test the same way with the environment printed by
# `scripts/check-sanitizers.sh SANITIZER --environment`.
# Usage: scripts/check-sanitizers.sh address|thread [JOBS|--environment]
set -euo pipefail

sanitizer=${1:?usage: check-sanitizers.sh address|thread [JOBS|--environment]}
jobs=${2:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
suppressions=$root/tests/sanitizers
# Common to both: the mapped-file tests end a child with SIGBUS on purpose,
# which the sanitizer must leave to the program's own handler and the kernel.
common=handle_sigbus=0:print_suppressions=0
case "$sanitizer" in
address)
  build=$root/build-asan
  environment=(
    "ASAN_OPTIONS=$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "LSAN_OPTIONS=suppressions=$suppressions/leaks.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  ;;
thread)
  build=$root/build-tsan
  # ThreadSanitizer gives every page of a mapped file its shadow: the
  # preview's test of a 5 GiB file would need some 19 GB of memory for it.
  environment=("TSAN_OPTIONS=$common:suppressions=$suppressions/threads.supp:second_deadlock_stack=1"
    "GTEST_FILTER=-ExampleTest.FirstLinesOfAHugeFileAreShownWithoutHoldingTheRest")
  ;;
*)
  echo "unknown sanitizer: $sanitizer (address or thread)" >&2
  exit 2
  ;;
esac
if [[ $jobs == --environment ]]; then
  printf 'export %q\n' "${environment[@]}"
  exit 0
fi
export "${environment[@]}"

echo "== $sanitizer: building in ${build#"$root"/}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLNW_SANITIZE="$sanitizer" \
  -DLNW_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
echo "== $sanitizer: running the suite"
cd "$build" && ctest --output-on-failure -j "$jobs"
