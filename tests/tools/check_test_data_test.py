#!/usr/bin/env python3
"""tools/check-test-data.py on small trees: the names of built data a test
program's sources use (its headers followed, comments left out), the
target each needs (a folder of the installed common data its own), and a
program that reads one without depending on its target."""
import importlib.util
import os
import pathlib
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-test-data.py"
spec = importlib.util.spec_from_file_location("check_test_data", TOOL)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

NAMES = {"ZYM_PACKED_TEXT_FILE", "ZYM_INSTALLED_COMMON_DIR", "ZYM_GAME_DIR", "ZYM_BOARD_SNAPSHOT_DIR"}


class NeededTargetsTest(unittest.TestCase):
    def test_each_use_needs_the_target_that_makes_what_it_reads(self):
        cases = [
            ('ReadWhole(ZYM_PACKED_TEXT_FILE);', {("ZYM_PACKED_TEXT_FILE", "alltxtfiles")}),
            ('PlayInFreshHome(ZYM_GAME_DIR, f);', {("ZYM_GAME_DIR", "plobs")}),
            ('std::string(ZYM_INSTALLED_COMMON_DIR) + "/Landscape/Girder.Oru"',
             {("ZYM_INSTALLED_COMMON_DIR", "plobs_images")}),
            ('const std::string k = ZYM_INSTALLED_COMMON_DIR "/Scripts/";',
             {("ZYM_INSTALLED_COMMON_DIR", "plobs_replays")}),
            ('fs::path(ZYM_INSTALLED_COMMON_DIR) / "Particles" / "ParticleData.zym"',
             {("ZYM_INSTALLED_COMMON_DIR", "plobs_particles")}),
            # A folder the table does not know, or one held in a variable,
            # needs the whole of the installed data.
            ('fs::path(ZYM_INSTALLED_COMMON_DIR) / folder / e.path', {("ZYM_INSTALLED_COMMON_DIR", "plobs_data")}),
            ('std::string(ZYM_INSTALLED_COMMON_DIR) + "/Other/x"', {("ZYM_INSTALLED_COMMON_DIR", "plobs_data")}),
            # Names of the source tree, and unknown ones, need nothing.
            ('ReadWhole(ZYM_TEXT_DATA_DIR "/Ruva.txt");', set()),
            ('#ifdef ZYM_BOARD_SNAPSHOT_DIR', {("ZYM_BOARD_SNAPSHOT_DIR", "boardsnapshots")}),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(check.needed_targets(text, NAMES), expected)

    def test_headers_of_the_tests_are_followed_and_comments_left_out(self):
        with tempfile.TemporaryDirectory() as d:
            tests = pathlib.Path(d) / "tests"
            (tests / "game" / "a").mkdir(parents=True)
            (tests / "game" / "Shared.h").write_text('#pragma once\ninline auto p = ZYM_GAME_DIR;\n')
            (tests / "game" / "a" / "Local.h").write_text('#include "game/Shared.h"\n')
            (tests / "game" / "a" / "ATest.cpp").write_text(
                '#include "Local.h"\n#include "gtest/gtest.h"\n// ZYM_PACKED_TEXT_FILE is not read\n'
                '/* nor ZYM_INSTALLED_COMMON_DIR */\n')
            found = check.names_read([str(tests / "game" / "a" / "ATest.cpp")], str(tests), NAMES)
            self.assertEqual(found, {("ZYM_GAME_DIR", "plobs")})


class ProblemsTest(unittest.TestCase):
    def test_a_program_reading_built_data_must_depend_on_its_maker(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            build = root / "build"
            (build / "tests" / "generated").mkdir(parents=True)
            (build / "tests" / "generated" / "TestDataPaths.h").write_text(
                f'#define ZYM_TEXT_DATA_DIR "{root}/data/text"\n'
                f'#define ZYM_PACKED_TEXT_FILE "{build}/data/AllTxtFiles.bin"\n'
                f'#define ZYM_NEW_THING "{build}/data/New.bin"\n')
            (root / "tests" / "t").mkdir(parents=True)
            (root / "tests" / "t" / "ATest.cpp").write_text("auto a = ZYM_PACKED_TEXT_FILE;\n")
            (root / "tests" / "t" / "Support.cpp").write_text("auto b = ZYM_TEXT_DATA_DIR;\n")

            def targets(deps):
                made = {
                    "p": {"name": "test_t", "type": "EXECUTABLE", "sources": [{"path": "tests/t/ATest.cpp"}],
                          "dependencies": [{"id": "s"}] + [{"id": i} for i in deps]},
                    "s": {"name": "zym_support_t", "type": "OBJECT_LIBRARY",
                          "sources": [{"path": "tests/t/Support.cpp"}]},
                    "d": {"name": "plobs_data", "type": "UTILITY", "dependencies": [{"id": "a"}]},
                    "a": {"name": "alltxtfiles", "type": "UTILITY"},
                }
                return made

            cases = [([], 2), (["a"], 1), (["d"], 1)]
            for deps, expected in cases:
                with self.subTest(deps=deps):
                    problems, programs = check.problems_of(str(build), str(root), targets(deps))
                    self.assertEqual(programs, 1)
                    self.assertEqual(len(problems), expected, problems)
                    # The header's new name of the build tree wants its target.
                    self.assertTrue(problems[0].startswith("ZYM_NEW_THING points into the build tree"))
                    if expected == 2:
                        self.assertEqual(problems[1], "test_t reads ZYM_PACKED_TEXT_FILE without depending on "
                                         "alltxtfiles: add_dependencies(test_t alltxtfiles) in tests/CMakeLists.txt")


if __name__ == "__main__":
    unittest.main()
