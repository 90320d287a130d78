#!/bin/sh
# Checks the end of one hole played out with the headless hole driver, from
# the two runs play-run.sh played of it (the one as a player's game runs,
# <run>.c, and the one with the step CRCs, <run>.a, each with a new profile):
#  - the runs ended with status 0 and the hole ended in the turn logic's end
#    of the game;
#  - the transcript (the driver's own lines: strokes, rests and lies, the
#    end, the snapshot's CRCs) is the checked-in one, and the second run
#    gave the same bytes (the creatures' idle clips, victory dance and
#    speech draws included);
#  - the strokes agree: the strokes the script played, the score card's
#    strokes, the team's turns, and the par result of the card's strokes;
#  - the last stroke was holed with the putter, from the green;
#  - the profile (new for the run) holds the game: its team has one game
#    played, the hole's par objective holds the card's strokes (met when
#    they are at most par) and the hole is finished.
#   check-holeout.sh <played folder> <run> <expected transcript>
from="$1"; name="$2"; expected="$3"
status=0
fail() { echo "FAIL: $*"; status=1; }

for tag in c a; do
  got=$(cat "$from/$name.$tag.status" 2>/dev/null)
  [ "$got" = 0 ] || { fail "the run $name.$tag ended with \"$got\", not 0"; tail -20 "$from/$name.$tag.log"; }
done
if ! cmp -s "$expected" "$from/$name.c.txt"; then
  fail "the transcript differs from $expected"
  diff "$expected" "$from/$name.c.txt"
fi
if ! cmp -s "$from/$name.c.txt" "$from/$name.a.txt"; then
  fail "a second run gave another transcript"
  diff "$from/$name.c.txt" "$from/$name.a.txt"
fi

t="$from/$name.c.txt"
grep -q '^HoleDriver: the hole ended in turn state 2[12] ' "$t" || fail "the hole did not end"
played=$(grep -c '^stroke [0-9]*: club [0-9] power ' "$t")
ended=$(sed -n 's/^HoleDriver: the hole ended in turn state [0-9]* after \([0-9]*\) strokes$/\1/p' "$t")
line=$(grep '^card strokes ' "$t")
card=$(echo "$line" | sed -n 's/^card strokes \([0-9]*\),.*/\1/p')
turns=$(echo "$line" | sed -n 's/.* team turns \([0-9]*\),.*/\1/p')
par=$(echo "$line" | sed -n 's/.* par \([0-9]*\), par result.*/\1/p')
result=$(echo "$line" | sed -n 's/.* par result \([0-9]*\)$/\1/p')
[ -n "$card" ] && [ -n "$turns" ] && [ -n "$par" ] && [ -n "$result" ] || fail "no card line: $line"
[ "$played" = "$card" ] || fail "the script played $played strokes, the card holds $card"
[ "$turns" = "$card" ] || fail "the team took $turns turns, the card holds $card"
[ "$ended" = "$card" ] || fail "the driver counted $ended strokes, the card holds $card"
# The par result of the card's strokes (hole in one first, then the
# strokes against par).
if [ -n "$card" ] && [ -n "$par" ]; then
  diff=$((card - par))
  if [ "$card" -eq 1 ]; then want=1
  elif [ "$diff" -ge 4 ]; then want=11
  elif [ "$diff" -le -5 ]; then want=2
  else want=$((7 + diff))
  fi
  [ "$result" = "$want" ] || fail "$card strokes on a par $par gave par result $result, not $want"
fi
last=$(grep '^stroke [0-9]*: club ' "$t" | tail -1)
echo "$last" | grep -q ': club 3 power ' || fail "the last stroke was not a putt: $last"
grep '^stroke [0-9]*: ball ' "$t" | tail -1 | grep -q ' holed,' || fail "the last stroke was not holed"
before=$(grep '^stroke [0-9]*: ball ' "$t" | tail -2 | head -1)
echo "$before" | grep -q 'lie green,' || fail "the putt was not played from the green: $before"
grep -q '^profile team games played 1$' "$t" || fail "the profile's team does not have one game played"
progress=$(sed -n 's/^profile hole progress: par \([0-9]*\).*/\1/p' "$t")
[ -n "$card" ] && [ "$progress" = "$card" ] || fail "the hole's par progress is \"$progress\", the card holds $card"
if [ -n "$card" ] && [ -n "$par" ] && [ "$card" -le "$par" ]; then
  grep -q '^profile hole progress: par [0-9]* (objective met), finished yes,' "$t" || fail "the par objective is not met"
else
  grep -q '^profile hole progress: par [0-9]*, finished yes,' "$t" || fail "the par objective is met or the hole unfinished"
fi
exit $status
