#!/bin/sh
# Plays one hole out with the headless hole driver and checks the end:
#  - the run ends with status 0 and the hole ended in the turn logic's end
#    of the game;
#  - its transcript (the driver's own lines: strokes, rests and lies, the
#    end, the snapshot's CRCs) is the checked-in one, and a second run
#    gives the same bytes (the creatures' idle clips, victory dance and
#    speech draws included);
#  - the strokes agree: the strokes the script played, the score card's
#    strokes, the team's turns, and the par result of the card's strokes;
#  - the last stroke was holed with the putter, from the green;
#  - the profile (new in the work folder) holds the game: its team has one
#    game played, the hole's par objective holds the card's strokes (met
#    when they are at most par) and the hole is finished.
#   check-holeout.sh <plobsdrive> <script> <course> <hole> <seed> <expected transcript> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; seed="$5"; expected="$6"; work="$7"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
[ "$got" -eq 0 ] || { fail "the run ended with $got, not 0"; tail -20 "$work/game.log"; }
if ! cmp -s "$expected" "$work/transcript.txt"; then
  fail "the transcript differs from $expected"
  diff "$expected" "$work/transcript.txt"
fi
rm -rf "$work/home"
"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" >"$work/transcript2.txt" 2>"$work/game2.log"
if ! cmp -s "$work/transcript.txt" "$work/transcript2.txt"; then
  fail "a second run gave another transcript"
  diff "$work/transcript.txt" "$work/transcript2.txt"
fi

t="$work/transcript.txt"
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
