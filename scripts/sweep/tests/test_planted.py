"""The judge against planted faults: fixed small runs of the built LIMNEX_M (its path in the
environment variable LIMNEX_M, set by scripts/sweep_planted_test.py), their outputs judged as
they are and with one change planted per family of printed numbers the files hold."""

import os
import tempfile
import unittest
from pathlib import Path

from sweep.run import judge_outputs, run_folder, write_files
from sweep.tests.planting import CASES, copy_run, families, planted_families, rules_of

EXE = os.environ.get("LIMNEX_M")


@unittest.skipUnless(EXE, "needs the built LIMNEX_M (scripts/sweep_planted_test.py --exe)")
class PlantedFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="limnex_planted_")
        cls.runs = {}
        for name, files in CASES.items():
            folder = Path(cls.tmp.name) / name
            folder.mkdir()
            write_files(folder, files())
            run_folder(Path(EXE).resolve(), folder, 60)
            cls.runs[name] = folder
        cls.table = []

    @classmethod
    def tearDownClass(cls):
        if os.environ.get("PLANTED_TABLE"):
            print("\n| Case | Family | Planted | Caught |\n|---|---|---|---|")
            for row in cls.table:
                print("| %s | %s | %s | %s |" % row)
        cls.tmp.cleanup()

    def test_runs_complete_and_pass(self):
        for name, folder in self.runs.items():
            with self.subTest(case=name):
                self.assertTrue((folder / "limnex.ok").exists(),
                                (folder / "run1.ERR").read_text() if (
                                    folder / "run1.ERR").exists() else "no limnex.ok")
                self.assertEqual(judge_outputs(folder), (None, None))

    def test_every_family_has_a_planting_rule(self):
        for name, folder in self.runs.items():
            with self.subTest(case=name):
                found = families(folder)
                self.assertGreater(len(found), 40)
                self.assertEqual(sorted(f for f in found if not rules_of(f)), [])

    def test_every_planted_change_is_flagged(self):
        for name, folder in self.runs.items():
            for family in planted_families(name, folder):
                for what, plant in rules_of(family) or []:
                    with self.subTest(case=name, family=family, planted=what):
                        planted = copy_run(folder, Path(self.tmp.name) / "planted")
                        self.assertTrue(plant(planted), "the rule found nothing to change")
                        verdict, found = judge_outputs(planted)
                        self.table.append((name, family, what, "yes" if verdict else "NO"))
                        self.assertIsNotNone(verdict, "not flagged")


if __name__ == "__main__":
    unittest.main()
