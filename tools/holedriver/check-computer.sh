#!/bin/sh
# Plays a hole hot-seat with a golfer of the script and a golfer of the
# computer, to the cup for both, and checks:
#  - the run ends with status 0 once the hole ended, with both balls holed,
#    one of them the computer's;
#  - the computer's first stroke from beyond a putt leaves its ball nearer
#    the flag than it was played from; each of its strokes came after a
#    search of its shot that ran over more than one logic step; after each
#    that left the ball on the course the golfer went to it, never on foot
#    further than its walk test can go; it played each standing on the
#    ground;
#  - a second run gives the same transcript and the same snapshot bytes;
#  - saving the game in the middle of the computer's first search changes
#    nothing, and restoring that snapshot into a run with another seed
#    plays on to the same strokes and the same bytes.
#   check-computer.sh <plobsdrive> <script> <course> <hole> <work folder>
. "$(dirname "$0")/hole-checks.sh"
setup "$1" "$2" "$3" "$4" 0 0 "$5"

# computer_run <name> <driver options...>: each run plays the hole with a fresh
# profile (the hole's end is kept in it) and two golfers, the computer's
# the second.
computer_run() {
  name="$1"; shift
  rm -rf "$work/home"
  run "$name" --golfers 2 --computer 1 "$@"
}

# Seed 3: the script golfer's strokes hole out. Seed 7, restored into, has
# the hole's first turn over before seed 3's first search, as the driver
# restored into must have (it counts the strokes it saw). The whole hole
# played with another seed is seed 6's: with seed 7 the script golfer's
# strokes end in the water until it has none left.
computer_run a --seed 3 --snapshot-out "$work/a.snap"
t="$work/a.txt"
grep -q '^HoleDriver: the hole ended in turn state 2[12] ' "$t" || fail "the hole did not end"
holed=$(grep -c '^stroke [0-9]*: \(the computer.s \)\{0,1\}ball holed' "$t")
[ "$holed" -eq 2 ] || fail "$holed balls were holed, not one for each of the two golfers"
grep -q "^stroke [0-9]*: the computer's ball holed" "$t" || fail "the computer's ball was not holed"
computer=$(grep -c "^stroke [0-9]*: the computer's ball" "$t")
[ "$computer" -ge 1 ] || fail "the computer played no stroke"

# The computer's first stroke played from further than a putt: how far from
# the flag it was played and where its ball came to rest, nearer.
first=$(grep "^stroke [0-9]*: the computer's ball" "$t" |
  awk '{ if (match($0, /flag distance [0-9.]+/) && substr($0, RSTART + 14, RLENGTH - 14) + 0 > 20) { print; exit } }')
from=$(echo "$first" | sed -n 's/.*, flag distance \([0-9.]*\) to \([0-9.]*\),.*/\1/p')
to=$(echo "$first" | sed -n 's/.*, flag distance \([0-9.]*\) to \([0-9.]*\),.*/\2/p')
if [ -z "$from" ] || [ -z "$to" ]; then
  fail "no computer stroke from further than 20 gives its flag distances: $first"
elif ! awk -v a="$from" -v b="$to" 'BEGIN { exit !(b < a) }'; then
  fail "the computer's stroke went from $from to $to from the flag, no nearer: $first"
fi
# Each stroke that left the ball on the course sent the golfer to it: on
# foot where the node graph finds the way, else by teleport.
grep "^stroke [0-9]*: the computer's ball at rest" "$t" | grep -v "then \(walked\|teleported\) to the ball" |
  while IFS= read -r line; do echo "FAIL: the golfer was not sent to its ball: $line"; done | grep . && status=1
# Here the computer's balls lie too far for a walk or drop into the hole:
# that its golfer walks where the way is short is checked on the holes it
# plays alone (check-computer-holes.sh).
# The walk test gives up after 312 steps, in which a golfer walks at most
# 312 x 0.8 units: a ball further along than that from where the golfer
# stood (the computer's last ball at rest) is reached by teleport. The
# first stroke, from the tee, is left out: the tee is not in the transcript.
grep "^stroke [0-9]*: the computer's ball at rest" "$t" |
  awk '{ x = $0; sub(/.* at rest at /, "", x); split(x, p, " ")
         if (n++ && (p[1] - last > 249.6 || last - p[1] > 249.6) && /then walked/)
           print "FAIL: the golfer walked further than its walk test goes: " $0
         last = p[1] }' | grep . && status=1
# Every computer stroke followed a search spread over logic steps.
grep "^stroke [0-9]*: the computer's ball" "$t" | while IFS= read -r line; do
  span=$(echo "$line" | sed -n 's/.*, searched at steps \([0-9]*\) to \([0-9]*\),.*/\1 \2/p')
  [ -n "$span" ] || { echo "FAIL: a computer stroke without a search: $line"; exit 1; }
  set -- $span
  [ "$2" -gt "$1" ] || { echo "FAIL: a search of one step only: $line"; exit 1; }
done || status=1
# The golfer played every stroke standing on the ground: the land under it
# (the landscape's own, whatever bodies stand there) within 2 units below
# its feet, on the tee and beside the flag, where its ball comes to rest by
# the hole.
grep "^stroke [0-9]*: the computer's ball" "$t" | while IFS= read -r line; do
  h=$(echo "$line" | sed -n 's/.*, played standing \(-\{0,1\}[0-9.]*\) above the land,.*/\1/p')
  [ -n "$h" ] || { echo "FAIL: a computer stroke without its height above the land: $line"; exit 1; }
  awk -v h="$h" 'BEGIN { exit !(h >= 0 && h <= 2) }' ||
    { echo "FAIL: the golfer played standing $h above the land: $line"; exit 1; }
done || status=1
computer_run b --seed 3 --snapshot-out "$work/b.snap"
cmp -s "$work/a.txt" "$work/b.txt" || { fail "a second run gave another transcript"; diff "$work/a.txt" "$work/b.txt"; }
cmp -s "$work/a.snap" "$work/b.snap" || fail "a second run ended with other snapshot bytes"

# The middle of the computer's first search.
first=$(grep -m1 "^stroke [0-9]*: the computer's ball" "$t")
span=$(echo "$first" | sed -n 's/.*, searched at steps \([0-9]*\) to \([0-9]*\),.*/\1 \2/p')
if [ -n "$span" ]; then
  set -- $span
  at=$((($1 + $2 + 1) / 2))
  computer_run c --seed 3 --save-at "$at" "$work/c-mid.snap" --snapshot-out "$work/c.snap"
  cmp -s "$work/a.txt" "$work/c.txt" || fail "saving at step $at changed the transcript"
  cmp -s "$work/a.snap" "$work/c.snap" || fail "saving at step $at changed the snapshot"
  computer_run d --seed 6 --snapshot-out "$work/d.snap"
  cmp -s "$work/a.snap" "$work/d.snap" && fail "another seed left the snapshot as it was"
  computer_run e --seed 7 --restore-at "$at" "$work/c-mid.snap" --snapshot-out "$work/e.snap"
  cmp -s "$work/a.snap" "$work/e.snap" || fail "restoring step $at, in the computer's search, did not reach the same bytes"
  # From the computer's stroke searched at the restore on, the hole goes as
  # in the first run. The driver of the run restored into had counted its
  # own strokes before and saw only the end of that search: the strokes'
  # numbers and the search's steps are left out of the comparison.
  after() {
    awk -v at="$at" '!on && /the computer.s ball (at rest|holed|out of play)/ && match($0, /turn over at step [0-9]+/) &&
      substr($0, RSTART + 18) + 0 > at { on = 1 }
      on' "$1" | sed 's/^stroke [0-9]*: //; s/, searched at steps [0-9]* to [0-9]*//; s/ after [0-9]* strokes$//'
  }
  after "$work/a.txt" >"$work/a-after.txt"
  after "$work/e.txt" >"$work/e-after.txt"
  [ -s "$work/a-after.txt" ] || fail "no computer stroke after step $at"
  cmp -s "$work/a-after.txt" "$work/e-after.txt" ||
    { fail "restored in the computer's search, the hole went on otherwise"; diff "$work/a-after.txt" "$work/e-after.txt"; }
fi
[ "$status" -eq 0 ] && grep "^stroke [0-9]*: the computer's ball" "$t"
exit $status
