#!/usr/bin/env bash
# Makes a link named fuzz_<Name> to the fuzzers program for every target
# (run in the program's folder by the build): tools/fuzz-links.sh <program> <link>...
set -euo pipefail
program="$1"; shift
for link in "$@"; do ln -sfn "$program" "$link"; done
