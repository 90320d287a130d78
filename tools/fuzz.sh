#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, optimised for long runs (build-fuzz/, where
# undefined behaviour stops the run), and runs each one for the given number
# of seconds (default 60) from its seed corpus in fuzz/corpus/<name>.
#   tools/fuzz.sh [seconds] [target...]
# Without target names every target runs. Environment:
#   ZYM_FUZZ_BUILD  a build tree whose fuzz targets (fuzz/fuzz_*) are already
#                   built, such as the sanitized test tree build-san/ that
#                   .ci/run uses: they are run as they are, nothing is
#                   configured or built.
#   ZYM_FUZZ_JOBS   how many targets run at the same time (default: the
#                   number of processors).
#   ZYM_FUZZ_RUNS   the most inputs a target runs (default: no limit); a
#                   target stops at the limit or at the time, whichever
#                   comes first.
# What a run finds (work corpus, crash, leak, timeout and out-of-memory
# inputs, logs) stays under <build tree>/fuzz-runs/. The script fails when
# any target crashes, leaks, times out, runs out of memory or prints a
# sanitizer report, and prints that report.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
jobs="${ZYM_FUZZ_JOBS:-$(nproc)}"
runs_limit=()
[ -n "${ZYM_FUZZ_RUNS:-}" ] && runs_limit=(-runs="$ZYM_FUZZ_RUNS")

if [ -n "${ZYM_FUZZ_BUILD:-}" ]; then
  dir="$(cd "$ZYM_FUZZ_BUILD" && pwd)"
else
  source "$root/tools/deps.sh"
  zym_install_deps
  dir="$root/build-fuzz"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
      -DZYM_FUZZ=ON -DZYM_TESTS=OFF -DZYM_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  fi
  ninja -C "$dir" fuzzers
fi

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$dir/fuzz/fuzz_$name"); done
else
  shopt -s nullglob
  targets=("$dir"/fuzz/fuzz_*)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets in $dir/fuzz" >&2
  exit 1
fi
for exe in "${targets[@]}"; do
  if [ ! -x "$exe" ]; then
    echo "fuzz: no fuzz target $exe" >&2
    exit 1
  fi
done

runs="$dir/fuzz-runs"
mkdir -p "$runs/logs"
# A tree built by someone else may have been built with recoverable checks:
# halt on the first report all the same.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:${LSAN_OPTIONS:-}"

# Runs one target; its log is <runs>/logs/<name>.log and its status file
# <runs>/logs/<name>.rc.
run_one() {
  local exe="$1" name
  name="$(basename "$exe")"
  name="${name#fuzz_}"
  local work="$runs/corpus/$name" artifacts="$runs/artifacts/$name/"
  local log="$runs/logs/$name.log"
  mkdir -p "$work" "$artifacts"
  touch "$runs/logs/$name.start"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  # The seeds tools/check-fuzz-seeds.sh made from this build's own trees.
  [ -d "$dir/fuzz-seeds/$name" ] && seeds+=("$dir/fuzz-seeds/$name")
  local rc=0
  # The readers' own standard output (not the reports) is closed: writing
  # it for every input would only slow the search down.
  "$exe" -max_total_time="$seconds" "${runs_limit[@]}" -timeout=30 -print_final_stats=1 -close_fd_mask=1 \
    -artifact_prefix="$artifacts" "$work" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  echo "$rc" >"$runs/logs/$name.rc"
}

# The first line of a report in a log, or nothing.
report_line() {
  grep -n -m1 -E 'runtime error:|ERROR: [A-Za-z]*Sanitizer|ERROR: libFuzzer|WARNING: [A-Za-z]*Sanitizer|Assertion failed' "$1" |
    cut -d: -f1 || true
}

stat_of() { sed -n "s/^stat::$2: *//p" "$1" | tail -n 1; }

failed=()
report() {
  local exe="$1" name
  name="$(basename "$exe")"
  name="${name#fuzz_}"
  local log="$runs/logs/$name.log" rc line
  rc="$(cat "$runs/logs/$name.rc")"
  line="$(report_line "$log")"
  local units speed
  units="$(stat_of "$log" number_of_executed_units)"
  speed="$(stat_of "$log" average_exec_per_sec)"
  if [ "$rc" = 0 ] && [ -z "$line" ]; then
    echo "fuzz: $name ok, ${units:-?} inputs in ${seconds}s (${speed:-?}/s)"
    return
  fi
  failed+=("$name")
  echo "fuzz: $name FAILED (exit status $rc); log $log"
  if [ -n "$line" ]; then
    tail -n "+$line" "$log"
  else
    tail -n 40 "$log"
  fi
  find "$runs/artifacts/$name" -type f -newer "$runs/logs/$name.start" -printf "fuzz: $name input kept in %p\n"
}

running=0
for exe in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz: $(basename "$exe" | sed 's/^fuzz_//') for ${seconds}s"
  run_one "$exe" &
  running=$((running + 1))
done
wait
for exe in "${targets[@]}"; do report "$exe"; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
