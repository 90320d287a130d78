#!/bin/sh
# Checks the headless hole driver on one hole, N logic steps in:
#  - two runs of the same script print the same transcript and end with
#    byte-identical whole-game snapshots (also the one saved at step M);
#  - a run with another seed ends with other bytes, but restoring the first
#    run's snapshot of step M and playing the same pads on reaches the first
#    run's bytes again;
#  - drawing every step under the offscreen video driver, into a small
#    window, changes no byte, and its shots are taken every M steps at the
#    window's size;
#  - a snapshot file cut short is refused with status 4;
#  - a budget the hole cannot be played in, or a stroke limit reached
#    before the hole ends, ends with status 3 and the state the run was
#    stuck in; a fire press into the open golf bag starts no stroke, and
#    the putter chosen there with right and fire plays the stroke after;
#  - bad command lines and bad scripts are refused with status 2.
#   check-driver.sh <plobsdrive> <script> <course> <hole> <N> <M> <work folder>
. "$(dirname "$0")/hole-checks.sh"
setup "$@"

run a --seed 11 --steps "$steps" --save-at "$at" "$work/a-mid.snap" --snapshot-out "$work/a.snap"
run b --seed 11 --steps "$steps" --save-at "$at" "$work/b-mid.snap" --snapshot-out "$work/b.snap"
grep -q "^snapshot task" "$work/a.txt" || fail "run a printed no snapshot"
cmp -s "$work/a.txt" "$work/b.txt" || fail "the transcripts of two runs differ"
cmp -s "$work/a.snap" "$work/b.snap" || fail "the snapshots after $steps steps differ"
cmp -s "$work/a-mid.snap" "$work/b-mid.snap" || fail "the snapshots of step $at differ"

run c --seed 12 --steps "$steps" --snapshot-out "$work/c.snap"
cmp -s "$work/a.snap" "$work/c.snap" && fail "another seed left the snapshot as it was"
run d --seed 12 --steps "$steps" --restore-at "$at" "$work/a-mid.snap" --snapshot-out "$work/d.snap"
cmp -s "$work/a.snap" "$work/d.snap" || fail "restoring step $at and playing on did not reach the same bytes"

# A snapshot file cut short is refused before the game changes.
head -c 100 "$work/a-mid.snap" >"$work/short.snap"
"$drive" --hole "$course" "$hole" --script "$script" --steps "$steps" --restore-at "$at" "$work/short.snap" >"$work/short.log" 2>&1
got=$?
[ "$got" -eq 4 ] || fail "a snapshot cut short: status $got, not 4"
grep -q "is not a whole snapshot" "$work/short.log" || fail "a snapshot cut short was not reported"

mkdir -p "$work/shots"
# The frames are drawn into a small window of the display's shape (a frame
# drawn in software costs by the pixel).
run e --seed 11 --steps "$steps" --draw --window 320 240 --shot-every "$at" "$work/shots" --snapshot-out "$work/e.snap"
cmp -s "$work/a.snap" "$work/e.snap" || fail "drawing changed the snapshot"
# The shots taken on the way: one every M steps, each a whole screenshot of
# the window (the BMP header's width and height, little-endian 32-bit
# words at bytes 18 and 22).
grep -q "^shot $work/shots/step$at.bmp$" "$work/e.txt" || fail "no shot of step $at was printed"
[ "$(head -c 2 "$work/shots/step$at.bmp")" = "BM" ] || fail "the shot of step $at is no BMP file"
shot_size=$(od -An -t u4 -j 18 -N 8 "$work/shots/step$at.bmp" | tr -s ' ' | sed 's/^ //')
[ "$shot_size" = "320 240" ] || fail "the shot of step $at is \"$shot_size\" pixels, not the window's 320 240"
[ "$(ls "$work/shots" | wc -l)" -eq $((steps / at)) ] || fail "not one shot every $at steps"

"$drive" --hole "$course" "$hole" --script "$script" --seed 11 --budget "$at" >"$work/stuck.txt" 2>"$work/stuck.log"
got=$?
[ "$got" -eq 3 ] || fail "a hole over budget ended with $got, not 3"
grep -q "^HoleDriver: stuck after $at steps" "$work/stuck.txt" || fail "the stuck state was not printed"

# Out of strokes before the hole ends: status 3 as well.
printf 'limit 1\nintro help help\nstroke wait 30 right fire 20 wait 10\n' >"$work/limit.txt"
"$drive" --hole "$course" "$hole" --script "$work/limit.txt" --seed 11 >"$work/limit.out" 2>"$work/limit.log"
got=$?
[ "$got" -eq 3 ] || fail "a hole out of strokes ended with $got, not 3"
grep -q "^HoleDriver: stroke limit 1 reached" "$work/limit.out" || fail "the stroke limit was not printed"
grep -q "^HoleDriver: stuck after .* turn logic state 5 " "$work/limit.out" || fail "the next turn was not reported"

# The intro's help texts close with the accept key (Return) as well as with
# a click: the stroke after them is played.
printf 'limit 1\nintro helpreturn helpreturn\nstroke wait 30 right fire 20 wait 10\n' >"$work/helpreturn.txt"
"$drive" --hole "$course" "$hole" --script "$work/helpreturn.txt" --seed 11 >"$work/helpreturn.out" 2>"$work/helpreturn.log"
got=$?
[ "$got" -eq 3 ] || fail "help texts closed with Return: status $got, not 3"
grep -q "^HoleDriver: stroke limit 1 reached" "$work/helpreturn.out" ||
  fail "the help texts did not close with Return: $(grep '^HoleDriver:' "$work/helpreturn.out")"

# The club key opens the golf bag, which takes the pads until its choice
# closes it: the fire key then starts no stroke.
printf 'limit 1\nintro help help\nstroke wait 30 club fire 30 wait 10\n' >"$work/bag.txt"
"$drive" --hole "$course" "$hole" --script "$work/bag.txt" --seed 11 --budget "$at" >"$work/bag.out" 2>"$work/bag.log"
got=$?
[ "$got" -eq 3 ] || fail "a stroke into the open golf bag ended with $got, not 3"
grep -q "^stroke 1: fire let go at step [0-9]* started no stroke (the golf bag is open)$" "$work/bag.out" ||
  fail "the open golf bag was not reported"

# In the open golf bag right moves the choice, one club a press, and the
# fire key confirms it: the bag closes and the stroke after is played with
# the putter.
printf 'limit 1\nintro help help\nstroke wait 30 club wait 40 right wait 12 right wait 12 right wait 12 fire 1 wait 40 fire 30 wait 10\n' >"$work/putter.txt"
"$drive" --hole "$course" "$hole" --script "$work/putter.txt" --seed 11 >"$work/putter.out" 2>"$work/putter.log"
got=$?
[ "$got" -eq 3 ] || fail "a putt after choosing the putter ended with $got, not 3"
grep -q "^stroke 1: club 3 power" "$work/putter.out" || fail "the putter chosen in the golf bag did not play the stroke"

# Refused before the game starts.
printf 'stroke fire\n' >"$work/bad1.txt"
printf 'stroke fire 0\n' >"$work/bad2.txt"
printf 'stroke jump 3\n' >"$work/bad3.txt"
printf '# nothing\n' >"$work/bad4.txt"
printf 'limit\nstroke fire 3\n' >"$work/bad5.txt"
printf 'stroke wait 99999999999\n' >"$work/bad6.txt"
for bad in bad1 bad2 bad3 bad4 bad5 bad6; do
  "$drive" --hole "$course" "$hole" --script "$work/$bad.txt" >/dev/null 2>&1
  got=$?
  [ "$got" -eq 2 ] || fail "script $bad: status $got, not 2"
done
for args in "--hole $course $hole" "--hole 0 1 --script $script" "--hole $course $hole --script $script --steps 0" \
            "--hole $course $hole --script $script --seed -1" "--hole $course $hole --script $script --seed 4294967296" \
            "--hole $course $hole --script $script --save-at 5" "--hole $course $hole --script /nonexistent" \
            "--hole $course $hole --script $script --shot-every 5 $work" \
            "--hole $course $hole --script $script --draw --shot-every 0 $work" \
            "--hole $course $hole --script $script --window 320 240" \
            "--hole $course $hole --script $script --draw --window 320 63" \
            "--hole $course $hole --script $script --draw --window 4097 240" \
            "--hole $course $hole --script $script --draw --window 320x240 240" \
            "--hole $course $hole --script $script --draw --window 320" \
            "--hole $course 2 --each-hole 1 50" "--hole $course $hole --each-hole 0 50" \
            "--hole $course $hole --each-hole $hole 0" "--hole $course $hole --each-hole $hole 50 --script $script" \
            "--hole $course $hole --each-hole $hole 50 --draw" "--hole $course $hole --each-hole $hole"; do
  # The arguments are split at their spaces on purpose.
  # shellcheck disable=SC2086
  "$drive" $args >/dev/null 2>&1
  got=$?
  [ "$got" -eq 2 ] || fail "\"$args\": status $got, not 2"
done
exit $status
