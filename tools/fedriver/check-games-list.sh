#!/bin/sh
# The games list as a player sees it: one real game, headless, signed in to
# a Steam hub of its own, goes from the foyer through Multiplayer and
# Network Game to Show games. Checks that the run ends with status 0, that
# the shot reads back with the OCR reader (the title and the search
# distance row) and that the search distance row's frame is whole: its
# arrows stand inside it (shotpixels.py "frame", in the driver's 1024 x 768
# shot), and that the game's log is clean (clean_log in fe-checks.sh).
#   check-games-list.sh <plobsfe> <steamhub> <script> <table> <work folder>
drive="$1"; hub="$2"; script="$3"; table="$4"; work="$5"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work" "/SKIPLOGO"
"$hub" --listen 127.0.0.1:0 --db "$work/hub.db" --port-file "$work/port" >"$work/hub.log" 2>&1 &
hubPid=$!
trap 'kill "$hubPid" 2>/dev/null' EXIT
# Until the hub has bound its port (a bound far above a slow machine's
# need), or has ended without.
waited=0
while [ ! -s "$work/port" ]; do
  kill -0 "$hubPid" 2>/dev/null || { fail "the hub ended before it listened"; cat "$work/hub.log"; exit 1; }
  [ "$waited" -lt 1200 ] || { fail "the hub did not listen within two minutes"; exit 1; }
  sleep 0.1
  waited=$((waited + 1))
done
mkdir -p "$work/out"
ZYM_STEAM_HUB="127.0.0.1:$(cat "$work/port")" ZYM_STEAM_USER=looker ALSOFT_DRIVERS=none \
  "$drive" --draw-every 4 --script "$script" --out "$work/out/" >"$work/transcript.txt" 2>"$work/log.txt"
got=$?
if [ "$got" -ne 0 ]; then
  fail "the run ended with $got, not 0"
  grep 'FAILED' "$work/transcript.txt"
  tail -20 "$work/log.txt"
  exit 1
fi
python3 "$here/screentext.py" "$work/out/games.bmp" --table "$table" --png "$work/out/games.png" \
  FEText.ShowGames FEText.FilterDistance FEText.World || fail "the games list does not read as its texts"
python3 "$here/shotpixels.py" "$work/out/games.bmp" frame:169,223,686,41,3 ||
  fail "something stands on the search distance row's frame"
clean_log "$work/log.txt"
[ "$status" -eq 0 ] && echo "the games list and its search distance read and stand in their frames"
exit $status
