#!/bin/sh
# Checks the replay of a hole played out with the replay of its first
# stroke asked for, from the run that play-run.sh played of it as a
# player's game runs (<played run> names its files without the .txt):
#  - the run ended with status 0;
#  - the first stroke was replayed once, to the replayed turn's end, and the
#    replayed ball came to rest on exactly the bits of the ball it replays;
#  - the game saved before the replay came back byte for byte;
#  - the hole then went on as it goes without the replay: the strokes, the
#    rests and lies, the card and the profile lines of the transcript of
#    the same hole played without the replay, the step counts aside.
#   check-replay.sh <played run> <transcript without replay> <work folder>
played="$1"; plain="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

got=$(cat "$played.status" 2>/dev/null)
[ "$got" = 0 ] || { fail "the run ended with \"$got\", not 0"; tail -20 "$played.log"; }
t="$played.txt"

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
