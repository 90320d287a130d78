# The common set-up of the front-end driver's checks, sourced by them
# (check-fedriver.sh, check-foyer.sh, check-ocr.sh, check-local-match.sh,
# check-computer-game.sh, check-controls.sh, check-games-list.sh,
# check-online-lobby.sh): the work folder, the game's user folder, the
# sanitizer's options for the driver, the failure count and the look at a
# run's log.

# setup <work folder> [<first line of local.cfg>]
# Empties the work folder and makes it the game's data home
# (XDG_DATA_HOME). With a line given (it may be empty), the user's folder
# under it holds a "local.cfg" of that line: "/SKIPLOGO" opens the game past
# the logos. The sanitizer's check of its runtime's place in the link
# order is off, as for every run of the game's drivers.
setup() {
  work="$1"
  rm -rf "$work"; mkdir -p "$work"
  export XDG_DATA_HOME="$work/home"
  [ $# -ge 2 ] && user_config "$work/home" "$2"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  status=0
}

# user_config <data home> <line>: the user's folder under the data home,
# with a "local.cfg" of the line.
user_config() {
  user="$1/Tarnik Software/Puttlewick"
  mkdir -p "$user"
  echo "$2" >"$user/local.cfg"
}

fail() { echo "FAIL: $*"; status=1; }

# clean_log <game log>: fails the check when the game's log of a run holds
# failures (error lines), resources that could not be found, animation
# schedulers made for objects whose clips move nothing, text keys the
# string table has no text for (shown to the player as the key itself) or
# the audio library's report of a device left open at the exit.
clean_log() {
  grep -n ' | \* ' "$1" && fail "the game logged the failures above ($1)"
  grep -n 'could not be found' "$1" && fail "the game could not find what the lines above name ($1)"
  grep -n 'has no text for the key' "$1" && fail "the game showed the text keys above as themselves ($1)"
  grep -n 'alc_cleanup' "$1" && fail "the game left its audio device open when it exited ($1)"
  moveless=$(grep -c 'AnimScheduler is being created for an object with no' "$1")
  [ "$moveless" -eq 0 ] || fail "the game made $moveless animation schedulers for objects whose clips move nothing ($1)"
}
