#!/bin/sh
# Checks that the aim preview is presentation only: its flights run the
# real ball, course objects and hazards ahead of time, and the game's logic
# must not notice. Hole 3 of course 1 (its sheep, N logic steps, with the
# snapshot of step M kept) and the played-out hole 1 are each run with the
# preview and without it (--no-aim-preview):
#  - the run with the preview flew it (the driver's count of preview
#    flights in the game's log is above 0), the run without flew none;
#  - both print the same transcript and end with byte-identical whole-game
#    snapshots (hole 3: also the one of step M);
#  - hole 3's snapshot of step M taken with the preview, restored into a
#    run without it, plays on to the same bytes, and the other way round;
#  - the played-out hole's transcript is still the checked-in one.
# The runs with the preview are the ones play-run.sh played as a player's
# game runs, hole 3's with the snapshot of step M (each played run names
# its files without the .txt).
#   check-preview.sh <plobsdrive> <holedriver folder> <N> <M> <work folder> <played hole 3> <played hole 1>
drive="$1"; dir="$2"; steps="$3"; at="$4"; work="$5"; h3on="$6"; outon="$7"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# run <name> <course> <hole> <script> <driver options...>
run() {
  name="$1"; course="$2"; hole="$3"; script="$4"; shift 4
  rm -rf "$work/home"
  "$drive" --hole "$course" "$hole" --script "$dir/$script" "$@" >"$work/$name.txt" 2>"$work/$name.log"
  got=$?
  [ "$got" -eq 0 ] || { fail "run $name ended with $got"; tail -20 "$work/$name.log"; }
}

# flights <name>: the preview flights the run counted.
flights() { sed -n 's/.*HoleDriver: \([0-9]*\) aim preview flights$/\1/p' "$work/$1.log"; }

# same <a> <b> <what>: the transcripts of both runs are the same.
same() {
  grep -q "^snapshot task" "$work/$1.txt" || fail "run $1 printed no snapshot"
  if ! cmp -s "$work/$1.txt" "$work/$2.txt"; then
    fail "$3: the transcripts differ"
    diff "$work/$1.txt" "$work/$2.txt"
  fi
}

# take <name> <played run>: the played run's files as this run's.
take() {
  for part in txt log status snap; do
    [ -f "$2.$part" ] && cp "$2.$part" "$work/$1.$part"
  done
  got=$(cat "$work/$1.status" 2>/dev/null)
  [ "$got" = 0 ] || fail "the played run $2 ended with \"$got\""
}

take h3on "$h3on"
cp "$h3on-mid.snap" "$work/h3on-mid.snap" || fail "the played run $h3on saved no snapshot of a step"
grep -q "^steps $steps\$" "$work/h3on.txt" || fail "the played run $h3on did not play $steps steps"
run h3off 1 3 Course1Hole3.txt --seed 11 --steps "$steps" --save-at "$at" "$work/h3off-mid.snap" \
  --snapshot-out "$work/h3off.snap" --no-aim-preview
on=$(flights h3on); off=$(flights h3off)
[ -n "$on" ] && [ "$on" -gt 0 ] || fail "hole 3 with the preview flew no preview (\"$on\")"
[ "$off" = "0" ] || fail "hole 3 without the preview flew \"$off\" previews"
same h3on h3off "hole 3 with and without the preview"
cmp -s "$work/h3on.snap" "$work/h3off.snap" || fail "hole 3: the snapshots after $steps steps differ"
cmp -s "$work/h3on-mid.snap" "$work/h3off-mid.snap" || fail "hole 3: the snapshots of step $at differ"

run h3offr 1 3 Course1Hole3.txt --seed 12 --steps "$steps" --restore-at "$at" "$work/h3on-mid.snap" \
  --snapshot-out "$work/h3offr.snap" --no-aim-preview
cmp -s "$work/h3on.snap" "$work/h3offr.snap" ||
  fail "step $at with the preview, restored without it, did not play on to the same bytes"
run h3onr 1 3 Course1Hole3.txt --seed 12 --steps "$steps" --restore-at "$at" "$work/h3off-mid.snap" \
  --snapshot-out "$work/h3onr.snap"
cmp -s "$work/h3on.snap" "$work/h3onr.snap" ||
  fail "step $at without the preview, restored with it, did not play on to the same bytes"

take outon "$outon"
run outoff 1 1 Course1Hole1Out.txt --seed 11 --no-aim-preview
on=$(flights outon); off=$(flights outoff)
[ -n "$on" ] && [ "$on" -gt 0 ] || fail "the played-out hole with the preview flew no preview (\"$on\")"
[ "$off" = "0" ] || fail "the played-out hole without the preview flew \"$off\" previews"
same outon outoff "the played-out hole with and without the preview"
if ! cmp -s "$dir/Course1Hole1Out.expected" "$work/outon.txt"; then
  fail "the played-out hole with the preview is not the checked-in transcript"
  diff "$dir/Course1Hole1Out.expected" "$work/outon.txt"
fi
exit $status
