#!/bin/sh
# Plays every hole of one course headless for N logic steps (the road into
# the hole and its set-up, with the objects and hazards it places) and
# checks the game's log of each run: no resource the hole asks for is
# missing (no "could not be found" line) and no line reports a failure (the
# engine units' error mark " | * " and the game units' "***Error").
# The course's holes are the hole files data/text/Course_<course>_Hole_<n>.txt;
# every one of them is played, so that a hole added later is checked too.
# Each failing hole is named with its failure lines.
#   check-found.sh <plobsdrive> <script> <course> <N> <data folder> <work folder>
drive="$1"; script="$2"; course="$3"; steps="$4"; data="$5"; work="$6"
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

holes=$(ls "$data/text" | sed -n "s/^Course_${course}_Hole_\([0-9][0-9]*\)\.txt$/\1/p" | sort -n)
[ -n "$holes" ] || { echo "FAIL: course $course has no hole files in $data/text"; exit 1; }

played=0
for hole in $holes; do
  name="hole$hole"
  export XDG_DATA_HOME="$work/$name.home"
  "$drive" --hole "$course" "$hole" --script "$script" --seed 11 --steps "$steps" >"$work/$name.out" 2>"$work/$name.log"
  got=$?
  if [ "$got" -ne 0 ]; then
    fail "course $course hole $hole: the run ended with $got"
    tail -20 "$work/$name.out" "$work/$name.log"
    continue
  fi
  # A run that stopped short of its steps tells nothing about the road.
  grep -qx "steps $steps" "$work/$name.out" ||
    fail "course $course hole $hole: the run did not report its $steps steps"
  cat "$work/$name.out" "$work/$name.log" | grep 'could not be found\| | \* \|\*\*\*Error' >"$work/$name.failures"
  if [ -s "$work/$name.failures" ]; then
    fail "course $course hole $hole logs failures:"
    sort "$work/$name.failures" | uniq -c | head -20
  fi
  played=$((played + 1))
done
echo "course $course: $played holes played for $steps steps each"
exit $status
