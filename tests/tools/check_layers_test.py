#!/usr/bin/env python3
"""The layer list and counts of tools/check-layers.py on small link graphs
worked out by hand, and its check of a README's list."""
import contextlib
import importlib.util
import io
import pathlib
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers.py"
spec = importlib.util.spec_from_file_location("check_layers", TOOL)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

# A diamond of areas over two units: game_top links game_left and game_right,
# both link game_root; game_left also links XTwo, which links XOne. CMake's
# graph holds every target reached, so game_top also lists game_root.
DIRECT = {
    "XOne": [],
    "XTwo": ["XOne"],
    "game_root": ["XOne"],
    "game_left": ["XOne", "XTwo", "game_root"],
    "game_right": ["XOne", "game_root"],
    "game_top": ["XOne", "XTwo", "game_left", "game_right", "game_root"],
}


class LayerListTest(unittest.TestCase):
    def test_layers_by_longest_chain_engine_and_game_apart(self):
        text = check_layers.layer_list(DIRECT)
        self.assertEqual(text, "\n".join([
            "Engine units and platform layers, bottom up:", "",
            "1. `XOne`", "2. `XTwo`", "",
            "Game areas, bottom up:", "",
            "1. `root`", "2. `left`, `right`", "3. `top`", ""]))

    def test_counts_declared_edges_implied_edges_and_independent_pairs(self):
        # top declares root although left reaches it: one implied edge of
        # five; left and right reach neither the other.
        declared = {"game_root": [], "game_left": ["game_root"], "game_right": ["game_root"],
                    "game_top": ["game_left", "game_right", "game_root"]}
        self.assertEqual(check_layers.layer_counts(DIRECT, declared),
                         "4 game areas, 5 link edges between them (1 implied by others), "
                         "1 pairs of areas of which neither reaches the other")

    def test_declared_links_read_from_the_areas_cmake_file(self):
        with tempfile.TemporaryDirectory() as d:
            (pathlib.Path(d) / "game").mkdir()
            (pathlib.Path(d) / "game" / "CMakeLists.txt").write_text(
                "# zym_add_game_area(old LINKS game_gone)\n"
                "zym_add_game_area(root LINKS XOne)\n"
                "zym_add_game_area(left LINKS game_root XTwo\n    LIBS ZLIB::ZLIB)\n")
            self.assertEqual(check_layers.declared_links(d), {"game_root": [], "game_left": ["game_root"]})

    def test_readme_check_fails_on_a_stale_list_and_passes_on_the_build_s(self):
        text = check_layers.layer_list(DIRECT)
        cases = [("<!-- layers -->\n" + text + "<!-- /layers -->\n", 0),
                 ("<!-- layers -->\n" + text.replace("`right`", "`rite`") + "<!-- /layers -->\n", 1),
                 ("no marks here\n", 1)]
        for body, expected in cases:
            with self.subTest(body=body[:40]), tempfile.NamedTemporaryFile("w", suffix=".md") as f:
                f.write("# Readme\n\n" + body)
                f.flush()
                with contextlib.redirect_stdout(io.StringIO()):
                    self.assertEqual(check_layers.check_readme(f.name, text), expected)


if __name__ == "__main__":
    unittest.main()
