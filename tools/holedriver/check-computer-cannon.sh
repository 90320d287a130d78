#!/bin/sh
# Checks the computer golfer's part in the course's machinery, and that its
# pad stays its own:
#  - course 1, hole 5 played by one golfer of the computer alone (seed 9,
#    whose third stroke rolls into the cannon just ahead of the tee): the
#    cannon catches the computer's ball, and the computer presses, holds
#    and lets go of fire so that the cannon fires the ball on at the power
#    it plans, 0.9 (the first of the cannon's charging steps of 0.013 that
#    reaches it, 0.91);
#  - course 1, hole 1 played hot-seat by a golfer of the script and one of
#    the computer: the script golfer's stroke played after the computer's
#    turn and replayed comes to rest in the replay on the very bits it came
#    to rest on when played. Every player takes the replay's pads: a pad
#    the computer still sent would be taken in place of the script
#    golfer's (and would press fire for it in a cannon).
#   check-computer-cannon.sh <plobsdrive> <holedriver folder> <work folder>
dir="$2"
. "$dir/hole-checks.sh"
setup "$1" "$dir/ComputerAlone.txt" 1 5 0 0 "$3"

# The cannon's charge of each step and the power the computer plans.
planned=0.9
step=0.013
run alone --computer 1 --seed 9 --steps 3000
t="$work/alone.txt"
fired=$(grep "^stroke [0-9]*: a cannon fired the computer's ball at power " "$t")
if [ -z "$fired" ]; then
  fail "no cannon fired the computer's ball: the seed's stroke no longer reaches the cannon, or the computer never worked it"
  cat "$t"
else
  power=$(echo "$fired" | sed -n '1s/.* at power \([0-9.]*\) .*/\1/p')
  awk -v p="$power" -v a="$planned" -v s="$step" 'BEGIN { exit !(p >= a && p < a + s) }' ||
    fail "the cannon fired the computer's ball at power $power, not the first charge at or above $planned: $fired"
  grep -aq "Powering up interactive object" "$work/alone.log" || fail "the cannon never powered up"
  echo "$fired"
fi

script="$dir/Course1Hole1HotSeatReplay.txt"
course=1
hole=1
rm -rf "$work/home"
run hotseat --golfers 2 --computer 1 --seed 4 --steps 4000
t="$work/hotseat.txt"
grep -q "^stroke [0-9]*: the computer's ball" "$t" || fail "the computer played no stroke"
line=$(grep '^replay ' "$t")
[ "$(echo "$line" | grep -c .)" = 1 ] || fail "not one replay: $line"
stroke=$(echo "$line" | sed -n 's/^replay 1 of stroke \([0-9]*\): .*/\1/p')
computer=$(grep -m1 "^stroke [0-9]*: the computer's ball" "$t" | sed -n 's/^stroke \([0-9]*\): .*/\1/p')
if [ -z "$stroke" ] || [ -z "$computer" ] || [ "$stroke" -le "$computer" ]; then
  fail "the replayed stroke ($stroke) does not follow the computer's ($computer)"
fi
echo "$line" | grep -q ', replayed to its end at ' || fail "the replay did not come to the replayed turn's end: $line"
echo "$line" | grep -q ': same bits;' || fail "the replayed ball rests elsewhere: $line"
echo "$line" | grep -q '; restored game identical (' || fail "the game saved before the replay came back otherwise: $line"
[ "$status" -eq 0 ] && echo "$line"
exit $status
