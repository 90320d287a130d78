#!/bin/sh
# Plays one run the step CRC table names (step-crcs.sh says its format) for
# the checks that read its outputs instead of playing the same hole again
# (ctest runs this as their fixture):
#  - <name>.a: with the whole game's CRCs after every logic step, as
#    check-determinism.sh takes them (<name>.a.crcs), and the final
#    snapshot (<name>.a.snap);
#  - <name>.c: as a player's game runs, without the step CRCs, with the
#    final snapshot (<name>.c.snap).
# Each run starts with a new user folder and leaves its transcript (.txt),
# the game's log (.log) and its status (.status) in the work folder; given
# a step, each also saves the whole game's snapshot of that step
# (<name>.a-mid.snap, <name>.c-mid.snap). A run that ends with another
# status than 0 fails this, with the end of its log; ctest then names every
# check that reads the runs as not run.
#   play-run.sh <plobsdrive> <holedriver folder> <table> <work folder> <run> [step to save]
drive="$1"; dir="$2"; table="$3"; work="$4"; name="$5"; at="${6:-}"
. "$(dirname "$0")/step-crcs.sh"
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

line=$(step_crcs_runs "$table" | awk -v name="$name" '$1 == name')
[ -n "$line" ] || { echo "FAIL: the table $table names no run $name"; exit 1; }
started=$(date +%s)
save() { [ -n "$at" ] && echo "--save-at $at $work/$name.$1-mid.snap"; }
# The options' words are split at their spaces on purpose.
# shellcheck disable=SC2086
step_crcs_play "$drive" "$dir" "$work" a "$line" --step-crcs "$work/$name.a.crcs" $step_crcs_options \
  --snapshot-out "$work/$name.a.snap" $(save a) </dev/null
got=$?
[ "$got" -eq 0 ] || { fail "run $name with the step CRCs ended with $got"; tail -20 "$work/$name.a.log"; }
# shellcheck disable=SC2046
step_crcs_play "$drive" "$dir" "$work" c "$line" --snapshot-out "$work/$name.c.snap" $(save c) </dev/null
got=$?
[ "$got" -eq 0 ] || { fail "run $name without the step CRCs ended with $got"; tail -20 "$work/$name.c.log"; }
[ "$status" -eq 0 ] && echo "run $name: $(wc -l <"$work/$name.a.crcs") steps, two runs in $(($(date +%s) - started)) s"
exit $status
