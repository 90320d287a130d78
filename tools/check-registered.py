#!/usr/bin/env python3
"""Checks that every class the game defines is registered by the program's
start-up: a class or record defined with ZYM_DEFINE_CLASS,
ZYM_DEFINE_CLASS_FULL, ZYM_DEFINE_ABSTRACT_CLASS_FULL or
ZYM_DEFINE_CONTAINER in game/<area>/ and never passed to
ZymClassManager::RegisterClass can never be made by name, so the game
silently goes without it. Each area registers its own classes, in its
Register<Area>Classes function (game/<area>/<Area>Classes.cpp), and the
start-up (game/shell/PlobsVAZStartup.cpp) calls every area's function
(those up to the landscape through the landscape's
RegisterLandscapeAndBelowClasses); a
class registered by another area's function, or an area function the
start-up never calls, fails the check too.
  tools/check-registered.py"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
defined = {}  # class -> (area, file)
for path in sorted((root / "game").rglob("*.cpp")):
    text = path.read_text(errors="replace")
    for m in re.finditer(r"ZYM_DEFINE_(?:CLASS|CLASS_FULL|ABSTRACT_CLASS_FULL|CONTAINER)\(\s*([A-Za-z0-9_]+)\s*,", text):
        defined.setdefault(m.group(1), (path.relative_to(root).parts[1], path.relative_to(root)))

registered = {}  # class -> the areas whose functions register it
functions = {}  # Register<Area>Classes -> area
for path in sorted((root / "game").glob("*/*Classes.cpp")):
    text = path.read_text(errors="replace")
    m = re.search(r"^void (Register[A-Za-z]+Classes)\(\)", text, re.M)
    if not m:
        continue
    area = path.parent.name
    functions[m.group(1)] = area
    for name in re.findall(r"RegisterClass\(\s*([A-Za-z0-9_]+)_GetRegistrationClass", text):
        registered.setdefault(name, set()).add(area)

# The area functions the start-up calls, directly or through another area's
# function that calls a run of them (the landscape's, for the areas up to
# it).
CALL_RE = re.compile(r"^\s*(Register[A-Za-z]+Classes)\(\);", re.M)
calls = {}  # Register...Classes -> the area functions its body calls
for path in sorted((root / "game").glob("*/*Classes.cpp")):
    text = path.read_text(errors="replace")
    for m in re.finditer(r"^void (Register[A-Za-z]+Classes)\(\) \{(.*?)^\}", text, re.M | re.S):
        calls[m.group(1)] = set(CALL_RE.findall(m.group(2)))
startup = (root / "game" / "shell" / "PlobsVAZStartup.cpp").read_text(errors="replace")
called = set()
todo = CALL_RE.findall(startup)
while todo:
    name = todo.pop()
    if name not in called:
        called.add(name)
        todo.extend(calls.get(name, ()))

problems = []
for name, (area, path) in sorted(defined.items()):
    if name not in registered:
        problems.append(f"{path}: the class {name} is defined but the program never registers it")
    for other in sorted(registered.get(name, set()) - {area}):
        problems.append(f"{path}: the class {name} of the {area} area is registered by the {other} area's function")
for function, area in sorted(functions.items()):
    if function not in called:
        problems.append(f"game/{area}: {function} is never called by the start-up (game/shell/PlobsVAZStartup.cpp)")
for line in problems:
    print(line)
if problems:
    sys.exit(1)
print(f"registered: all {len(defined)} classes the game defines, each by its own area ({len(functions)} areas)")
