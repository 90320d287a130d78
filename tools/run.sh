#!/usr/bin/env bash
# Installs what is missing, builds what is stale and runs the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/deps.sh"
zym_install_deps
"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/plobs/plobs" "$@"
