#!/bin/sh
# The real game opened headless with "/SKIPLOGO" in the user's "local.cfg"
# and driven by the front-end driver's script: checks that
#  - the screens built are the attract screen, the profile choice and the
#    golf foyer, in that order, and no other before the foyer;
#  - the quit question starts on No: Return answers it and the game goes
#    on, and so does Escape (the question is shown three times and goes
#    twice);
#  - Quit and Yes end the game: the script's last wait (900 steps) stops
#    short because the game is no longer running, the run ends with status
#    0 and the game shut down in order.
#   check-foyer.sh <plobsfe> <script> <work folder>
drive="$1"; script="$2"; work="$3"
. "$(dirname "$0")/fe-checks.sh"
setup "$work" "/SKIPLOGO"

"$drive" --script "$script" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
[ "$got" -eq 0 ] || { fail "the run ended with $got, not 0"; tail -20 "$work/game.log"; }
t="$work/transcript.txt"
built=$(sed -n 's/^screen \(.*\) built by step [0-9]*$/\1/p' "$t" | tr '\n' ',')
[ "$built" = "AttractScreen,Select Profile,RuvaFoyerScreen," ] ||
  fail "the screens built were \"$built\", not the attract screen, the profile choice and the foyer"
foyer=$(sed -n 's/^line [0-9]*: screen RuvaFoyerScreen as expected by step \([0-9]*\)$/\1/p' "$t")
done_at=$(sed -n 's/^done at step \([0-9]*\)$/\1/p' "$t")
if [ -z "$foyer" ] || [ -z "$done_at" ]; then
  fail "the foyer was not reached or the script did not finish"
elif [ $((done_at - foyer)) -ge 900 ]; then
  fail "the game went on after Quit and Yes (foyer at step $foyer, done at step $done_at)"
fi
[ "$(grep -c '^line [0-9]*: question shown' "$t")" -eq 3 ] || fail "the quit question was not asked three times"
[ "$(grep -c '^line [0-9]*: question gone' "$t")" -eq 2 ] || fail "Return or Escape on the quit question did not answer No"
grep -q "Out OF iPhone Main startup" "$work/game.log" || fail "the game did not shut down in order"
[ "$status" -eq 0 ] && echo "screens $built foyer at step $foyer, the game ended by step $done_at"
exit $status
