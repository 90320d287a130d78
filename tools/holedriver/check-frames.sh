#!/bin/sh
# Checks the frames of one hole drawn under the offscreen video driver and
# the game's log of the run, N logic steps into the hole:
#  - every K-th drawn frame, drawn again over a marker colour with nothing
#    moved, comes back pixel for pixel: no pixel is left to what an earlier
#    frame drew there (no trail);
#  - once a frame looked at shows the hole (after the loading screen and
#    the fade), most of the top strip of it and of every later one is the
#    sky of the course's backdrop as the bundle descriptions give it (the
#    colour of the "Sky" node of the mesh named by the course's folder),
#    and a third of the frames looked at show it;
#  - looking changes nothing: the same transcript and snapshot bytes as a
#    run that does not draw;
#  - the log has no line repeated every logic step (as often as a fifth of
#    the steps), none of the shop's catalogue, no key code, no failure to
#    open an optional copy of a picture (".tga.zym"), and the configuration
#    file is looked for in the user's folder, not at the file system's root.
#   check-frames.sh <plobsdrive> <script> <course> <hole> <N> <K> <data folder> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; every="$6"; data="$7"; work="$8"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The driver's own lines: strokes, the end, its reports.
transcript() { grep -E '^(stroke [0-9]+:|card strokes |steps |snapshot |HoleDriver: )' "$1"; }

run() {
  name="$1"; shift
  "$drive" --hole "$course" "$hole" --script "$script" --seed 11 --steps "$steps" "$@" >"$work/$name.out" 2>"$work/$name.log"
  got=$?
  transcript "$work/$name.out" >"$work/$name.txt"
  if [ "$got" -ne 0 ]; then fail "run $name ended with $got"; tail -20 "$work/$name.out" "$work/$name.log"; fi
}

run plain --snapshot-out "$work/plain.snap"
# Drawn into a small window of the display's shape: the game draws the same
# scenes through the same views at any size, so a part of the frame no
# scene draws, or one that changes with nothing moved, shows at this size
# too; and a frame drawn in software costs by the pixel.
run looked --draw --window 320 240 --frames-every "$every" --snapshot-out "$work/looked.snap"
grep -q "^snapshot task" "$work/plain.txt" || fail "the plain run printed no snapshot"
cmp -s "$work/plain.txt" "$work/looked.txt" || fail "looking at the frames changed the transcript"
cmp -s "$work/plain.snap" "$work/looked.snap" || fail "looking at the frames changed the snapshot"

summary=$(grep -E '^frames: [0-9]+ looked at' "$work/looked.out")
[ -n "$summary" ] || fail "the frames run printed no summary"
looks=$(echo "$summary" | sed -n 's/^frames: \([0-9]*\) looked at.*/\1/p')
undrawn=$(echo "$summary" | sed -n 's/.* at most \([0-9]*\) undrawn pixels.*/\1/p')
changed=$(echo "$summary" | sed -n 's/.* and \([0-9]*\) changed$/\1/p')
[ "${looks:-0}" -gt 0 ] || fail "no frame was looked at: $summary"
[ "${undrawn:-1}" -eq 0 ] || fail "frames leave pixels undrawn, where earlier frames show through: $summary"
[ "${changed:-1}" -eq 0 ] || fail "frames drawn again with nothing moved changed: $summary"
grep -q '^frames: step .* could not' "$work/looked.out" && fail "a frame could not be read back"

# The sky of the course's backdrop, from the data.
folder=$(sed -n 's/^CourseFolder *= *\([A-Za-z]*\).*/\1/p' "$data/text/Course_${course}_Data.txt")
sky=$(awk -v mesh="[Mesh $folder]" '/^\[/ { inside = ($0 == mesh) }
  inside && $1 == "Node" && $3 == "Sky" { print substr($7, 1, 6); exit }' "$data"/bundles/*.txt)
if [ -z "$sky" ]; then
  fail "the backdrop \"$folder\" of course $course has no sky"
else
  grep '^frames: step ' "$work/looked.out" >"$work/looks.txt"
  skyline=" sky $sky on \([5-9][0-9]\|100\)% "
  first=$(grep -n "$skyline" "$work/looks.txt" | head -1 | cut -d: -f1)
  shown=$(grep -c "$skyline" "$work/looks.txt")
  if [ -z "$first" ] || [ $((shown * 3)) -lt "$(wc -l <"$work/looks.txt")" ]; then
    fail "the sky $sky of \"$folder\" shows in $shown of the frames looked at"
    head -20 "$work/looks.txt"
  else
    notsky=$(tail -n +"$first" "$work/looks.txt" | grep -v "$skyline")
    [ -z "$notsky" ] || { fail "frames in the hole whose top strip is not the sky $sky of \"$folder\":"; echo "$notsky" | head -5; }
  fi
fi

# The log of the run: its lines without their time stamps ("  1234 | ").
log="$work/plain.log"
sed 's/^ *[0-9]* | //' "$log" | grep -v '^ *$' | sort | uniq -c | sort -rn |
  awk -v most=$((steps / 5)) '$1 >= most' >"$work/repeated.txt"
[ -s "$work/repeated.txt" ] && { fail "lines repeated as often as the logic steps:"; head -5 "$work/repeated.txt"; }
grep -q 'GlobalItemID:\|ItemName:\|ScaleAdjuster:' "$log" && fail "the shop's catalogue is in the log"
grep -q 'Key input down\|Key down:\|Button Down\|handler = button' "$log" && fail "key codes are in the log"
grep -q 'Unable to open file!.*\.tga\.zym' "$log" && fail "probes for optional picture copies are logged as failures"
grep -q 'Opening /ReraVurir\|(/ReraVurir' "$log" && fail "the configuration file is looked for at the file system's root"
grep -q "^Opening /*${XDG_DATA_HOME#/}/.*/ReraVurir/Default.cfg$" "$log" ||
  fail "the configuration file is not looked for in the user's folder"
[ "$status" -eq 0 ] && echo "$summary; sky $sky"
exit $status
