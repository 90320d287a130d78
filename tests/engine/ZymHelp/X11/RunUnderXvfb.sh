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
# How long the server may take to come up: it compiles its keymap at start,
# which takes a second on a quiet machine and far longer on a busy one.
ready_seconds="${ZYM_XVFB_READY_SECONDS:-300}"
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
# The server writes its display number into a pipe once it accepts
# connections; the read below sleeps until then, or until the server ends
# (the pipe closes) or the bound passes.
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
display=""
read -r -t "$ready_seconds" display <"$dir/display"
if [ -z "$display" ]; then
  if kill -0 "$server" 2>/dev/null; then
    echo "Xvfb gave no display number within $ready_seconds s:"
  else
    wait "$server"
    echo "Xvfb ended with status $? before it gave a display number:"
  fi
  cat "$dir/log"
  exit 1
fi
DISPLAY=":$display" SDL_VIDEODRIVER=x11 ZYM_XVFB=1 "$@"
status=$?
exit "$status"
