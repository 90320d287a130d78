#!/usr/bin/env python3
"""Fails when a file includes a header of an engine unit, game area or the
platform layer that its target does not link (directly or through the units
and areas it links).

    tools/check-layers.py <build tree>
    tools/check-layers.py <build tree> --layers   (prints the layers in order)
    tools/check-layers.py <build tree> --links    (prints what each links)
    tools/check-layers.py <build tree> --readme README.md
        (fails unless the README's layer list, between its "layers" marks,
        is the one --layers prints)

The link graph comes from CMake itself (its file API), so what is checked is
what the build does. Headers belong to the unit or area of their folder
(engine/<Unit>/, game/<area>/ and its folders, platform/, platform/steam/), but
for the areas' contracts (game/<area>/api/), which are game_api's; sources to
every target that compiles them. An include names its unit or area by its first path part
("XS/XNode.h", "data/TeamData.h", "platform/PlatformKeys.h", "steam/SteamApi.h").

It also checks the game's wiring: every contract in its server's api/
folder, each area registering only its own services, no class's static
data reached from another area, and no slot call inside an area or
downward, nor a use of another area's manager or singleton instance by any
of its spellings (c_pTheInstance, GetInstance(), PeekInstance(), a
namespace's Current(), ...), beyond those game/shell/InnerSlotCalls.txt
and game/shell/OpenManagerUses.txt list with their reasons.
"""
import json
import os
import re
import subprocess
import sys


def load_codemodel(build):
    if not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        sys.exit(f"check-layers: {build} is not a configured build tree")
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
    if name == "game_api":
        return "api"
    if name.startswith("game_"):
        return name[len("game_"):] if os.path.isdir(os.path.join(source_dir, "game", name[5:])) else None
    if os.path.isdir(os.path.join(source_dir, "engine", name)):
        return name
    return None


def layer_list(direct):
    """The units and areas, bottom up, one line per layer: a layer holds those
    whose longest chain of links down is equally long, so each links only
    layers below its own. Engine units (with the platform layers) and game
    areas are layered apart; a game area's layer counts game areas only."""
    level = {}

    def level_of(name, game):
        if name not in level:
            below = [d for d in direct[name] if d.startswith("game_") == game]
            level[name] = 1 + max((level_of(d, game) for d in below), default=0)
        return level[name]

    lines = []
    for game, title in ((False, "Engine units and platform layers"), (True, "Game areas")):
        names = [n for n in direct if n.startswith("game_") == game]
        by_level = {}
        for n in names:
            by_level.setdefault(level_of(n, game), []).append(n[5:] if game else n)
        lines.append(f"{title}, bottom up:")
        lines.append("")
        for lv in sorted(by_level):
            lines.append(f"{lv}. " + ", ".join(f"`{n}`" for n in sorted(by_level[lv], key=str.lower)))
        lines.append("")
    return "\n".join(lines)


def declared_links(source_dir):
    """What each game area declares it links in game/CMakeLists.txt (CMake's
    own graph holds every target reached, not only those declared)."""
    with open(os.path.join(source_dir, "game", "CMakeLists.txt")) as f:
        text = re.sub(r"#.*", "", f.read())
    declared = {}
    for m in re.finditer(r"zym_add_game_area\(\s*(\w+)([^)]*)\)", text):
        words = m.group(2).split()
        links = words[words.index("LINKS") + 1:] if "LINKS" in words else []
        if "LIBS" in links:
            links = links[:links.index("LIBS")]
        declared["game_" + m.group(1)] = [w for w in links if w.startswith("game_")]
    return declared


def layer_counts(direct, declared):
    """The game areas' declared link edges, those implied by the others, and
    the pairs of areas of which neither reaches the other."""
    areas = [n for n in direct if n.startswith("game_")]
    reach = {}

    def reaches(name):
        if name not in reach:
            reach[name] = set()
            for d in direct[name]:
                if d.startswith("game_"):
                    reach[name] |= {d} | reaches(d)
        return reach[name]

    edges = [(a, d) for a in areas for d in declared.get(a, [])]
    implied = sum(1 for a, d in edges if any(d in reaches(o) for o in declared.get(a, []) if o != d))
    independent = sum(1 for i, a in enumerate(areas) for b in areas[i + 1:]
                      if b not in reaches(a) and a not in reaches(b))
    return (f"{len(areas)} game areas, {len(edges)} link edges between them ({implied} implied by others), "
            f"{independent} pairs of areas of which neither reaches the other")


def include_roots(targets, source_dir):
    """include prefix -> target name."""
    roots = {}
    for t in targets.values():
        r = root_of(t["name"], source_dir)
        if r:
            roots[r] = t["name"]
    return roots


def link_graph(targets, source_dir):
    """unit or area -> the units and areas it links (CMake lists every one
    reached)."""
    by_name = {t["name"]: t for t in targets.values()}
    roots = include_roots(targets, source_dir)
    return {name: sorted(targets[d["id"]]["name"] for d in by_name[name].get("dependencies", [])
                         if targets[d["id"]]["name"] in roots.values())
            for name in roots.values()}


def slot_kind(direct, caller, server):
    """"within" one area, "downward" (the caller links the server) or
    "upward" (upward or sideways)."""
    if caller == server:
        return "within"
    if "game_" + str(server) in direct.get("game_" + caller, []):
        return "downward"
    return "upward"


def game_texts(source_dir):
    """Every header and source of game/, by path from the source tree, with
    its comments blanked (line numbers kept)."""
    texts = {}
    for at, _, found in os.walk(os.path.join(source_dir, "game")):
        for f in found:
            if f.endswith((".h", ".cpp")):
                path = os.path.join(at, f)
                with open(path, errors="replace") as src:
                    texts[os.path.relpath(path, source_dir)] = strip_comments(src.read())
    return texts


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def area_of(rel):
    """The game area of a file of game/ ("game/hud/api/IHud.h" -> "hud"), or None."""
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "game" else None


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


# An area's registration of one of its services: registry.Add(g_Slot,
# &Service::Instance()[, clean-up]).
REGISTRATION = re.compile(r"\.\s*Add\(\s*(g_\w+)\s*,\s*&?\s*(\w+)::Instance\(\)")


def registrations(texts):
    """(file, slot, registered class, line) of every service registration."""
    found = []
    for rel, text in sorted(texts.items()):
        if area_of(rel):
            for m in REGISTRATION.finditer(text):
                found.append((rel, m.group(1), m.group(2), line_of(text, m.start())))
    return found


def registration_problems(texts):
    """A service registered by an area other than its own, or a slot
    registered in more than one place: each area registers its own services,
    once."""
    defined = {}
    for rel, text in texts.items():
        if rel.endswith(".h"):
            for m in re.finditer(r"^class\s+(\w+)\b[^;]*?\{", text, re.M):
                defined.setdefault(m.group(1), area_of(rel))
    problems, seen = [], {}
    for rel, slot, cls, line in registrations(texts):
        area = defined.get(cls)
        if area and area != area_of(rel):
            problems.append(f"{rel}:{line}: {slot} gets {cls} of the {area} area: an area registers only its own "
                            "services (register it in that area's Register...Services)")
        if slot in seen:
            problems.append(f"{rel}:{line}: {slot} is registered here and in {seen[slot]}: register it once")
        seen.setdefault(slot, rel)
    return problems


def slot_table(texts):
    """slot -> (interface, the file declaring the slot, the class the
    composition registers in it, that class's area). The server is the area
    of the registered class, found by the header that defines it."""
    declared = {}
    for rel, text in texts.items():
        for m in re.finditer(r"extern\s+GameInterfaceSlot<(\w+)>\s+(\w+)\s*;", text):
            declared[m.group(2)] = (m.group(1), rel)
    defined = {}
    for rel, text in texts.items():
        if rel.endswith(".h"):
            for m in re.finditer(r"^class\s+(\w+)\b[^;]*?\{", text, re.M):
                defined.setdefault(m.group(1), area_of(rel))
    registered = {}
    for rel, slot, cls, _ in registrations(texts):
        if slot in declared:
            registered[slot] = cls
    table = {}
    for slot, (interface, rel) in declared.items():
        server = registered.get(slot)
        table[slot] = (interface, rel, server, defined.get(server))
    return table


def slot_calls(texts, table):
    """(file, line, slot, caller area, server area) of every use of a slot
    outside the composition and the interfaces' own folders."""
    calls = []
    if not table:
        return calls
    use = re.compile(r"\b(" + "|".join(sorted(table)) + r")\s*(?:->|\.)")
    for rel, text in sorted(texts.items()):
        area = area_of(rel)
        if area in (None, "shell") or "/api/" in rel:
            continue
        for m in use.finditer(text):
            calls.append((rel, line_of(text, m.start()), m.group(1), area, table[m.group(1)][3]))
    return calls


# A class's own instance, by any of its spellings: a static pointer to the
# class (c_pTheInstance, c_pInstance, s_pInstance, ...; c_pTheInstance of
# any type), or a static function of no arguments that returns the class by
# pointer or reference (GetInstance(), Instance(), PeekInstance(), ...). A
# factory (Create..., Make..., New..., Spawn..., Clone...) makes an object
# each call and is not the instance.
CLASS_OPEN = re.compile(r"^(?:class|struct)\s+(\w+)[^;]*?\{", re.M)
INSTANCE_DATA = re.compile(r"\bstatic\s+(?:inline\s+)?([\w:<>\s]*?\w)\s*\*\s*(\w+)\s*(?:=[^;]*)?;")
INSTANCE_ACCESSOR = re.compile(r"\bstatic\s+(?:inline\s+)?(?:const\s+)?(\w+)\s*[*&]\s*(\w+)\s*\(\s*(?:void)?\s*\)")
FACTORY = re.compile(r"^(?:Create|Make|New|Spawn|Clone)")
# A namespace's module instance: a free function of no arguments named as
# an instance accessor that returns an object by pointer or reference
# ("namespace WiFiGame { Match& Current(); }", called WiFiGame::Current()).
NAMESPACE_OPEN = re.compile(r"^namespace\s+(\w+)\s*\{", re.M)
MODULE_ACCESSOR = re.compile(r"^(?:const\s+)?[\w:]+\s*[*&]\s*((?:Get|Peek)?(?:The)?Instance\w*|Current|Running)"
                             r"\s*\(\s*(?:void)?\s*\)\s*;", re.M)


def singleton_owners(texts):
    """class (or namespace) -> (area, the spellings of its instance) of every
    class of the game with an instance of its own, and every namespace with
    a module instance. The services registered in a slot are left out: their
    instance is the door of their area (Instance(), Running()), beside the
    slot, that callers above use."""
    services = {cls for _, _, cls, _ in registrations(texts)}
    owners = {}
    for rel, text in texts.items():
        if not rel.endswith(".h") or not area_of(rel):
            continue
        found = []
        for m in INSTANCE_DATA.finditer(text):
            found.append((m.start(), m.group(1).split()[-1], m.group(2)))
        for m in INSTANCE_ACCESSOR.finditer(text):
            if not FACTORY.match(m.group(2)):
                found.append((m.start(), m.group(1), m.group(2)))
        for at, type_name, name in found:
            classes = list(CLASS_OPEN.finditer(text[:at]))
            if not classes:
                continue
            cls = classes[-1].group(1)
            if cls in services or (type_name != cls and name != "c_pTheInstance"):
                continue
            owners.setdefault(cls, (area_of(rel), set()))[1].add(name)
        for m in MODULE_ACCESSOR.finditer(text):
            # Declared in the namespace itself, not in a class inside it.
            spaces = list(NAMESPACE_OPEN.finditer(text[:m.start()]))
            between = text[spaces[-1].end():m.start()] if spaces else ""
            if spaces and between.count("{") == between.count("}"):
                owners.setdefault(spaces[-1].group(1), (area_of(rel), set()))[1].add(m.group(1))
    return owners


def singleton_uses(texts, owners):
    """(file, line, class, user area, spelling) of every use of a class's or
    namespace's instance, by any of its spellings, from another area."""
    uses = []
    for rel, text in sorted(texts.items()):
        user = area_of(rel)
        for m in re.finditer(r"\b(\w+)::(\w+)\b", text):
            owner = owners.get(m.group(1))
            if owner and m.group(2) in owner[1] and owner[0] != user:
                uses.append((rel, line_of(text, m.start()), m.group(1), user, m.group(2)))
    return uses


# A class's static data member: "static <type> name;" (an array, an
# initialiser allowed), neither const nor constexpr, its instance aside.
STATIC_DATA = re.compile(r"^\s*(?:inline\s+)?static\s+(?!constexpr\b|const\b)[^;(){}=]*?\b(\w+)\s*"
                         r"(?:\[[^\]]*\])?\s*(?:=[^;(]*)?;", re.M)


def static_data_problems(texts, instances=None):
    """A class's static data reached from another area: the class's own
    state, which other areas read or change only through its functions or
    its area's interface. The class's instance (singleton_owners) is left to
    the rule on managers' uses."""
    instances = instances or {}
    owners = {}
    for rel, text in texts.items():
        if not rel.endswith(".h") or not area_of(rel):
            continue
        for m in STATIC_DATA.finditer(text):
            classes = list(re.finditer(r"^(?:class|struct)\s+(\w+)[^;]*?\{", text[:m.start()], re.M))
            cls = classes[-1].group(1) if classes else None
            if cls and m.group(1) != "c_pTheInstance" and m.group(1) not in instances.get(cls, ("", set()))[1]:
                owners[(cls, m.group(1))] = area_of(rel)
    problems = []
    for rel, text in sorted(texts.items()):
        for m in re.finditer(r"\b(\w+)::(\w+)\b", text):
            owner = owners.get((m.group(1), m.group(2)))
            if owner and area_of(rel) and owner != area_of(rel):
                problems.append(f"{rel}:{line_of(text, m.start())}: {m.group(1)}::{m.group(2)}, static data of "
                                f"{owner}, used from {area_of(rel)}: go through a function or the area's interface")
    return problems


# Managers every area may reach by their instance: the game's task manager,
# the foundation every area's tasks stand on.
OPEN_MANAGERS = {"TaskMan"}


def contract_problems(texts, table):
    """An interface, or its fallback, outside the api/ folder of the area
    whose class the composition registers in its slot."""
    problems = []
    by_interface = {interface: (slot, server) for slot, (interface, _, _, server) in table.items()}
    for slot, (interface, rel, cls, server) in sorted(table.items()):
        if not server:
            problems.append(f"{rel}: {slot} ({interface}) has no class of the game's registered in it")
        elif not rel.startswith(f"game/{server}/api/"):
            problems.append(f"{rel}: {interface} belongs in game/{server}/api/, the folder of {cls}, which serves it")
    for rel, text in sorted(texts.items()):
        for m in re.finditer(r"^class\s+(\w+Fallback)\b[^;{]*?:\s*public\s+(\w+)", text, re.M):
            slot, server = by_interface.get(m.group(2), (None, None))
            if server and not rel.startswith(f"game/{server}/api/"):
                problems.append(f"{rel}:{line_of(text, m.start())}: {m.group(1)}, the fallback of {m.group(2)}, "
                                f"belongs in game/{server}/api/")
    return problems


def read_listed(path):
    """The entries of a list of known exceptions: "key words... count"
    lines; lines starting with '#' give the reason of the entries below."""
    listed = {}
    if os.path.isfile(path):
        with open(path) as f:
            for line in f:
                words = line.split()
                if words and not words[0].startswith("#"):
                    listed[tuple(words[:-1])] = int(words[-1])
    return listed


def compare_listed(found, listed, name, what, mend):
    """Problems where the counts found differ from those listed."""
    problems = []
    for key in sorted(set(found) | set(listed)):
        have, allowed = found.get(key, 0), listed.get(key, 0)
        if have > allowed:
            problems.append(f"{' '.join(key)}: {have} {what} ({allowed} listed in {name}): {mend}")
        elif have < allowed:
            problems.append(f"{' '.join(key)}: {have} {what}, {name} lists {allowed}: take them out of the list")
    return problems


def inner_slot_problems(direct, calls, listed, name):
    """Slot calls inside one area or downward that the list does not hold."""
    found = {}
    for rel, _, slot, caller, server in calls:
        if server and slot_kind(direct, caller, server) != "upward":
            found[(rel, slot)] = found.get((rel, slot), 0) + 1
    return compare_listed(found, listed, name, "slot calls inside the area or downward",
                          "call the serving class directly")


def manager_problems(uses, listed, name):
    """Uses of a manager's instance from another area that the list does not
    hold; the open managers excepted."""
    found = {}
    for _, _, cls, area, _ in uses:
        if cls not in OPEN_MANAGERS:
            found[(area, cls)] = found.get((area, cls), 0) + 1
    return compare_listed(found, listed, name, "uses of the manager's instance from another area",
                          "go through the manager's area's interface")


def wiring_problems(source_dir, direct):
    texts = game_texts(source_dir)
    table = slot_table(texts)
    shell = os.path.join(source_dir, "game", "shell")
    inner = os.path.join(shell, "InnerSlotCalls.txt")
    open_uses = os.path.join(shell, "OpenManagerUses.txt")
    instances = singleton_owners(texts)
    return (contract_problems(texts, table) + registration_problems(texts) + static_data_problems(texts, instances)
            + inner_slot_problems(direct, slot_calls(texts, table), read_listed(inner), "game/shell/InnerSlotCalls.txt")
            + manager_problems(singleton_uses(texts, instances), read_listed(open_uses),
                               "game/shell/OpenManagerUses.txt"))


def check_readme(path, text):
    with open(path) as f:
        readme = f.read()
    begin, end = "<!-- layers -->\n", "<!-- /layers -->"
    if begin not in readme or end not in readme:
        print(f"check-layers: {path} has no layer list between {begin.strip()} and {end}")
        return 1
    held = readme[readme.index(begin) + len(begin):readme.index(end)]
    if held.strip() != text.strip():
        print(f"check-layers: the layer list in {path} is not the build's; it should read:\n{text}")
        return 1
    print(f"check-layers: the layer list in {path} is the build's")
    return 0


def main():
    build = sys.argv[1]
    source_dir, targets = load_codemodel(build)
    roots = include_roots(targets, source_dir)
    direct = link_graph(targets, source_dir)
    if "--links" in sys.argv:
        for name in sorted(roots.values(), key=lambda n: (n.startswith("game_"), n)):
            print(f"{name}: {' '.join(direct[name]) if direct[name] else '(nothing)'}")
        return 0
    if "--layers" in sys.argv or "--readme" in sys.argv:
        text = layer_list(direct)
        if "--layers" in sys.argv:
            print(text, end="")
            print(layer_counts(direct, declared_links(source_dir)))
            return 0
        return check_readme(sys.argv[sys.argv.index("--readme") + 1], text)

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
        if r == "api":
            files += [os.path.relpath(os.path.join(source_dir, "game", a, "api", f), source_dir)
                      for a in sorted(os.listdir(os.path.join(source_dir, "game")))
                      if os.path.isdir(os.path.join(source_dir, "game", a, "api"))
                      for f in os.listdir(os.path.join(source_dir, "game", a, "api")) if f.endswith(".h")]
        elif r:
            folder = {"platform": "platform", "steam": "platform/steam"}.get(r)
            folder = folder or ("game/" + r if t["name"].startswith("game_") else "engine/" + r)
            if t["name"].startswith("game_"):
                # A game area's headers are those of its folder and the folders
                # below it, but for its contracts (api/), which are game_api's.
                for at, subs, found in os.walk(os.path.join(source_dir, folder)):
                    if at == os.path.join(source_dir, folder) and "api" in subs:
                        subs.remove("api")
                    files += [os.path.relpath(os.path.join(at, f), source_dir) for f in found if f.endswith(".h")]
            else:
                files += [os.path.join(folder, f) for f in os.listdir(os.path.join(source_dir, folder))
                          if f.endswith(".h")]
        for f in files:
            rel = os.path.relpath(os.path.join(source_dir, f), source_dir)
            allowed.setdefault(rel, set()).update(names)

    include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"/]+/)?[^"]+"', re.M)
    problems = []
    for rel, names in sorted(allowed.items()):
        path = os.path.join(source_dir, rel)
        if not os.path.isfile(path) or "/Unity/" in rel:
            continue
        with open(path, errors="replace") as f:
            text = f.read()
        for m in include.finditer(text):
            prefix = m.group(1)
            owner = roots.get("api") if m.group(2) == "api/" and prefix in roots else roots.get(prefix)
            if owner and owner not in names:
                line = text.count("\n", 0, m.start()) + 1
                problems.append(f"{rel}:{line}: includes \"{m.group(0).split(chr(34))[1]}\" of {owner}, which it does not link")
    for p in problems:
        print(p)
    wiring = wiring_problems(source_dir, direct)
    for p in wiring:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} includes run against the layers", file=sys.stderr)
    if wiring:
        print(f"check-layers: {len(wiring)} contracts, slot calls, static data or managers' uses run against "
              "the wiring",
              file=sys.stderr)
    if problems or wiring:
        return 1
    print(f"check-layers: {len(allowed)} files include only what they link; every contract is in its "
          "server's folder; no static data is reached from another area; slot calls inside an area or "
          "downward and managers' uses from other areas are only those listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
