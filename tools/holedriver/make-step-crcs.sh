#!/bin/sh
# Makes the per-step CRC table (tools/holedriver/step-crcs.txt) anew from a
# plain optimised build: gcc at -O2, the game and the hole driver only, in
# its own build tree (build-step-crcs/ unless given). The table's run lines
# are kept; each run is played with --step-crcs and its lines (step-crcs.sh)
# replace the old ones. Run it when the game's logic changes on purpose,
# and commit the table with the change; check-determinism.sh then holds
# every build to it. The per-step files stay in <build tree>/step-crcs/.
#   make-step-crcs.sh [build tree]
set -e
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="${1:-$root/build-step-crcs}"
# The runs' profile folder below it must be an absolute path.
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
table="$root/tools/holedriver/step-crcs.txt"
. "$root/tools/holedriver/step-crcs.sh"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2" \
    "-DCMAKE_C_FLAGS_RELEASE=-O2" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DZYM_TESTS=OFF -DZYM_BENCH=OFF
fi
ninja -C "$dir" -j "${ZYM_JOBS:-4}" plobsdrive
work="$dir/step-crcs"
rm -rf "$work"; mkdir -p "$work"
step_crcs_runs "$table" >"$work/runs"
grep -E '^(#|run )' "$table" >"$work/table"
set +e
while IFS= read -r line; do
  name="${line%% *}"
  # shellcheck disable=SC2086
  step_crcs_play "$dir/plobs/plobsdrive" "$root/tools/holedriver" "$work" a "$line" --step-crcs "$work/$name.crcs" \
    $step_crcs_options </dev/null
  got=$?
  if [ "$got" -ne 0 ]; then
    echo "make-step-crcs: run $name ended with $got; the table is left as it was" >&2
    tail -20 "$work/$name.a.log" >&2
    exit 1
  fi
  step_crcs_select "$name" "$work/$name.crcs" >>"$work/table"
  echo "run $name: $(wc -l <"$work/$name.crcs") steps"
done <"$work/runs"
cp "$work/table" "$table"
echo "make-step-crcs: wrote $table"
