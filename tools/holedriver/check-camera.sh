#!/bin/sh
# Checks that the game camera follows the struck ball, N logic steps into
# one hole under the offscreen video driver:
#  - a run that draws every step and looks at every K-th drawn frame of a
#    ball's flight finds the ball inside the view of the camera the game
#    scenes are drawn with in every frame looked at (a ball beyond the
#    camera's bounds, leaving the level, is not counted), and looks at some;
#  - looking changes nothing: that run prints the same transcript and ends
#    with the same whole-game snapshot bytes as a run that neither draws
#    nor looks;
#  - the camera is left out of the snapshots networked peers compare.
#   check-camera.sh <plobsdrive> <script> <course> <hole> <N> <K> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; every="$6"; work="$7"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The driver's own lines: strokes, the end, its reports.
transcript() { grep -E '^(stroke [0-9]+:|card strokes |steps |snapshot |HoleDriver: )' "$1"; }

# The driver's lines go to its output and the game's log lines to the error
# stream, each into a file of its own: written into one file, a log line
# could break into one of the driver's.
run() {
  name="$1"; shift
  "$drive" --hole "$course" "$hole" --script "$script" --seed 11 --steps "$steps" "$@" >"$work/$name.out" 2>"$work/$name.log"
  got=$?
  transcript "$work/$name.out" >"$work/$name.txt"
  if [ "$got" -ne 0 ]; then fail "run $name ended with $got"; tail -20 "$work/$name.out" "$work/$name.log"; fi
}

run plain --snapshot-out "$work/plain.snap"
# Drawn into a small window of the display's shape: the camera's view does
# not depend on the size, and a frame drawn in software costs by the pixel.
run looked --draw --window 320 240 --camera-every "$every" --snapshot-out "$work/looked.snap"
grep -q "^snapshot task" "$work/plain.txt" || fail "the plain run printed no snapshot"
cmp -s "$work/plain.txt" "$work/looked.txt" || fail "looking at the camera changed the transcript"
cmp -s "$work/plain.snap" "$work/looked.snap" || fail "looking at the camera changed the snapshot"

summary=$(grep -E '^camera: [0-9]+ flight frames drawn' "$work/looked.out")
[ -n "$summary" ] || fail "the camera run printed no summary"
looked=$(echo "$summary" | sed -n 's/.* \([0-9]*\) looked at within the bounds.*/\1/p')
missed=$(echo "$summary" | sed -n 's/.* \([0-9]*\) with the ball outside the view.*/\1/p')
[ "${looked:-0}" -gt 0 ] || fail "no frame of a flight was looked at: $summary"
[ "${missed:-1}" -eq 0 ] || { fail "the ball left the view: $summary"; grep 'outside the view$' "$work/looked.out" | head -10; }
echo "$summary" | grep -q "in the networked snapshot: no$" || fail "the camera is in the networked snapshot: $summary"
grep -q "does not steer the drawn one" "$work/looked.out" && fail "the game camera does not steer the camera drawn with"

# --camera-every needs --draw and a step count.
for args in "--camera-every 5" "--draw --camera-every 0"; do
  # shellcheck disable=SC2086
  "$drive" --hole "$course" "$hole" --script "$script" $args >/dev/null 2>&1
  got=$?
  [ "$got" -eq 2 ] || fail "\"$args\": status $got, not 2"
done
[ "$status" -eq 0 ] && echo "$summary"
exit $status
