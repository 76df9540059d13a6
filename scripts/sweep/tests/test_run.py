"""Running a case against the stand-in: verdicts, advice, time-outs, Calc."""

import subprocess
import unittest
from pathlib import Path

import fuzz_inputs
from sweep.tests.stand_in import StandInCase
from sweep.draw import REFUSED_FLOWS
from sweep.lmx import keyword_value
from sweep.run import time_out_verdict


class SweepRun(StandInCase):
    def test_verdicts(self):
        cases = [
            ("clean", None),
            ("balance", "limnex.ok beside a balance warning"),
            ("negative", "limnex.ok beside a negative value: run1.out"),
            ("negative_three_digits", "limnex.ok beside a negative value: run1.out"),
            ("signed_flux", None),
            ("nan", "limnex.ok beside a non-finite number"),
            ("should", "should not occur"),
            ("no_name", "message names no input: Thickness of target layer"),
            ("loose_words", "message names no input: End of stretch in table Events"),
            # Every input of a case lies inside its documented range: a stop that names one
            # is a finding all the same, unless the documentation describes it.
            ("named", "valid input stops: Error in the input file / Value # of DepWat"),
            ("named_column", "valid input stops: End of stretch of loadings in table Loadings"),
            ("documented", None),
            ("in_range", "message blames a value in range: ConSus must be 0 to 100000"),
            ("column_in_range", "message blames a value in range: Len in table WaterBody"),
            ("column_out_of_range", "valid input stops: Len in table WaterBody must be"),
            ("non_finite_state", "valid input ends in a non-finite state"),
            ("advice", None),
            ("advice_again", "step advice no shorter than the step: TimStpWat 75"),
            ("hyd_advice", None),
            ("hyd_advice_useless", "TimStpHyd advice does not help"),
            # Planted faults in the numbers of a finished run, found by the sweep's own checks.
            ("water_balance", "own check: run1.sum: the annual water balance of Sub in #"),
            ("exchange", "own check: run1.sum: exchange of Sub"),
            ("no_year_rows", "own check: run1.sum: the annual sediment balance of Sub has no rows"),
            ("out_balance", "own check: run1.out: AmaSed of Sub changes by"),
            ("twa_never_falls", "own check: run1_1.xpo: TWA-1d of T1"),
            ("twa_max_missed", "own check: run1.sum: maximum TWA of T1"),
            ("twa_above_zero_missed",
             "own check: run1.sum: target T1 prints no TWA above zero in its window"),
        ]
        for scenario, expected in cases:
            with self.subTest(scenario=scenario):
                verdict, note, folder = self.run_scenario(scenario)
                if expected is None:
                    self.assertIsNone(verdict, note)
                    self.assertFalse(folder.exists())
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)
                    # The finding keeps the inputs as last run, and how to repeat it.
                    self.assertIn(scenario + " Scenario", (folder / "run1.lmx").read_text())
                    self.assertIn("--seed 0 --case 0", (folder / "verdict.txt").read_text())

    def test_a_documented_stop_names_its_doc(self):
        verdict, note, _ = self.run_scenario("documented")
        self.assertIsNone(verdict, note)
        self.assertEqual(note, "stopped as documented (docs/limnex.md): Date of loading is not "
                               "in simulation period / The loading of row # of table Loadings is "
                               "dated #-Jan##h#")

    def test_a_folder_named_like_a_number_is_no_number(self):
        # The reports echo the working folder: a temporary one may be named "..._0nan9x".
        folder = Path(self.tmp.name) / "limnex_sweep_0nan9x"
        folder.mkdir()
        (folder / "limnex.ok").write_text("")
        done = subprocess.CompletedProcess([], 0)
        for value, expected in (("0.1234E+01", None), ("NaN", "limnex.ok beside a non-finite "
                                                              "number in run1.sum")):
            (folder / "run1.sum").write_text("* Working directory       : %s\n  2000  %s\n" % (
                folder, value))
            self.assertEqual(fuzz_inputs.judge(folder, done, ""), expected)

    def test_a_documented_refusal_is_required(self):
        refusal = REFUSED_FLOWS[("Constant", "Variable")]
        verdict, note, folder = self.run_scenario("refuses_flow", refusal=refusal)
        self.assertIsNone(verdict, note)
        # docs/limnex.md holds this refusal's text (messages.DOCUMENTED_STOPS).
        self.assertTrue(note.startswith("refused as documented: "), note)
        self.assertFalse(folder.exists())
        # A run that goes on, or stops with another text (even one naming an input), is a
        # finding.
        for scenario, found in (("clean", "limnex.ok"), ("named", "Error in the input file")):
            verdict, note, folder = self.run_scenario(scenario, refusal=refusal)
            self.assertTrue(verdict.startswith("documented refusal not given: " + found),
                            verdict)
            self.assertIn("expected: " + refusal, note)
            self.assertTrue((folder / "verdict.txt").exists())

    def test_known_fault_of_a_fixed_case_is_listed_and_its_twins_judged(self):
        water = "own check: run1.sum: the annual water balance of Sub in #"
        verdict, note, _ = self.run_scenario("water_balance", known=[water])
        self.assertIsNone(verdict, note)
        self.assertTrue(note.startswith("completed; known fault: " + water), note)
        # Any other finding of the case fails.
        verdict, _, _ = self.run_scenario("exchange", known=[water])
        self.assertTrue(verdict and verdict.startswith("own check: run1.sum: exchange"), verdict)

    def test_stored_hydrology_is_made_first(self):
        # OffLine and Stationary replay the .hyd of the same run OnLine.
        for option in ("OffLine", "Stationary"):
            with self.subTest(option=option):
                verdict, note, _ = self.run_scenario("clean", extra=option + " OptHyd\n")
                self.assertIsNone(verdict, note)
                self.assertEqual(note, "completed")

    def test_stored_hydrology_is_made_before_a_refusal_of_the_substance_phase(self):
        # The refusal comes after the hydrology phase: the run OnLine stores it first, and
        # the OffLine run replays it and meets the refusal.
        refusal = "OptLoa PRZM needs OptFloWat Variable"
        verdict, note, _ = self.run_scenario("refuses_substance", refusal=refusal,
                                             extra="OffLine OptHyd\n")
        self.assertIsNone(verdict, note)
        self.assertTrue(note.startswith("refused as documented"), note)

    def test_time_outs_count_processor_time_and_name_the_run(self):
        # A run that computes without end is cut, and the note names its steps and size.
        verdict, note, _ = self.run_scenario("busy", timeout=1)
        self.assertIsNone(verdict)
        self.assertEqual(note, "time-out with steps of the input (OptTimStp Input, TimStpWat "
                               "600 s, TimStpSed 600 s, TimStpHyd 60 s, 2 days, 2 segments, "
                               "2 layers)")
        # Three seconds of the wall clock that use no processor time are no time-out.
        verdict, note, _ = self.run_scenario("waits", timeout=1)
        self.assertIsNone(verdict, note)
        self.assertEqual(note, "completed")
        # A twin cut by the time-out says nothing of the case: it is not taken as agreeing.
        verdict, note, _ = self.run_scenario("busy_split", timeout=1, twins=["split"])
        self.assertIsNone(verdict, note)
        self.assertEqual(note, "completed; twin split not judged: time-out")

    def test_time_out_fails_a_fixed_set_when_asked(self):
        cases = [(None, "completed", False, None),
                 (None, "time-out with steps of the input (...)", False, None),
                 (None, "time-out with steps of the input (...)", True,
                  "time-out, not judged whole"),
                 (None, "completed; twin split not judged: time-out", True,
                  "time-out, not judged whole"),
                 ("should not occur: x", "time-out with Calc", True, "should not occur: x")]
        for verdict, note, fail, expected in cases:
            with self.subTest(note=note, fail=fail):
                self.assertEqual(time_out_verdict(verdict, note, fail), expected)

    def test_advice_is_followed_as_printed(self):
        ran = {"keep": Path(self.tmp.name) / "kept_advice"}
        self.assertEqual(self.run_scenario("advice", ran=ran)[1], "completed after TimStpWat 75")
        # The input the run ended with, and its folder where asked: what reach counts.
        self.assertEqual(keyword_value(ran["lmx"], "TimStpWat"), "75")
        self.assertEqual((ran["keep"] / "run1.lmx").read_text(), ran["lmx"])
        self.assertTrue((ran["keep"] / "limnex.ok").exists())
        # Not rounded to six digits: 1143.024 is set as 1143.024.
        self.assertEqual(self.run_scenario("advice_thousandths", step=3600)[1],
                         "completed after TimStpWat 1143.024")
        # The hydrology's advice names no step: a tenth of it, then a tenth again.
        self.assertEqual(self.run_scenario("hyd_advice")[1],
                         "completed after TimStpHyd 6 / TimStpHyd 0.6")
        # A small weir course may need a thousandth of the step: followed up to four times.
        self.assertEqual(self.run_scenario("hyd_advice_thrice")[1],
                         "completed after TimStpHyd 6 / TimStpHyd 0.6 / TimStpHyd 0.06")
        # A step the hydrology names is set as printed, not a tenth of the one it has.
        self.assertEqual(self.run_scenario("hyd_advice_step")[1],
                         "completed after TimStpHyd 0.02")

    def test_calc_judged_by_its_steps_not_its_time(self):
        self.assertEqual(self.run_scenario("many_steps", step=60, calc=True)[0],
                         "Calc takes far more steps than the input steps")
        self.assertIsNone(self.run_scenario("many_steps", step=60, calc=False)[0])
        # Two seconds of wall time with steps half as long as the input's: not a finding.
        self.assertIsNone(self.run_scenario("slow_but_few_steps", step=60, calc=True)[0])


if __name__ == "__main__":
    unittest.main()
