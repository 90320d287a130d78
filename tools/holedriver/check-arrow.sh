#!/bin/sh
# Checks that the tracker arrow shows a player where the flying ball went
# once it has left the view: a shot of the hole, drawn under the offscreen
# video driver at the step given, must show an arrow at the window's left
# edge, in the region given, pointing the way given (tools/fedriver/
# shotpixels.py's "arrow" rule). The script drives the ball off the level's
# left side, where the camera's bounds stop the view following it.
#   check-arrow.sh <plobsdrive> <script> <course> <hole> <step> <region x,y,w,h> <degrees> <work folder>
drive="$1"; script="$2"; course="$3"; hole="$4"; step="$5"; region="$6"; degrees="$7"; work="$8"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"; mkdir -p "$work"
export XDG_DATA_HOME="$work/home"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Only the frame shot is drawn: the arrow is placed by the HUD's logic
# steps, which run whether a frame is drawn or not.
"$drive" --hole "$course" "$hole" --script "$script" --seed 11 --steps "$((step + 1))" --draw --draw-looked-only \
  --window 1024 768 --shot-every "$step" "$work" >"$work/run.out" 2>"$work/run.log"
got=$?
if [ "$got" -ne 0 ]; then
  echo "FAIL: the run ended with $got"
  tail -20 "$work/run.out" "$work/run.log"
  exit 1
fi
shot="$work/step$step.bmp"
[ -f "$shot" ] || { echo "FAIL: no shot of step $step"; tail -20 "$work/run.out"; exit 1; }
python3 "$here/../fedriver/shotpixels.py" "$shot" "arrow:$region,$degrees" || {
  echo "FAIL: no arrow pointing at $degrees degrees in $region of the shot"
  exit 1
}
