#!/usr/bin/env python3
"""Fails when a test program reads what the build makes (the packed text
data, the installed game, a data tool) without depending on the target
that makes it: built alone (`ninja <test program>` in a fresh tree), such a
program would find the files missing, or stale after a change.

    tools/check-test-data.py <build tree>

A test names the built data it reads by a path of the generated header
TestDataPaths.h (tests/CMakeLists.txt) or by a definition its program is
compiled with. Every such name whose path lies in the build tree is made by
the target DATA_TARGETS gives it; a name of the header in the build tree
that the table does not hold fails the check, so that a new one is given
its target. A program whose sources name one (its own sources, those of
its support objects and the test headers they include, followed through
tests/; comments left out) must reach that target through its
dependencies, as CMake's file API reports them: add_dependencies in
tests/CMakeLists.txt.
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "check-layers.py"))
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)

# The target that makes what each name of the build tree points at.
DATA_TARGETS = {
    "ZYM_PACKED_TEXT_FILE": "alltxtfiles",
    "ZYM_PACKTEXT_TOOL": "packtext",
    "ZYM_STEAMHUB_TOOL": "steamhub",
    "ZYM_STEAMPROBE_TOOL": "steamprobe",
    "ZYM_BEATPROBE_TOOL": "beatprobe",
    "ZYM_LEVEL_DIR": "plobs_levels",
    "ZYM_LEVEL_ARCHIVE": "plobs_levels",
    "ZYM_ZIPPACK_TOOL": "zippack",
    # The game's data beside it: text, scripts, levels, images, particles,
    # replays (a folder of it: COMMON_FOLDERS).
    "ZYM_INSTALLED_COMMON_DIR": "plobs_data",
    "ZYM_LEVELMAKER_TOOL": "levelmaker",
    "ZYM_BUNDLE_DIR": "plobs_bundles",
    "ZYM_BUNDLE_ARCHIVE": "plobs_bundles",
    "ZYM_BUNDLEMAKER_TOOL": "bundlemaker",
    "ZYM_AUDIO_DIR": "plobs_sounds",
    # The game itself, which depends on all of its data.
    "ZYM_GAME_DIR": "plobs",
    # Gathered on the way to the bundles' fonts.
    "ZYM_FONT_CHARACTERS": "plobs_bundles",
    "ZYM_BOARD_SNAPSHOT_DIR": "boardsnapshots",
}

# Under the game's common data, the target that makes each folder; a path
# whose first folder is not written out after the name (a variable's) needs
# all of it (plobs_data).
COMMON_FOLDERS = {
    "Cust": "plobs_images",
    "ET": "plobs_images",
    "Flags": "plobs_images",
    "Landscape": "plobs_images",
    "RuvaScreens": "plobs_images",
    "Levels": "plobs_levels",
    "Particles": "plobs_particles",
    # The demonstration replays (the scripts beside them are the tests' to
    # read from data/scripts).
    "Scripts": "plobs_replays",
}
COMMON = "ZYM_INSTALLED_COMMON_DIR"
# The folder written out after the name: ZYM_INSTALLED_COMMON_DIR "/Scripts/",
# std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/...", fs::path(...) / "ET".
COMMON_FOLDER = re.compile(COMMON + r'\)?\s*[+/]?\s*"/?([A-Za-z]+)/?')

NAME = re.compile(r"\bZYM_[A-Z0-9_]+\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
DEFINE = re.compile(r'^#define\s+(ZYM_\w+)\s+"([^"]*)"', re.M)


def header_names(build):
    """name -> path of every definition of the generated TestDataPaths.h."""
    path = os.path.join(build, "tests", "generated", "TestDataPaths.h")
    if not os.path.isfile(path):
        return {}
    with open(path) as f:
        return dict(DEFINE.findall(f.read()))


def in_tree(path, build):
    return os.path.abspath(path).startswith(os.path.abspath(build) + os.sep) or \
        os.path.abspath(path) == os.path.abspath(build)


def built_names(build, targets):
    """The names that point into the build tree: the header's and every
    test program's compile definitions of a path there."""
    names = {n for n, p in header_names(build).items() if in_tree(p, build)}
    for t in targets.values():
        if not t["name"].startswith("test_"):
            continue
        for group in t.get("compileGroups", []):
            for d in group.get("defines", []):
                name, _, value = d["define"].partition("=")
                if NAME.fullmatch(name) and in_tree(value.strip('"'), build):
                    names.add(name)
    return names


def needed_targets(text, names):
    """(name, target) of every name of the build tree the text uses, with
    the target that makes what it reads there."""
    needed = set()
    for m in NAME.finditer(text):
        name = m.group(0)
        if name not in names:
            continue
        target = DATA_TARGETS.get(name)
        if name == COMMON:
            folder = COMMON_FOLDER.match(text, m.start())
            target = COMMON_FOLDERS.get(folder.group(1), target) if folder else target
        if target:
            needed.add((name, target))
    return needed


def names_read(files, tests_dir, names):
    """(name, target) of every name of the build tree the files and the
    test headers they include use, comments left out."""
    found, seen, todo = set(), set(), list(files)
    while todo:
        path = os.path.abspath(todo.pop())
        if path in seen or not os.path.isfile(path):
            continue
        seen.add(path)
        with open(path, errors="replace") as f:
            text = check_layers.strip_comments(f.read())
        found |= needed_targets(text, names)
        for inc in INCLUDE.findall(text):
            for base in (os.path.dirname(path), tests_dir):
                candidate = os.path.join(base, inc)
                if os.path.isfile(candidate) and os.path.abspath(candidate).startswith(tests_dir + os.sep):
                    todo.append(candidate)
                    break
    return found


def program_sources(target, targets, source_dir):
    """The test program's own sources and those of its support objects."""
    own = [target] + [targets[d["id"]] for d in target.get("dependencies", [])
                      if targets[d["id"]]["type"] == "OBJECT_LIBRARY"]
    files = []
    for t in own:
        for s in t.get("sources", []):
            if not s.get("isGenerated"):
                files.append(os.path.join(source_dir, s["path"]))
    return files


def reached(tid, targets):
    """The names of every target the target depends on, directly or not."""
    seen, todo = set(), [d["id"] for d in targets[tid].get("dependencies", [])]
    while todo:
        i = todo.pop()
        if i in seen:
            continue
        seen.add(i)
        todo.extend(d["id"] for d in targets[i].get("dependencies", []))
    return {targets[i]["name"] for i in seen}


def problems_of(build, source_dir, targets):
    problems = []
    names = built_names(build, targets)
    for name in sorted(names - set(DATA_TARGETS)):
        problems.append(f"{name} points into the build tree and no target is given for it in "
                        "tools/check-test-data.py (DATA_TARGETS)")
    tests_dir = os.path.abspath(os.path.join(source_dir, "tests"))
    programs = 0
    for tid, t in sorted(targets.items(), key=lambda kv: kv[1]["name"]):
        if t["type"] != "EXECUTABLE" or not t["name"].startswith("test_"):
            continue
        programs += 1
        deps = reached(tid, targets)
        for name, need in sorted(names_read(program_sources(t, targets, source_dir), tests_dir, names)):
            if need not in deps:
                problems.append(f"{t['name']} reads {name} without depending on {need}: "
                                f"add_dependencies({t['name']} {need}) in tests/CMakeLists.txt")
    return problems, programs


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/check-test-data.py <build tree>")
    build = sys.argv[1]
    source_dir, targets = check_layers.load_codemodel(build)
    problems, programs = problems_of(build, source_dir, targets)
    for p in problems:
        print(p)
    if problems:
        print(f"check-test-data: {len(problems)} test programs' data without their dependencies", file=sys.stderr)
        return 1
    print(f"check-test-data: the {programs} test programs depend on every built file they read")
    return 0


if __name__ == "__main__":
    sys.exit(main())
