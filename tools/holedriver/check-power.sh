#!/bin/sh
# Checks that holding fire lights more of the power bar at each read-back,
# on one hole's first stroke, N logic steps into it under the offscreen
# video driver:
#  - a run that reads back every K-th frame drawn while the first stroke
#    holds fire (drawing those frames alone) counts, within the bar where
#    the power bar element places it, the pixels of the colours the element
#    gives its lit segments, and finds more of them at each read-back than
#    at the one before, over at least three read-backs;
#  - looking changes nothing: that run prints the same transcript and ends
#    with the same whole-game snapshot bytes as a run that neither draws
#    nor looks;
#  - --power-every needs --draw and a count above 0; --draw-looked-only
#    needs --draw and refuses --camera-every.
#   check-power.sh <plobsdrive> <script> <course> <hole> <N> <K> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; every="$6"; work="$7"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The driver's own lines are its standard output (the game's go to the
# standard error); the transcript is all of them but its "power:" lines.
run() {
  name="$1"; shift
  "$drive" --hole "$course" "$hole" --script "$script" --seed 11 --steps "$steps" "$@" >"$work/$name.out" \
    2>"$work/$name.log"
  got=$?
  grep -v '^power: ' "$work/$name.out" >"$work/$name.txt"
  if [ "$got" -ne 0 ]; then fail "run $name ended with $got"; tail -20 "$work/$name.log"; fi
}

run plain --snapshot-out "$work/plain.snap"
run looked --draw --draw-looked-only --power-every "$every" --snapshot-out "$work/looked.snap"
grep -q "^snapshot task" "$work/plain.txt" || fail "the plain run printed no snapshot"
cmp -s "$work/plain.txt" "$work/looked.txt" || fail "looking at the power bar changed the transcript"
cmp -s "$work/plain.snap" "$work/looked.snap" || fail "looking at the power bar changed the snapshot"

grep '^power: ' "$work/looked.out"
reads=$(grep -c '^power: step .* lit pixels' "$work/looked.out")
[ "$reads" -ge 3 ] || fail "$reads read-backs of the power bar while fire was held, not at least 3"
grep -q '^power: [0-9]* read-backs while the first stroke held fire, more lit at each$' "$work/looked.out" ||
  fail "the power bar did not light more at each read-back"

# Refused options: status 2 before any run.
refused() {
  "$drive" --hole "$course" "$hole" --script "$script" "$@" >/dev/null 2>&1
  got=$?
  [ "$got" -eq 2 ] || fail "$*: status $got, not 2"
}
refused --power-every "$every"
refused --draw --power-every 0
refused --draw-looked-only --power-every "$every"
refused --draw --draw-looked-only --camera-every 10
exit $status
