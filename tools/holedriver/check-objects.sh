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
#  - drawing every step under the offscreen video driver changes no byte.
#   check-objects.sh <plobsdrive> <script> <course> <hole> <N> <M> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; at="$6"; work="$7"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The driver's own lines are its standard output; the game's go to the
# standard error.
run() {
  name="$1"; shift
  "$drive" --hole "$course" "$hole" --script "$script" "$@" >"$work/$name.txt" 2>"$work/$name.log"
  echo $? >"$work/$name.status"
  if [ "$(cat "$work/$name.status")" -ne 0 ]; then fail "run $name ended with $(cat "$work/$name.status")"; tail -20 "$work/$name.log"; fi
}

run a --seed 11 --steps "$steps" --save-at "$at" "$work/a-mid.snap" --snapshot-out "$work/a.snap"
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
run b --seed 11 --steps "$steps" --save-at "$at" "$work/b-mid.snap" --snapshot-out "$work/b.snap"
grep -q "^snapshot task" "$work/a.txt" || fail "run a printed no snapshot"
cmp -s "$work/a.txt" "$work/b.txt" || fail "the transcripts of two runs differ"
cmp -s "$work/a.snap" "$work/b.snap" || fail "the snapshots after $steps steps differ"
cmp -s "$work/a-mid.snap" "$work/b-mid.snap" || fail "the snapshots of step $at differ"

run c --seed 12 --steps "$steps" --snapshot-out "$work/c.snap"
cmp -s "$work/a.snap" "$work/c.snap" && fail "another seed left the snapshot as it was"
run d --seed 12 --steps "$steps" --restore-at "$at" "$work/a-mid.snap" --snapshot-out "$work/d.snap"
cmp -s "$work/a.snap" "$work/d.snap" || fail "restoring step $at (the ball in the cannon) and playing on did not reach the same bytes"
grep '^stroke' "$work/a.txt" >"$work/a.strokes"
grep '^stroke' "$work/d.txt" >"$work/d.strokes"
cmp -s "$work/a.strokes" "$work/d.strokes" || fail "the restored run's strokes differ from the first run's"

run e --seed 11 --steps "$steps" --draw --snapshot-out "$work/e.snap"
cmp -s "$work/a.snap" "$work/e.snap" || fail "drawing changed the snapshot"
exit $status
