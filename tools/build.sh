#!/usr/bin/env bash
# Configures (once) and builds one build tree; only what is stale is rebuilt.
#   tools/build.sh <build dir> [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
fi
ninja -C "$dir"
