#!/bin/sh
# Checks the headless hole driver on a hole whose cannon catches the tee
# shot and whose teleports hand the ball on, N logic steps in:
#  - the cannon holds the ball, fire held in it charges it and the ball
#    leaves it at a speed, into the castle, whose partner throws it out;
#  - two runs of the same script print the same transcript and end with
#    byte-identical whole-game snapshots (also the one saved at step M,
#    while the cannon holds the ball);
#  - restoring the first run's snapshot of step M into a run with another
#    seed (whose ball flies elsewhere after the cannon) and playing the
#    same pads on reaches the first run's bytes and transcript lines again;
#  - drawing every step under the offscreen video driver changes no byte;
#  - the same tee shot with its replay asked for (Course1Hole5Replay.txt
#    beside the script), played to the replayed turn's end: the replay
#    passes through the cannon and both teleports again, the replayed ball
#    comes to rest on exactly the bits it rested on when played, and the
#    game saved before the replay comes back byte for byte.
#   check-objects.sh <plobsdrive> <script> <course> <hole> <N> <M> <work folder>
. "$(dirname "$0")/hole-checks.sh"
setup "$@"

run_first
held=$(sed -n 's/^stroke 1: an object holds the ball at step \([0-9]*\)$/\1/p' "$work/a.txt")
left=$(sed -n 's/^stroke 1: the object let the ball go at step \([0-9]*\) at speed .*/\1/p' "$work/a.txt")
grep -q "^stroke 1: fire let go in the object" "$work/a.txt" || fail "fire was never held and let go in the object"
if [ -z "$held" ] || [ -z "$left" ]; then
  fail "no object held the ball and let it go in the first stroke"
elif [ "$held" -ge "$at" ] || [ "$left" -le "$at" ]; then
  fail "step $at is not while the object holds the ball (steps $held to $left)"
fi
grep -aq "Powering up interactive object" "$work/a.log" || fail "the cannon never powered up"
# The castle's capture, its partner's taking over and its throw each play
# the theme's teleport sound.
[ "$(grep -ac 'Audio/England/Teleport.wav' "$work/a.log")" -ge 3 ] || fail "the ball did not pass through the teleports"
check_repeats
check_restore "the ball in the cannon"
grep '^stroke' "$work/a.txt" >"$work/a.strokes"
grep '^stroke' "$work/d.txt" >"$work/d.strokes"
cmp -s "$work/a.strokes" "$work/d.strokes" || fail "the restored run's strokes differ from the first run's"
check_draw

script="$(dirname "$script")/Course1Hole5Replay.txt"
# The replayed turn is over at step 3473; the second stroke is aimed then.
run replay --seed 11 --steps 3500
t="$work/replay.txt"
line=$(grep '^replay ' "$t")
[ "$(echo "$line" | grep -c .)" = 1 ] || fail "not one replay: $line"
echo "$line" | grep -q '^replay 1 of stroke 1: ' || fail "not the tee shot replayed: $line"
echo "$line" | grep -q ', replayed to its end at ' || fail "the replay did not come to the replayed turn's end: $line"
echo "$line" | grep -q ': same bits;' || fail "the replayed ball rests elsewhere: $line"
echo "$line" | grep -q '; restored game identical (' || fail "the game saved before the replay came back otherwise: $line"
# The capture, the taking over and the throw, once played and once replayed.
[ "$(grep -ac 'Audio/England/Teleport.wav' "$work/replay.log")" -ge 6 ] ||
  fail "the played and the replayed ball did not both pass through the teleports"
[ "$(grep -c '^stroke 1: a cannon fired the ball at power ' "$t")" = 2 ] ||
  fail "the cannon did not fire the ball both when played and when replayed"
[ "$status" -eq 0 ] && echo "$line"
exit $status
