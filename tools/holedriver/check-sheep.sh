#!/bin/sh
# Checks the headless hole driver on a hole whose sheep the ball meets,
# N logic steps in:
#  - the run meets them: the game's log has a sheep losing a life and a
#    sheep eating the ball (shot result 5 in the transcript);
#  - two runs of the same script print the same transcript and end with
#    byte-identical whole-game snapshots (also the one saved at step M);
#  - restoring the first run's snapshot of step M (in a flight) into a run
#    with another seed and playing the same pads on reaches the first run's
#    bytes again;
#  - drawing every step under the offscreen video driver changes no byte.
#   check-sheep.sh <plobsdrive> <script> <course> <hole> <N> <M> <work folder>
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
grep -aq "Sheep now has" "$work/a.log" || fail "no sheep lost a life"
grep -q "result 5" "$work/a.txt" || fail "no sheep ate the ball"
run b --seed 11 --steps "$steps" --save-at "$at" "$work/b-mid.snap" --snapshot-out "$work/b.snap"
grep -q "^snapshot task" "$work/a.txt" || fail "run a printed no snapshot"
cmp -s "$work/a.txt" "$work/b.txt" || fail "the transcripts of two runs differ"
cmp -s "$work/a.snap" "$work/b.snap" || fail "the snapshots after $steps steps differ"
cmp -s "$work/a-mid.snap" "$work/b-mid.snap" || fail "the snapshots of step $at differ"

run c --seed 12 --steps "$steps" --snapshot-out "$work/c.snap"
cmp -s "$work/a.snap" "$work/c.snap" && fail "another seed left the snapshot as it was"
run d --seed 12 --steps "$steps" --restore-at "$at" "$work/a-mid.snap" --snapshot-out "$work/d.snap"
cmp -s "$work/a.snap" "$work/d.snap" || fail "restoring step $at and playing on did not reach the same bytes"

run e --seed 11 --steps "$steps" --draw --snapshot-out "$work/e.snap"
cmp -s "$work/a.snap" "$work/e.snap" || fail "drawing changed the snapshot"
exit $status
