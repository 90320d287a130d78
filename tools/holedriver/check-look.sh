#!/bin/sh
# Checks that a golfer at the tee finds the flag with the look keys, on a
# hole whose flag stands beyond the view of the tee shot:
#  - as the first stroke begins, the flag's foot is out of the view of the
#    camera the game scenes are drawn with;
#  - after the look-right key (keypad 6) is held, it is in view, and after
#    the look-left key is held as long, out of view again;
#  - looking is only looking: the strokes and the whole-game snapshot are
#    those of the same script with every look replaced by a wait as long.
#   check-look.sh <plobsdrive> <script> <course> <hole> <N> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; work="$6"
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The same strokes with each look held N steps replaced by a wait of N + 1
# (a look lets go of its key on the step after its count).
awk '{ for (i = 1; i < NF; ++i) if ($i == "lookleft" || $i == "lookright") { $i = "wait"; $(i + 1) += 1 } print }' \
  "$script" >"$work/waited.txt"

run() {
  name="$1"; file="$2"; shift 2
  XDG_DATA_HOME="$work/$name-home" "$drive" --hole "$course" "$hole" --script "$file" --seed 11 --steps "$steps" \
    --snapshot-out "$work/$name.snap" "$@" >"$work/$name.out" 2>"$work/$name.log"
  got=$?
  [ "$got" -eq 0 ] || { fail "run $name ended with $got"; tail -n 20 "$work/$name.out"; tail -n 20 "$work/$name.log"; }
}
run looked "$script" --draw --window 320 240
run waited "$work/waited.txt"

looks=$(grep -E '^stroke 1: looked ' "$work/looked.out" | sed 's/.*: the flag/the flag/' | tr '\n' '/')
[ "$looks" = "the flag's foot out of view/the flag's foot in view/the flag's foot out of view/" ] ||
  fail "the looks did not show the flag as they should (out, in, out): $looks"
grep -E '^(stroke [0-9]+:|steps |snapshot )' "$work/looked.out" | grep -v ': looked ' >"$work/looked.txt"
grep -E '^(stroke [0-9]+:|steps |snapshot )' "$work/waited.out" >"$work/waited.txt"
grep -q '^stroke 1: club ' "$work/waited.txt" || fail "the waited run struck no stroke"
cmp -s "$work/looked.txt" "$work/waited.txt" || { fail "looking changed the strokes"; diff "$work/looked.txt" "$work/waited.txt"; }
cmp -s "$work/looked.snap" "$work/waited.snap" || fail "looking changed the snapshot"
[ "$status" -eq 0 ] && grep -E '^stroke 1: looked ' "$work/looked.out"
exit $status
