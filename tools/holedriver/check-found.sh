#!/bin/sh
# Plays every hole of one course headless for N logic steps each (the road
# into the hole and its set-up, with the objects and hazards it places), in
# one game process that leaves each hole for the front end and sets the
# next one up (plobsdrive --each-hole), and checks the game's log: no
# resource a hole asks for is missing (no "could not be found" line) and no
# line reports a failure (the engine units' error mark " | * " and the game
# units' "***Error").
# The course's holes are the hole files data/text/Course_<course>_Hole_<n>.txt;
# every one of them is played, so that a hole added later is checked too.
# Each failing hole is named with its failure lines.
#   check-found.sh <plobsdrive> <course> <N> <data folder> <work folder>
drive="$1"; course="$2"; steps="$3"; data="$4"; work="$5"
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export XDG_DATA_HOME="$work/home"
status=0
fail() { echo "FAIL: $*"; status=1; }

holes=$(ls "$data/text" | sed -n "s/^Course_${course}_Hole_\([0-9][0-9]*\)\.txt$/\1/p" | sort -n)
[ -n "$holes" ] || { echo "FAIL: course $course has no hole files in $data/text"; exit 1; }
first=$(echo "$holes" | head -1); last=$(echo "$holes" | tail -1)
count=$(echo "$holes" | wc -l)
# The run plays every hole number from the first to the last: a gap among
# the hole files would be a hole the course lacks.
[ "$count" -eq $((last - first + 1)) ] || fail "course $course: its hole files are not numbered $first to $last without a gap"

"$drive" --hole "$course" "$first" --each-hole "$last" "$steps" --seed 11 >"$work/run.out" 2>"$work/run.log"
got=$?
cat "$work/run.out" "$work/run.log" >"$work/run.all"
if [ "$got" -ne 0 ]; then
  fail "course $course: the run ended with $got"
  tail -20 "$work/run.all"
fi
# Each hole started and had its steps; a run that stopped short tells
# nothing about the road into the holes after.
for hole in $holes; do
  grep -q "^HoleLaunch: starting course $course hole $hole\$" "$work/run.all" ||
    fail "course $course hole $hole: never started"
  grep -q "^HoleLaunch: course $course hole $hole played for $steps steps\$" "$work/run.all" ||
    fail "course $course hole $hole: not played for its $steps steps"
done
# The failure lines, each under the hole being played when it was logged.
awk -v course="$course" '
  /^HoleLaunch: starting course [0-9]+ hole [0-9]+$/ { hole = $NF; next }
  /could not be found| \| \* |\*\*\*Error/ { print (hole == "" ? "start-up" : "course " course " hole " hole) ": " $0 }
' "$work/run.all" >"$work/failures"
if [ -s "$work/failures" ]; then
  fail "course $course: failures logged:"
  uniq -c "$work/failures" | head -40
fi
echo "course $course: $count holes played for $steps steps each"
exit $status
