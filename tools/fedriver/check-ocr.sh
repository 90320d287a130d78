#!/bin/sh
# The real game opened headless with "/SKIPLOGO" in the user's "local.cfg"
# (without it after --attract: the attract screen then waits for a key)
# and driven by the front-end driver's script, which takes screenshots; each
# screenshot is then read with the OCR reader (screentext.py) and must show
# the texts of its text keys (or templates, "{KEY} 4", of texts the game
# builds from them) as the English string table source holds them. The
# shots stay in the work folder as PNG files for people to look at.
# With --clean-log the game's log of the run must also be free of failures
# (error lines), of resources that could not be found, of animation
# schedulers made for objects whose clips move nothing, of text keys shown
# as themselves and of the audio library's report of a device left open at
# the exit (clean_log in fe-checks.sh). With --draw-every k
# the game draws every k-th step (over the k steps' time), as a machine too
# slow to draw every step does, which a long run needs to stay cheap;
# otherwise it draws every step.
#   check-ocr.sh [--attract] [--clean-log] [--draw-every <k>] <plobsfe> <script> <table> <work folder>
#                <shot>=<text>[,<text>...]...
skip="/SKIPLOGO"
clean=""
draw="--draw"
while :; do
  case "$1" in
    --attract) skip=""; shift ;;
    --clean-log) clean=1; shift ;;
    --draw-every) draw="--draw-every $2"; shift 2 ;;
    *) break ;;
  esac
done
drive="$1"; script="$2"; table="$3"; work="$4"; shift 4
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work" "$skip"

# shellcheck disable=SC2086
"$drive" $draw --script "$script" --out "$work/" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
if [ "$got" -ne 0 ]; then
  fail "the run ended with $got, not 0"
  cat "$work/transcript.txt"
  tail -20 "$work/game.log"
  exit 1
fi
for pair in "$@"; do
  shot="${pair%%=*}"
  [ -f "$work/$shot" ] || { fail "the script wrote no $shot"; continue; }
  # The texts are separated by commas; a template holds spaces.
  texts="${pair#*=}"
  saved="$IFS"; IFS=','; set -f
  # shellcheck disable=SC2086
  set -- $texts
  IFS="$saved"; set +f
  python3 "$here/screentext.py" "$work/$shot" --table "$table" --png "$work/${shot%.*}.png" "$@" ||
    fail "$shot does not read as its texts"
done
[ -n "$clean" ] && clean_log "$work/game.log"
[ "$status" -eq 0 ] && echo "every shot reads as its texts"
exit $status
