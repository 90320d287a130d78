#!/bin/sh
# Writes the named fuzz targets' seeds into fuzz/corpus/<Name>/, each made by
# the project's own writers:
#  - a target whose source names a ZYM_..._SEEDS variable writes its own
#    seeds when run with the variable set to the folder (the whole-game
#    snapshot targets take them from the trees they build, the message
#    targets from the session messages' writer);
#  - BoardSnapshot: the board snapshot files of
#    tools/boardsnapshot/write_snapshots.py (the tests' files, less the one
#    cut short);
#  - DownloadParts: a shared landscape (a blob the LandscapeBlob target's
#    seed writer makes) in two parts, and a shared flag (the Flag target's
#    stock flag seed) in one, each under a storage name of its kind.
# The fuzz targets are the ones built in the tree given (tools/test.sh
# --sanitize builds them in build-san/, tools/fuzz.sh in build-fuzz/).
# With ZYM_FUZZ_SEEDS_OUT set to a folder the seeds go to <folder>/<Name>/
# instead (tools/check-fuzz-seeds.sh makes them there from the trees of the
# build, so that a run never starts from seeds older than its readers).
#   make-fuzz-seeds.sh <fuzz build tree> <target>...
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"; shift
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
outRoot="${ZYM_FUZZ_SEEDS_OUT:-$root/fuzz/corpus}"
for name in "$@"; do
  out="$outRoot/$name"
  case "$name" in
    BoardSnapshot)
      tmp="$(mktemp -d)"
      python3 "$root/tools/boardsnapshot/write_snapshots.py" "$tmp"
      mkdir -p "$out"
      for f in short large long clan; do cp "$tmp/$f.dat" "$out/$f.dat"; done
      rm -rf "$tmp"
      ;;
    DownloadParts)
      tmp="$(mktemp -d)"
      ZYM_LANDSCAPE_BLOB_SEEDS="$tmp" "$build/fuzz/fuzz_LandscapeBlob" >/dev/null 2>&1 || true
      [ -s "$tmp/mask.blob" ] || { echo "make-fuzz-seeds: fuzz_LandscapeBlob wrote no blob" >&2; exit 1; }
      mkdir -p "$out"
      # A name, a NUL, then each part led by its size (32 bits, little-endian).
      python3 - "$tmp/mask.blob" "$root/fuzz/corpus/Flag/stock_flag0.flg" "$out" <<'PY'
import os, struct, sys
blob = open(sys.argv[1], "rb").read()
flag = open(sys.argv[2], "rb").read()
def shared(name, parts):
    return name.encode() + b"\0" + b"".join(struct.pack("<I", len(p)) + p for p in parts)
half = len(blob) // 2
open(os.path.join(sys.argv[3], "landscape.bin"), "wb").write(shared("public:\\Hill.da0", [blob[:half], blob[half:]]))
open(os.path.join(sys.argv[3], "flag.bin"), "wb").write(shared("public:\\Banner.flg", [flag]))
PY
      rm -rf "$tmp"
      ;;
    *)
      variable="$(grep -o 'ZYM_[A-Z0-9_]*_SEEDS' "$root/fuzz/$name.cpp" | head -n 1 || true)"
      if [ -z "$variable" ]; then
        echo "make-fuzz-seeds: fuzz/$name.cpp names no seed variable and has no seed maker here" >&2
        exit 1
      fi
      mkdir -p "$out"
      env "$variable=$out" "$build/fuzz/fuzz_$name" >/dev/null 2>&1 || true
      ;;
  esac
  if [ -z "$(ls -A "$out" 2>/dev/null)" ]; then
    echo "make-fuzz-seeds: no seeds were written for $name" >&2
    exit 1
  fi
  echo "$name: $(ls "$out" | tr '\n' ' ')"
done
