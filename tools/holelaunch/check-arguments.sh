#!/bin/sh
# Checks that the development launcher refuses a course or hole that does not
# exist, and a malformed command line, with status 2 (its usage) before the
# game starts.
#   check-arguments.sh <plobshole>
launcher="$1"
status=0
for args in "--hole 0 1" "--hole 5 1" "--hole 1 0" "--hole 1 24" "--hole 1 x" "--hole 1 1x" "--hole -1 1" \
            "--hole 1" "" "--hole 1 1 --fast" "--quit-at-first-stroke"; do
  # The arguments are split at their spaces on purpose.
  # shellcheck disable=SC2086
  "$launcher" $args >/dev/null 2>&1
  got=$?
  if [ "$got" -ne 2 ]; then
    echo "\"$args\": status $got, not 2"
    status=1
  fi
done
exit $status
