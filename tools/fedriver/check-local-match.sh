#!/bin/sh
# A local match against a computer team, set up from the front end in the
# real game, headless (/SKIPLOGO in the user's "local.cfg", every eighth
# step drawn; each shot is drawn as it is taken), by a script that creates a team in the local match set-up,
# makes it the computer's in the team editor and starts the match with one
# of the person's golfers; checks that
#  - the run ends with status 0: every screen, turn and shot of the script
#    came;
#  - the way went through the multiplayer menu's Local Match to the local
#    match set-up, into the team editor and back, and never through the
#    hot-seat set-up;
#  - the set-up started the custom game on course 0, hole 0, with two
#    teams;
#  - the person's golfer took the first turn, the computer's team the next,
#    and the computer's second turn started away from the tee (its own
#    stroke moved its ball);
#  - both played the hole out: each put a ball into the hole in a turn of
#    its own kind, and the card holds both teams, the person's golfer with
#    exactly the strokes the script keyed (its Space presses held for a
#    count of steps, "key space N"; a bare "key space" takes the club chosen
#    in the bag), one in each of its turns, and the computer's team with one
#    stroke for each of its turns;
#  - the scorecard's shot shows each team's strokes against the hole's par,
#    for the hole and in total, as the card holds them, with the match's
#    Replay Match and Leave Course buttons;
#  - Leave Course brought the front end back to the local match set-up,
#    still holding both teams, not to the hot-seat screens;
#  - the rows of the multiplayer menu and of the set-up, as it opens and
#    after the match, are drawn in full white, not under their box's
#    panel;
#  - the shots read, with the OCR reader, as the multiplayer menu, the
#    empty set-up, the editor's set-up tab with its title and the computer
#    chosen, its Forts row naming a fort and its Save and exit (inside the
#    editor's box, clear of the tool tip), the set-up holding the person's
#    golfer and the computer team, and the hole's HUD naming the golfer
#    whose turn it is;
#  - the game's log of the run is clean (clean_log in fe-checks.sh).
#   check-local-match.sh <plobsfe> <script> <table> <work folder>
drive="$1"; script="$2"; table="$3"; work="$4"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work" "/SKIPLOGO"

"$drive" --draw-every 8 --script "$script" --out "$work/" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
t="$work/transcript.txt"
if [ "$got" -ne 0 ]; then
  fail "the run ended with $got, not 0"
  grep 'FAILED' "$t"
  tail -20 "$work/game.log"
  exit 1
fi

# The screens built, in order, from the foyer to the game, its scorecard
# and the screen Leave Course comes back to.
built=$(sed -n 's/^screen \([A-Za-z_ ]*\) built by step [0-9]*$/\1/p' "$t" | grep -v '^AttractScreen$\|^Select Profile$' |
  tr '\n' ' ')
[ "$built" = "RuvaFoyerScreen MultiPlayer GameSetUp CustomiseTeamScreen GameSetUp ScorecardScreen RuvaMultiplayerScreen GameSetUp " ] ||
  fail "the screens built were \"$built\""
grep -q '\*\*\* SetupCustomRuvaGame - uCourse 0, uHole 0, num teams = 2\*\*\*' "$work/game.log" ||
  fail "the set-up did not start a custom game of two teams on course 0, hole 0"

# The turns: the person's first, then the computer's; the computer's second
# from where its stroke took the ball.
first=$(grep -m1 "^\(computer's\|player's\) turn 1 up" "$t")
case "$first" in
  "player's turn 1 up"*) ;;
  *) fail "the first turn was not the person's golfer's: \"$first\"" ;;
esac
turns=$(grep -c "^computer's turn [0-9]* up at step" "$t")
[ "$turns" -ge 2 ] || fail "the computer's team took $turns turns, not two or more"
places=$(sed -n "s/^computer's turn [0-9]* up at step [0-9]*, its golfer at \(.*\)$/\1/p" "$t" | sort -u | wc -l)
[ "$places" -ge 2 ] || fail "the computer played every turn from the same place: its stroke did not move its ball"

# The card: the person's golfer and the computer's team, each with the
# strokes of its turns; both holed out.
strokes() { sed -n "s/^line [0-9]*: card of hole 1: $1, \([0-9]*\) strokes$/\1/p" "$t"; }
players=$(grep -c '^line [0-9]*: card of hole 1: ' "$t")
[ "$players" -eq 2 ] || fail "the card holds $players teams, not 2"
mine=$(strokes Flimzo)
theirs=$(strokes Robo)
myturns=$(grep -c "^player's turn [0-9]* up at step" "$t")
keyed=$(grep -c '^[[:space:]]*key[[:space:]][[:space:]]*space[[:space:]][[:space:]]*[0-9]' "$script")
[ "$myturns" -eq "$keyed" ] || fail "the person's golfer took $myturns turns for the script's $keyed strokes"
[ "${mine:-0}" -eq "$keyed" ] || fail "the card shows \"$mine\" strokes of the person's golfer, not the $keyed keyed"
[ "${theirs:-0}" -eq "$turns" ] || fail "the card shows \"$theirs\" strokes of the computer's team for its $turns turns"
grep -q "^ball in the hole at step [0-9]*, played by the player's golfer Flimzo$" "$t" ||
  fail "the person's golfer put no ball into the hole"
grep -q "^ball in the hole at step [0-9]*, played by the computer's golfer Robo$" "$t" ||
  fail "the computer's team put no ball into the hole"

# What a person sees on the way.
read_shot() {
  shot="$1"; shift
  if [ -f "$work/$shot" ]; then
    python3 "$here/screentext.py" "$work/$shot" --table "$table" --png "$work/${shot%.*}.png" "$@" >"$work/${shot%.*}.txt" ||
      fail "$shot does not read as its texts: $(grep 'MISSING\|has no text' "$work/${shot%.*}.txt" | head -3)"
  else
    fail "the script wrote no $shot"
  fi
}
# The rows' white text in full where a row of each box menu stands: no
# box panel drawn over its own rows.
light_rows() {
  shot="$1"; shift
  [ -f "$work/$shot" ] && { python3 "$here/shotpixels.py" "$work/$shot" "$@" >"$work/${shot%.*}.pixels.txt" ||
    fail "$shot shows its rows dimmed: $(grep 'too few' "$work/${shot%.*}.pixels.txt" | head -2)"; }
}
light_rows multiplayer.bmp light:410,385,205,40,300
light_rows setup.bmp light:150,222,200,36,300
light_rows after.bmp light:150,222,200,36,300 light:340,395,280,36,300
# (Greyed rows are left out: "Network Game" without Steam, "Start game"
# before two teams are added.)
read_shot multiplayer.bmp FEText.MultiPlayer FEText.Hotseat FEText.LocalMatch
read_shot setup.bmp FEText.LocalMatch FEText.AddTeam FEText.Scheme FEText.ViewTeamStandings
read_shot editor.bmp FEText.EditTeamSetup FEText.Speech FEText.Control FEText.CPU FEText.Personality \
  FEText.CPUPersonality2
# The set-up tab scrolled down: its Forts row names a fort (a new team's
# first, the clock tower).
read_shot editorsave.bmp FEText.EditTeamSetup FEText.Forts FEText.Fort7 FEText.SaveAndExit
read_shot teams.bmp FEText.AddTeam FEText.StartGame Flimzo "Robo {Text.Icon.CPU}"
read_shot player1.bmp "Flimzo 0" "{FEText.Par} 4 {Text.Gshot} 1"
read_shot computer1.bmp "Robo 0" "{FEText.Par} 4 {Text.Gshot} 1"
# The scorecard: each team's strokes against the hole's par (4), for the
# hole and in total (the same, for a match of one hole).
delta() {
  d=$(($1 - 4))
  [ "$d" -gt 0 ] && d="+$d"
  echo "$d $d"
}
read_shot scorecard.bmp "{FEText.Course.England} {FEText.Hole} 1" FEText.ReplayMatch Text.LeaveCourse \
  "$(delta "${mine:-0}")" "$(delta "${theirs:-0}")"
# Back at the set-up, both teams still added and the match ready to start
# again.
read_shot after.bmp FEText.LocalMatch FEText.StartGame Flimzo "Robo {Text.Icon.CPU}"
clean_log "$work/game.log"
[ "$status" -eq 0 ] && grep "^computer's turn\|^player's turn\|^ball in the hole\|card of hole" "$t"
exit $status
