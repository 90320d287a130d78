#!/bin/sh
# Plays a hole hot-seat with two golfers and reads back the scorecard's
# standings: the hole ends once both have holed out, the scorecard comes up
# with its standings, and each of its four golfer cells (a portrait for
# each of the two golfers and two blank ones) draws in the frame read back
# (the pixels of its rectangle change when the cells are hidden).
#   check-hotseat.sh <plobsdrive> <script> <course> <hole> <seed> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; seed="$5"; work="$6"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" --golfers 2 --draw --draw-looked-only \
  --portraits >"$work/transcript.txt" 2>"$work/game.log"
got=$?
[ "$got" -eq 0 ] || { fail "the run ended with $got, not 0"; tail -20 "$work/game.log"; }
t="$work/transcript.txt"
grep -q '^HoleDriver: the hole ended in turn state 2[12] ' "$t" || fail "the hole did not end"
holed=$(grep -c '^stroke [0-9]*: ball holed' "$t")
[ "$holed" -eq 2 ] || fail "$holed balls were holed, not one for each of the two golfers"
grep -q 'Front end builds screen ScorecardScreen' "$work/game.log" || fail "no scorecard screen was built"
cells=$(sed -n 's/^portraits: \([0-9]*\) cells$/\1/p' "$t")
[ "$cells" = 4 ] || fail "the standings hold \"$cells\" golfer cells, not 4"
n=0
for line in $(sed -n 's/^portraits: cell [0-9]* draws \([0-9]*\) of its \([0-9]*\) pixels$/\1:\2/p' "$t"); do
  n=$((n + 1))
  drawn=${line%%:*}; area=${line##*:}
  [ "$area" -gt 0 ] && [ $((drawn * 4)) -ge "$area" ] || fail "golfer cell $n draws $drawn of its $area pixels"
done
[ "$n" -eq 4 ] || fail "$n golfer cells were read back, not 4"
[ "$status" -eq 0 ] && grep '^portraits: ' "$t"
exit $status
