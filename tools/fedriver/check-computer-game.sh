#!/bin/sh
# A hot-seat match with the computer's golfers played from the front end in
# the real game, headless (/SKIPLOGO in the user's "local.cfg", every
# eighth step drawn: each shot is drawn as it is taken, and the logic runs
# the same turns whatever is drawn), by a script that hands some of the profile's golfers
# to the computer and plays the others' strokes by keys (golfer names are
# single words); checks that
#  - the run ends with status 0: every screen, turn and shot of the script
#    came, the scorecard among them;
#  - the computer took turns, and played from more than one place (the
#    balls moved between them);
#  - the scorecard of the hole holds both golfers, each with strokes, the
#    computer's golfers together at least one for each turn it took (more
#    only for a penalty), the player's golfers (those not handed to the
#    computer) together exactly the strokes the script keyed (its Space
#    presses held for a count of steps, "key space N"; a bare "key space",
#    a tap, takes the club chosen in the bag), one in each turn the player
#    took;
#  - every golfer on the card put a ball into the hole, in a turn of its
#    own kind (the computer's or the player's);
#  - the scorecard's shot reads, with the OCR reader, as the scorecard of
#    Britannia's first hole with its Leave Course button;
#  - with --twice, a second run of the same script, side by side with the
#    first, takes the same turns from the same places and ends with the
#    same card;
#  - the game's log of each run is clean (clean_log in fe-checks.sh).
#   check-computer-game.sh [--twice] <plobsfe> <script> <table> <work folder>
twice=""
[ "$1" = "--twice" ] && { twice=1; shift; }
drive="$1"; script="$2"; table="$3"; work="$4"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work"

# play <folder>: one run of the script, its user's files, shots, transcript
# and log in the folder; its status in the folder's "status" file.
play() {
  user_config "$1/home" "/SKIPLOGO"
  XDG_DATA_HOME="$1/home" "$drive" --draw-every 8 --script "$script" --out "$1/" >"$1/transcript.txt" 2>"$1/game.log"
  echo $? >"$1/status"
}
if [ -n "$twice" ]; then
  mkdir -p "$work/again"
  play "$work/again" &
  again=$!
fi
play "$work"
[ -n "$twice" ] && wait "$again"
t="$work/transcript.txt"
for run in "$work" ${twice:+"$work/again"}; do
  got=$(cat "$run/status")
  if [ "$got" -ne 0 ]; then
    fail "the run in $run ended with $got, not 0"
    grep 'FAILED' "$run/transcript.txt"
    tail -20 "$run/game.log"
    exit 1
  fi
  clean_log "$run/game.log"
done
names=$(sed -n 's/^line [0-9]*: golfer [0-9]*, \(.*\), is the computer.s$/\1/p' "$t")
[ -n "$names" ] || fail "no golfer was handed to the computer"
turns=$(grep -c "^computer's turn [0-9]* up at step" "$t")
[ "$turns" -ge 2 ] || fail "the computer's golfers took $turns turns, not two or more"
places=$(sed -n "s/^computer's turn [0-9]* up at step [0-9]*, its golfer at \(.*\)$/\1/p" "$t" | sort -u | wc -l)
[ "$places" -ge 2 ] || fail "the computer played every turn from the same place"

# The card: two golfers, each with strokes; the computer's golfers as many
# together as the computer's turns, or more for a ball lost.
players=$(grep -c '^line [0-9]*: card of hole 1: ' "$t")
[ "$players" -eq 2 ] || fail "the card holds $players golfers, not 2"
sum=0
for name in $names; do
  n=$(sed -n "s/^line [0-9]*: card of hole 1: $name, \([0-9]*\) strokes$/\1/p" "$t")
  if [ -z "$n" ] || [ "$n" -lt 1 ]; then
    fail "the computer's golfer $name shows \"$n\" strokes on the card"
  else
    sum=$((sum + n))
  fi
done
[ "$sum" -ge "$turns" ] || fail "the card shows $sum strokes of the computer's golfers for its $turns turns"
grep '^line [0-9]*: card of hole 1: ' "$t" | grep -q ', 0 strokes$' && fail "a golfer has no strokes on the card"

# The player's golfers: those on the card the computer was not handed.
mine=$(sed -n 's/^line [0-9]*: card of hole 1: \(.*\), [0-9]* strokes$/\1/p' "$t" | grep -vxF "$names")
myturns=$(grep -c "^player's turn [0-9]* up at step" "$t")
# A stroke is Space held for the steps of its power; a tap of Space with
# no count takes the club chosen in the bag.
keyed=$(grep -c '^[[:space:]]*key[[:space:]][[:space:]]*space[[:space:]][[:space:]]*[0-9]' "$script")
if [ -n "$mine" ]; then
  mysum=0
  for name in $mine; do
    n=$(sed -n "s/^line [0-9]*: card of hole 1: $name, \([0-9]*\) strokes$/\1/p" "$t")
    mysum=$((mysum + ${n:-0}))
  done
  [ "$myturns" -ge 1 ] || fail "the player's golfers $mine took no turn"
  [ "$myturns" -eq "$keyed" ] || fail "the player's golfers took $myturns turns for the script's $keyed strokes"
  [ "$mysum" -eq "$keyed" ] || fail "the card shows $mysum strokes of the player's golfers, not the $keyed keyed"
else
  [ "$myturns" -eq 0 ] || fail "the player took $myturns turns with no golfer of their own on the card"
fi
# Every golfer holed out, each in a turn of its own kind.
for name in $names; do
  grep -q "^ball in the hole at step [0-9]*, played by the computer's golfer $name$" "$t" ||
    fail "the computer's golfer $name put no ball into the hole"
done
for name in $mine; do
  grep -q "^ball in the hole at step [0-9]*, played by the player's golfer $name$" "$t" ||
    fail "the player's golfer $name put no ball into the hole"
done

shot="$work/scorecard.bmp"
if [ -f "$shot" ]; then
  python3 "$here/screentext.py" "$shot" --table "$table" --png "$work/scorecard.png" \
    "{FEText.Course.England} {FEText.Hole} 1" Text.LeaveCourse ||
    fail "the scorecard does not read as Britannia's first hole's"
else
  fail "no shot of the scorecard"
fi
# The shots of the turns stay as PNG files for people to look at.
if command -v convert >/dev/null; then
  for s in "$work"/*.bmp; do
    [ -f "$s" ] && [ "$s" != "$shot" ] && convert "$s" "${s%.bmp}.png"
  done
fi
# The second run: the same turns from the same places, the same balls in
# the hole, the same card.
if [ -n "$twice" ]; then
  played() { grep "^computer's turn\|^player's turn\|^ball in the hole\|card of hole" "$1"; }
  played "$t" >"$work/played.txt"
  played "$work/again/transcript.txt" >"$work/again/played.txt"
  cmp -s "$work/played.txt" "$work/again/played.txt" ||
    fail "the second run played otherwise: $(diff "$work/played.txt" "$work/again/played.txt" | head -5)"
fi
[ "$status" -eq 0 ] && grep "^computer's turn\|^player's turn\|^ball in the hole\|card of hole" "$t"
exit $status
