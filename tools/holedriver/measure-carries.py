#!/usr/bin/env python3
"""Measures how far each club sends the ball, and sets it beside the holes.

Each club (driver, iron, sand wedge, putter) is played at its default aim
(the middle of its aim range) and at a quarter, half, three quarters and
all of the power bar, once a stroke from the tee of the hole driver's
driving range (plobsdrive --range: the hole's level made flat at the tee's
ground, no hazards, objects, surface areas or wind, the flag out of the
way). The strokes are keyed as a player keys them: the golf bag opened and
the club chosen, then the fire key held until the bar reaches the mark
(the script's "power" action); the real game strikes and flies the ball.
The putter is measured on a green range, the other clubs on a fairway one.

For each stroke it prints the level the bar was let go at, the launch
speed, the carry (from the golfer to where the ball first touches the
ground) and the total (to where it comes to rest), in world units; with
--holes, every hole's length from tee to flag beside its par, and the room
its level leaves past the flag.

With --check (and --holes) it measures the driver's and the iron's best
good strokes instead and checks that every hole fits them (see check_fit);
status 1 with a line per hole that does not.

    measure-carries.py <plobsdrive> [--hole <course> <hole>] [--work <folder>]
                       [--holes <data folder>] [--jobs <n>] [--clubs <list>]
                       [--marks <list>] [--aim-steps <n>] [--wind <w>] [--check]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

CLUBS = [("driver", 0), ("iron", 1), ("sand wedge", 2), ("putter", 3)]
# World units per level pixel, and the hole files' positions are in half
# pixels (the course catalogue doubles them).
UNITS_PER_PIXEL = 0.24
FLIGHT = re.compile(
    r"^flight: stroke 1 club (\d+) power ([0-9.]+) aim ([-0-9.]+) from ([-0-9.]+) ([-0-9.]+): "
    r"launched at ([0-9.]+) a second, ([-0-9.]+) high, "
    r"(?:first touch at [-0-9.]+ [-0-9.]+, carry ([0-9.]+)|no touch)"
    r"(?:, at rest at [-0-9.]+ [-0-9.]+, total ([0-9.]+)|, (out of play) at .*|, (holed))$")


def script_for(club, mark, steps):
    """One stroke from the tee: the club chosen in the bag (the driver is
    the tee club), the aim raised (or lowered) by that many steps, then the
    fire key held to the mark."""
    lines = ["limit 1", "intro " + " ".join(["help"] * 10)]
    choose = ""
    if club:
        # The bag opens on the club in hand; each right press moves on one.
        choose = "club wait 40 " + "right wait 30 " * club + "fire 1 wait 40 "
    aim = ""
    if steps:
        aim = "%s %d wait 10 " % ("up" if steps > 0 else "down", abs(steps))
    lines.append("stroke wait 30 %s%spower %d wait 10" % (choose, aim, mark))
    return "\n".join(lines) + "\n"


def measure(drive, course, hole, club, mark, work, steps, wind):
    name = "club%d_power%d" % (club, mark)
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write(script_for(club, mark, steps))
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, name + ".home"))
    ground = "green" if club == 3 else "fairway"
    command = [drive, "--hole", str(course), str(hole), "--script", script, "--seed", "1", "--no-aim-preview",
               "--range", ground]
    if wind is not None:
        command += ["--wind", wind]
    run = subprocess.run(command,
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    with open(os.path.join(work, name + ".out"), "w") as f:
        f.write(run.stdout)
    for line in run.stdout.splitlines():
        m = FLIGHT.match(line)
        if m:
            played = int(m.group(1))
            if played != club:
                return {"error": "played club %d, not %d" % (played, club)}
            return {"power": float(m.group(2)), "aim": float(m.group(3)), "speed": float(m.group(6)),
                    "carry": float(m.group(8)) if m.group(8) else None,
                    "total": float(m.group(9)) if m.group(9) else None,
                    "note": m.group(10) or m.group(11) or ""}
    return {"error": "no flight line (status %d, see %s)" % (run.returncode, name + ".out")}


def course_object_types(path):
    """The course data's object types, in the order the holes' ObjectIndex
    counts them (4 is a cannon)."""
    types = []
    with open(path) as f:
        for line in f:
            m = re.match(r"^ObjType = (\d+)", line)
            if m:
                types.append(int(m.group(1)))
    return types


def hole_lengths(data):
    """Every hole file whose level the data describes: course, hole, par,
    its length from tee to flag and the room its level leaves past the flag
    (None without a description), the reach of its green around the flag
    (0 without one) and whether a cannon stands on it, in world units."""
    text = os.path.join(data, "text")
    rows = []
    for course in range(1, 5):
        folder = None
        course_data = os.path.join(text, "Course_%d_Data.txt" % course)
        with open(course_data) as f:
            for line in f:
                m = re.match(r"^CourseFolder = (\w+)", line)
                if m:
                    folder = m.group(1)
        types = course_object_types(course_data)
        for hole in range(1, 24):
            path = os.path.join(text, "Course_%d_Hole_%d.txt" % (course, hole))
            if not os.path.exists(path):
                continue
            values, areas, objects = {}, [], []
            with open(path) as f:
                for line in f:
                    m = re.match(r"^(\w+) = (\S+)", line)
                    if not m:
                        continue
                    key, value = m.group(1), m.group(2)
                    if key in ("Level", "Par", "GolferX", "TargetX", "TeeOffFacingLeft") and key not in values:
                        values[key] = value
                    elif key == "CollisionCenterX":
                        areas.append([int(value), None, None])
                    elif key == "CollisionType" and areas:
                        areas[-1][1] = int(value)
                    elif key == "CollisionDiameter" and areas:
                        areas[-1][2] = int(value)
                    elif key == "ObjectIndex":
                        objects.append(int(value))
            width = None
            level = os.path.join(data, "levels", folder or "", values.get("Level", "") + ".txt")
            if os.path.exists(level):
                with open(level) as f:
                    for line in f:
                        m = re.match(r"^Width = (\d+)", line)
                        if m:
                            width = int(m.group(1))
                            break
            tee, flag = 2 * int(values["GolferX"]), 2 * int(values["TargetX"])
            left = values.get("TeeOffFacingLeft", "0") != "0"
            room = None
            if width is not None:
                room = (flag if left else width - flag) * UNITS_PER_PIXEL
            # The green: the first surface type after the fairway, its area
            # centred on the flag; the game takes its size as the reach.
            green = max([d * UNITS_PER_PIXEL for x, t, d in areas if 2 * x == flag and t == 0 and d] or [0.0])
            cannon = any(i < len(types) and types[i] == 4 for i in objects)
            rows.append({"course": course, "hole": hole, "par": int(values["Par"]),
                         "length": abs(flag - tee) * UNITS_PER_PIXEL, "room": room, "green": green,
                         "cannon": cannon})
    return rows


def check_fit(drive, data, course, hole, work, jobs):
    """The clubs against the holes. Measured on the range at the default
    aim: the driver's and the iron's best good stroke (the bar let go just
    under three quarters, the top of their plain segments), calm, and the
    iron's in a full tail wind. Every career hole (1 to 18) with no cannon
    to carry the ball must be reachable in its par by good strokes, with
    two strokes left on the green: a par 3 by one drive, a par 4 by a drive
    and an iron, a par 5 by a drive and two irons; and not by fewer: a par
    4 is no drive long and a par 5 no drive and iron long. Every hole's
    level runs on past the flag for the iron's best good stroke in a full
    tail wind. Returns the complaints."""
    runs = [(0, 74, None), (1, 74, None), (1, 74, "1")]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        got = list(pool.map(lambda r: measure(drive, course, hole, r[0], r[1], work, 0, r[2]), runs))
    complaints = []
    for (club, mark, wind), r in zip(runs, got):
        if "error" in r:
            complaints.append("club %d at %d%%: %s" % (club, mark, r["error"]))
        elif r["total"] is None:
            complaints.append("club %d at %d%%: the ball did not come to rest on the range (%s)" %
                              (club, mark, r["note"]))
        elif not mark / 100.0 <= r["power"] < mark / 100.0 + 0.03:
            complaints.append("club %d: the bar let go at %.3f for the mark %d%%" % (club, r["power"], mark))
    if complaints:
        return complaints
    drive, iron, tail = got[0]["total"], got[1]["total"], got[2]["total"]
    print("fit: a good drive %.1f, a good iron %.1f, in a full tail wind %.1f" % (drive, iron, tail))
    for h in hole_lengths(data):
        name = "course %d hole %d (par %d, %.1f long)" % (h["course"], h["hole"], h["par"], h["length"])
        if h["room"] is None or h["room"] < tail:
            complaints.append("%s: %s units past the flag, less than the %.1f a tail wind carries an iron" %
                              (name, "%.1f" % h["room"] if h["room"] is not None else "no level and no", tail))
        if h["hole"] > 18 or h["cannon"]:
            continue
        most = {3: drive, 4: drive + iron, 5: drive + 2 * iron}.get(h["par"])
        least = {4: drive, 5: drive + iron}.get(h["par"], 0.0)
        if most is None:
            complaints.append("%s: no par of 3 to 5" % name)
        elif h["length"] > most + h["green"]:
            complaints.append("%s: good strokes reach %.1f and the green %.1f more" % (name, most, h["green"]))
        elif h["length"] <= least:
            complaints.append("%s: good strokes reach the flag in fewer than par - 2 (%.1f)" % (name, least))
    return complaints


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("drive")
    parser.add_argument("--hole", nargs=2, type=int, default=[1, 1], metavar=("COURSE", "HOLE"))
    parser.add_argument("--work")
    parser.add_argument("--holes", metavar="DATA")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--aim-steps", type=int, default=0,
                        help="aim steps (1.5 degrees each) up from the default aim, or down when negative")
    parser.add_argument("--wind", help="a wind from -1 (full to the left) to 1 (full behind the ball)")
    parser.add_argument("--clubs", default="0,1,2,3", help="the clubs measured: 0 driver, 1 iron, 2 wedge, 3 putter")
    parser.add_argument("--marks", default="25,50,75,100", help="the power marks, in hundredths of the bar")
    parser.add_argument("--check", action="store_true",
                        help="with --holes: measure the good strokes and check that the holes fit them")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="carries.")
    os.makedirs(work, exist_ok=True)
    if args.check:
        if not args.holes:
            parser.error("--check needs --holes")
        complaints = check_fit(args.drive, args.holes, args.hole[0], args.hole[1], work, args.jobs)
        for c in complaints:
            print("FAIL: " + c)
        print("(the runs' transcripts are in %s)" % work, file=sys.stderr)
        return 1 if complaints else 0
    clubs = [int(c) for c in args.clubs.split(",")]
    marks = [int(m) for m in args.marks.split(",")]
    jobs = [(club, mark) for _, club in CLUBS if club in clubs for mark in marks]
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(
            pool.map(lambda j: measure(args.drive, args.hole[0], args.hole[1], j[0], j[1], work, args.aim_steps,
                                       args.wind), jobs))
    aim = "at their default aim" if not args.aim_steps else "%+d aim steps from their default aim" % args.aim_steps
    wind = "calm" if args.wind is None else "wind %s" % args.wind
    print("Clubs %s, %s, from the tee of the range on course %d hole %d (world units):" %
          (aim, wind, args.hole[0], args.hole[1]))
    print("%-11s %5s %6s %5s %6s %7s %7s" % ("club", "mark", "level", "aim", "speed", "carry", "total"))
    failed = False
    for (club, mark), r in zip(jobs, results):
        label = [n for n, c in CLUBS if c == club][0]
        if "error" in r:
            failed = True
            print("%-11s %5d  %s" % (label, mark, r["error"]))
            continue
        carry = "%7.1f" % r["carry"] if r["carry"] is not None else "      -"
        total = "%7.1f" % r["total"] if r["total"] is not None else "%7s" % (r["note"] or "-")
        print("%-11s %4d%% %6.3f %5.1f %6.1f %s %s" % (label, mark, r["power"], r["aim"], r["speed"], carry, total))
    if args.holes:
        print()
        print("Holes: length from tee to flag and the level's room past the flag (world units):")
        print("%6s %4s %3s %7s %6s" % ("course", "hole", "par", "length", "room"))
        for h in hole_lengths(args.holes):
            room = "%.1f" % h["room"] if h["room"] is not None else "-"
            print("%6d %4d %3d %7.1f %6s" % (h["course"], h["hole"], h["par"], h["length"], room))
    print("(the runs' transcripts are in %s)" % work, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
