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
. "$(dirname "$0")/hole-checks.sh"
setup "$@"

run_first
grep -aq "Sheep now has" "$work/a.log" || fail "no sheep lost a life"
grep -q "result 5" "$work/a.txt" || fail "no sheep ate the ball"
check_repeats
check_restore
check_draw
exit $status
