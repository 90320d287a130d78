# The common part of the per-step CRC table's check and maker, sourced by
# check-determinism.sh and make-step-crcs.sh. The table (step-crcs.txt)
# names its runs on "run" lines:
#   run <name> <course> <hole> <script> <driver options...>
# and holds, for each run, the driver's --step-crcs line (StepCrcLog.h) of
# every 50th step and of its last step, led by the run's name:
#   <name> <step> <task bytes> <task crc> <landscape bytes> <landscape crc> <running crc>
# The runs log every step up to step 500 and every 5th after it (the
# snapshot of every step would take most of a sanitized run's time). The
# running CRC folds in every logged step before it, so a table line stands
# for all the steps up to it and the table stays small (one line in 50).

# The driver's options of the per-step log.
step_crcs_options="--step-crcs-every 5"
# Every how many steps a run's line goes into the table (a multiple of 5).
step_crcs_every=50

# step_crcs_runs <table>: the table's run lines, without the "run".
step_crcs_runs() { sed -n 's/^run //p' "$1"; }

# step_crcs_select <name> <per-step file>: the run's table lines.
step_crcs_select() {
  awk -v name="$1" -v every="$step_crcs_every" \
    '{ line = $0; step = $1 } step % every == 0 { print name " " $0 } END { if (NR && step % every) print name " " line }' "$2"
}

# step_crcs_play <plobsdrive> <holedriver folder> <work folder> <tag> <run line> [more driver options...]
# Plays the run into <work>/<name>.<tag>.txt (the transcript), .log (the
# game's lines) and .status; the driver options given after the run line
# come after the run's own. Returns the run's status. Its variables start
# with "play_".
step_crcs_play() {
  play_drive="$1"; play_dir="$2"; play_work="$3"; play_tag="$4"; play_line="$5"; shift 5
  # The run line's words are split at their spaces on purpose.
  # shellcheck disable=SC2086
  set -- $play_line "$@"
  play_name="$1"; play_course="$2"; play_hole="$3"; play_script="$4"; shift 4
  rm -rf "$play_work/home"
  XDG_DATA_HOME="$play_work/home" "$play_drive" --hole "$play_course" "$play_hole" --script "$play_dir/$play_script" \
    "$@" >"$play_work/$play_name.$play_tag.txt" 2>"$play_work/$play_name.$play_tag.log"
  play_status=$?
  echo "$play_status" >"$play_work/$play_name.$play_tag.status"
  return "$play_status"
}
