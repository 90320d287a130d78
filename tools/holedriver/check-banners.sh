#!/bin/sh
# Checks that the event banners of a hole find their pictures: a headless
# run that plays one hole out, whose strokes come to rest on the course's
# surfaces and end in the hole and so show end-of-shot banners, prints no
# line saying that a banner picture or placeholder could not be found.
#   check-banners.sh <plobsdrive> <script> <course> <hole> <seed> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; seed="$5"; work="$6"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

"$drive" --hole "$course" "$hole" --script "$script" --seed "$seed" >"$work/run.log" 2>&1
got=$?
if [ "$got" -ne 0 ]; then fail "the run ended with $got"; tail -20 "$work/run.log"; fi
# The banners were asked for: strokes came to rest and the hole ended.
strokes=$(grep -c '^stroke [0-9]*: ball at' "$work/run.log")
[ "$strokes" -gt 0 ] || fail "no stroke came to rest, so no banner was shown"
grep -q '^HoleDriver: the hole ended' "$work/run.log" || fail "the hole did not end"
if grep -E 'EventsSFX: no (banner image|resource)' "$work/run.log" >"$work/missing.txt"; then
  fail "$(wc -l <"$work/missing.txt") banner pictures or placeholders were not found:"
  sort -u "$work/missing.txt" | head -20
fi
[ "$status" -eq 0 ] && echo "$strokes strokes came to rest, every banner picture found"
exit $status
