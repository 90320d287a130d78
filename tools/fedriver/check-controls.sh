#!/bin/sh
# The controls screen's question on leaving, in the real game, headless
# (/SKIPLOGO in the user's "local.cfg", every fourth step drawn), by
# ControlsQuestion.txt and then, in the same user's folder, by
# ControlsKept.txt; checks that
#  - both runs end with status 0: every screen of the scripts came, and the
#    question "Save the changed controls?" went once answered, Yes by
#    Return and No by a click on its button (it stayed on top for good when
#    Back asked it twice);
#  - the game's live keys are the defaults before, the rebound ones after
#    Yes (Club panel on keypad 8, Look up on Return), and still those after
#    the second change was answered No; that change was made on the screen
#    by a click on the empty end of the Club panel row (Club panel on Space,
#    Shoot on keypad 8);
#  - "keyboard.dat" in the user's folder holds the saved keys, and the game
#    started again plays with them and its controls screen shows them;
#  - the shots read, with the OCR reader, as the rebound row with its new
#    key at once, the question with its Yes and No, the options menu after
#    Yes and the controls screen's saved rows;
#  - the game's log of each run is clean (clean_log in fe-checks.sh).
#   check-controls.sh <plobsfe> <first script> <second script> <table> <work folder>
drive="$1"; script="$2"; again="$3"; table="$4"; work="$5"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fe-checks.sh"
setup "$work" "/SKIPLOGO"

# play <script> <name>: one run, its transcript in <name>.txt.
play() {
  "$drive" --draw-every 4 --script "$1" --out "$work/" >"$work/$2.txt" 2>"$work/$2.log"
  got=$?
  if [ "$got" -ne 0 ]; then
    fail "the run of $(basename "$1") ended with $got, not 0"
    grep 'FAILED\|question' "$work/$2.txt"
    tail -20 "$work/$2.log"
  fi
  clean_log "$work/$2.log"
}

# keys <transcript> <n> [changed]: the game's live keys at the n-th "keys"
# of the run (or, with "changed", the keys the controls screen was changing
# then), as "Shoot,Club panel,Look up" keys.
keys() {
  what="${3:+$3 }key of"
  lines=$(sed -n "s/^line \([0-9]*\): $what .*/\1/p" "$1" | uniq | sed -n "${2}p")
  [ -n "$lines" ] || return
  for action in ShootActivate ClubPanal LookUp; do
    sed -n "s/^line $lines: $what $action: \(.*\)$/\1/p" "$1"
  done | paste -sd, -
}

# expect <what> <got> <wanted>
expect() {
  [ "$2" = "$3" ] || fail "$1: the keys were \"$2\", not \"$3\""
}

play "$script" first
t="$work/first.txt"
expect "before any change" "$(keys "$t" 1)" "SPACE,RETURN,NUMPAD 8"
expect "after Yes" "$(keys "$t" 2)" "SPACE,NUMPAD 8,RETURN"
expect "on the screen as it opened" "$(keys "$t" 1 changed)" "SPACE,RETURN,NUMPAD 8"
expect "on the screen after a click on the Club panel row and Space" "$(keys "$t" 2 changed)" "NUMPAD 8,SPACE,RETURN"
expect "after the second change and No" "$(keys "$t" 3)" "SPACE,NUMPAD 8,RETURN"
[ "$(grep -c '^line [0-9]*: question gone' "$t")" -eq 2 ] || fail "the question did not go after both answers"
file="$work/home/Tarnik Software/Puttlewick/keyboard.dat"
[ -f "$file" ] && [ "$(wc -c <"$file")" -eq 1080 ] || fail "keyboard.dat was not saved whole"

play "$again" second
expect "at the next start" "$(keys "$work/second.txt" 1)" "SPACE,NUMPAD 8,RETURN"

# ocr <shot> <text>...
ocr() {
  shot="$1"; shift
  [ -f "$work/$shot" ] || { fail "no $shot was written"; return; }
  python3 "$here/screentext.py" "$work/$shot" --table "$table" --png "$work/${shot%.*}.png" "$@" ||
    fail "$shot does not read as its texts"
}
ocr rebound.bmp "{FEText.ControlClubPanal} NUMPAD 8"
ocr saveyes.bmp PCFEText.SaveReq FEText.Yes FEText.No
ocr options1.bmp FEText.Options FEText.Video FEText.Audio FEText.Controls
ocr saveno.bmp PCFEText.SaveReq FEText.Yes FEText.No
ocr kept.bmp FEText.Controls "{FEText.ControlShootActivate} SPACE" "{FEText.ControlClubPanal} NUMPAD 8"
[ "$status" -eq 0 ] && echo "the question went after Yes and after No, and the saved keys stayed"
exit $status
