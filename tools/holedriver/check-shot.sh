#!/bin/sh
# Checks what a person sees at one moment of a hole: the hole is played by
# its script under the offscreen video driver, the frame of the step given
# is drawn into a window of the size given and shot, and the shot must hold
# to every rule given (tools/fedriver/shotpixels.py says what rules there
# are). Only that frame is drawn: what the rules look at is placed by the
# logic steps, which run whether a frame is drawn or not.
#   check-shot.sh <plobsdrive> <script> <course> <hole> <golfers> <step> <width> <height> <work folder> <rule>...
drive="$1"; script="$2"; course="$3"; hole="$4"; golfers="$5"; step="$6"; width="$7"; height="$8"; work="$9"
shift 9
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

more=""
[ "$golfers" -gt 1 ] && more="--golfers $golfers"
# shellcheck disable=SC2086
"$drive" --hole "$course" "$hole" --script "$script" --seed 11 $more --steps "$((step + 1))" --draw --draw-looked-only \
  --window "$width" "$height" --shot-every "$step" "$work" >"$work/run.out" 2>"$work/run.log"
got=$?
if [ "$got" -ne 0 ]; then
  echo "FAIL: the run ended with $got"
  tail -20 "$work/run.out" "$work/run.log"
  exit 1
fi
shot="$work/step$step.bmp"
[ -f "$shot" ] || { echo "FAIL: no shot of step $step"; tail -20 "$work/run.out"; exit 1; }
python3 "$here/../fedriver/shotpixels.py" "$shot" "$@" || { echo "FAIL: the shot of step $step breaks a rule above"; exit 1; }
