#!/usr/bin/env bash
# Checks that every fuzz target's seeds reach past the first refusal of its
# reader, so that a run tests the reader and not only its entry check.
#   check-fuzz-seeds.sh <fuzz build tree>
# First the seeds are made anew from the trees and writers of this build
# (tools/make-fuzz-seeds.sh, into <build>/fuzz-seeds/<Name>/): the targets
# with a seed writer and the two made here from other writers. Then every
# target runs once over each of its seeds, the fresh ones and the committed
# ones in fuzz/corpus/<Name>/, and reports how many of them its reader took
# past its entry ("fuzz: <Name> took N of M inputs past its entry"); the
# check prints each target's takes. It fails when a target took none, when
# one took more inputs than it ran (an input counted twice hides a refused
# one), when one fails over a seed, and when one that
# fuzz/UncountedTargets.txt does not list counts nothing.
# tools/fuzz.sh runs from the fresh seeds too.
# Environment: ZYM_FUZZ_JOBS, how many targets run at the same time
# (default: the number of processors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
jobs="${ZYM_FUZZ_JOBS:-$(nproc)}"
fresh="$build/fuzz-seeds"
logs="$build/fuzz-seeds-logs"
rm -rf "$fresh" "$logs"
mkdir -p "$fresh" "$logs"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

names=()
for source in "$root"/fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  case "$name" in Fuzz[A-Z]*) continue ;; esac
  names+=("$name")
done

# Fresh seeds, several writers at a time.
makers=(BoardSnapshot DownloadParts)
for name in "${names[@]}"; do
  grep -q 'ZYM_[A-Z0-9_]*_SEEDS' "$root/fuzz/$name.cpp" && makers+=("$name")
done
printf '%s\n' "${makers[@]}" |
  ZYM_FUZZ_SEEDS_OUT="$fresh" xargs -P "$jobs" -n 4 bash "$root/tools/make-fuzz-seeds.sh" "$build" >"$logs/make.log" 2>&1 || {
  cat "$logs/make.log"
  echo "check-fuzz-seeds: the seeds could not be made" >&2
  exit 1
}

# One target over its seeds: <logs>/<Name>.log.
run_seeds() {
  local name="$1" seeds=()
  shopt -s nullglob
  for f in "$fresh/$name"/* "$root/fuzz/corpus/$name"/*; do
    [ -f "$f" ] && [ -s "$f" ] && seeds+=("$f")
  done
  if [ ${#seeds[@]} -eq 0 ]; then
    echo "no seeds" >"$logs/$name.log"
    return
  fi
  # Files as arguments: libFuzzer runs each once and exits.
  "$build/fuzz/fuzz_$name" -close_fd_mask=1 "${seeds[@]}" >"$logs/$name.log" 2>&1 || echo "exit status $?" >>"$logs/$name.log"
}
export -f run_seeds
export fresh logs root build
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_seeds "$@"' _ {}

# Targets that do not count yet, one name a line (# starts a comment), and
# those whose seeds are known to be refused ("<Name> refused").
uncounted=" $(sed -e 's/#.*//' "$root/fuzz/UncountedTargets.txt" | awk 'NF == 1 { print $1 }' | tr '\n' ' ') "
refused=" $(sed -e 's/#.*//' "$root/fuzz/UncountedTargets.txt" | awk '$2 == "refused" { print $1 }' | tr '\n' ' ') "
status=0
counted=0
for name in "${names[@]}"; do
  log="$logs/$name.log"
  line="$(grep -m1 -E "^fuzz: $name (took [0-9]+ of [0-9]+ inputs past its entry|counted none of its)" "$log" || true)"
  listed=false
  case "$uncounted" in *" $name "*) listed=true ;; esac
  known=false
  case "$refused" in *" $name "*) known=true ;; esac
  if grep -q -E 'ERROR: [A-Za-z]*Sanitizer|runtime error:|^exit status' "$log"; then
    echo "FAIL: fuzz target $name failed over its seeds; its log $log:"
    tail -n 30 "$log"
    status=1
  elif [ -z "$line" ]; then
    echo "FAIL: fuzz target $name ran none of its seeds to its end; its log $log ends:"
    tail -n 15 "$log"
    status=1
  elif [ "$listed" = true ]; then
    case "$line" in *" took "*)
      echo "FAIL: fuzz target $name counts what it takes: take it off fuzz/UncountedTargets.txt"
      status=1
      ;;
    esac
  else
    taken="$(echo "$line" | sed -n -E 's/.* took ([0-9]+) of .*/\1/p')"
    inputs="$(echo "$line" | sed -n -E 's/.* took [0-9]+ of ([0-9]+) inputs.*/\1/p')"
    echo "takes: $name took ${taken:-?} of ${inputs:-?} inputs"
    if { [ -n "$taken" ] && [ -n "$inputs" ] && [ "$taken" -gt "$inputs" ]; } ||
      case "$line" in *"more than once"*) true ;; *) false ;; esac; then
      echo "FAIL: fuzz target $name counts an input more than once, which can hide a refused one ($line)"
      status=1
    elif [ "$known" = true ]; then
      if [ -n "$taken" ] && [ "$taken" -gt 0 ]; then
        echo "FAIL: fuzz target $name takes its seeds now: take its \"refused\" off fuzz/UncountedTargets.txt"
        status=1
      fi
    elif [ -z "$taken" ] || [ "$taken" -eq 0 ]; then
      echo "FAIL: fuzz target $name refused every one of its seeds at its entry ($line)"
      status=1
    else
      counted=$((counted + 1))
    fi
  fi
done
for name in $uncounted $refused; do
  [ -f "$root/fuzz/$name.cpp" ] || { echo "FAIL: fuzz/UncountedTargets.txt names $name, no fuzz target"; status=1; }
done
[ "$status" -eq 0 ] && echo "check-fuzz-seeds: the seeds of the $counted counting fuzz targets reach past their entry"
exit $status
