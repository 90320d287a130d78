#!/usr/bin/env bash
# Installs what is missing, builds what is stale and runs the test suite.
#   tools/test.sh              the normal build (build-test/)
#   tools/test.sh --sanitize   clang with AddressSanitizer and UndefinedBehaviorSanitizer
#                              (build-san/); the same tree builds the fuzz targets,
#                              which tools/fuzz.sh then runs (ZYM_FUZZ_BUILD=build-san)
# CTest runs each test program as one process; a failing test is named in
# the program's output and in the summary at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/deps.sh"
zym_install_deps
jobs="$(nproc)"
# Tests build unoptimised with line tables only: most of the build is test
# code, which compiles several times faster so. The units and areas the
# tests run are optimised lightly (-O1), which makes the whole run faster
# than it costs to compile; game logic gives the same bits at every
# optimisation level (-ffp-contract=off, no fast-math). They are built as
# shared libraries, linked once instead of into each of the many test
# programs (the game itself still links them whole).
flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O0 -g1"
       -DZYM_SHARED_UNITS=ON -DZYM_LIBRARY_OPTIMISE=-O1)
# The test labelled "realtime" plays a networked hole between two game
# processes on the wall clock, for minutes: the sanitized run leaves it out
# (the other two-process runs step in lockstep and run in both). So it
# does the tests labelled "everyhole", which start each designed hole on
# its own: there a sample of them runs, and the found checks start them all.
labels=()
if [ "${1:-}" = "--sanitize" ]; then
  labels=(-LE "realtime|everyhole")
  dir="$root/build-san"
  # CI's tree: a warning fails the build, so that none lands unseen among
  # the build's output. Its fuzz targets run for a second each from their
  # seeds, guided by edge coverage; tools/fuzz.sh's own tree, for long
  # runs, traces comparisons too.
  "$root/tools/build.sh" "$dir" "${flags[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZYM_SANITIZE=ON -DZYM_FUZZ=ON -DZYM_FUZZ_TRACE_CMP=OFF -DZYM_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  dir="$root/build-test"
  "$root/tools/build.sh" "$dir" "${flags[@]}"
fi
cd "$dir"
status=0
ctest --output-on-failure -j "$jobs" "${labels[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  # The programs' own lists of what failed, gathered in one place.
  echo "Failing tests:"
  grep -ho '^\[  FAILED  \] [^ ,(]*' Testing/Temporary/LastTest.log | grep -v '\] [0-9]*$' | sort -u || true
fi
exit "$status"
