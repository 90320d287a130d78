#!/bin/sh
# The questions and messages of the set-up screens, and the choices the
# set-up screens keep, as two players meet them: two real games, headless,
# each driven by its own front-end script, on a Steam hub of their own
# that steps them in lockstep (SetUpQuestionsHost.txt and
# SetUpQuestionsJoiner.txt say what each does). Once the joiner is back in
# the host's lobby the second time, the hub is ended: both lose the
# connection to the network. Checks that
#  - both runs end with status 0: every screen, question and wait came;
#  - after each question or message closed (the audio settings' discard
#    question answered No, the local match set-up's leave question
#    answered No, the network set-up's question whether to start a lobby
#    answered No, the message that the connection was lost), the input
#    focus is on a window of the screen on show and the keys move its
#    cursor, and Escape leaves it;
#  - the discard question names the player (the Steam user's name of a
#    new profile) and starts on No;
#  - the hot seat's two golfers stay in the match after Game Type and back,
#    and its quick game then offers Create Game;
#  - the join form keeps the team chosen on the set-up, and the set-up
#    shown after leaving the lobby and after the lost connection holds the
#    match type, players and team the player chose, not those of the join;
#  - each game's log is clean (clean_log in fe-checks.sh).
#   check-set-up-questions.sh <plobsfe> <steamhub> <host script> <joiner script> <table> <work folder>
drive="$1"; hub="$2"; hostScript="$3"; joinScript="$4"; table="$5"; work="$6"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work"

# The host's account is the hub's first and the joiner's its second.
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS users(account INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL)")
db.executemany("INSERT INTO users(name) VALUES(?)", [("host",), ("joiner",)])
db.commit()' "$work/hub.db" || { fail "the hub's users could not be written"; exit 1; }
"$hub" --listen 127.0.0.1:0 --db "$work/hub.db" --lockstep --port-file "$work/port" >"$work/hub.log" 2>&1 &
hubPid=$!
trap 'kill "$hubPid" 2>/dev/null' EXIT
# Until the hub has bound its port (a bound far above a slow machine's
# need), or has ended without.
waited=0
while [ ! -s "$work/port" ]; do
  kill -0 "$hubPid" 2>/dev/null || { fail "the hub ended before it listened"; cat "$work/hub.log"; exit 1; }
  [ "$waited" -lt 1200 ] || { fail "the hub did not listen within two minutes"; exit 1; }
  sleep 0.1
  waited=$((waited + 1))
done
address="127.0.0.1:$(cat "$work/port")"

# play <name> <script>: one game, its own user folder and Steam user, in the
# background; its transcript and log in the work folder.
play() {
  user_config "$work/$1-home" "/SKIPLOGO"
  mkdir -p "$work/$1"
  XDG_DATA_HOME="$work/$1-home" ZYM_STEAM_HUB="$address" ZYM_STEAM_USER="$1" ALSOFT_DRIVERS=none \
    "$drive" --draw-every 4 --lockstep 1 --script "$2" --out "$work/$1/" >"$work/$1.txt" 2>"$work/$1.log" &
}
play host "$hostScript"
hostPid=$!
play joiner "$joinScript"
joinPid=$!

# The hub goes once the joiner is in the host's lobby the second time (the
# drivers write their transcripts out as they go), or once a game has
# ended without getting there; a bound of half an hour for a slow machine.
lobbies() { grep -c '^line [0-9]*: Steam lobby of 2 members at step' "$work/joiner.txt" 2>/dev/null; }
waited=0
while [ "$(lobbies)" -lt 2 ] && kill -0 "$hostPid" 2>/dev/null && kill -0 "$joinPid" 2>/dev/null &&
  [ "$waited" -lt 18000 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
[ "$(lobbies)" -ge 2 ] || fail "the joiner did not come back into the host's lobby"
kill "$hubPid" 2>/dev/null
wait "$hostPid"; hostGot=$?
wait "$joinPid"; joinGot=$?
for pair in host:$hostGot joiner:$joinGot; do
  name="${pair%%:*}"; got="${pair#*:}"
  if [ "$got" -ne 0 ]; then
    fail "the $name's run ended with $got, not 0"
    grep 'FAILED\|not come\|did not' "$work/$name.txt"
    tail -20 "$work/$name.log"
  fi
  clean_log "$work/$name.log"
done

# rows <name> <n>: what the n-th "rows" of the name's script printed, with
# its line number taken off.
rows() {
  line=$(sed -n 's/^line \([0-9]*\): \(row\|cell\|focus\|no window\) .*/\1/p' "$work/$1.txt" | uniq | sed -n "${2}p")
  [ -n "$line" ] && sed -n "s/^line $line: //p" "$work/$1.txt"
}
# expect <name> <n> <what> <text>...: the n-th rows of the name hold a line
# that starts with each text.
expect() {
  name="$1"; n="$2"; what="$3"; shift 3
  got=$(rows "$name" "$n")
  for want in "$@"; do
    printf '%s\n' "$got" | awk -v want="$want" 'index($0, want) == 1 { found = 1 } END { exit !found }' ||
      fail "$what: the $name's rows $n lack \"$want\""
  done
}
focused="a window of the screen on show"

# The audio settings' question: it names the player and starts on No; No
# keeps the screen, whose keys work.
grep -qF "question ss on the stack: \"Discard the changes to host's settings?\", the cursor on Option1" \
  "$work/host.txt" || fail "the discard question does not name the player or does not start on No"
expect host 1 "the audio settings after No" "focus on Music, $focused"
# The question whether to start a lobby, answered No; the connection lost.
grep -qF 'question cmsu on the stack: "WiFi.Req.StartLobby", the cursor on Option0' "$work/host.txt" ||
  fail "the search that found nothing did not ask whether to start a lobby"
expect host 2 "the set-up after No" "row Start: Start game (cursor)" "focus on Start, $focused"
expect host 3 "the set-up's Up after No" "row FilterDistance: Search distance = World (cursor)" \
  "focus on FilterDistance, $focused"
grep -qF 'question wfe on the stack: "Net.Err.Sleep"' "$work/host.txt" || fail "the host heard nothing of the lost hub"
rows host 4 | grep -q "^focus on .*, $focused\$" || fail "the host's set-up has no focus after the message"
[ "$(rows host 4 | grep '(cursor)')" != "$(rows host 5 | grep '(cursor)')" ] ||
  fail "Up did not move the host's cursor after the message"
for name in host joiner; do
  grep -q "^line [0-9]*: screen MultiPlayer as expected" "$work/$name.txt" ||
    fail "Escape did not leave the $name's set-up after the message"
done

# The hot seat: both golfers stay after Game Type and back.
for n in 1 2; do
  expect joiner "$n" "the hot seat" "cell Golfer of PlayersList = 1" "cell Golfer of PlayersList = 2" \
    "cell Ruva Roster of Options (done)"
done
expect joiner 3 "the hot seat after the quick game" "cell Create game of Options (cursor)"
# The local match set-up's question answered No.
rows joiner 4 | grep -q "^focus on .*, $focused\$" || fail "the local match set-up has no focus after No"
# The set-up's choices, the join form's team, and the set-up after the
# lobby and after the lost connection.
chosen="row SelectTeam: Team = Wumble|row SelectPlayers: Players = 3|row SelectMatchType: Match type = Player"
IFS='|'
expect joiner 5 "the choices made" $chosen
expect joiner 6 "the join form" "row SelectTeam: Team = Wumble"
expect joiner 7 "the set-up after leaving the lobby" $chosen
expect joiner 8 "the set-up after the lost connection" $chosen
unset IFS
rows joiner 8 | grep -q "^focus on .*, $focused\$" || fail "the joiner's set-up has no focus after the message"
[ "$(rows joiner 8 | grep '(cursor)')" != "$(rows joiner 9 | grep '(cursor)')" ] ||
  fail "Up did not move the joiner's cursor after the message"

# The shots read: the discard question, the question whether to start a
# lobby and the lost connection's message.
read_shot() {
  name="$1"; shot="$2"; shift 2
  [ -f "$work/$name/$shot" ] || { fail "the $name's script wrote no $shot"; return; }
  python3 "$here/screentext.py" "$work/$name/$shot" --table "$table" --png "$work/$name/${shot%.*}.png" "$@" ||
    fail "the $name's $shot does not read as its texts"
}
read_shot host discard.bmp "Discard the changes to host's settings?" FEText.Yes FEText.No
read_shot host askhost.bmp WiFi.Req.StartLobby FEText.Yes FEText.No
read_shot host lost.bmp Net.Err.Sleep FEText.Okay
[ "$status" -eq 0 ] && echo "every question and message gave the keys back, and the set-ups kept what was chosen"
exit $status
