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
#  - in the last frame looked at, the level's ground and water show in
#    their course's colours: of the points level-probes.awk picks from the
#    hole's level description, those the view shows (at least one of the
#    ground and one of the water) are drawn, in the ground, in the colour
#    of the band they lie in, and at the level's bottom, under the water,
#    nearer the water colours of the course's backdrop bundle than those
#    of any other course;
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

# The course's folder, the hole's level and its tee, from the data; the points of
# the level looked at in the drawn frames (level-probes.awk).
folder=$(sed -n 's/^CourseFolder *= *\([A-Za-z]*\).*/\1/p' "$data/text/Course_${course}_Data.txt")
level=$(tr -d '\r' <"$data/text/Course_${course}_Hole_${hole}.txt" | sed -n 's/^Level *= *\([A-Za-z0-9_]*\).*/\1/p')
tee=$(tr -d '\r' <"$data/text/Course_${course}_Hole_${hole}.txt" | sed -n 's/^GolferX *= *\([0-9]*\).*/\1/p')
if ! awk -v tee=$((2 * ${tee:-0})) -f "$(dirname "$0")/level-probes.awk" "$data/levels/$folder/$level.txt" \
  >"$work/probes.txt" 2>&1 ||
  [ ! -s "$work/probes.txt" ]; then
  fail "no ground to look at in the level \"$folder/$level\" of course $course hole $hole"
fi
probes=$(awk '{ printf " --probe %d %d", $1, $2 }' "$work/probes.txt")
# The water colours of each course's backdrop bundle (the description named
# as the course's folder, in any case): "folder RRGGBB" per water bitmap.
for data_file in "$data"/text/Course_[0-9]_Data.txt; do
  other=$(sed -n 's/^CourseFolder *= *\([A-Za-z]*\).*/\1/p' "$data_file")
  wanted=$(echo "$other.txt" | tr '[:upper:]' '[:lower:]')
  for bundle in "$data"/bundles/*.txt; do
    [ "$(basename "$bundle" | tr '[:upper:]' '[:lower:]')" = "$wanted" ] || continue
    awk -v who="$other" '/^\[/ { water = ($0 ~ /^\[Bitmap Water(Back|Top)/) }
      water && $1 == "Colour" { print who, substr($3, 1, 6) }' "$bundle"
  done
done >"$work/waters.txt"
grep -q "^$folder " "$work/waters.txt" || fail "the backdrop of \"$folder\" has no water colours"

run plain --snapshot-out "$work/plain.snap"
# Drawn into a small window of the display's shape: the game draws the same
# scenes through the same views at any size, so a part of the frame no
# scene draws, or one that changes with nothing moved, shows at this size
# too; and a frame drawn in software costs by the pixel.
# shellcheck disable=SC2086 # the probes are separate words
run looked --draw --window 320 240 --frames-every "$every" $probes --snapshot-out "$work/looked.snap"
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

# The ground and the water in the last frame looked at, where the view
# shows them: each band in its colour, each channel within the tolerance
# (the land's texture is filtered between texels); the water, drawn
# see-through over the land at the level's bottom, nearer the water colours
# of its own course than those of any other course.
last=$(grep '^frames: step ' "$work/looked.out" | tail -1 | sed -n 's/^frames: step \([0-9]*\),.*/\1/p')
grep "^probe: step ${last:-0}, " "$work/looked.out" >"$work/lastprobes.txt"
channels() { printf '%d %d %d' "0x$(echo "$1" | cut -c1-2)" "0x$(echo "$1" | cut -c3-4)" "0x$(echo "$1" | cut -c5-6)"; }
near() {
  # shellcheck disable=SC2046 # the channels are separate words
  set -- $(channels "$1") $(channels "$2")
  for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do
    [ "$d" -le 12 ] && [ "$d" -ge -12 ] || return 1
  done
}
nearest_water() {
  # shellcheck disable=SC2046 # the channels are separate words
  set -- $(channels "$1")
  while read -r who colour; do
    echo "$who $(channels "$colour")"
  done <"$work/waters.txt" | awk -v r="$1" -v g="$2" -v b="$3" '
    { d = ($2 - r) ^ 2 + ($3 - g) ^ 2 + ($4 - b) ^ 2; if (!seen || d < best) { best = d; who = $1; seen = 1 } }
    END { print who }'
}
ground=0
water=0
while read -r x row colour what; do
  got=$(sed -n "s/^probe: step [0-9]*, level $x $row, screen [0-9]* [0-9]*, colour \([0-9A-F]*\)$/\1/p" \
    "$work/lastprobes.txt")
  [ -n "$got" ] || continue
  if [ "$what" = water ]; then
    water=$((water + 1))
    who=$(nearest_water "$got")
    [ "$who" = "$folder" ] || fail "the water of \"$folder/$level\" at ($x, $row) is drawn $got, nearer the water of \"$who\""
  else
    ground=$((ground + 1))
    near "$got" "$colour" || fail "$what of \"$folder/$level\" at ($x, $row) is drawn $got, not $colour"
  fi
done <"$work/probes.txt"
if [ "$ground" -lt 1 ] || [ "$water" -lt 1 ]; then
  fail "the last frame shows $ground points of the ground and $water of the water of \"$folder/$level\""
  cat "$work/lastprobes.txt"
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
[ "$status" -eq 0 ] && echo "$summary; sky $sky; $ground points of the ground and $water of the water"
exit $status
