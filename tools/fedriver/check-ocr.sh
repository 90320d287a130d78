#!/bin/sh
# The real game opened headless with "/SKIPLOGO" in the user's "local.cfg"
# (without it after --attract: the attract screen then waits for a key)
# and driven by the front-end driver's script, which takes screenshots; each
# screenshot is then read with the OCR reader (screentext.py) and must show
# the texts of its text keys as the English string table source holds them.
# The shots stay in the work folder as PNG files for people to look at.
#   check-ocr.sh [--attract] <plobsfe> <script> <table> <work folder> <shot>=<key>[,<key>...]...
skip="/SKIPLOGO"
if [ "$1" = "--attract" ]; then skip=""; shift; fi
drive="$1"; script="$2"; table="$3"; work="$4"; shift 4
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"; mkdir -p "$work"
user="$work/home/Tarnik Software/Puttlewick"
mkdir -p "$user"
echo "$skip" >"$user/local.cfg"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

"$drive" --draw --script "$script" --out "$work/" >"$work/transcript.txt" 2>"$work/game.log"
got=$?
if [ "$got" -ne 0 ]; then
  fail "the run ended with $got, not 0"
  cat "$work/transcript.txt"
  tail -20 "$work/game.log"
  exit 1
fi
for pair in "$@"; do
  shot="${pair%%=*}"
  keys=$(echo "${pair#*=}" | tr ',' ' ')
  [ -f "$work/$shot" ] || { fail "the script wrote no $shot"; continue; }
  # shellcheck disable=SC2086
  python3 "$here/screentext.py" "$work/$shot" --table "$table" --png "$work/${shot%.*}.png" $keys ||
    fail "$shot does not read as its texts"
done
[ "$status" -eq 0 ] && echo "every shot reads as its texts"
exit $status
