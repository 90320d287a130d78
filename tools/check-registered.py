#!/usr/bin/env python3
"""Checks that every class the game defines is registered by the program's
start-up: a class defined with ZYM_DEFINE_CLASS or ZYM_DEFINE_CLASS_FULL in
game/ and never passed to ZymClassManager::RegisterClass in game/shell can
never be made by name, so the game silently goes without it.
  tools/check-registered.py"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
defined = {}
for path in sorted((root / "game").rglob("*.cpp")):
    for m in re.finditer(r"ZYM_DEFINE_CLASS(?:_FULL)?\(\s*([A-Za-z0-9_]+)\s*,", path.read_text(errors="replace")):
        defined.setdefault(m.group(1), path.relative_to(root))
registered = set()
for path in sorted((root / "game" / "shell").glob("*.cpp")):
    registered.update(re.findall(r"RegisterClass\(\s*([A-Za-z0-9_]+)_GetRegistrationClass", path.read_text(errors="replace")))
missing = sorted(name for name in defined if name not in registered)
for name in missing:
    print(f"{defined[name]}: the class {name} is defined but the program never registers it")
if missing:
    sys.exit(1)
print(f"registered: all {len(defined)} classes the game defines")
