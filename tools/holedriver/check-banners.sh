#!/bin/sh
# Checks that the event banners of a hole find their pictures: the run that
# play-run.sh played of a hole played out as a player's game runs (<run>.c),
# whose strokes come to rest on the course's surfaces and end in the hole
# and so show end-of-shot banners, printed no line saying that a banner
# picture or placeholder could not be found.
#   check-banners.sh <played folder> <run>
from="$1"; name="$2"
status=0
fail() { echo "FAIL: $*"; status=1; }

t="$from/$name.c.txt"; log="$from/$name.c.log"
got=$(cat "$from/$name.c.status" 2>/dev/null)
if [ "$got" != 0 ]; then fail "the run ended with \"$got\""; tail -20 "$log"; fi
# The banners were asked for: strokes came to rest and the hole ended.
strokes=$(grep -c '^stroke [0-9]*: ball at' "$t")
[ "$strokes" -gt 0 ] || fail "no stroke came to rest, so no banner was shown"
grep -q '^HoleDriver: the hole ended' "$t" || fail "the hole did not end"
if missing=$(grep -hE 'EventsSFX: no (banner image|resource)' "$t" "$log"); then
  fail "$(echo "$missing" | wc -l) banner pictures or placeholders were not found:"
  echo "$missing" | sort -u | head -20
fi
[ "$status" -eq 0 ] && echo "$strokes strokes came to rest, every banner picture found"
exit $status
