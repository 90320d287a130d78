# Picks points of a hole's level whose colours a drawn frame must show, and
# gives the colour each must have, from the level's description (the
# ground's outline, the colour bands below the surface and the surface
# patches). In four columns right of the tee (from 384 level pixels on, 64
# apart, where the view resting on the tee at the intro's middle distance
# shows the ground right of the hole's help panel; each moved right until
# it is clear of the surface patches): the middle of the thickest band
# above the last (the thin turf is a few pixels or less) and the
# level's bottom, where the water stands over the land. Prints
# "x row RRGGBB what" per point, the colour "-" for the water, which the
# caller knows.
#   awk -v tee=<tee column> -f level-probes.awk <description>
BEGIN { points = 0; bands = 0; patches = 0 }
{ sub(/\r$/, "") }
$1 == "Width" && $2 == "=" { width = $3 }
$1 == "Height" && $2 == "=" { height = $3 }
$1 == "Ground" && $2 == "=" { px[points] = $3; prow[points] = $4; points++ }
$1 == "Band" && $2 == "=" { bdepth[bands] = $3; bcolour[bands] = sprintf("%02X%02X%02X", $4, $5, $6); bands++ }
$1 == "Patch" && $2 == "=" { pa[patches] = $3; pb[patches] = $4; patches++ }
function surface(x,    k, span) {
  for (k = 0; k + 1 < points; k++)
    if (px[k] <= x && x <= px[k + 1]) {
      span = px[k + 1] - px[k]
      return span == 0 ? prow[k] : int(prow[k] + (prow[k + 1] - prow[k]) * (x - px[k]) / span + 0.5)
    }
  return -1
}
function patched(x,    k) {
  for (k = 0; k < patches; k++) if (x >= pa[k] - 32 && x < pb[k] + 32) return 1
  return 0
}
END {
  if (points < 2 || bands < 2 || width < 64 || height < 64) exit 1
  # The thickest band above the last, and where it starts.
  thick = 0
  for (b = 0; b + 1 < bands; b++) if (bdepth[b] > bdepth[thick]) thick = b
  start = 0
  for (b = 0; b < thick; b++) start += bdepth[b]
  for (k = 6; k <= 9; k++) {
    x = tee + 64 * k
    if (x > width - 64) x = width - 64
    while (patched(x) && x < width - 1) x++
    top = surface(x)
    if (top < 0) exit 1
    printf "%d %d %s band%d\n", x, top + start + int(bdepth[thick] / 2), bcolour[thick], thick + 1
    printf "%d %d - water\n", x, height - 16
  }
}
