#!/usr/bin/env python3
"""Tries keyed strokes of a front-end script against the real game.

A script that plays a hole keys each stroke as a run of aim steps ("key
down" / "key up" lines) and a held Space ("key space N"). The hole's wind
comes from the logic's random stream, which every step of the front end
advances, so a change before a stroke (a menu step more, a shorter turn)
moves where the stroke lands. This tool plays the script up to one stroke
with each candidate aim and hold, then on to the script's next wait for a
turn (or for the scorecard), and prints where the golfer stands at the next
turn of the player, or that the ball dropped into the hole.

  try-strokes.py <plobsfe> <script> <line> <candidate>... [--jobs N]
                 [--draw-every K] [--local-cfg LINE]

<line> is the 1-based line of the stroke's "key space N". A candidate is
"H" (hold H steps at the script's own aim) or "D/H" (D aim steps down,
negative for up, replacing the aim lines just before the stroke, then hold
H steps).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

AIM = re.compile(r"^\s*key\s+(down|up)\s*$")
STROKE = re.compile(r"^\s*key\s+space\s+\d+\s*$")
STOP = re.compile(r"^\s*(playerturn|turn|screen\s+ScorecardScreen)\b")
TURN = re.compile(r"^player's turn \d+ up at step \d+, its golfer at (\S+) (\S+)$")
HOLED = re.compile(r"^ball in the hole at step \d+, played by the (\S+) golfer (.*)$")


def build_script(lines, line, candidate):
    """The script played to the stroke of the line with the candidate, then
    on to its next wait for a turn or the scorecard."""
    at = line - 1
    if at >= len(lines) or not STROKE.match(lines[at]):
        sys.exit(f"line {line} is not a held stroke (key space N): {lines[at] if at < len(lines) else ''!r}")
    if "/" in candidate:
        aim, hold = candidate.split("/", 1)
        aim = int(aim)
    else:
        aim, hold = None, candidate
    hold = int(hold)
    head = lines[:at]
    if aim is not None:
        while head and AIM.match(head[-1]):
            head.pop()
        head += ["key down" if aim > 0 else "key up"] * abs(aim)
    out = head + [f"key space {hold}"]
    for rest in lines[at + 1:]:
        out.append(rest)
        if STOP.match(rest):
            break
    return out


def play(args, lines, candidate):
    with tempfile.TemporaryDirectory(prefix="try-strokes-") as work:
        home = os.path.join(work, "home")
        user = os.path.join(home, "Tarnik Software", "Puttlewick")
        os.makedirs(user)
        with open(os.path.join(user, "local.cfg"), "w") as cfg:
            cfg.write(args.local_cfg + "\n")
        script = os.path.join(work, "script.txt")
        with open(script, "w") as out:
            out.write("\n".join(build_script(lines, args.line, candidate)) + "\n")
        env = dict(os.environ, XDG_DATA_HOME=home)
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")
        command = ["taskset", "-c", "2-7", "nice", "-n", "5", args.drive, "--script", script, "--out", work + "/"]
        if args.draw_every:
            command += ["--draw-every", str(args.draw_every)]
        run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    # The player's turns up to the stroke's own (one for each stroke keyed
    # before it, and its own); the next one is where the stroke left the
    # ball.
    before = sum(1 for l in lines[: args.line - 1] if STROKE.match(l)) + 1
    turns = [m for m in map(TURN.match, run.stdout.splitlines()) if m]
    holed = [m for m in map(HOLED.match, run.stdout.splitlines()) if m]
    mine = [m for m in holed if m.group(1) == "player's"]
    if len(mine) > 0 and len(turns) <= before:
        where = "IN THE HOLE"
    elif len(turns) > before:
        where = f"next turn at {turns[before].group(1)} {turns[before].group(2)}"
    else:
        where = "no next turn"
    return f"{candidate:>8}: {where} (status {run.returncode})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("drive")
    parser.add_argument("script")
    parser.add_argument("line", type=int)
    parser.add_argument("candidates", nargs="+")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--draw-every", type=int, default=8)
    parser.add_argument("--local-cfg", default="/SKIPLOGO")
    args = parser.parse_args()
    with open(args.script) as f:
        lines = f.read().splitlines()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(lambda c: play(args, lines, c), args.candidates):
            print(result, flush=True)


if __name__ == "__main__":
    main()
