#!/bin/sh
# Plays one hole out with the replay of its first stroke asked for, and
# checks the replay:
#  - the run ends with status 0;
#  - the first stroke was replayed once, to the replayed turn's end, and the
#    replayed ball came to rest on exactly the bits of the ball it replays;
#  - the game saved before the replay came back byte for byte;
#  - the hole then went on as it goes without the replay: the strokes, the
#    rests and lies, the card and the profile lines of the transcript of
#    the same hole played without the replay, the step counts aside.
#   check-replay.sh <plobsdrive> <script> <course> <hole> <seed> <transcript without replay> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; seed="$5"; plain="$6"; work="$7"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
[ "$got" -eq 0 ] || { fail "the run ended with $got, not 0"; tail -20 "$work/game.log"; }
t="$work/transcript.txt"

replays=$(grep -c '^replay ' "$t")
[ "$replays" = 1 ] || fail "$replays replays, not 1"
line=$(grep '^replay ' "$t")
echo "$line" | grep -q '^replay 1 of stroke 1: ' || fail "not the first stroke replayed: $line"
echo "$line" | grep -q ', replayed to its end at ' || fail "the replay did not come to the replayed turn's end: $line"
echo "$line" | grep -q ': same bits;' || fail "the replayed ball rests elsewhere: $line"
echo "$line" | grep -q '; restored game identical (' || fail "the game saved before the replay came back otherwise: $line"

# The transcripts without their step counts, the replay line and the final
# snapshot's CRCs (the replay's own steps and records are in that one).
strip() {
  grep -v '^replay ' "$1" | grep -v '^snapshot ' | grep -v '^steps ' |
    sed -e 's/ released at step [0-9]*$//' -e 's/, turn over at step [0-9]*$//'
}
strip "$plain" >"$work/plain.txt"
strip "$t" >"$work/replayed.txt"
if ! cmp -s "$work/plain.txt" "$work/replayed.txt"; then
  fail "after the replay the hole went otherwise than without it"
  diff "$work/plain.txt" "$work/replayed.txt"
fi
exit $status
