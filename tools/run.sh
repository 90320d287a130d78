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
  # The game signs in once, at its start: it starts once the hub listens
  # (the hub writes its port once it has bound it), or not at all when the
  # hub ends first or takes minutes, with the hub's log shown.
  log="$root/build/steamhub.log"
  port="$root/build/steamhub.port"
  rm -f "$port"
  "$root/build/tools/steamhub" --listen "$ZYM_STEAM_HUB" --db "$root/build/steamhub.db" --port-file "$port" \
    >"$log" 2>&1 &
  hub_pid=$!
  trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null' EXIT
  waited=0
  while [ ! -s "$port" ]; do
    if ! kill -0 "$hub_pid" 2>/dev/null || [ "$waited" -ge 1200 ]; then
      echo "run.sh: the Steam hub did not start listening at $ZYM_STEAM_HUB:" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
fi
if [ "${1:-}" = "--hole" ]; then
  "$root/build/plobs/plobshole" "$@"
else
  "$root/build/plobs/plobs" "$@"
fi
