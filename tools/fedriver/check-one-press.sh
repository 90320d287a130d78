#!/bin/sh
# The real game opened headless on its title screen and driven by the
# front-end driver's script: checks that
#  - the Return that leaves the title screen, still held when the foyer
#    comes, opens nothing there: the screens built are the title screen,
#    the profile choice and the foyer, and the next one is the one clicked
#    (Options), with the foyer's cursor on Single Player;
#  - a screen opened by a click keeps its cursor where it puts it (Video,
#    Golf Roster) while the pointer rests over another of its rows, and a
#    click there without a move acts on that row (Controls opens);
#  - the pointer, once it moves, takes the cursor (Game Type).
#   check-one-press.sh <plobsfe> <script> <work folder>
drive="$1"; script="$2"; work="$3"
. "$(dirname "$0")/fe-checks.sh"
setup "$work" ""

"$drive" --script "$script" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
[ "$got" -eq 0 ] || { fail "the run ended with $got, not 0"; tail -20 "$work/game.log"; }
t="$work/transcript.txt"
built=$(sed -n 's/^screen \(.*\) built by step [0-9]*$/\1/p' "$t" | head -4 | tr '\n' ',')
[ "$built" = "AttractScreen,Select Profile,RuvaFoyerScreen,RuvaOptionsScreen," ] ||
  fail "the screens built first were \"$built\", not the title, the profile choice, the foyer and Options"

# rows <n>: what the n-th "rows" of the script printed.
rows() {
  line=$(grep -n '^rows$' "$script" | sed -n "${1}p" | cut -d: -f1)
  grep "^line $line: " "$t" | sed 's/^line [0-9]*: //'
}
# cursor <n> <cell>: the n-th rows have the cell under the cursor.
cursor() {
  rows "$1" | grep -qxF "$2 (cursor)" || { fail "rows $1 lack \"$2 (cursor)\":"; rows "$1"; }
}
cursor 1 "cell Single Player of RuvaFoyerSelect"
cursor 2 "cell Video of RuvaOptionsSelect"
cursor 3 "cell Ruva Roster of Options"
cursor 4 "cell Game Type of Options"
grep -q '^line [0-9]*: screen ControllerScreenPC as expected' "$t" ||
  fail "a click on Controls where the pointer rested did not open it"
[ "$status" -eq 0 ] && echo "screens $built the cursors where the screens put them"
exit $status
