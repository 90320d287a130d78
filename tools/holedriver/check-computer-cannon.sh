#!/bin/sh
# Checks that the computer golfer's pad stays its own: course 1, hole 1
# played hot-seat by a golfer of the script and one of the computer: the
# script golfer's stroke played after the computer's turn and replayed
# comes to rest in the replay on the very bits it came to rest on when
# played. Every player takes the replay's pads: a pad the computer still
# sent (it works the machines its own ball meets, a cannon or a cable car,
# while its creature is in play) would be taken in place of the script
# golfer's and would press fire for it in a cannon. (What the computer
# presses for a cannon or a car is AIProcessor::MachineFire's, tested in
# test_game_ai; the computer's ball meeting a car is played in
# check-computer-holes.sh --carried.)
#   check-computer-cannon.sh <plobsdrive> <holedriver folder> <work folder>
dir="$2"
. "$dir/hole-checks.sh"
setup "$1" "$dir/Course1Hole1HotSeatReplay.txt" 1 1 0 0 "$3"

run hotseat --golfers 2 --computer 1 --seed 4 --steps 3400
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
