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
#  - the camera is left out of the snapshots networked peers compare;
#  - played out from a second script in a window of 1024 x 768, the hole
#    shows what a player follows at a size a player sees: in the frame of
#    each stroke's aiming the golfer is drawn at least 30 pixels tall and
#    the ball at least 4 pixels across, in a frame every 40 steps of each
#    flight the ball is drawn at least 4 pixels across, and the flag at
#    least 24 pixels tall wherever its foot is in view (each left out of
#    the same moment drawn again: the pixels that change are its own); that
#    run too prints the plain run's transcript.
#   check-camera.sh <plobsdrive> <script> <course> <hole> <N> <K> <work folder> <played-out script>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; every="$6"; work="$7"; outscript="$8"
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

# The sizes the hole is drawn at, played out; each run with a profile of its
# own, as the hole played out is kept in it.
XDG_DATA_HOME="$work/out-home" "$drive" --hole "$course" "$hole" --script "$outscript" --seed 11 >"$work/out.out" \
  2>"$work/out.log" || fail "the played-out run ended with $?"
XDG_DATA_HOME="$work/sized-home" "$drive" --hole "$course" "$hole" --script "$outscript" --seed 11 --draw \
  --draw-looked-only --sizes-every 40 >"$work/sized.out" 2>"$work/sized.log" || fail "the sized run ended with $?"
transcript "$work/out.out" >"$work/out.txt"
transcript "$work/sized.out" >"$work/sized.txt"
grep -q "^steps " "$work/out.txt" || fail "the played-out run printed no end"
cmp -s "$work/out.txt" "$work/sized.txt" || fail "looking at the sizes changed the transcript"
sizes=$(grep -E '^sizes: [0-9]+ aiming looks' "$work/sized.out")
[ -n "$sizes" ] || fail "the sized run printed no summary"
# "sizes: A aiming looks, the golfer at least G px tall, the ball at its
# feet at least B px; F flight looks, the ball drawn in D, at least C px; L
# looks with the flag's foot in view, the flag at least H px tall"
set -- $(echo "$sizes" | tr -cs '0-9' ' ')
[ "$#" -eq 8 ] || fail "the sizes summary is not understood: $sizes"
[ "$1" -gt 0 ] || fail "no stroke's aiming was looked at: $sizes"
[ "$2" -ge 30 ] || fail "the golfer is drawn under 30 pixels tall while it aims: $sizes"
[ "$3" -ge 4 ] || fail "the ball at the golfer's feet is drawn under 4 pixels across: $sizes"
[ "$4" -gt 0 ] || fail "no frame of a flight was looked at for sizes: $sizes"
[ "$5" -eq "$4" ] || fail "the ball is not drawn in every flight frame looked at: $sizes"
[ "$6" -ge 4 ] || fail "the flying ball is drawn under 4 pixels across: $sizes"
[ "$7" -gt 0 ] || fail "the flag's foot was never in view: $sizes"
[ "$8" -ge 24 ] || fail "the flag is drawn under 24 pixels tall: $sizes"
[ "$status" -eq 0 ] || grep '^sizes: step' "$work/sized.out"

# --camera-every and --sizes-every need --draw and a step count;
# --shot-looks needs the sizes look and takes the one shot folder.
for args in "--camera-every 5" "--draw --camera-every 0" "--sizes-every 5" "--draw --sizes-every 0" \
  "--draw --shot-looks $work" "--draw --sizes-every 5 --shot-every 5 $work --shot-looks $work"; do
  # shellcheck disable=SC2086
  "$drive" --hole "$course" "$hole" --script "$script" $args >/dev/null 2>&1
  got=$?
  [ "$got" -eq 2 ] || fail "\"$args\": status $got, not 2"
done
[ "$status" -eq 0 ] && echo "$summary" && echo "$sizes"
exit $status
