#!/usr/bin/env python3
"""Counts how the game's areas reach each other, so that a change to the
wiring can say what it moved:

    tools/count-wiring.py <build tree>

- uses of a manager's or another singleton's instance from another area,
  by any of its spellings (c_pTheInstance, GetInstance(), ...; all, and
  without the task manager, which every area stands on), by class;
- uses of another area's public data members (`->m_x` or `.m_x` in an area
  that declares no member of that name, where a class of another area
  declares it public);
- slot call sites (`g_Hud->...`), by the caller's area against the area of
  the class the composition registers: inside one area, downward (the
  caller links the server) and upward or sideways;
- the area ties (an area includes another's headers) and the game areas'
  link layers and declared link edges.

The link graph comes from the build tree, as tools/check-layers.py reads it.
"""
import collections
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "check-layers.py"))
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)


def class_bodies(text):
    """(name, is_struct, body) of every class or struct defined in a header."""
    for m in re.finditer(r"^\s*(class|struct)\s+(\w+)[^;{()]*\{", text, re.M):
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield m.group(2), m.group(1) == "struct", text[m.end():i - 1]


def data_members(texts):
    """area -> names of every data member its classes declare, and
    area -> names of those declared public."""
    every, public = collections.defaultdict(set), collections.defaultdict(set)
    for rel, text in texts.items():
        if not rel.endswith(".h"):
            continue
        area = check_layers.area_of(rel)
        for _, is_struct, body in class_bodies(text):
            access, depth = "public" if is_struct else "private", 0
            for line in body.split("\n"):
                if depth == 0:
                    m = re.match(r"\s*(public|protected|private)\s*:", line)
                    if m:
                        access = m.group(1)
                    d = re.search(r"\b(m_\w+)\b[^()]*;", line)
                    if d and "(" not in line.split(d.group(1))[0]:
                        every[area].add(d.group(1))
                        if access == "public":
                            public[area].add(d.group(1))
                depth += line.count("{") - line.count("}")
    return every, public


def main():
    build = sys.argv[1]
    source_dir, targets = check_layers.load_codemodel(build)
    direct = check_layers.link_graph(targets, source_dir)
    texts = check_layers.game_texts(source_dir)

    owners = check_layers.singleton_owners(texts)
    uses = check_layers.singleton_uses(texts, owners)
    by_class = collections.Counter(u[2] for u in uses)
    print(f"cross-area instance uses: {len(uses)} of {len(by_class)} managers and singletons; "
          f"without TaskMan: {len(uses) - by_class['TaskMan']}")
    print("  " + ", ".join(f"{c} {n}" for c, n in by_class.most_common()))

    every, public = data_members(texts)
    owners_of = collections.defaultdict(set)
    for area, names in public.items():
        for n in names:
            owners_of[n].add(area)
    members = sum(len(v) for v in public.values())
    cross = 0
    for rel, text in texts.items():
        area = check_layers.area_of(rel)
        for m in re.finditer(r"(?:->|\.)\s*(m_\w+)\b", text):
            name = m.group(1)
            if name not in every[area] and owners_of[name] - {area}:
                cross += 1
    print(f"public data member names: {members}; cross-area uses: {cross}")

    table = check_layers.slot_table(texts)
    calls = check_layers.slot_calls(texts, table)
    kinds = collections.Counter(check_layers.slot_kind(direct, c[3], c[4]) for c in calls)
    print(f"slot call sites: {len(calls)}: {kinds['within']} inside one area, {kinds['downward']} downward, "
          f"{kinds['upward']} upward or sideways")

    ties = collections.Counter()
    for rel, text in texts.items():
        area = "api" if "/api/" in rel else check_layers.area_of(rel)
        for m in re.finditer(r'^\s*#\s*include\s+"([a-z]+)/(api/)?', text, re.M):
            # A contract in an area's api/ folder is game_api's, not the area's.
            other = "api" if m.group(2) else m.group(1)
            if other != area and os.path.isdir(os.path.join(source_dir, "game", m.group(1))):
                ties[(area, other)] += 1
    print(f"area ties (an area includes another's headers): {len(ties)}, "
          f"{sum(1 for n in ties.values() if n <= 2)} of them by one or two include lines")

    layers = check_layers.layer_list(direct)
    game = layers.split("Game areas, bottom up:")[1]
    print(f"game link layers: {len(re.findall(r'^[0-9]+[.]', game, re.M))}; "
          + check_layers.layer_counts(direct, check_layers.declared_links(source_dir)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
