# The common part of the hole driver's course checks, sourced by them
# (check-driver.sh, check-hazards.sh, check-sheep.sh, check-mole.sh,
# check-objects.sh, check-computer.sh, check-computer-cannon.sh): the work
# folder, the runs and the checks every course hole gets. The driver's own
# lines are a run's standard output (<name>.txt); the game's go to the
# standard error (<name>.log).

# setup <plobsdrive> <script> <course> <hole> <N> <M> <work folder> [played run]
# The played run names the files (without .a.txt and the like) of the run
# that play-run.sh played of the same script, seed 11, N steps, saving
# step M: its two runs then stand for the first two runs here (a, with the
# step CRCs, and b, without them), which are not played again.
setup() {
  drive="$1"; script="$2"; course="$3"; hole="$4"; steps="$5"; at="$6"; work="$7"; played="${8:-}"
  rm -rf "$work"; mkdir -p "$work"
  export XDG_DATA_HOME="$work/home"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  status=0
}

fail() { echo "FAIL: $*"; status=1; }

# run <name> <driver options...>
run() {
  name="$1"; shift
  "$drive" --hole "$course" "$hole" --script "$script" "$@" >"$work/$name.txt" 2>"$work/$name.log"
  echo $? >"$work/$name.status"
  check_run "$name"
}

# take <name> <played tag>: the played run's files as this run's.
take() {
  for part in txt log status snap; do
    cp "$played.$2.$part" "$work/$1.$part" || echo 1 >"$work/$1.status"
  done
  cp "$played.$2-mid.snap" "$work/$1-mid.snap" || echo 1 >"$work/$1.status"
  check_run "$1"
  grep -q "^steps $steps\$" "$work/$1.txt" || fail "the played run $played.$2 did not play $steps steps"
}

# check_run <name>: the run ended with status 0 and found what it asked for.
check_run() {
  name="$1"
  if [ "$(cat "$work/$name.status")" -ne 0 ]; then fail "run $name ended with $(cat "$work/$name.status")"; tail -20 "$work/$name.log"; fi
  # The game finds every resource, sound and mesh it asks for.
  missing="could not be found\|Error opening file\|no mesh instance"
  if grep -q "$missing" "$work/$name.log"; then
    fail "run $name asked for data the build did not make"
    grep "$missing" "$work/$name.log" | sort -u | head -20
  fi
  # The driver has no sound device, so the sounds the game plays are named
  # in the log but never opened: each must be a file of the built data.
  sed -n 's#.*| + \(/.*/Audio/.*\.wav\)$#\1#p' "$work/$name.log" | sort -u >"$work/$name.sounds"
  while IFS= read -r sound; do
    [ -f "$sound" ] || fail "run $name played $sound, which the build did not make"
  done <"$work/$name.sounds"
}

# The first run, N steps with seed 11, saving the snapshot of step M.
run_first() {
  if [ -n "$played" ]; then take a a; return; fi
  run a --seed 11 --steps "$steps" --save-at "$at" "$work/a-mid.snap" --snapshot-out "$work/a.snap"
}

# Two runs of the same script print the same transcript and end with
# byte-identical snapshots, also the one saved at step M (with a played
# run: one with the step CRCs and one without, which also shows that
# taking them changes nothing).
check_repeats() {
  if [ -n "$played" ]; then
    take b c
  else
    run b --seed 11 --steps "$steps" --save-at "$at" "$work/b-mid.snap" --snapshot-out "$work/b.snap"
  fi
  grep -q "^snapshot task" "$work/a.txt" || fail "run a printed no snapshot"
  cmp -s "$work/a.txt" "$work/b.txt" || fail "the transcripts of two runs differ"
  cmp -s "$work/a.snap" "$work/b.snap" || fail "the snapshots after $steps steps differ"
  cmp -s "$work/a-mid.snap" "$work/b-mid.snap" || fail "the snapshots of step $at differ"
}

# Another seed changes the end; restoring the first run's step M into a run
# with that seed and playing the same pads on reaches the first run's bytes
# again. check_restore [what step M is]
check_restore() {
  run c --seed 12 --steps "$steps" --snapshot-out "$work/c.snap"
  cmp -s "$work/a.snap" "$work/c.snap" && fail "another seed left the snapshot as it was"
  run d --seed 12 --steps "$steps" --restore-at "$at" "$work/a-mid.snap" --snapshot-out "$work/d.snap"
  cmp -s "$work/a.snap" "$work/d.snap" || fail "restoring step $at${1:+ ($1)} and playing on did not reach the same bytes"
}

# Drawing every step under the offscreen video driver changes no byte. The
# frames are drawn into a small window of the display's shape: the game
# draws the same scenes through the same views at any size, and a frame
# drawn in software costs by the pixel.
check_draw() {
  run e --seed 11 --steps "$steps" --draw --window 320 240 --snapshot-out "$work/e.snap"
  cmp -s "$work/a.snap" "$work/e.snap" || fail "drawing changed the snapshot"
}
