#!/bin/sh
# Two players meet in a network game by what the screens show: two real
# games, headless, each driven by its own front-end script, sign in to a
# Steam hub of their own that steps them in lockstep (so that they meet at
# the same steps however busy the machine is). The host goes from the
# foyer through Multiplayer, Network Game (a game of golf: the "Golf"
# scheme) and Create Lobby to the game lobby; the joiner through Network
# Game and Show games, browses the games list and joins the host's game
# from it, playing its profile's second golfer. The host's lobby takes any of
# two to four players, so that it starts when the host starts it. In the
# lobby each says a line, the host marks ready by Return and the joiner by
# a click on its ready control, and the host's click on "Start game"
# starts the match, which both enter. Then the hole is played out: each
# game's golfer takes the strokes its script keys in its own turns, the
# other game's turns are the peer's, until both balls are in the hole; both
# show the card of the two golfers and leave the course to the golf main
# menu.
# Checks that
#  - both runs end with status 0: every screen, wait and shot came;
#  - each game's transcript shows the way it went;
#  - the shots read back with the OCR reader: the set-up form, the games
#    list with the host's game, the join form, and both lobbies with the
#    players' names, their ready states, the chat lines and the start
#    control;
#  - no text stands on or crosses the lobby panel's frame or the chat's
#    frames (shotpixels.py "frame");
#  - in the games list the host's game, once Down has taken the cursor to
#    it, wears the gold focus frame, which it does not while the cursor is
#    on the search distance (shotpixels.py "gold", "nogold");
#  - in each game its own golfer took as many turns as its script keys
#    strokes and the peer's golfer the peer's, both balls dropped into the
#    hole, the card holds both golfers with those strokes and reads back
#    (course and hole, names, Leave Course), and the main menu came back;
#  - in the other golfer's turn each game's banner names that golfer and
#    reads that this player waits for the other players;
#  - each game's log is clean (clean_log in fe-checks.sh).
# The scripts' strokes after the start are written by make-hole-scripts.py.
#   check-online-lobby.sh <plobsfe> <steamhub> <host script> <joiner script> <table> <work folder>
drive="$1"; hub="$2"; hostScript="$3"; joinScript="$4"; table="$5"; work="$6"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work"

# The host's account is the hub's first and the joiner's its second (the
# hub numbers its users in that order), so that both lobbies list the
# host's row first and the joiner's second.
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS users(account INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL)")
db.executemany("INSERT INTO users(name) VALUES(?)", [("host",), ("joiner",)])
db.commit()' "$work/hub.db" || { fail "the hub's users could not be written"; exit 1; }
# The hub, on a free loopback port, stepping its clients together.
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
[ "$status" -eq 0 ] || exit 1

# The way each went, screen by screen.
built() { sed -n 's/^screen \([A-Za-z_ ]*\) built by step [0-9]*$/\1/p' "$work/$1.txt" | tr '\n' ' '; }
echo "host: $(built host)"
echo "joiner: $(built joiner)"

# read <name> <shot> <texts...>: the shot reads as the texts.
read_shot() {
  name="$1"; shot="$2"; shift 2
  [ -f "$work/$name/$shot" ] || { fail "the $name's script wrote no $shot"; return; }
  python3 "$here/screentext.py" "$work/$name/$shot" --table "$table" --png "$work/$name/${shot%.*}.png" "$@" ||
    fail "the $name's $shot does not read as its texts"
}
read_shot host setup.bmp FEText.NetworkGame FEText.SelectMatchType FEText.Any FEText.Scheme FEText.Ruva \
  FEText.CreateLobby FEText.ShowGames
read_shot joiner games.bmp FEText.ShowGames FEText.FilterDistance host
read_shot joiner join.bmp FEText.NetworkGame FEText.JoinGame
read_shot joiner join-team.bmp FEText.NetworkGame FEText.JoinGame Wumble
read_shot host lobby-chat.bmp FEText.Lobby host joiner FEText.StartGame FEText.Lobby.NotReady HelloJoiner HiHost \
  WiFi.Host.Waiting "{FEText.Key.Return}: {WiFi.Use.SignalReady}"
read_shot joiner lobby-chat.bmp FEText.Lobby host joiner FEText.Lobby.NotReady HelloJoiner HiHost WiFi.Host.Waiting
# Both ready: each row says so, the host hears that everybody is, the
# joiner waits for the host's start.
read_shot host lobby-ready.bmp FEText.Lobby host joiner FEText.StartGame FEText.Lobby.Ready WiFi.Host.Ready \
  "{FEText.Key.Return}: {FEText.StartGame}" "{FEText.Scheme}: {FEText.Ruva}"
read_shot joiner lobby-ready.bmp FEText.Lobby host joiner FEText.Lobby.Ready WiFi.Join.Waiting \
  "{FEText.Key.Return}: {FEText.Lobby.CancelReady}" "{FEText.Scheme}: {FEText.Ruva}"

# The game's row under the cursor wears the focus frame: its left side, in
# the pixels of the driver's 1024 x 768 shots, is gold once Down has put the
# cursor on it and not before.
python3 "$here/shotpixels.py" "$work/joiner/games.bmp" nogold:96,336,16,36,0 \
  "$work/joiner/games-chosen.bmp" gold:96,336,16,36,20 || fail "the chosen game shows no focus frame"

# No text on the frames: the lobby's panel, the chat's box and the entry
# line's box, in the pixels of the driver's 1024 x 768 shots.
frames="frame:44,134,936,499,8 frame:454,188,508,310,8 frame:453,514,510,43,4"
for name in host joiner; do
  for shot in lobby-chat lobby-ready; do
    python3 "$here/shotpixels.py" "$work/$name/$shot.bmp" $frames || fail "text crosses a frame in the $name's $shot"
  done
done

# The hole played out from the lobby: each game's own golfer took the
# strokes its script keyed, the other's turns were the peer's, both balls
# dropped into the hole, and each game's card holds both golfers with the
# strokes they took.
keyed() { grep -c '^[[:space:]]*key[[:space:]][[:space:]]*space[[:space:]][[:space:]]*[0-9]' "$1"; }
hostKeyed=$(keyed "$hostScript")
joinKeyed=$(keyed "$joinScript")
for pair in host:Flimzo:Wumble:$hostKeyed:$joinKeyed joiner:Wumble:Flimzo:$joinKeyed:$hostKeyed; do
  IFS=: read -r name mine theirs myKeyed theirKeyed <<EOF2
$pair
EOF2
  t="$work/$name.txt"
  played=$(grep -c "^player's turn [0-9]* up at step" "$t")
  watched=$(grep -c "^peer's turn [0-9]* up at step" "$t")
  [ "$played" -eq "$myKeyed" ] || fail "the $name's golfer took $played turns for its script's $myKeyed strokes"
  [ "$watched" -eq "$theirKeyed" ] || fail "the $name saw $watched turns of the peer's golfer, not $theirKeyed"
  grep -q "^ball in the hole at step [0-9]*, played by the player's golfer $mine\$" "$t" ||
    fail "the $name's golfer $mine put no ball into the hole"
  grep -q "^ball in the hole at step [0-9]*, played by the peer's golfer $theirs\$" "$t" ||
    fail "the $name saw no ball of the peer's golfer $theirs drop into the hole"
  card() { sed -n "s/^line [0-9]*: card of hole 1: $1, \([0-9]*\) strokes$/\1/p" "$t"; }
  [ "$(grep -c '^line [0-9]*: card of hole 1: ' "$t")" -eq 2 ] || fail "the $name's card does not hold two golfers"
  [ "$(card "$mine")" = "$myKeyed" ] || fail "the $name's card gives $mine \"$(card "$mine")\" strokes, not $myKeyed"
  [ "$(card "$theirs")" = "$theirKeyed" ] ||
    fail "the $name's card gives $theirs \"$(card "$theirs")\" strokes, not $theirKeyed"
  # In the other golfer's turn (the peer's turn came up just before the
  # shot) the banner says that this player waits; the club card and the
  # power bar below follow the other golfer's stroke. The banner's first
  # line names that golfer in small bold type, which the reader can take
  # for another name ("Filmzo"): the turn's owner is the transcript's to
  # say.
  grep -B3 ': shot w1.bmp,' "$t" | grep -q "^peer's turn [0-9]* up at step" ||
    fail "the $name's w1.bmp was not taken in the peer's turn"
  read_shot "$name" w1.bmp WiFi.Wait.OtherPlayers
  read_shot "$name" card.bmp "{FEText.Course.England} {FEText.Hole} 1" Flimzo Wumble Text.LeaveCourse
  read_shot "$name" menu.bmp FEText.MainMenu FEText.MultiPlayer
done
[ "$status" -eq 0 ] && echo "two players met in the lobby, chatted, made ready, started and played the hole out"
exit $status
