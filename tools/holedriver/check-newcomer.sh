#!/bin/sh
# A newcomer's strokes on each course's first hole stay on the hole: the
# script's strokes (Newcomer.txt: the club the game hands the golfer, at
# its default aim, three-quarter, half and quarter holds of the bar) in a
# full tail wind, the wind that carries a ball furthest past the flag.
# For each course it checks that:
#  - every stroke (the golfer turned to the flag first) came to rest on the course or in the hole, none out of
#    play (in the water past the level's end or below it);
#  - the run ends with the hole over or out of the script's strokes
#    (status 0 or 3), with every stroke's flight printed.
#   check-newcomer.sh <plobsdrive> <script> <work folder> <course>...
drive="$1"; script="$2"; work="$3"; shift 3
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

for course in "$@"; do
  name="course$course"
  export XDG_DATA_HOME="$work/$name.home"
  "$drive" --hole "$course" 1 --script "$script" --seed 11 --wind 1 --flights >"$work/$name.txt" 2>"$work/$name.log"
  got=$?
  t="$work/$name.txt"
  if [ "$got" -ne 0 ] && [ "$got" -ne 3 ]; then
    fail "course $course: the run ended with $got"
    tail -5 "$work/$name.log"
    continue
  fi
  strokes=$(grep -c '^stroke [0-9]*: ball ' "$t")
  flights=$(grep -c '^flight: stroke ' "$t")
  [ "$strokes" -ge 1 ] || fail "course $course: no stroke came to an end"
  [ "$flights" -eq "$strokes" ] || fail "course $course: $flights flights printed for $strokes strokes"
  grep '^stroke [0-9]*: ball out of play' "$t" | while IFS= read -r line; do
    echo "FAIL: course $course: $line"
  done | grep . && status=1
  echo "course $course: $strokes strokes, $(grep -c '^stroke [0-9]*: ball holed' "$t") holed"
done
exit $status
