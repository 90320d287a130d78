#!/bin/sh
# Checks that the aiming reticle shows in a drawn frame of one hole, N logic
# steps into it under the offscreen video driver:
#  - a run that draws every step reads back the first frame of the first
#    stroke's aiming in which the reticle is up and grown in, and finds a
#    pixel of the reticle's colour (the golfer's team colour) where the
#    golfer's position and aim angle put it on the HUD, with the colour's
#    pixels there centred on that point (the circle around the aim origin,
#    on the side the golfer faces);
#  - looking changes nothing: that run prints the same transcript and ends
#    with the same whole-game snapshot bytes as a run that neither draws
#    nor looks;
#  - --reticle-check needs --draw.
# Only the first stroke's aim is looked at: the strokes after it may play
# out as they will.
#   check-reticle.sh <plobsdrive> <script> <course> <hole> <N> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; work="$6"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The driver's own lines are its standard output (the game's go to the
# standard error); the transcript is all of them but its "reticle:" lines.
run() {
  name="$1"; shift
  "$drive" --hole "$course" "$hole" --script "$script" --seed 11 --steps "$steps" "$@" >"$work/$name.out" \
    2>"$work/$name.log"
  got=$?
  grep -v '^reticle: ' "$work/$name.out" >"$work/$name.txt"
  if [ "$got" -ne 0 ]; then fail "run $name ended with $got"; tail -20 "$work/$name.log"; fi
}

run plain --snapshot-out "$work/plain.snap"
# Drawn into a small window of the display's shape: the HUD is laid out
# the same at any size (the sprite's size in pixels, which sets how near
# the reticle must be, scales with it), and a frame drawn in software costs
# by the pixel.
run looked --draw --window 320 240 --reticle-check --snapshot-out "$work/looked.snap"
grep -q "^snapshot task" "$work/plain.txt" || fail "the plain run printed no snapshot"
cmp -s "$work/plain.txt" "$work/looked.txt" || fail "looking for the reticle changed the transcript"
cmp -s "$work/plain.snap" "$work/looked.snap" || fail "looking for the reticle changed the snapshot"

grep '^reticle: ' "$work/looked.out"
[ "$(grep -c '^reticle: ' "$work/looked.out")" -gt 0 ] || fail "the run printed no reticle line"
grep -q '^reticle: shown at the aim angle$' "$work/looked.out" || fail "the reticle was not found at the aim angle"

# --reticle-check needs --draw.
"$drive" --hole "$course" "$hole" --script "$script" --reticle-check >/dev/null 2>&1
got=$?
[ "$got" -eq 2 ] || fail "--reticle-check without --draw: status $got, not 2"
exit $status
