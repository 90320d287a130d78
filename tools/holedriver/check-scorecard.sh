#!/bin/sh
# Plays a hole out and then the scorecard: the hole script's strokes, then
# after the hole Return skips the career tally and Return again takes the
# scorecard's first button, "NextHole". Checks that
#  - the scorecard screen was built when the hole ended;
#  - the choice left the game with return screen 15 (the next hole) for the
#    front end, which rebuilt its screens for it: the next-hole screen, built
#    once, started the next hole of the course;
#  - the profile was saved at the hole's end: the profile file, new in the
#    work folder, has its full size and was written after the scorecard
#    was built (the run opened the profile storage as the front end's
#    first screen does; unopened, no save is ever carried out), and a
#    second run with the same user folder reads the hole's progress back
#    from it before its first stroke.
#   check-scorecard.sh <plobsdrive> <hole script> <course> <hole> <seed> <work folder>
drive="$1"; holescript="$2"; course="$3"; hole="$4"; seed="$5"; work="$6"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

script="$work/script.txt"
{ cat "$holescript"; echo "after wait 120 return wait 60 return wait 400"; } >"$script"
"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
[ "$got" -eq 0 ] || { fail "the run ended with $got, not 0"; tail -20 "$work/game.log"; }
t="$work/transcript.txt"
grep -q '^HoleDriver: the hole ended' "$t" || fail "the hole did not end"
built=$(grep -n 'Front end builds screen ScorecardScreen' "$work/game.log" | head -1 | cut -d: -f1)
[ -n "$built" ] || fail "no scorecard screen was built"
after=$(grep '^after the hole: ' "$t")
echo "$after" | grep -q ', in the game, return screen 15$' ||
  fail "the scorecard's next-hole choice did not lead through return screen 15 into the next hole: $after"
grep -q 'Front end returns from the game to return screen 15' "$work/game.log" ||
  fail "the front end did not rebuild its screens for return screen 15"
nexthole=$(grep -c 'Front end builds screen NextHoleScreen' "$work/game.log")
[ "$nexthole" -eq 1 ] || fail "the next-hole screen was built $nexthole times, not once"
grep -q "^playing course $course hole $((hole + 1))\$" "$t" ||
  fail "the next hole played is not hole $((hole + 1)) of course $course: $(grep '^playing course' "$t")"
profile=$(find "$work/home" -name 'Profile_PROFILES.DAT' | head -1)
if [ -z "$profile" ]; then
  fail "no profile file was saved"
else
  size=$(wc -c <"$profile")
  [ "$size" -eq 675840 ] || fail "the profile file holds $size bytes, not 675840"
  saved=$(grep -n 'Profile_PROFILES.DAT.tmp' "$work/game.log" | tail -1 | cut -d: -f1)
  [ -n "$saved" ] && [ -n "$built" ] && [ "$saved" -gt "$built" ] || fail "the profile was not saved after the scorecard"
fi
# The saved profile holds the hole: a second run with the same user folder
# reads it before its first stroke (its hole progress as the first run
# printed it at the hole's end).
ended=$(sed -n 's/^profile hole progress: \(par [0-9]*[^,]*, finished [a-z]*\),.*/\1/p' "$t")
"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" --steps 1200 >"$work/transcript2.txt" 2>"$work/game2.log"
read=$(sed -n 's/.*HoleDriver: at the first stroke the profile.s hole progress: //p' "$work/game2.log")
[ -n "$ended" ] && [ "$read" = "$ended" ] || fail "the saved profile reads back as \"$read\", the hole ended with \"$ended\""
[ "$status" -eq 0 ] && echo "$after; profile read back: $read"
exit $status
