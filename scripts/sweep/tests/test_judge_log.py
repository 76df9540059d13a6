"""The judge of .log (sweep/judge_log.py): the notes of the loadings as the run applies them,
with hand-worked numbers."""

import tempfile
import unittest
from pathlib import Path

from sweep.judge_log import check_events, cumulative_differs
from sweep.tests.test_judge import assert_finding


class DriftNotes(unittest.TestCase):
    # Three drifts, two on one day in the order of their rows, and one dated the day before
    # the start, accepted and never applied.
    TEXT = ("DriftOnly OptLoa\n02-Jan-2000 TimStart\n05-Jan-2000 TimEnd\ntable Loadings\n"
            "03-Jan-2000 Drift 5746 0 60\n01-Jan-2000 Drift 7 0 60\n"
            "03-Jan-2000 Drift 0.08645 0 60\n04-Jan-2000-13h00 Drift 19250 0 60\nend_table\n")
    # The input so far as each is applied: 5746, 5746.08645 and 24996.08645 mg.m-2, written
    # with three decimals (F11.3).
    NOTES = [("03-Jan-2000", "5746.000"), ("03-Jan-2000", "5746.086"),
             ("04-Jan-2000", "24996.086")]

    @staticmethod
    def log(notes):
        return "".join(" Loading on the waterbody at %s\n Cumulative substance input from spray "
                       "drift is %s mg/m2\n" % note for note in notes)

    def test_each_loading_noted_with_the_input_so_far(self):
        notes = [self.NOTES[0], self.NOTES[1], ("04-Jan-2000", "24996.086")]
        cases = [
            (notes, None),
            # The third's total 5 % high, a digit off, its date a day late, a note lacking.
            (notes[:2] + [("04-Jan-2000", "26245.890")], "run1.log: loading 3 applied: "
                                                          "cumulative input 26245.890"),
            (notes[:2] + [("04-Jan-2000", "24996.087")], "run1.log: loading 3 applied: "
                                                          "cumulative input 24996.087"),
            (notes[:2] + [("05-Jan-2000", "24996.086")], "run1.log: loading 3 applied on "
                                                          "05-Jan-2000, its loading at "
                                                          "04-Jan-2000-13h00"),
            (notes[:2], "run1.log: 2 notes of loadings applied for 3 loadings"),
        ]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for found_notes, expected in cases:
                with self.subTest(notes=found_notes):
                    (folder / "run1.log").write_text(self.log(found_notes))
                    found = check_events(folder, self.TEXT)
                    assert_finding(self, found, expected)
            # A run of the hydrology alone applies nothing.
            (folder / "run1.log").write_text("")
            self.assertIsNone(check_events(folder, self.TEXT + "Only OptHyd\n"))
            self.assertIsNotNone(check_events(folder, self.TEXT))

    def test_number_texts_by_size(self):
        # "0" within 1e-9 of 0, "< 1e-7" below 1e-4, F11.6 to F11.3 by size, asterisks from
        # 1e7 on.
        for shown, total, differs in (("0", 0.0, False), ("0", 1e-8, True),
                                      ("< 1e-7", 5e-5, False), ("< 1e-7", 2e-4, True),
                                      ("0.000500", 5e-4, False), ("0.0500", 0.05, False),
                                      ("0.0500", 0.0502, True), ("***********", 1.2e7, False),
                                      ("***********", 9.9e6, True), ("5.000", 5.0004, False),
                                      ("5.000", 5.0006, True)):
            with self.subTest(shown=shown, total=total):
                self.assertEqual(cumulative_differs(shown, total), differs)



class FileApplicationsWithinAStep(unittest.TestCase):
    def test_applied_at_the_end_of_the_day_that_holds_it(self):
        # Seed 34007 case 15: MACRO's application of 25 October (09:00, as these files apply)
        # under daily input falls within the day and is applied at its end, the midnight that
        # begins 26 October, with the deposition of its row of table Loadings, 8263 mg.m-2.
        text = ("MACRO OptLoa\nDaily OptInp\n25-Oct-2000 TimStart\n27-Oct-2000 TimEnd\n"
                "table Loadings\n25-Oct-2000 L 8263 0 300\nend_table\ntable Soil\nsoil_a.m2l\n"
                "end_table\n")
        drain = ("* drainage\n*   Compound : Sub\n#NumApp  1\n* No  Date  Mass\n"
                 "#App 1 25-Oct-2000 0.8\n25-Oct-2000-00h00 0 0\n26-Oct-2000-00h00 0 0\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            (folder / "soil_a.m2l").write_text(drain)
            for notes, expected in (
                    ([("26-Oct-2000", "8263.000")], None),
                    ([("25-Oct-2000", "8263.000")], "run1.log: loading 1 applied on "
                     "25-Oct-2000, its loading at 26-Oct-2000-00h00"),
                    ([], "run1.log: 0 notes of loadings applied for 1 loadings")):
                with self.subTest(notes=notes):
                    (folder / "run1.log").write_text(DriftNotes.log(notes))
                    assert_finding(self, check_events(folder, text), expected)


if __name__ == "__main__":
    unittest.main()


class LoadingsNeverApplied(unittest.TestCase):
    def test_a_loading_between_the_ends_of_two_steps(self):
        # Daily input steps a day at a time: a drift at 14h00 falls on no end of a step and is
        # never applied (seed 33002 case 24, which the run warns of); one at midnight is.
        text = ("DriftOnly OptLoa\nDaily OptInp\n01-Jan-2000 TimStart\n02-Jan-2000 TimEnd\n"
                "table Loadings\n01-Jan-2000-14h00 Drift 0.0727 0 3.58\n"
                "02-Jan-2000 Drift 2 0 3.58\nend_table\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for notes, expected in (
                    ([("02-Jan-2000", "2.000")], None),
                    ([("01-Jan-2000", "0.0727"), ("02-Jan-2000", "2.073")],
                     "run1.log: 2 notes of loadings applied for 1 loadings")):
                with self.subTest(notes=notes):
                    (folder / "run1.log").write_text(DriftNotes.log(notes))
                    found = check_events(folder, text)
                    if expected is None:
                        self.assertIsNone(found)
                    else:
                        self.assertEqual(found, expected)
