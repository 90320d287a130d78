#!/usr/bin/env python3
"""Stretches or shrinks a hole along its length, about its tee.

Every position across the hole in the hole file (the flag, the hazards, the
collision areas' centres, the incidentals, the waypoints, the checkpoints,
the course objects and their ends, the mole points and the power switches)
moves so that the flag stands the given length from the tee, in world units
(a level pixel is 0.24 units, a hole file's position half a pixel); the
tee, the heights, the sizes and the ranges stay. A level description drawn
by hand for the hole (not one levelmaker --describe designs, which is
designed again from the hole file) is moved with it: its ground points, its
patches, whose widths stay, and its width, which keeps the room it left
past the furthest point (a level with blocks or marker flags is refused). The files keep their line
ends.

    scale-hole.py <hole file> <length> [<hand-drawn level description>]
"""
import math
import re
import sys

UNITS_PER_PIXEL = 0.24
X_KEYS = ("TargetX", "HazardX", "CollisionCenterX", "IncidentalX", "WaypointX", "CheckpointX", "ObjectPosX",
          "ObjectEndPosX", "MoleX", "PowerSwitchX")


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("latin-1"))


def value(text, key):
    m = re.search(r"^%s = (-?\d+)" % key, text, re.M)
    if not m:
        sys.exit("scale-hole: no %s" % key)
    return int(m.group(1))


def scale_hole(text, length):
    tee, flag = value(text, "GolferX"), value(text, "TargetX")
    if flag == tee:
        sys.exit("scale-hole: the flag stands on the tee")
    factor = length / (abs(flag - tee) * 2 * UNITS_PER_PIXEL)
    lines = text.split("\n")
    end_y = {}
    # An object's end of (0, 0) is no end.
    for i, line in enumerate(lines):
        if line.startswith("ObjectEndPosY = "):
            end_y[i] = int(line.split("=")[1])
    out = []
    for i, line in enumerate(lines):
        m = re.match(r"^(\w+) = (-?\d+)(\r?)$", line)
        if m and m.group(1) in X_KEYS:
            x = int(m.group(2))
            none = m.group(1) == "ObjectEndPosX" and x == 0 and end_y.get(i + 1, 0) == 0
            if not none:
                x = tee + int(math.floor((x - tee) * factor + 0.5))
                line = "%s = %d%s" % (m.group(1), x, m.group(3))
        out.append(line)
    return "\n".join(out), factor, tee * 2


def scale_level(text, factor, tee):
    """Moves a hand-drawn description's columns with the hole (its tee at
    level column `tee`)."""
    def at(x):
        return tee + int(math.floor((x - tee) * factor + 0.5))

    width = int(re.search(r"^Width = (\d+)", text, re.M).group(1))
    lines = text.split("\n")
    out, furthest, points = [], 0, []
    for line in lines:
        end = "\r" if line.endswith("\r") else ""
        body = line[:-1] if end else line
        words = body.split()
        if body.startswith("Ground = "):
            x = int(words[2])
            points.append(x)
            if x > 0:
                x = at(x)
            body = "Ground = %d %s" % (x, " ".join(words[3:]))
        elif body.startswith("Patch = "):
            # Columns from and to: the middle moves, the width stays.
            x0, x1 = int(words[2]), int(words[3])
            middle = at((x0 + x1) // 2)
            half = (x1 - x0) // 2
            body = "Patch = %d %d %s" % (middle - half, middle - half + (x1 - x0), " ".join(words[4:]))
        elif body.startswith(("Block = ", "Roof = ", "Flag = ")):
            sys.exit("scale-hole: a level with blocks, roofs or marker flags is not moved: %s" % body)
        out.append(body + end)
    text = "\n".join(out)
    # The last ground point ends the level: it keeps the room it left.
    room = width - max(points)
    last = max(at(x) for x in points)
    new_width = max(1024, ((last + room + 127) // 128) * 128)
    text = re.sub(r"^Width = \d+", "Width = %d" % new_width, text, count=1, flags=re.M)
    # The ground reaches the new edge.
    text = re.sub(r"^Ground = %d " % last, "Ground = %d " % (new_width - 1), text, flags=re.M)
    return text


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    hole_path, length = sys.argv[1], float(sys.argv[2])
    hole, factor, tee = scale_hole(read(hole_path), length)
    write(hole_path, hole)
    if len(sys.argv) == 4:
        level_path = sys.argv[3]
        level = read(level_path)
        if "made by levelmaker --describe" in level.split("\n")[0]:
            sys.exit("scale-hole: %s is designed: describe the hole again instead" % level_path)
        write(level_path, scale_level(level, factor, tee))
    print("%s: scaled by %.4f" % (hole_path, factor))


if __name__ == "__main__":
    main()
