#!/usr/bin/env bash
# Installs what is missing, builds what is stale and runs the test suite.
#   tools/test.sh              the normal build (build/)
#   tools/test.sh --sanitize   AddressSanitizer and UndefinedBehaviorSanitizer (build-san/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/deps.sh"
zym_install_deps
jobs="$(nproc)"
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-san"
  "$root/tools/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DZYM_SANITIZE=ON -DZYM_BENCH=OFF
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  dir="$root/build"
  "$root/tools/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cd "$dir"
ctest --output-on-failure -j "$jobs"
