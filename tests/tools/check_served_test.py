#!/usr/bin/env python3
"""Runs tools/check-served.py on small source trees written here: an
interface slot, its fallback, a service chain registered by a composition,
and the checked-in list of what stays with the fallback."""
import contextlib
import importlib.util
import io
import pathlib
import sys
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-served.py"
spec = importlib.util.spec_from_file_location("check_served", TOOL)
check_served = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_served)

INTERFACE = """// IPond: what the game asks of the pond.
#pragma once
class Duck;
class IPond {
 public:
  // The ducks on the water. Unregistered: 0.
  virtual int CountDucks() = 0;
  virtual void Feed(Duck* pDuck, int crumbs) = 0;
  virtual void Feed(int crumbs) = 0;
  virtual bool IsFrozen() const = 0;
 protected:
  ~IPond() = default;
};
extern GameInterfaceSlot<IPond> g_Pond;
"""

FALLBACK_HEADER = """#pragma once
#include "pond/IPond.h"
class PondFallback : public IPond {
 public:
  int CountDucks() override;
  void Feed(Duck* pDuck, int crumbs) override;
  void Feed(int crumbs) override;
  bool IsFrozen() const override;
};
"""

FALLBACK_SOURCE = """#include "pond/PondFallback.h"
static PondFallback l_thePondFallback;
GameInterfaceSlot<IPond> g_Pond("IPond", l_thePondFallback);
int PondFallback::CountDucks() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IPond::CountDucks");
  return 0;
}
void PondFallback::Feed(Duck*, int) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IPond::Feed", "the ducks stay hungry");
}
void PondFallback::Feed(int) {}
bool PondFallback::IsFrozen() const { return false; }
"""

COMPOSITION = """#include "pond/PondServices.h"
void RegisterPondServices(ServiceRegistry& registry) {
  registry.Add(g_Pond, &PondService::Instance());
}
"""

LIST_HEAD = "# What the pond leaves to its fallback.\n"


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_check(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        tree = {
            "game/pond/IPond.h": INTERFACE,
            "game/pond/PondFallback.h": FALLBACK_HEADER,
            "game/pond/PondFallback.cpp": FALLBACK_SOURCE,
            "game/pond/PondServices.cpp": COMPOSITION,
        }
        tree.update(files)
        write_tree(root, tree)
        unserved, problems = check_served.check(root)
        with contextlib.redirect_stdout(io.StringIO()) as out:
            status = check_served.main(["check-served.py", str(root)])
        return sorted(unserved), problems, status, out.getvalue()


# A service over the fallback that serves all but the named methods, with
# the given extra class text.
def service(skip=(), base="PondFallback", body_lines=()):
    lines = [
        "int CountDucks() override;",
        "void Feed(Duck* pDuck, int crumbs) override;",
        "void Feed(int crumbs) override { m_Crumbs += crumbs; }",
        "bool IsFrozen() const override;",
    ]
    kept = [line for line in lines if not any(s in line for s in skip)]
    return (
        '#include "pond/PondFallback.h"\n'
        f"class PondService final : public {base} {{\n public:\n"
        "  static PondService& Instance();\n"
        + "".join(f"  {line}\n" for line in kept + list(body_lines))
        + " private:\n  int m_Crumbs = 0;\n};\n"
    )


ALL_SERVED = {
    "game/pond/PondService.h": service(),
    "game/pond/PondService.cpp": "int PondService::CountDucks() { return m_Crumbs; }\n",
}


class CheckServedTest(unittest.TestCase):
    def test_trees(self):
        # (what the case shows, extra files, the fallback-only methods
        # expected, the start of each problem expected)
        cases = [
            ("every method overridden by the service", ALL_SERVED, [], []),
            (
                "a method the service inherits from the fallback, unlisted",
                {"game/pond/PondService.h": service(skip=("CountDucks",))},
                ["IPond::CountDucks"],
                ["game/pond/IPond.h: IPond::CountDucks is answered only by its fallback"],
            ),
            (
                "the same method listed with its reason",
                {
                    "game/pond/PondService.h": service(skip=("CountDucks",)),
                    "game/shell/FallbackOnlyMethods.txt": LIST_HEAD + "IPond::CountDucks: not served yet\n",
                },
                ["IPond::CountDucks"],
                [],
            ),
            (
                "a listed method that the service now serves",
                dict(ALL_SERVED, **{"game/shell/FallbackOnlyMethods.txt": "IPond::IsFrozen: not served yet\n"}),
                [],
                ["game/shell/FallbackOnlyMethods.txt:1: IPond::IsFrozen is listed as answered by its fallback"],
            ),
            (
                "a method served by the service's base class in the same area",
                {
                    "game/pond/PondService.h": service(skip=("IsFrozen",), base="PondIceService"),
                    "game/pond/PondIceService.h": "class PondIceService : public PondFallback {\n"
                    " public:\n  bool IsFrozen() const override;\n};\n",
                },
                [],
                [],
            ),
            (
                "an override that only hands the call to the fallback",
                {
                    "game/pond/PondService.h": service(),
                    "game/pond/PondService.cpp": "int PondService::CountDucks() {\n"
                    "  return PondFallback::CountDucks();\n}\n"
                    "bool PondService::IsFrozen() const { return m_Crumbs ? true : PondFallback::IsFrozen(); }\n",
                },
                ["IPond::CountDucks"],
                ["game/pond/IPond.h: IPond::CountDucks is answered only"],
            ),
            (
                "one overload served, the other left: told apart by parameter types",
                {
                    "game/pond/PondService.h": service(skip=("Duck* pDuck",)),
                    "game/shell/FallbackOnlyMethods.txt": "IPond::Feed(Duck*,int): the pond has no ducks to feed\n",
                },
                ["IPond::Feed(Duck*,int)"],
                [],
            ),
            (
                "an override in a comment or a string serves nothing",
                {
                    "game/pond/PondService.h": service(
                        skip=("IsFrozen",), body_lines=('// bool IsFrozen() const override;', 'const char* m_p = "IsFrozen() override";')
                    )
                },
                ["IPond::IsFrozen"],
                ["game/pond/IPond.h: IPond::IsFrozen is answered only"],
            ),
            (
                "a list line without a reason, and one listed twice",
                {
                    "game/pond/PondService.h": service(skip=("CountDucks",)),
                    "game/shell/FallbackOnlyMethods.txt": "IPond::CountDucks\n"
                    "IPond::CountDucks: not served yet\nIPond::CountDucks: not served yet\n",
                },
                ["IPond::CountDucks"],
                [
                    "game/shell/FallbackOnlyMethods.txt:1: not 'Interface::Method: reason'",
                    "game/shell/FallbackOnlyMethods.txt:3: IPond::CountDucks is listed twice",
                ],
            ),
            (
                "a listed method whose fallback answers without a line in the log",
                {
                    "game/pond/PondService.h": service(skip=("IsFrozen",)),
                    "game/shell/FallbackOnlyMethods.txt": "IPond::IsFrozen: not served yet\n",
                },
                ["IPond::IsFrozen"],
                ["game/pond/PondFallback.cpp: PondFallback::IsFrozen answers IPond::IsFrozen for the registered PondService without a line in the log"],
            ),
            (
                "the same with a note only in a comment, and the other overload's note not counted",
                {
                    "game/pond/PondService.h": service(skip=("int crumbs) override {",)),
                    "game/pond/PondFallback.cpp": FALLBACK_SOURCE.replace(
                        "void PondFallback::Feed(int) {}", "void PondFallback::Feed(int) { /* NoteUnansweredMethod() */ }"
                    ),
                    "game/shell/FallbackOnlyMethods.txt": "IPond::Feed(int): not served yet\n",
                },
                ["IPond::Feed(int)"],
                ["game/pond/PondFallback.cpp: PondFallback::Feed answers IPond::Feed(int)"],
            ),
            (
                "a method whose listed reason says the fallback's own body answers it",
                {
                    "game/pond/PondService.h": service(skip=("IsFrozen",)),
                    "game/shell/FallbackOnlyMethods.txt": "IPond::IsFrozen: answered in the fallback: the pond's own ice\n",
                },
                ["IPond::IsFrozen"],
                [],
            ),
            (
                "a registered service the sources do not define",
                {},
                [],
                ["g_Pond: the registered PondService was not found"],
            ),
        ]
        for name, files, unserved, problems in cases:
            with self.subTest(name):
                got_unserved, got_problems, status, out = run_check(files)
                self.assertEqual(got_unserved, unserved)
                self.assertEqual(len(got_problems), len(problems), got_problems)
                for got, expected in zip(got_problems, problems):
                    self.assertTrue(got.startswith(expected), got)
                self.assertEqual(status, 1 if problems else 0)
                self.assertEqual(out.splitlines()[: len(got_problems)], got_problems)

    def test_this_tree_passes(self):
        # The project's own sources and list agree.
        unserved, problems = check_served.check(TOOL.parents[1])
        self.assertEqual(problems, [])
        self.assertGreater(len(unserved), 0)


if __name__ == "__main__":
    unittest.main()
