#!/bin/sh
# Plays holes with one golfer of the computer alone (ComputerAlone.txt,
# seed 11 unless --seed gives another), each to the cup, and checks for
# each:
#  - the run ends with status 0 once the hole ended, its ball holed;
#  - every stroke was the computer's, and the card counts as many;
#  - the card's strokes are at most the hole's par + 6;
# and, with --walk, that over the holes played the golfer walked to its
# ball at least once (a ball at rest within a walk of it on walkable
# ground): the holes and the seed must give the computer a stroke that
# leaves its ball that near and not in the cup; with --carried, that a
# cable car carried the computer's ball and dropped it (the computer
# presses for the drop; a car carries a ball round for ever otherwise).
# A hole the open list names (course, hole and why, a line each) is played
# and its strokes printed, but it fails only if it now passes: the list
# must then lose its line.
#   check-computer-holes.sh <plobsdrive> <script> <open list> <work folder> [--seed <n>] [--walk]
#                           [--carried] <course:hole>...
drive="$1"; script="$2"; open="$3"; work="$4"; shift 4
seed=11; walk=""; carried=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --walk) walk=1; shift ;;
    --carried) carried=1; shift ;;
    *) break ;;
  esac
done
rm -rf "$work"; mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

for pair in "$@"; do
  course=${pair%%:*}; hole=${pair#*:}
  name="course${course}_hole$hole"
  export XDG_DATA_HOME="$work/$name.home"
  "$drive" --hole "$course" "$hole" --script "$script" --computer 1 --seed "$seed" --budget 30000 \
    >"$work/$name.txt" 2>"$work/$name.log"
  got=$?
  t="$work/$name.txt"
  why=""
  [ "$got" -eq 0 ] || why="the run ended with $got: $(grep '^HoleDriver: stuck' "$t")"
  if [ -z "$why" ]; then
    grep -q '^HoleDriver: the hole ended in turn state 2[12] ' "$t" || why="the hole did not end"
  fi
  strokes=$(sed -n 's/^card strokes \([0-9]*\), .*, par \([0-9]*\), .*/\1/p' "$t")
  par=$(sed -n 's/^card strokes \([0-9]*\), .*, par \([0-9]*\), .*/\2/p' "$t")
  played=$(grep -c "^stroke [0-9]*: \(the computer's \)\{0,1\}ball " "$t")
  computer=$(grep -c "^stroke [0-9]*: the computer's ball" "$t")
  if [ -z "$why" ]; then
    if [ -z "$strokes" ] || [ -z "$par" ] || [ "$par" -eq 0 ]; then
      why="no card strokes or par"
    elif [ "$played" -ne "$computer" ]; then
      why="$played strokes, $computer of them the computer's"
    elif ! grep -q "^stroke $strokes: the computer's ball holed" "$t"; then
      why="the card's $strokes strokes are not the $computer played, the last holed"
    elif [ "$strokes" -gt $((par + 6)) ]; then
      why="$strokes strokes, more than par $par + 6"
    fi
  fi
  listed=$(awk -v c="$course" -v h="$hole" '$1 == c && $2 == h' "$open")
  if [ -z "$why" ]; then
    echo "course $course hole $hole: $strokes strokes, par $par"
    [ -n "$listed" ] && fail "course $course hole $hole is holed in $strokes (par $par) but listed open in $open"
  elif [ -n "$listed" ]; then
    echo "course $course hole $hole (listed open): $why"
  else
    fail "course $course hole $hole: $why"
    tail -5 "$work/$name.log"
  fi
done
if [ -n "$walk" ]; then
  cat "$work"/*.txt 2>/dev/null | grep -q "^stroke [0-9]*: the computer's ball at rest.*then walked to the ball" ||
    fail "over the holes played the computer's golfer never walked to its ball"
fi
if [ -n "$carried" ]; then
  cat "$work"/*.txt 2>/dev/null | grep -q "^stroke [0-9]*: a cable car dropped the computer's ball" ||
    fail "over the holes played no cable car dropped the computer's ball"
fi
exit $status
