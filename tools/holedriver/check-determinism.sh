#!/bin/sh
# Checks that the build under test computes the same bits as every other:
# each run the table names (step-crcs.sh says its format) is played with
# the whole game's CRCs after every logic step (--step-crcs; every 5th
# after step 500, step-crcs.sh), and
#  - two runs give the same transcript and the same CRCs at every step (the
#    first step included: nothing may depend on when the process started);
#  - a third run without --step-crcs gives the same transcript and final
#    snapshot bytes: taking the CRCs changes nothing in the game;
#  - every 50th step's line, and the last step's, with the running CRC over
#    all the steps before it, is the table's, which a plain optimised build
#    made (make-step-crcs.sh).
# The per-step files stay in the work folder (<name>.b.crcs). Given a run's
# name, only that run is checked (ctest runs each as a test of its own).
# Given also the folder where play-run.sh played that run (for other checks
# that read it), its two runs stand for the first run and the one without
# the step CRCs, and only the second run is played here, fresh: its CRCs
# are compared with the played run's, step by step, and with the table.
#   check-determinism.sh <plobsdrive> <holedriver folder> <table> <work folder> [run [played folder]]
drive="$1"; dir="$2"; table="$3"; work="$4"; only="${5:-}"; played="${6:-}"
. "$(dirname "$0")/step-crcs.sh"
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }
stale=0

step_crcs_runs "$table" | awk -v only="$only" 'only == "" || $1 == only' >"$work/runs"
[ -s "$work/runs" ] || fail "the table $table names no run${only:+ $only}"
while IFS= read -r line; do
  name="${line%% *}"
  started=$(date +%s)
  tags="a b"; played_here=3
  a="$work/$name.a"; b="$work/$name.b"; c="$work/$name.c"
  if [ -n "$played" ]; then
    tags="b"; played_here=1
    a="$played/$name.a"; c="$played/$name.c"
    for run in "$a" "$c"; do
      [ "$(cat "$run.status" 2>/dev/null)" = 0 ] || fail "the played run $run did not end with status 0"
    done
  fi
  for tag in $tags; do
    # The options' words are split at their spaces on purpose.
    # shellcheck disable=SC2086
    step_crcs_play "$drive" "$dir" "$work" "$tag" "$line" --step-crcs "$work/$name.$tag.crcs" $step_crcs_options \
      --snapshot-out "$work/$name.$tag.snap" </dev/null
    got=$?
    [ "$got" -eq 0 ] || { fail "run $name ($tag) ended with $got"; tail -20 "$work/$name.$tag.log"; }
  done
  if [ -z "$played" ]; then
    step_crcs_play "$drive" "$dir" "$work" c "$line" --snapshot-out "$work/$name.c.snap" </dev/null
    got=$?
    [ "$got" -eq 0 ] || fail "run $name without the step CRCs ended with $got"
  fi

  # Run to run, step by step.
  if ! cmp -s "$a.crcs" "$b.crcs"; then
    first=$(diff "$a.crcs" "$b.crcs" | sed -n 's/^< \([0-9]*\) .*/\1/p' | head -1)
    fail "run $name: two runs of this build differ first at step ${first:-?}"
    diff "$a.crcs" "$b.crcs" | head -6
  fi
  cmp -s "$a.txt" "$b.txt" || fail "run $name: two runs printed other transcripts"
  cmp -s "$a.snap" "$b.snap" || fail "run $name: two runs ended with other snapshots"
  # With and without the step CRCs.
  if ! cmp -s "$a.txt" "$c.txt"; then
    fail "run $name: the step CRCs changed the transcript"
    diff "$c.txt" "$a.txt" | head -10
  fi
  cmp -s "$a.snap" "$c.snap" || fail "run $name: the step CRCs changed the final snapshot"
  # The last step's line is the final snapshot's task part.
  final=$(sed -n 's/^snapshot task \([0-9]*\) bytes crc \([0-9a-f]*\),.*/\1 \2/p' "$a.txt")
  last=$(tail -n 1 "$a.crcs" | cut -d' ' -f2,3)
  [ -n "$final" ] && [ "$final" = "$last" ] ||
    fail "run $name: the last step's task part ($last) is not the final snapshot's ($final)"

  # Against the table.
  step_crcs_select "$name" "$b.crcs" >"$work/$name.table"
  grep "^$name " "$table" >"$work/$name.expected"
  if ! cmp -s "$work/$name.expected" "$work/$name.table"; then
    stale=1
    first=$(diff "$work/$name.expected" "$work/$name.table" | sed -n 's/^[<>] [^ ]* \([0-9]*\) .*/\1/p' | head -1)
    before=$(awk -v at="${first:-0}" '$2 < at { step = $2 } END { print step + 0 }' "$work/$name.expected")
    fail "run $name leaves the table at its line of step ${first:-?}: a step from $((before + 1)) on computes other bits"
    diff "$work/$name.expected" "$work/$name.table" | head -6
  fi
  echo "run $name: $(wc -l <"$b.crcs") steps, $played_here runs played here in $(($(date +%s) - started)) s"
done <"$work/runs"

if [ "$stale" -ne 0 ]; then
  echo "The table $table holds what a plain optimised build of the game computes."
  echo "If the game changed on purpose, make the table anew and commit it with the change:"
  echo "  sh tools/holedriver/make-step-crcs.sh    (a gcc -O2 build of this commit, in build-step-crcs/)"
  echo "If not, this build computes other bits than that one: the first step that differs is found by"
  echo "comparing this check's per-step files ($work/<run>.b.crcs) with make-step-crcs.sh's"
  echo "(build-step-crcs/step-crcs/<run>.crcs)."
fi
exit $status
