#!/usr/bin/env python3
"""Fails when a file includes a header of an engine unit, game area or the
platform layer that its target does not link (directly or through the units
and areas it links).

    tools/check-layers.py <build tree>
    tools/check-layers.py <build tree> --layers   (prints what each links)

The link graph comes from CMake itself (its file API), so what is checked is
what the build does. Headers belong to the unit or area of their folder
(engine/<Unit>/, game/<area>/, platform/, platform/steam/); sources to every target that
compiles them. An include names its unit or area by its first path part
("XS/XNode.h", "data/TeamData.h", "platform/PlatformKeys.h", "steam/SteamApi.h").
"""
import json
import os
import re
import subprocess
import sys


def load_codemodel(build):
    query = os.path.join(build, ".cmake", "api", "v1", "query", "codemodel-v2")
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    if not os.path.exists(query) or not os.path.isdir(reply):
        os.makedirs(os.path.dirname(query), exist_ok=True)
        open(query, "w").close()
        subprocess.run(["cmake", build], check=True, stdout=subprocess.DEVNULL)
    index = sorted(f for f in os.listdir(reply) if f.startswith("index-"))[-1]
    with open(os.path.join(reply, index)) as f:
        idx = json.load(f)
    model = idx["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, model)) as f:
        codemodel = json.load(f)
    targets = {}
    for t in codemodel["configurations"][0]["targets"]:
        with open(os.path.join(reply, t["jsonFile"])) as f:
            targets[t["id"]] = json.load(f)
    return codemodel["paths"]["source"], targets


def root_of(name, source_dir):
    """The include prefix a target's headers are named by, or None."""
    if name == "platform":
        return "platform"
    if name == "steam":
        return "steam"
    if name.startswith("game_"):
        return name[len("game_"):] if os.path.isdir(os.path.join(source_dir, "game", name[5:])) else None
    if os.path.isdir(os.path.join(source_dir, "engine", name)):
        return name
    return None


def main():
    build = sys.argv[1]
    source_dir, targets = load_codemodel(build)
    by_name = {t["name"]: t for t in targets.values()}
    roots = {}  # include prefix -> target name
    for t in targets.values():
        r = root_of(t["name"], source_dir)
        if r:
            roots[r] = t["name"]
    if "--layers" in sys.argv:
        for name in sorted(roots.values(), key=lambda n: (n.startswith("game_"), n)):
            links = sorted(targets[d["id"]]["name"] for d in by_name[name].get("dependencies", [])
                           if targets[d["id"]]["name"] in roots.values())
            print(f"{name}: {' '.join(links) if links else '(nothing)'}")
        return 0

    def closure(tid):
        seen, todo = set(), [tid]
        while todo:
            i = todo.pop()
            if i in seen:
                continue
            seen.add(i)
            todo.extend(d["id"] for d in targets[i].get("dependencies", []))
        return {targets[i]["name"] for i in seen}

    allowed = {}  # file -> set of allowed target names (union over its targets)
    for tid, t in targets.items():
        names = closure(tid)
        files = [s["path"] for s in t.get("sources", []) if not s["path"].startswith(build)]
        r = root_of(t["name"], source_dir)
        if r:
            folder = {"platform": "platform", "steam": "platform/steam"}.get(r)
            folder = folder or ("game/" + r if t["name"].startswith("game_") else "engine/" + r)
            files += [os.path.join(folder, f) for f in os.listdir(os.path.join(source_dir, folder)) if f.endswith(".h")]
        for f in files:
            rel = os.path.relpath(os.path.join(source_dir, f), source_dir)
            allowed.setdefault(rel, set()).update(names)

    include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
    problems = []
    for rel, names in sorted(allowed.items()):
        path = os.path.join(source_dir, rel)
        if not os.path.isfile(path) or "/Unity/" in rel:
            continue
        with open(path, errors="replace") as f:
            text = f.read()
        for m in include.finditer(text):
            prefix = m.group(1)
            owner = roots.get(prefix)
            if owner and owner not in names:
                line = text.count("\n", 0, m.start()) + 1
                problems.append(f"{rel}:{line}: includes \"{m.group(0).split(chr(34))[1]}\" of {owner}, which it does not link")
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} includes run against the layers", file=sys.stderr)
        return 1
    print(f"check-layers: {len(allowed)} files include only what they link")
    return 0


if __name__ == "__main__":
    sys.exit(main())
