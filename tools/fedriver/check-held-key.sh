#!/bin/sh
# A key held from before the golfer's turn into it is not a stroke: the real
# game opened headless with "/SKIPLOGO" and driven by a script that holds
# Space from the end of a hole's introduction into the first turn, shoots
# the screen ("held.bmp") once a stroke would have been played out, then
# presses Space in the turn; checks that
#  - the run ends with status 0: every screen, help text, turn and shot
#    came;
#  - before the shot only the first turn came up (the held Space struck
#    nothing), and after it the second did, with the golfer moved on from
#    where the first turn stood (the press in the turn struck);
#  - the game's log is clean (clean_log in fe-checks.sh).
#   check-held-key.sh <plobsfe> <script> <work folder>
drive="$1"; script="$2"; work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work" "/SKIPLOGO"

"$drive" --draw-every 8 --script "$script" --out "$work/" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
t="$work/transcript.txt"
if [ "$got" -ne 0 ]; then
  fail "the run ended with $got, not 0"
  grep 'FAILED' "$t"
  tail -20 "$work/game.log"
  exit 1
fi
clean_log "$work/game.log"
held=$(grep -n '^line [0-9]*: shot held.bmp,' "$t" | cut -d: -f1)
if [ -z "$held" ]; then
  fail "the script took no shot held.bmp"
  exit 1
fi
before=$(head -n "$held" "$t" | grep -c "^player's turn [0-9]* up at step")
[ "$before" -eq 1 ] || fail "$before turns came up before the shot, not only the first: the held Space struck"
where() { sed -n "s/^player's turn $1 up at step [0-9]*, its golfer at \(.*\)$/\1/p" "$t"; }
first=$(where 1)
second=$(tail -n +"$held" "$t" | sed -n "s/^player's turn 2 up at step [0-9]*, its golfer at \(.*\)$/\1/p")
if [ -z "$second" ]; then
  fail "no second turn came after the press in the turn"
elif [ "$second" = "$first" ]; then
  fail "the press in the turn left the golfer where it stood ($first)"
fi
[ "$status" -eq 0 ] && echo "the held Space struck nothing; the press in the turn moved the golfer from $first to $second"
exit $status
