"""Drawing cases."""

import random
import re
import unittest
from unittest import mock

from sweep import draw, runnable
from sweep.draw import REFUSED_EROSION, REFUSED_FLOWS, REFUSED_POND_EROSION, draw_case
from sweep.judge_out import sediment_steps_per_print
from sweep.lmx import keyword_value, table_rows
from sweep.ranges import PER_COMPOUND
from sweep.runnable import MENDED_FROM_SEED
from sweep.reach import written


def compounds_of(text):
    return [row.split()[0] for row in table_rows(text, "compounds")]


def keyword_lines(text):
    """{keyword: its line} of the .lmx text, the tables left out."""
    lines, table = {}, False
    for line in text.split("\n"):
        words = line.split()
        table = (table or line.startswith("table ")) and not line.startswith("end_table")
        if not table and len(words) > 1 and not line.startswith("*"):
            lines[words[1]] = line
    return lines


class SweepDraw(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = [draw_case(2, n) for n in range(400)]
        # Seeds from KINDS_FROM_SEED on draw the other kinds of run too.
        cls.kinds = [draw_case(draw.KINDS_FROM_SEED, n) for n in range(400)]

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
        # A weir course under daily input is refused before its widths are read.
        daily_weir = draw_case(9707, 7)["files"]["run1.lmx"]
        self.assertEqual((keyword_value(daily_weir, "OptInp"), keyword_value(daily_weir, "OptLoa")),
                         ("Daily", "PRZM"))
        self.assertLessEqual(float(keyword_value(daily_weir, "WidFldErs")),
                             float(keyword_value(daily_weir, "WidFldRnf")))

    def test_other_kinds_leave_the_other_draws_as_they_were(self):
        # Drawn from streams of their own: with their chances 0 every case is the case as
        # drawn before; the cases they choose differ only in what makes the new kind. The
        # seeds before KINDS_FROM_SEED draw no other kind: their cases stay as they were.
        chances = ("ZENTRO_POND_CHANCE", "MARELA_CONSTANT_CHANCE", "MORE_COMPOUNDS_CHANCE",
                   "SOIL_ROWS_CHANCE")
        with mock.patch.multiple(draw, **{name: 0 for name in chances}):
            before = [draw_case(draw.KINDS_FROM_SEED, n) for n in range(200)]
            old_seed = [draw_case(2, n)["files"] for n in range(200)]
        self.assertEqual(old_seed, [case["files"] for case in self.cases[:200]])
        kinds = set()
        allowed = {"CallingProgram", "AreaErsSurPndInp"}
        for old, new in zip(before, self.kinds):
            if old["files"] == new["files"]:
                continue
            kinds.add(new["base"])
            old_text, new_text = old["files"]["run1.lmx"], new["files"]["run1.lmx"]
            old_lines, new_lines = keyword_lines(old_text), keyword_lines(new_text)
            for keyword, line in old_lines.items():
                if keyword not in allowed:
                    self.assertEqual(new_lines.get(keyword), line, (new["number"], keyword))
            added = set(new_lines) - set(old_lines)
            for keyword in added:
                self.assertRegex(keyword, r"^(%s)_Met[BC]$" % "|".join(PER_COMPOUND))
            for table in ("WaterBody", "Loadings", "SedimentProfile", "Targets"):
                if table != "WaterBody" or new["base"] != "marela constant":
                    self.assertEqual(table_rows(old_text, table), table_rows(new_text, table))
            for name, body in old["files"].items():
                if name not in ("run1.lmx", "run1_1.k2l"):
                    self.assertEqual(new["files"][name], body, (new["number"], name))
        self.assertTrue({"zentro pond", "marela constant"} <= kinds, kinds)

    def test_compound_families(self):
        # Three or four compounds: every daughter has one parent among the compounds before
        # it, a chain or two daughters of one parent; every compound has its keywords, and
        # under KORVA a soil leaching file naming it, the first file counting them all.
        shapes = set()
        for case in self.kinds:
            text = case["files"]["run1.lmx"]
            compounds = compounds_of(text)
            if len(compounds) < 3:
                continue
            for key in PER_COMPOUND:
                for name in compounds:
                    self.assertIsNotNone(keyword_value(text, "%s_%s" % (key, name)), key)
            for table in ("FraPrtDauWat", "FraPrtDauSed"):
                rows = [row.split() for row in table_rows(text, table)]
                parents = {words[3]: words[1] for words in rows}
                self.assertEqual(sorted(parents), sorted(compounds[1:]))
                for daughter, parent in parents.items():
                    self.assertLess(compounds.index(parent), compounds.index(daughter))
                    self.assertEqual(len(rows[0]), 4)
                shapes.add(tuple(sorted(parents.values())))
            if keyword_value(text, "OptLoa") == "KORVA":
                for k, name in enumerate(compounds):
                    body = case["files"]["run1_%d.k2l" % (k + 1)]
                    self.assertIn("substance %s\n" % name, body)
                count = re.search(r"Number of substances:\s+(\d+)", case["files"]["run1_1.k2l"])
                self.assertEqual(int(count.group(1)), len(compounds))
        # A chain (Sub, Met), two daughters of Sub, and both.
        self.assertTrue({("Met", "Sub"), ("Sub", "Sub"), ("Met", "Sub", "Sub")} <= shapes, shapes)

    def test_rows_of_table_soil(self):
        # A file per compound of a few of them, the first compound's first: each names its
        # compound and carries the first file's dates and water.
        cases = [c for c in self.kinds if len(table_rows(c["files"]["run1.lmx"], "Soil")) > 1]
        self.assertGreater(len(cases), 3)
        for case in cases:
            text = case["files"]["run1.lmx"]
            rows = [row.strip() for row in table_rows(text, "Soil")]
            compounds = compounds_of(text)
            named = [re.search(r"^\*\s+(?:Compound :|Chemical:) (\S+)$", case["files"][row],
                               re.MULTILINE).group(1) for row in rows]
            self.assertEqual(named[0], compounds[0])
            self.assertEqual(len(set(named)), len(named))
            self.assertTrue(set(named) <= set(compounds))
            first = [line.split()[:2] for line in case["files"][rows[0]].split("\n")
                     if line and not line.startswith(("*", "#"))]
            for row in rows[1:]:
                water = [line.split()[:2] for line in case["files"][row].split("\n")
                         if line and not line.startswith(("*", "#"))]
                self.assertEqual(water, first)

    def test_ponds_of_zentro_and_constant_flows_of_marela(self):
        ponds = [c for c in self.kinds if c["base"] == "zentro pond"]
        refused = 0
        for case in ponds:
            text = case["files"]["run1.lmx"]
            self.assertEqual(keyword_value(text, "CallingProgram"), "ZENTRO")
            self.assertEqual(keyword_value(text, "OptWaterSystemType"), "Pond")
            eroding = float(keyword_value(text, "AreaErsSurPndInp"))
            pond = float(keyword_value(text, "AreaSurPndInp"))
            self.assertEqual(case["refusal"] == REFUSED_POND_EROSION, eroding > pond)
            refused += eroding > pond
        self.assertGreater(len(ponds), refused)
        constant = [c for c in self.kinds if c["base"] == "marela constant"]
        self.assertTrue(ponds and constant)
        for case in constant:
            text = case["files"]["run1.lmx"]
            self.assertEqual(keyword_value(text, "CallingProgram"), "Marela")
            self.assertEqual(keyword_value(text, "OptFloWat"), "Constant")
            # Marela's water body has no bank column.
            self.assertEqual([len(row.split()) for row in table_rows(text, "WaterBody")],
                             [5, 5, 5])


class JudgeablePrints(unittest.TestCase):
    def test_the_parts_that_tie_each_family_from_their_seed_on(self):
        # From JUDGED_TOGETHER_FROM_SEED on a judgeable case prints every part that ties its
        # families to each other, every sediment layer and every segment; a seed below draws
        # its cases as before.
        later = [draw_case(draw.JUDGED_TOGETHER_FROM_SEED, n) for n in range(60)]
        judged = [c for c in later if "judgeable" in c["draws"].options.get("print_", ())]
        self.assertGreater(len(judged), 5)
        for case in judged:
            text = case["files"]["run1.lmx"]
            for name in draw.JUDGED_EVERY_HOUR + draw.JUDGED_TOGETHER:
                self.assertEqual(keyword_value(text, "print_" + name), "Yes", name)
            self.assertEqual(keyword_value(text, "OutputDepths"), "All")
            self.assertEqual(keyword_value(text, "OptOutputDistances"), "All")
        before = draw.JUDGED_TOGETHER_FROM_SEED - 1
        with mock.patch.object(draw, "JUDGED_TOGETHER", []):
            unchanged = [draw_case(before, n)["files"] for n in range(20)]
        self.assertEqual([draw_case(before, n)["files"] for n in range(20)], unchanged)

    def test_one_sediment_step_an_hour_from_its_seed_on(self):
        # The water step is the longest within the drawn one that divides the hour in whole
        # thousandths of a second: 2.5 s (1440 an hour) stays, 7.3 s (493.2 an hour; 3,600,000
        # ms in 500 steps) takes 7.2 s, 1000 s 900 s, 0.7 s (5142.9 an hour; 5625 steps of
        # 640 ms) 0.64 s; a calculated step's largest, 60 s, stays.
        for option, step, expected in (("Input", 2.5, 2.5), ("Input", 7.3, 7.2),
                                       ("Input", 0.7, 0.64),
                                       ("Input", 1000, 900.0), ("Calc", 60, 60.0)):
            with self.subTest(option=option, step=step):
                text = "%s OptTimStp\n%s TimStpWat\n%s MaxTimStpWat\n600 TimStpSed\n" \
                       "600 MaxTimStpSed\n" % (option, step, step)
                text = draw.one_sediment_step_a_print(text, draw.Draws(random.Random(1)))
                for keyword, value in (("OptTimStp", "Input"), ("TimStpWat", expected),
                                       ("MaxTimStpWat", expected), ("TimStpSed", 3600),
                                       ("MaxTimStpSed", 3600)):
                    got = keyword_value(text, keyword)
                    self.assertEqual(got if keyword == "OptTimStp" else float(got), value)
        # A share of the judgeable cases of the seed keeps one sediment step an hour through
        # the mends that make it run; the seed before draws as it did.
        later = [draw_case(draw.KNOWN_STEPS_FROM_SEED, n) for n in range(60)]
        judged = [c for c in later if "judgeable" in c["draws"].options.get("print_", ())]
        known = [c for c in judged if sediment_steps_per_print(c["files"]["run1.lmx"]) == 1]
        self.assertGreater(len(known), 3)
        for case in known:
            self.assertEqual(keyword_value(case["files"]["run1.lmx"], "OptDelTimPrn"), "Hour")
            self.assertFalse(case["calc"])
        before = draw.KNOWN_STEPS_FROM_SEED - 1
        with mock.patch.object(draw, "KNOWN_STEPS_CHANCE", 0):
            unchanged = [draw_case(before, n)["files"] for n in range(60)]
        self.assertEqual([draw_case(before, n)["files"] for n in range(60)], unchanged)


class RulesBetweenInputs(unittest.TestCase):
    """From MENDED_FROM_SEED on the draw keeps the rules between inputs that older seeds
    broke now and then; the older seeds draw as before (the CTest hosts name them)."""

    def test_a_representative_channel_is_no_shorter_than_its_course(self):
        # LenRepCha reaches 2000 m at most and must not be shorter than Len: seed 34003 case
        # 12 drew a course of 3900.94 m (and stays so); from the seed on no course is longer.
        old = draw_case(34003, 12)["files"]["run1.lmx"]
        self.assertEqual(table_rows(old, "WaterBody", 2)[0].split()[0], "3900.94")
        self.assertEqual(keyword_value(old, "LenRepCha"), "2000")
        channels = 0
        for n in range(200):
            text = draw_case(MENDED_FROM_SEED, n)["files"]["run1.lmx"]
            if runnable.representative_channel(text):
                channels += 1
                length = float(table_rows(text, "WaterBody", 2)[0].split()[0])
                self.assertLessEqual(length, float(keyword_value(text, "LenRepCha")), n)
        self.assertGreater(channels, 10)

    def test_a_soil_file_of_another_compound_keeps_its_mass_fluxes_in_range(self):
        # The first file's 43767.8 mg.m-2.h-1 of run-off mass three times over: 131303.4,
        # above the range's top of 1e5, which the file then takes; 0.000834028 three times
        # is 0.002502084 (printed to six digits). Seed 34006 case 19 keeps its 131303.
        first = ("*  Chemical: Sub\n"
                 "15-Oct-1995-01h00 1.78243 43767.8 3.58851 0.000834028 0.985725")
        three = mock.Mock(choice=lambda values: 3.0)
        rows = lambda body: [line.split() for line in body.split("\n")
                             if line and not line.startswith("*")]
        self.assertEqual(rows(draw.soil_file(three, first, "Sub", "MetB", 1e5))[0][2:5],
                         ["100000", "3.58851", "0.00250208"])
        self.assertEqual(rows(draw.soil_file(three, first, "Sub", "MetB"))[0][2], "131303")
        old = draw_case(34006, 19)["files"]["soil_c.r2l"]
        self.assertIn("15-Oct-1995-02h00 2.15149 131303 ", old)


if __name__ == "__main__":
    unittest.main()
