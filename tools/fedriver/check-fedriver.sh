#!/bin/sh
# Checks the front-end driver on a short script:
#  - it plays the script against the game with status 0, says when the
#    front end came up, writes the screenshot the script asks for as a
#    24-bit BMP file of the frame's size and says so, and two runs print
#    the same transcript;
#  - an expected screen that never comes fails the run with status 3 and a
#    line naming the script line, after the actions before it were played;
#  - bad command lines and bad scripts are refused with status 2 before the
#    game starts.
#   check-fedriver.sh <plobsfe> <script> <work folder>
drive="$1"; script="$2"; work="$3"
. "$(dirname "$0")/fe-checks.sh"
setup "$work"

# run <name> <expected status> <driver arguments...>
run() {
  name="$1"; want="$2"; shift 2
  "$drive" "$@" >"$work/$name.txt" 2>"$work/$name.log"
  got=$?
  if [ "$got" -ne "$want" ]; then
    fail "run $name ended with $got, not $want"; cat "$work/$name.txt"; tail -20 "$work/$name.log"
  fi
}

mkdir -p "$work/a" "$work/b"
run a 0 --script "$script" --out "$work/a"
run b 0 --script "$script" --out "$work/b"
grep -q "^front end up at step [0-9]*$" "$work/a.txt" || fail "run a did not say when the front end came up"
grep -q "^line [0-9]*: shot smoke.bmp, [0-9]* x [0-9]*, at step [0-9]*$" "$work/a.txt" || fail "run a wrote no shot"
grep -q "^done at step [0-9]*$" "$work/a.txt" || fail "run a did not finish"
cmp -s "$work/a.txt" "$work/b.txt" || fail "the transcripts of two runs differ"
shot="$work/a/smoke.bmp"
if [ -f "$shot" ]; then
  size=$(sed -n 's/^line [0-9]*: shot smoke.bmp, \([0-9]*\) x \([0-9]*\), .*/\1 \2/p' "$work/a.txt")
  set -- $size
  width="$1"; height="$2"
  stride=$(( (width * 3 + 3) / 4 * 4 ))
  [ "$(head -c 2 "$shot")" = "BM" ] || fail "the shot is not a BMP file"
  [ "$(wc -c <"$shot")" -eq $(( 54 + stride * height )) ] || fail "the shot is not a 24-bit picture of $width x $height"
else
  fail "the shot $shot was not written"
fi

# An expected screen that is never built.
printf 'wait 3\nkey escape\nscreen NoSuchScreen 30\nwait 2\n' >"$work/never.script"
run never 3 --script "$work/never.script" --out "$work"
grep -q "^line 3: FAILED: screen NoSuchScreen not built within 30 steps" "$work/never.txt" ||
  fail "the missing screen was not reported"
grep -q "^FAILED at step" "$work/never.txt" || fail "the failed run did not end as failed"

# Refusals before the game starts.
printf 'wait 3\nkey tab\n' >"$work/bad.script"
run badkey 2 --script "$work/bad.script"
grep -q "script line 2" "$work/badkey.log" || fail "the bad key was not named with its line"
printf 'shot ../escape.bmp\n' >"$work/badshot.script"
run badshot 2 --script "$work/badshot.script"
run noscript 2 --out "$work"
run unknown 2 --script "$script" --frames 3
run budget 2 --script "$script" --budget 0
run drawevery 2 --script "$script" --draw-every 0
run missing 2 --script "$work/no-such-script.txt"
exit $status
