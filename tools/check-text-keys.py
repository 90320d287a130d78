#!/usr/bin/env python3
"""Checks that every text key the game's sources write out literally is in
the string table's source, as the game looks keys up ("PC" + key first, then
the key): a key missing there shows on the screen as the key itself.

    check-text-keys.py <source folder> <AllText<tag>.txt>

A literal key is a string literal of a key family the table holds
("FEText.Options", "Rank.Rookie"); keys the game builds at run time are not
seen. Prints each missing key with the first file naming it; status 1 when
one is missing, 2 when the table cannot be read.
"""
import os
import re
import sys

# The key families of the table that the sources name keys of.
KEY = re.compile(r'"((?:FEText|FEXText|Text|TUTText|Net|WiFi|Rank|Com|Comm|IntroWiz|Prompt|PHText)\.[A-Za-z0-9_.]*[A-Za-z0-9_])"')


def table_keys(path):
    keys = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            keys.add(line.split("\t", 1)[0])
    return keys


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
        return 2
    sources, table_path = sys.argv[1], sys.argv[2]
    try:
        keys = table_keys(table_path)
    except OSError as e:
        print("text keys: %s" % e, file=sys.stderr)
        return 2
    missing = {}
    for folder, _, files in sorted(os.walk(sources)):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for key in KEY.findall(f.read()):
                    if key not in keys and "PC" + key not in keys:
                        missing.setdefault(key, path)
    for key in sorted(missing):
        print("%s: %s is not in %s" % (missing[key], key, table_path))
    if missing:
        return 1
    print("text keys: every key the sources name is in %s" % table_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
