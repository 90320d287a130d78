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


# A small game: the HUD serves IHud from its api/ folder; the creatures
# (below the HUD) call it upward; the HUD calls it itself; the sound serves
# ISoundService, declared in the input area below it, which the creatures
# (above the sound) call downward. GAME_DIRECT is the link graph.
GAME_DIRECT = {"game_base": [], "game_api": ["game_base"], "game_input": ["game_api", "game_base"],
               "game_sound": ["game_api", "game_base", "game_input"],
               "game_creatures": ["game_api", "game_base", "game_input", "game_sound"],
               "game_hud": ["game_api", "game_base", "game_creatures", "game_input", "game_sound"],
               "game_shell": ["game_api", "game_base", "game_creatures", "game_hud", "game_input", "game_sound"]}
GAME = {
    "game/hud/api/IHud.h": "class IHud {};\nextern GameInterfaceSlot<IHud> g_Hud;\n",
    "game/hud/api/HudFallback.h": "class HudFallback : public IHud {};\n",
    "game/hud/HudService.h": "class HudService final : public HudFallback {\n public:\n};\n",
    "game/input/ISoundService.h": "class ISoundService {};\nextern GameInterfaceSlot<ISoundService> g_Sound;\n",
    "game/input/SoundServiceFallback.h": "class SoundServiceFallback : public ISoundService {};\n",
    "game/sound/SoundService.h": "class SoundService final : public ISoundService {\n};\n",
    "game/sound/SoundMan.h": "class SoundMan {\n public:\n  static SoundMan* c_pTheInstance;\n};\n",
    "game/hud/HudServices.cpp": "void RegisterHudServices(ServiceRegistry& r) {\n  r.Add(g_Hud, &HudService::Instance());\n}\n",
    "game/sound/SoundServices.cpp": ("void RegisterSoundServices(ServiceRegistry& r) {\n"
                                     "  r.Add(g_Sound, SoundService::Instance(), CloseDevice);\n}\n"),
    "game/creatures/Plob.cpp": ("void Plob::Swing() {\n  g_Hud->SetPower(1);  // g_Sound->Play(2)\n"
                                "  g_Sound->Play(3);\n  SoundMan::c_pTheInstance->Stop();\n"
                                "  TaskMan::c_pTheInstance->Step();\n}\n"),
    "game/hud/HudMan2.cpp": "void HudMan2::Step() {\n  g_Hud->SetPower(2);\n}\n",
    "game/sound/SoundTask.cpp": "void SoundTask::Step() { SoundMan::c_pTheInstance->Stop(); }\n",
    "game/tasks/TaskMan.h": "class TaskMan {\n public:\n  static TaskMan* c_pTheInstance;\n};\n",
}
# As game_texts reads them: comments blanked.
GAME = {path: check_layers.strip_comments(text) for path, text in GAME.items()}


class WiringTest(unittest.TestCase):
    def test_a_contract_or_fallback_outside_its_servers_api_folder_is_reported(self):
        table = check_layers.slot_table(GAME)
        self.assertEqual(table["g_Hud"][2:], ("HudService", "hud"))
        problems = check_layers.contract_problems(GAME, table)
        self.assertEqual(len(problems), 2, problems)
        self.assertTrue(problems[0].startswith("game/input/ISoundService.h: ISoundService belongs in game/sound/api/"))
        self.assertTrue(problems[1].startswith("game/input/SoundServiceFallback.h:1: SoundServiceFallback"))
        moved = {k.replace("game/input/", "game/sound/api/"): v for k, v in GAME.items()}
        self.assertEqual(check_layers.contract_problems(moved, check_layers.slot_table(moved)), [])
        unserved = {k: v for k, v in GAME.items() if not k.endswith("Services.cpp")}
        self.assertEqual(len(check_layers.contract_problems(unserved, check_layers.slot_table(unserved))), 2)

    def test_each_area_registers_its_own_services_once(self):
        self.assertEqual(check_layers.registration_problems(GAME), [])
        # The shell registering the HUD's service, and the HUD's slot
        # registered twice, by its area and by the shell.
        shell = {**GAME, "game/shell/Composition.cpp": "void Compose() {\n  s.Add(g_Hud, &HudService::Instance());\n}\n"}
        problems = check_layers.registration_problems(shell)
        self.assertEqual(len(problems), 2, problems)
        self.assertTrue(problems[0].startswith("game/shell/Composition.cpp:2: g_Hud gets HudService of the hud area"))
        self.assertTrue(problems[1].startswith("game/shell/Composition.cpp:2: g_Hud is registered here and in "
                                               "game/hud/HudServices.cpp"))
        # Moved to the sound's file instead: registered by the wrong area.
        moved = {k: v for k, v in GAME.items() if k != "game/hud/HudServices.cpp"}
        moved["game/sound/SoundServices.cpp"] += "void More(ServiceRegistry& r) { r.Add(g_Hud, &HudService::Instance()); }\n"
        self.assertEqual(len(check_layers.registration_problems(moved)), 1)

    def test_slot_calls_inside_an_area_or_downward_fail_unless_listed_as_many(self):
        calls = check_layers.slot_calls(GAME, check_layers.slot_table(GAME))
        # The commented call is no call; the HUD's own and the creatures' call
        # of the sound below them are the two that run against the wiring.
        self.assertEqual(sorted((c[0], c[1], c[2]) for c in calls),
                         [("game/creatures/Plob.cpp", 2, "g_Hud"), ("game/creatures/Plob.cpp", 3, "g_Sound"),
                          ("game/hud/HudMan2.cpp", 2, "g_Hud")])
        kinds = {(c[2], c[3]): check_layers.slot_kind(GAME_DIRECT, c[3], c[4]) for c in calls}
        self.assertEqual(kinds, {("g_Hud", "creatures"): "upward", ("g_Sound", "creatures"): "downward",
                                 ("g_Hud", "hud"): "within"})
        both = {("game/creatures/Plob.cpp", "g_Sound"): 1, ("game/hud/HudMan2.cpp", "g_Hud"): 1}
        cases = [({}, 2), (both, 0), ({**both, ("game/hud/HudMan2.cpp", "g_Hud"): 2}, 1),
                 ({("game/creatures/Plob.cpp", "g_Sound"): 1}, 1)]
        for listed, expected in cases:
            with self.subTest(listed=listed):
                self.assertEqual(len(check_layers.inner_slot_problems(GAME_DIRECT, calls, listed, "L")), expected)

    def test_a_managers_instance_used_from_another_area_fails_unless_listed(self):
        owners = check_layers.singleton_owners(GAME)
        self.assertEqual(owners, {"SoundMan": ("sound", {"c_pTheInstance"}), "TaskMan": ("tasks", {"c_pTheInstance"})})
        uses = check_layers.singleton_uses(GAME, owners)
        # The sound's own task and every area's use of the task manager are
        # not counted against the rule; the creatures' use of the sound's is.
        problems = check_layers.manager_problems(uses, {}, "L")
        self.assertEqual(problems, ["creatures SoundMan: 1 uses of the manager's instance from another area "
                                    "(0 listed in L): go through the manager's area's interface"])
        self.assertEqual(check_layers.manager_problems(uses, {("creatures", "SoundMan"): 1}, "L"), [])
        self.assertEqual(len(check_layers.manager_problems(uses, {("creatures", "SoundMan"): 3}, "L")), 1)

    def test_an_instance_reached_by_any_of_its_spellings_counts_as_the_managers(self):
        # The input translator's instance by its accessor and its pointer, a
        # list's c_pInstance, a namespace's module instance (Mixer::Current()),
        # all from the creatures; the translator's factory, the sound
        # service's own instance (its area's door) and the HUD's own use of
        # the translator's accessor do not count.
        game = {**GAME,
                "game/input/RawInputTranslator.h": (
                    "class RawInputTranslator {\n public:\n"
                    "  static RawInputTranslator* GetInstance() { return c_pTheInstance; }\n"
                    "  static const RawInputTranslator& PeekInstance();\n"
                    "  static RawInputTranslator* Create();\n  static int c_nKeys;\n"
                    " private:\n  static RawInputTranslator* c_pTheInstance;\n};\n"),
                "game/sound/SoundList.h": "class SoundList {\n public:\n  static SoundList* c_pInstance;\n};\n",
                "game/sound/Mixer.h": ("namespace Mixer {\nstruct Bus {\n  static Bus& Instance();\n};\n"
                                       "Bus& Current();\nvoid Mute();\n}  // namespace Mixer\n"),
                "game/sound/SoundService.h": ("class SoundService final : public ISoundService {\n public:\n"
                                              "  static SoundService& Instance();\n};\n"),
                "game/creatures/PlobInput.cpp": (
                    "void Plob::Read() {\n  RawInputTranslator::GetInstance()->Read();\n"
                    "  RawInputTranslator::Create();\n  RawInputTranslator::PeekInstance();\n"
                    "  SoundList::c_pInstance->Next();\n  Mixer::Current().Mute();\n  Mixer::Mute();\n"
                    "  SoundService::Instance().Play(1);\n  RawInputTranslator::c_nKeys = 2;\n}\n"),
                "game/hud/HudInput.cpp": "void HudMan2::Read() { RawInputTranslator::GetInstance()->Read(); }\n",
                "game/input/Translate.cpp": "void Step() { RawInputTranslator::GetInstance()->Read(); }\n"}
        game = {path: check_layers.strip_comments(text) for path, text in game.items()}
        owners = check_layers.singleton_owners(game)
        self.assertEqual(owners["RawInputTranslator"], ("input", {"GetInstance", "PeekInstance", "c_pTheInstance"}))
        self.assertEqual(owners["SoundList"], ("sound", {"c_pInstance"}))
        self.assertEqual(owners["Mixer"], ("sound", {"Current"}))
        self.assertEqual(owners["Bus"], ("sound", {"Instance"}))
        self.assertNotIn("SoundService", owners)
        uses = check_layers.singleton_uses(game, owners)
        self.assertEqual(sorted((u[0], u[1], u[2], u[4]) for u in uses if u[2] != "TaskMan"),
                         [("game/creatures/Plob.cpp", 4, "SoundMan", "c_pTheInstance"),
                          ("game/creatures/PlobInput.cpp", 2, "RawInputTranslator", "GetInstance"),
                          ("game/creatures/PlobInput.cpp", 4, "RawInputTranslator", "PeekInstance"),
                          ("game/creatures/PlobInput.cpp", 5, "SoundList", "c_pInstance"),
                          ("game/creatures/PlobInput.cpp", 6, "Mixer", "Current"),
                          ("game/hud/HudInput.cpp", 1, "RawInputTranslator", "GetInstance")])
        listed = {("creatures", "SoundMan"): 1, ("creatures", "SoundList"): 1, ("creatures", "Mixer"): 1,
                  ("creatures", "RawInputTranslator"): 2, ("hud", "RawInputTranslator"): 1}
        self.assertEqual(check_layers.manager_problems(uses, listed, "L"), [])
        # A new GetInstance() reach from another area fails the listed counts.
        game["game/camera/Camera.cpp"] = "void Camera::Look() { RawInputTranslator::GetInstance()->Mouse(); }\n"
        problems = check_layers.manager_problems(check_layers.singleton_uses(game, owners), listed, "L")
        self.assertEqual(problems, ["camera RawInputTranslator: 1 uses of the manager's instance from another area "
                                    "(0 listed in L): go through the manager's area's interface"])
        # The instance's static pointer is the manager rule's, not also the
        # static-data rule's; the class's other static data is still that
        # rule's.
        static = check_layers.static_data_problems(game, owners)
        self.assertEqual(len(static), 1, static)
        self.assertTrue(static[0].startswith("game/creatures/PlobInput.cpp:9: RawInputTranslator::c_nKeys"))

    def test_listed_exceptions_read_with_their_reasons_as_comments(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
            f.write("# the reason\ngame/a/B.cpp g_X 2\n\n# another\ncreatures SoundMan 1\n")
            f.flush()
            self.assertEqual(check_layers.read_listed(f.name),
                             {("game/a/B.cpp", "g_X"): 2, ("creatures", "SoundMan"): 1})


if __name__ == "__main__":
    unittest.main()
