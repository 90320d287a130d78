# The common set-up of the front-end driver's checks, sourced by them
# (check-fedriver.sh, check-foyer.sh, check-ocr.sh, check-local-match.sh,
# check-computer-game.sh): the work folder, the game's user folder, the
# sanitizer's options for the driver and the failure count.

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
