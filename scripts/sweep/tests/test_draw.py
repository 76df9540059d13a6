"""Drawing cases."""

import unittest

from sweep.draw import REFUSED_EROSION, REFUSED_FLOWS, draw_case
from sweep.lmx import keyword_value
from sweep.reach import written


class SweepDraw(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = [draw_case(2, n) for n in range(400)]

    def test_same_seed_same_cases(self):
        first = [draw_case(5, n)["files"] for n in (0, 7)]
        again = [draw_case(5, n)["files"] for n in (0, 7)]
        self.assertEqual(first, again)
        self.assertNotEqual(first[0], draw_case(6, 0)["files"])

    def test_flows_the_model_refuses_are_drawn_with_their_text(self):
        # A Marela pond made a water course, another variable flow a system of constant type;
        # read back from the written .lmx, and no file of theirs counted as reached.
        cases = self.cases
        refused = [c for c in cases if c["refusal"] in REFUSED_FLOWS.values()]
        kinds = set()
        for case in refused:
            text = case["files"]["run1.lmx"]
            kind = keyword_value(text, "OptWaterSystemType")
            kinds.add((keyword_value(text, "CallingProgram") == "Marela", kind))
            self.assertEqual(keyword_value(text, "OptFloWat"), "Variable")
            self.assertEqual(case["refusal"], REFUSED_FLOWS[(kind, "Variable")])
            self.assertEqual(written(case)[2], set())
        self.assertEqual(kinds, {(True, "WaterCourse"), (False, "Constant")})
        # The others run as drawn: no variable flow through a constant system.
        for case in cases:
            text = case["files"]["run1.lmx"]
            if not case["refusal"] and keyword_value(text, "OptFloWat") == "Variable":
                self.assertNotEqual(keyword_value(text, "OptWaterSystemType"), "Constant")

    def test_a_field_that_erodes_wider_than_it_runs_off_is_drawn_as_refused(self):
        cases = self.cases
        wider = 0
        for case in cases:
            text = case["files"]["run1.lmx"]
            if keyword_value(text, "OptLoa") != "PRZM":
                continue
            erodes = float(keyword_value(text, "WidFldErs"))
            runs_off = float(keyword_value(text, "WidFldRnf"))
            if erodes > runs_off:
                wider += 1
                self.assertEqual(case["refusal"], REFUSED_EROSION)
                self.assertEqual(keyword_value(text, "OptFloWat"), "Variable")
                self.assertEqual(written(case)[0]["WidFldErs"], [erodes])
            else:
                self.assertNotEqual(case["refusal"], REFUSED_EROSION)
        self.assertGreaterEqual(wider, 2)


if __name__ == "__main__":
    unittest.main()
