#!/usr/bin/env python3
"""Checks the pixels of regions of screenshots of the game.

    shotpixels.py SHOT RULE... [SHOT RULE...]...

SHOT is a screenshot the front-end driver wrote (an uncompressed BMP of 24
or 32 bits a pixel); the rules after it apply to it. Each RULE names a
region, in pixels from the shot's top left, and what it must hold:

    many:X,Y,W,H,N    at least N distinct colours: a picture, where a
                      placeholder of one plain colour shows one or two
    nolight:X,Y,W,H,L no pixel whose red, green and blue all exceed L:
                      nothing white or nearly so is drawn there
    light:X,Y,W,H,N   at least N pixels whose red, green and blue all
                      exceed 200: white text is drawn there in full, not
                      dimmed under something translucent
    green:X,Y,W,H,N   at least N pixels whose green exceeds both their red
                      and their blue by 40 or more: grass is drawn there
    even:X,Y,W,H,N    in every row of the region each pixel is within N of
                      the row's first in red, green and blue: a plain area
                      (a sky, say) shaded evenly across, with no lighter or
                      darker strip left in it
    readable:X,Y,W,H,N at least N pixels standing 4.5 to 1 or more against
                      the region's commonest colour (the contrast of two
                      colours' relative luminances, as readable text needs
                      on its box): text is drawn there in a colour that reads
    golfer:X,Y,W,H,N  at least N pixels of a golfer's warm yellow skin (red
                      over 150, green over 110, blue under 130 and red above
                      blue by 80 or more): a golfer is drawn there
    nogolfer:X,Y,W,H,N at most N such pixels: no golfer stands there
    gold:X,Y,W,H,N    at least N pixels of the front end's focus gold (red
                      over 180, green 110 to 225, blue under 110, red above
                      green by 20 or more and above blue by 100 or more,
                      dimmed gold as well): the focus frame (or a gold
                      picture) is drawn there
    nogold:X,Y,W,H,N  at most N such pixels: nothing there wears the focus
                      gold
    frame:X,Y,W,H,D   the box frame drawn along the region's edges is whole:
                      along each edge, in the band D pixels wide inside
                      it (the rounded corners, 3 D pixels at each end,
                      left out), every pixel is within 40 of the band's
                      commonest colour, so that no text stands on or
                      crosses the frame (its light letters and dark
                      shadow would show in the band)
    arrow:X,Y,W,H,A   an arrow drawn over a plain background (the region's
                      commonest colour) points within 30 degrees of A
                      (degrees on the screen, 0 to the right, 90 up): of
                      the shape's pixels, those at its far end that way
                      are few (the tip) and those at the near end many
                      (the tail's full width)

Prints a line per rule; status 0 when every rule holds, 1 when one does
not, 2 when a shot cannot be read, a rule is malformed or a shot has no
rule.
"""
from collections import Counter
import math
import struct
import sys


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits not in (24, 32) or compression not in (0, 3) or width <= 0 or height == 0:
        raise ValueError("a BMP of %d bits, compression %d is not read here" % (bits, compression))
    bottom_up = height > 0
    height = abs(height)
    step = bits // 8
    stride = (width * step + 3) & ~3
    if offset + stride * height > len(data):
        raise ValueError("the BMP file is cut short")

    def pixel(x, y):
        row = height - 1 - y if bottom_up else y
        i = offset + row * stride + x * step
        return data[i + 2], data[i + 1], data[i]

    return width, height, pixel


def region(numbers, width, height):
    x, y, w, h = numbers
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
        raise ValueError("the region %d,%d,%d,%d lies outside the %d x %d shot" % (x, y, w, h, width, height))
    return [(i, j) for j in range(y, y + h) for i in range(x, x + w)]


def arrow_direction(points, colours):
    """The way a shape drawn over a plain background points, in whole
    degrees on the screen (0 to the right, 90 up), or None without one.

    The background is the commonest colour; the shape, every pixel more
    than a little away from it. An arrow is its own mirror image about its
    shaft: the axis is the line through the shape's middle about which the
    most of its pixels land on pixels of it. Along that axis the arrow ends
    in its tip, where few of its pixels lie, and starts with its tail, the
    shaft's full width; it points towards the end whose fifth holds fewer."""
    counts = {}
    for c in colours:
        counts[c] = counts.get(c, 0) + 1
    back = max(counts, key=counts.get)
    shape = [(x, -y) for (x, y), c in zip(points, colours) if max(abs(a - b) for a, b in zip(c, back)) > 24]
    if len(shape) < 20:
        return None
    cells = set(shape)
    mx = sum(x for x, _ in shape) / len(shape)
    my = sum(y for _, y in shape) / len(shape)
    best, axis = -1, 0
    for step in range(36):
        a = math.radians(step * 5)
        u, v = math.cos(a), math.sin(a)
        mirrored = 0
        for x, y in shape:
            # The pixel reflected about the line through the middle along
            # (u, v).
            dx, dy = x - mx, y - my
            along = dx * u + dy * v
            rx, ry = mx + 2 * along * u - dx, my + 2 * along * v - dy
            if (round(rx), round(ry)) in cells:
                mirrored += 1
        if mirrored > best:
            best, axis = mirrored, step * 5
    a = math.radians(axis)
    # Distances along the axis; a few stray pixels (a texel bled from the
    # sheet beside the picture) do not move the ends.
    t = sorted((x - mx) * math.cos(a) + (y - my) * math.sin(a) for x, y in shape)
    low, high = t[len(t) // 50], t[-1 - len(t) // 50]
    band = (high - low) * 0.2
    far = sum(1 for k in t if high - band <= k <= high)
    near = sum(1 for k in t if low <= k <= low + band)
    return axis if far < near else (axis + 180) % 360


def frame_breaks(numbers, pixel):
    """The pixels of the frame's edge bands that are not the band's colour,
    each with its edge's name."""
    x, y, w, h, d = numbers
    skip = 3 * d
    bands = {
        "top": [(i, j) for j in range(y, y + d) for i in range(x + skip, x + w - skip)],
        "bottom": [(i, j) for j in range(y + h - d, y + h) for i in range(x + skip, x + w - skip)],
        "left": [(i, j) for i in range(x, x + d) for j in range(y + skip, y + h - skip)],
        "right": [(i, j) for i in range(x + w - d, x + w) for j in range(y + skip, y + h - skip)],
    }
    breaks = []
    for name, points in bands.items():
        # Each line of the band along the edge has a colour of its own (the
        # frame's light rim and its face): a pixel is judged against the
        # commonest colour of its line.
        lines = {}
        for p in points:
            key = p[1] if name in ("top", "bottom") else p[0]
            lines.setdefault(key, []).append(p)
        for line in lines.values():
            colours = [pixel(i, j) for i, j in line]
            counts = {}
            for c in colours:
                counts[c] = counts.get(c, 0) + 1
            face = max(counts, key=counts.get)
            breaks += [(name, p) for p, c in zip(line, colours) if max(abs(a - b) for a, b in zip(c, face)) > 40]
    return breaks


def angle_apart(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def luminance(colour):
    """The colour's relative luminance (sRGB channels made linear)."""
    def linear(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    """How far two colours stand apart: 1 (the same) to 21 (black and white)."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def check(shot, rules):
    try:
        width, height, pixel = read_bmp(shot)
    except (OSError, ValueError) as e:
        print("%s: %s" % (shot, e))
        return 2
    status = 0
    for rule in rules:
        try:
            kind, rest = rule.split(":", 1)
            numbers = [int(v) for v in rest.split(",")]
            if kind not in ("many", "nolight", "light", "readable", "green", "golfer", "nogolfer", "gold",
                            "nogold", "even", "arrow", "frame") or len(numbers) != 5:
                raise ValueError("unknown rule")
            points = region(numbers[:4], width, height)
            if kind == "frame" and (numbers[4] < 1 or 8 * numbers[4] > min(numbers[2], numbers[3])):
                raise ValueError("a frame's band is 1 pixel wide or more, and the frame 8 bands long")
        except ValueError as e:
            print("%s: malformed rule %s (%s)" % (shot, rule, e))
            return 2
        if kind == "frame":
            breaks = frame_breaks(numbers, pixel)
            good = not breaks
            print("%s: %s: %s" % (shot, rule, "the frame is whole" if good else
                                  "%d pixels drawn over the frame, the first on its %s edge at %d,%d" %
                                  (len(breaks), breaks[0][0], breaks[0][1][0], breaks[0][1][1])))
            if not good:
                status = 1
            continue
        colours = [pixel(x, y) for x, y in points]
        if kind == "many":
            found = len(set(colours))
            good = found >= numbers[4]
            print("%s: %s: %d distinct colours%s" % (shot, rule, found, "" if good else ", too few"))
        elif kind == "arrow":
            found = arrow_direction(points, colours)
            good = found is not None and angle_apart(found, numbers[4]) <= 30
            print("%s: %s: %s%s" % (shot, rule, "no arrow drawn" if found is None else
                                    "an arrow pointing at %d degrees" % found, "" if good else ", not that way"))
        elif kind == "light":
            found = sum(1 for c in colours if min(c) > 200)
            good = found >= numbers[4]
            print("%s: %s: %d light pixels%s" % (shot, rule, found, "" if good else ", too few"))
        elif kind == "readable":
            ground = Counter(colours).most_common(1)[0][0]
            found = sum(1 for c in colours if contrast(c, ground) >= 4.5)
            good = found >= numbers[4]
            print("%s: %s: %d pixels readable on %s%s" % (shot, rule, found, "%d,%d,%d" % ground,
                                                          "" if good else ", too few"))
        elif kind == "green":
            found = sum(1 for r, g, b in colours if g >= r + 40 and g >= b + 40)
            good = found >= numbers[4]
            print("%s: %s: %d green pixels%s" % (shot, rule, found, "" if good else ", too few"))
        elif kind == "even":
            w = numbers[2]
            rows = [colours[i:i + w] for i in range(0, len(colours), w)]
            uneven = [(j, max(max(abs(a - b) for a, b in zip(c, row[0])) for c in row)) for j, row in enumerate(rows)]
            worst = max(uneven, key=lambda u: u[1])
            good = worst[1] <= numbers[4]
            print("%s: %s: %s" % (shot, rule, "evenly shaded" if good else
                                  "row %d varies by %d" % (numbers[1] + worst[0], worst[1])))
        elif kind in ("golfer", "nogolfer"):
            found = sum(1 for r, g, b in colours if r > 150 and g > 110 and b < 130 and r >= b + 80)
            good = found >= numbers[4] if kind == "golfer" else found <= numbers[4]
            print("%s: %s: %d pixels of a golfer's skin%s" % (shot, rule, found, "" if good else
                                                              ", too few" if kind == "golfer" else ", too many"))
        elif kind in ("gold", "nogold"):
            found = sum(1 for r, g, b in colours
                        if r > 180 and 110 <= g <= 225 and b < 110 and r >= g + 20 and r >= b + 100)
            good = found >= numbers[4] if kind == "gold" else found <= numbers[4]
            print("%s: %s: %d pixels of the focus gold%s" % (shot, rule, found, "" if good else
                                                             ", too few" if kind == "gold" else ", too many"))
        else:
            light = [p for p, c in zip(points, colours) if min(c) > numbers[4]]
            good = not light
            print("%s: %s: %s" % (shot, rule, "nothing light" if good else
                                  "%d light pixels, the first at %d,%d" % (len(light), light[0][0], light[0][1])))
        if not good:
            status = 1
    return status


def main(argv):
    # Each shot with the rules that follow it.
    groups = []
    for arg in argv[1:]:
        if ":" in arg and groups:
            groups[-1][1].append(arg)
        else:
            groups.append((arg, []))
    if not groups or any(not rules for _, rules in groups):
        print(__doc__)
        return 2
    status = 0
    for shot, rules in groups:
        status = max(status, check(shot, rules))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
