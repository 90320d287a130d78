#!/usr/bin/env bash
# Installs what is missing, builds what is stale and runs the program.
# The game's Steam layer talks to a hub: ZYM_STEAM_HUB (host:port, default
# 127.0.0.1:27015) and ZYM_STEAM_USER (default the login name). When no hub
# answers there, one is started over build/steamhub.db and stopped with the
# game.
#   tools/run.sh --hole <course> <hole>
# starts the development launcher instead, straight into that hole (course
# and hole count from 1), with the same data, user folder and hub.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/deps.sh"
zym_install_deps
# The game and its tools only: the tests and benchmarks have trees of their own.
"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYM_TESTS=OFF -DZYM_BENCH=OFF
export ZYM_STEAM_HUB="${ZYM_STEAM_HUB:-127.0.0.1:27015}"
export ZYM_STEAM_USER="${ZYM_STEAM_USER:-${USER:-player}}"
hub_pid=""
if ! "$root/build/tools/steamprobe" --hub "$ZYM_STEAM_HUB" --user "probe-$$" time >/dev/null 2>&1; then
  "$root/build/tools/steamhub" --listen "$ZYM_STEAM_HUB" --db "$root/build/steamhub.db" >/dev/null &
  hub_pid=$!
  trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null' EXIT
fi
if [ "${1:-}" = "--hole" ]; then
  "$root/build/plobs/plobshole" "$@"
else
  "$root/build/plobs/plobs" "$@"
fi
