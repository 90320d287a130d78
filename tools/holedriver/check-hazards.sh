#!/bin/sh
# Checks the headless hole driver on a hole whose hazards the ball meets,
# N logic steps in:
#  - the run meets them: the game's log has the mine's blast and the coin's
#    sound;
#  - two runs of the same script print the same transcript and end with
#    byte-identical whole-game snapshots (also the one saved at step M);
#  - restoring the first run's snapshot of step M (in a flight) into a run
#    with another seed and playing the same pads on reaches the first run's
#    bytes again;
#  - drawing every step under the offscreen video driver changes no byte.
#   check-hazards.sh <plobsdrive> <script> <course> <hole> <N> <M> <work folder>
. "$(dirname "$0")/hole-checks.sh"
setup "$@"

run_first
grep -aq "MineHazard using" "$work/a.log" || fail "no mine blasted the ball"
grep -aq "PickupCoin" "$work/a.log" || fail "no coin was collected"
check_repeats
check_restore
check_draw
exit $status
