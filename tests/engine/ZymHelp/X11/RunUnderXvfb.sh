#!/usr/bin/env bash
# Runs a test program under a virtual X server of its own, with SDL on X11:
#   RunUnderXvfb.sh <program> [arguments...]
# The server takes a free display number itself (-displayfd), so several runs
# may go at once. Exits 77, which CTest reports as skipped, when no virtual X
# server is installed; otherwise with the program's status.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed (apt-get install xvfb): skipped."
  exit 77
fi
dir="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
# The server writes its display number once it accepts connections.
for _ in $(seq 1 400); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:"
    cat "$dir/log"
    exit 1
  fi
  sleep 0.025
done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb gave no display number:"
  cat "$dir/log"
  exit 1
fi
display="$(head -n 1 "$dir/display")"
DISPLAY=":$display" SDL_VIDEODRIVER=x11 ZYM_XVFB=1 "$@"
status=$?
exit "$status"
