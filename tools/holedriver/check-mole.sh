#!/bin/sh
# Checks the headless hole driver on a hole with a mole the ball meets,
# N logic steps in:
#  - the run meets it: the game's log has the mole's steal and its dig
#    sound (it carries the ball home and throws it out);
#  - two runs of the same script print the same transcript and end with
#    byte-identical whole-game snapshots (also the one saved at step M);
#  - restoring the first run's snapshot of step M (while the mole carries
#    the ball underground) into a run with another seed and playing the
#    same pads on reaches the first run's bytes again: the ball comes out;
#  - drawing every step under the offscreen video driver changes no byte.
#   check-mole.sh <plobsdrive> <script> <course> <hole> <N> <M> <work folder>
. "$(dirname "$0")/hole-checks.sh"
setup "$@"

run_first
grep -aq "Mole_Steal" "$work/a.log" || fail "no mole stole the ball"
grep -aq "Mole_Dig" "$work/a.log" || fail "no mole dug out"
check_repeats
check_restore
check_draw
exit $status
