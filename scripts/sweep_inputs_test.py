#!/usr/bin/env python3
"""Tests of the judgement of scripts/sweep_inputs.py against a stand-in for LIMNEX_M.

The stand-in reads the word after 'Scenario' in run1.lmx and leaves the files a run of that
kind leaves; each case says whether the sweep must report it.
"""

import os
import stat
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import sweep_inputs  # noqa: E402

STAND_IN = textwrap.dedent("""\
    #!/usr/bin/env python3
    import re, sys, time
    text = open("run1.lmx").read()
    scenario = re.search(r"^(\\S+) Scenario", text, re.M).group(1)
    step = float(re.search(r"^(\\S+)\\s+TimStpWat", text, re.M).group(1))
    calc = re.search(r"^Calc\\s+OptTimStp", text, re.M) is not None
    def ok(out="  0.5 01-Jan-2000-12h00 ConLiqWatLay_Sub  0.1E-03  0.2E-03"):
        open("limnex.ok", "w").write("")
        open("run1.out", "w").write("* header\\n" + out + "\\n")
    def err(text):
        open("run1.ERR", "w").write(text + "\\n")
    advice = " Time step of  600.000 s is too large for segment   1 (rdd < 0): set TimStpWat to at most   75 s"
    if scenario == "clean":
        ok()
    elif scenario == "balance":
        ok()
        open("run1.WRN", "w").write("Mass balance error of substance: Sub in water layer > 0.1%\\n")
    elif scenario == "negative":
        ok("  0.5 01-Jan-2000-12h00 ConLiqWatLay_Sub  0.1E-03 -0.2E-16")
    elif scenario == "signed_flux":
        ok("  0.5 01-Jan-2000-12h00 AmaDwnWatLay_Sub  -0.1E-03 -0.2E-03")
    elif scenario == "nan":
        ok("  0.5 01-Jan-2000-12h00 ConLiqWatLay_Sub  nan 0.2E-03")
    elif scenario == "should":
        err("Negative concentration of compound encountered in layer\\n This error should not occur - please report")
    elif scenario == "no_name":
        err("Thickness of target layer in sediment\\ncannot be greater than the total thickness of the sediment")
    elif scenario == "named":
        err("Error in the input file\\nValue 20 of DepWat is out of range")
    elif scenario == "in_range":
        err("ConSus must be 0 to 100000 (g.m-3); it is 15")
    elif scenario == "advice":
        if step > 75:
            err("Negative concentration of compound encountered in layer\\n" + advice)
        else:
            ok()
    elif scenario == "advice_again":
        err("Negative concentration of compound encountered in layer\\n" + advice)
    elif scenario == "slow_calc":
        if calc:
            time.sleep(4.0)
        ok()
    """)


class SweepJudgement(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.exe = Path(self.tmp.name) / "stand_in"
        self.exe.write_text(STAND_IN)
        self.exe.chmod(self.exe.stat().st_mode | stat.S_IEXEC)

    def tearDown(self):
        self.tmp.cleanup()

    def run_scenario(self, scenario, step=600, calc=False):
        lmx = ("%s Scenario\n%s TimStpWat\n%s TimStpSed\n%s MaxTimStpWat\n%s MaxTimStpSed\n"
               "%s OptTimStp\n15 ConSus\n" % (scenario, step, 600, step, 600,
                                               "Calc" if calc else "Input"))
        case = {"seed": 0, "number": 0, "base": "test", "calc": calc,
                "files": {"run1.lmx": lmx}}
        findings = Path(self.tmp.name) / ("findings_" + scenario + ("_calc" if calc else ""))
        verdict, note, _ = sweep_inputs.run_case(self.exe, case, 30, str(findings))
        return verdict, note, findings / "seed0_case00000"

    def test_verdicts(self):
        cases = [
            ("clean", None),
            ("balance", "limnex.ok beside a balance warning"),
            ("negative", "limnex.ok beside a negative value: run1.out"),
            ("signed_flux", None),
            ("nan", "limnex.ok beside a non-finite number"),
            ("should", "should not occur"),
            ("no_name", "message names no input: Thickness of target layer"),
            ("named", None),
            ("in_range", "message blames a value in range: ConSus must be 0 to 100000"),
            ("advice", None),
            ("advice_again", "step advice no shorter than the step: TimStpWat 75"),
        ]
        for scenario, expected in cases:
            with self.subTest(scenario=scenario):
                verdict, _, folder = self.run_scenario(scenario)
                if expected is None:
                    self.assertIsNone(verdict)
                    self.assertFalse(folder.exists())
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)
                    # The finding keeps the inputs as last run, and how to repeat it.
                    self.assertIn(scenario + " Scenario", (folder / "run1.lmx").read_text())
                    self.assertIn("--seed 0 --case 0", (folder / "verdict.txt").read_text())

    def test_advice_is_followed_as_a_user_would(self):
        verdict, note, _ = self.run_scenario("advice")
        self.assertIsNone(verdict)
        self.assertEqual(note, "completed after TimStpWat 75")

    def test_calc_far_slower_than_input_steps(self):
        saved = sweep_inputs.SLOWER_FACTOR, sweep_inputs.SLOWER_MARGIN
        sweep_inputs.SLOWER_FACTOR, sweep_inputs.SLOWER_MARGIN = 3, 1.0
        try:
            self.assertEqual(self.run_scenario("slow_calc", calc=True)[0],
                             "Calc far slower than the input steps")
            self.assertIsNone(self.run_scenario("slow_calc", calc=False)[0])
        finally:
            sweep_inputs.SLOWER_FACTOR, sweep_inputs.SLOWER_MARGIN = saved

    def test_same_seed_same_cases(self):
        first = [sweep_inputs.draw_case(5, n)["files"] for n in (0, 7)]
        again = [sweep_inputs.draw_case(5, n)["files"] for n in (0, 7)]
        self.assertEqual(first, again)
        self.assertNotEqual(first[0], sweep_inputs.draw_case(6, 0)["files"])


if __name__ == "__main__":
    unittest.main()
