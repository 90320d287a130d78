#!/bin/sh
# Writes the level description of every hole of a course, designed by
# levelmaker --describe from the hole files, into data/levels/<folder>/
# as hole01.txt, hole02.txt and so on, and names each level in its hole
# file, from the first hole given (1 when none is) to the last. The
# descriptions are checked in; the level maker's test designs them again
# and compares.
#   describe-course.sh <levelmaker> <data folder> <course> <seed> [first hole]
maker="$1"; data="$2"; course="$3"; seed="$4"; first="${5:-1}"
folder=$(sed -n 's/^CourseFolder = \([A-Za-z]*\).*/\1/p' "$data/text/Course_${course}_Data.txt")
[ -n "$folder" ] || { echo "course $course has no CourseFolder" >&2; exit 1; }
mkdir -p "$data/levels/$folder"
for hole in $(ls "$data/text" | sed -n "s/^Course_${course}_Hole_\([0-9][0-9]*\)\.txt$/\1/p" | sort -n); do
  [ "$hole" -ge "$first" ] || continue
  level=$(printf 'hole%02d' "$hole")
  file="$data/text/Course_${course}_Hole_${hole}.txt"
  sed -i "s/^Level = [^\r]*/Level = $level/" "$file"
  "$maker" --describe "$file" "$seed" >"$data/levels/$folder/$level.txt" || exit 1
done
