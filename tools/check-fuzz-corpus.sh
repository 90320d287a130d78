#!/bin/sh
# Checks that every fuzz target (fuzz/<Name>.cpp, less the shared Fuzz*
# harness sources) has committed seeds: a folder fuzz/corpus/<Name>/ with at
# least one file that is not empty; and that every folder there belongs to a
# target. tools/make-fuzz-seeds.sh writes seeds from the project's writers.
#   check-fuzz-corpus.sh [source root]
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
status=0
targets=0
for source in "$root"/fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  case "$name" in Fuzz[A-Z]*) continue ;; esac
  targets=$((targets + 1))
  if [ ! -d "$root/fuzz/corpus/$name" ]; then
    echo "FAIL: fuzz target $name has no seed folder fuzz/corpus/$name"
    status=1
  elif [ -z "$(find "$root/fuzz/corpus/$name" -type f -size +0 | head -n 1)" ]; then
    echo "FAIL: fuzz target $name has no seed in fuzz/corpus/$name"
    status=1
  fi
done
for folder in "$root"/fuzz/corpus/*/; do
  name="$(basename "$folder")"
  [ -f "$root/fuzz/$name.cpp" ] || { echo "FAIL: fuzz/corpus/$name belongs to no fuzz target"; status=1; }
done
[ "$targets" -gt 0 ] || { echo "FAIL: no fuzz target found in $root/fuzz"; status=1; }
[ "$status" -eq 0 ] && echo "every one of the $targets fuzz targets has seeds"
exit $status
