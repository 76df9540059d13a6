"""Drawing cases."""

import hashlib
import random
import re
import unittest
from unittest import mock

from sweep import draw, runnable
from sweep.draw import REFUSED_EROSION, REFUSED_FLOWS, REFUSED_POND_EROSION, draw_case
from sweep.judge_out import sediment_steps_per_print
from sweep.lmx import keyword_value, parse_day, set_keyword, set_table, table_rows
from sweep.ranges import PER_COMPOUND
from sweep.runnable import MENDED_FROM_SEED
from sweep.reach import written
from sweep.twin_draws import fit_twin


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


def profile_sum(text):
    """The horizons' thicknesses added up as the model adds them: in order, as printed."""
    total = 0.0
    for row in table_rows(text, "SedimentProfile", 2):
        total += float(row.split()[0])
    return total


def layer_porosities(text):
    """The porosity of every layer of OptSedProperties Calculate, Rho and CntOm interpolated
    linearly to the layer's middle (the first or last row's beyond the rows)."""
    nodes, bottom = [], 0.0
    for row in table_rows(text, "SedimentProfile", 2):
        thickness, layers = float(row.split()[0]), int(row.split()[1])
        nodes += [bottom + (j + 0.5) * thickness / layers for j in range(layers)]
        bottom += thickness
    rows = [[float(w) for w in row.split()[:3]] for row in table_rows(
        text, "SedimentProperties", 2)]
    found = []
    for z in nodes:
        below = next((k for k, row in enumerate(rows) if row[0] >= z), len(rows) - 1)
        (z0, r0, c0), (z1, r1, c1) = rows[max(below - 1, 0)], rows[below]
        t = 0.0 if z1 == z0 else min(1.0, max(0.0, (z - z0) / (z1 - z0)))
        rho, om = r0 + (r1 - r0) * t, c0 + (c1 - c0) * t
        found.append(1 - rho * om / 1400 - rho * (1 - om) / 2650)
    return found


def marela_pond_rise(text, files):
    """The depth (m) a Marela pond of KORVA reaches if it never seeps nor evaporates: the
    volume of its start, base flow and drainage over the run on the pond of table WaterBody
    (the depth found by bisection), and every rain record of the weather file on top."""
    row = table_rows(text, "WaterBody", 2)[0].split()
    length, width, slope = float(row[0]), float(row[2]), float(row[3])
    value = lambda key: float(keyword_value(text, key))
    days = (parse_day(keyword_value(text, "TimEnd")) -
            parse_day(keyword_value(text, "TimStart"))).days + 1
    step = 1.0 if keyword_value(text, "OptInp") == "Daily" else 1 / 24
    drained = sum(sum(float(w) for w in line.split()[2:5]) * step
                  for line in files["run1_1.k2l"].split("\n")
                  if line and not line.startswith(("*", "#")))
    start = value("DepWatIni")
    volume = length * (width * start + slope * start ** 2) + value("QBasPndInp") * days + \
        value("AreaSurPndInp") * 1e4 * drained
    low, high = 0.0, 1e6
    for _ in range(200):
        middle = (low + high) / 2
        low, high = (middle, high) if length * (width * middle + slope * middle ** 2) < \
            volume else (low, middle)
    weather = files[keyword_value(text, "MeteoStation") + ".met"].split("\n")
    rain = sum(max(0.0, float(line.split()[-2])) / 1000 for line in weather
               if len(line.split()) in (12, 13) and not line.startswith("*"))
    return low + rain


def marela_korva_pond(text):
    return (keyword_value(text, "CallingProgram"), keyword_value(text, "OptWaterSystemType"),
            keyword_value(text, "OptFloWat"), keyword_value(text, "OptLoa")) == (
                "Marela", "Pond", "Variable", "KORVA")


def pond_outside(text, files):
    """Whether the pond's water, never seeping, leaves the hydrology file's ranges: a depth
    above 1000 m or a seepage (CofRatSpgInp (d-1) x (depth - DepWatSpgMin)) above 0.01 m.s-1."""
    depth = marela_pond_rise(text, files)
    seepage = float(keyword_value(text, "CofRatSpgInp")) / 86400 * (
        depth - float(keyword_value(text, "DepWatSpgMin")))
    return depth > 1000 or seepage > 0.01


def held_text(rows, target="8.85025"):
    """The example's input with the horizons of rows and the target and erosion depths."""
    text = (draw.EXAMPLES / "greenhouse.lmx").read_text()
    text = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + rows)
    for keyword in ("ThiLayTgt", "ThiLayErs"):
        text = set_keyword(text, keyword, target)
    return text


class RulesHeldFromSeed(unittest.TestCase):
    """From HELD_FROM_SEED on the draw keeps more rules between inputs that older seeds broke
    now and then: the porosity that OptSedProperties Calculate derives above zero, the
    horizons within 100 m as the model sums them, a Marela pond that holds its inflow within
    the hydrology file's ranges and seeps no faster than its step follows. Older seeds draw
    byte for byte as before."""

    @classmethod
    def setUpClass(cls):
        cls.new = [draw_case(seed, n) for seed in (runnable.HELD_FROM_SEED,
                                                    runnable.HELD_FROM_SEED + 7)
                   for n in range(150)]

    def test_the_porosity_of_bulk_density_and_organic_matter(self):
        # 1 - 800 x 0.09 / 1400 - 0.91 x 800 / 2650 = 1 - 0.0514286 - 0.2747170
        self.assertAlmostEqual(runnable.porosity(800, 0.09), 0.6738544, places=7)
        # (1 - 0.001 - 2000 / 2650) / (2000 (1 / 1400 - 1 / 2650)) = 0.244283 / 0.673854
        self.assertAlmostEqual(runnable.most_organic(2000), 0.362516, places=6)
        # 1000 kg.m-3 leaves room for organic matter of 1.845: all of it.
        self.assertEqual(runnable.most_organic(1000), 1.0)

    def test_a_layer_between_two_rows_takes_the_least_porosity_between_them(self):
        # Both rows porous (0.047170 and 0.002695), halfway 1700 kg.m-3 and 0.63 kg.kg-1:
        # 1 - 1700 x 0.63 / 1400 - 1700 x 0.37 / 2650 = 1 - 0.765 - 0.237358 = -0.002358.
        rows = ((1400, 0.9), (2000, 0.36))
        least = runnable.least_porosity_between(*rows)
        self.assertLess(least, -0.002358)
        grid = min(runnable.porosity(1400 + 600 * k / 1e4, 0.9 - 0.54 * k / 1e4)
                   for k in range(10001))
        self.assertAlmostEqual(least, grid, places=8)
        # Dense mineral above, light organic below: the least at the dense row, 1 - 2000 / 2650.
        self.assertAlmostEqual(runnable.least_porosity_between((2000, 0), (50, 1)), 0.245283,
                               places=6)
        # Both contents halved once: 1 - 2000 x 0.18 / 1400 - 2000 x 0.82 / 2650 = 0.123989
        # at the lower row, the least between them.
        d = draw.Draws(random.Random(0), runnable.HELD_FROM_SEED)
        self.assertEqual(runnable.porous_rows([(0, 1400, 0.9), (0.1, 2000, 0.36)], d),
                         [[0, 1400, 0.45], [0.1, 2000, 0.18]])

    def test_wide_draws_of_the_properties_keep_every_depth_porous(self):
        # Wide cases draw Rho to 2000 kg.m-3 and CntOm to 1: unheld, some rows or the layers
        # between them leave no pores; held, none at any depth (a grid of 200 between rows).
        def least(rows):
            values = [[float(w) for w in row.split()] for row in rows]
            return min(1 - (r0 + (r1 - r0) * t) * (c0 + (c1 - c0) * t) / 1400 -
                       (r0 + (r1 - r0) * t) * (1 - c0 - (c1 - c0) * t) / 2650
                       for (_, r0, c0), (_, r1, c1) in zip(values, values[1:] or values)
                       for t in (k / 200 for k in range(201)))
        found = {}
        for porous in (False, True):
            lows = []
            for k in range(300):
                d = draw.Draws(random.Random("wide %d" % k), runnable.HELD_FROM_SEED)
                d.wide = True
                lows.append(least(draw.property_rows(d, [0.0, 0.01, 0.05], "Calculate",
                                                     porous)))
            found[porous] = min(lows)
        self.assertLess(found[False], 0)
        self.assertGreaterEqual(found[True], runnable.LEAST_POROSITY - 1e-9)
        # Under OptSedProperties Input the porosity is read: the rows stay as drawn.
        draws = [draw.Draws(random.Random(5), runnable.HELD_FROM_SEED) for _ in range(2)]
        self.assertEqual(draw.property_rows(draws[0], [0.0, 0.02], "Input", True),
                         draw.property_rows(draws[1], [0.0, 0.02], "Input", False))

    def test_horizons_within_a_hundred_metres_as_the_model_sums_them(self):
        # Seed 35069 case 13: 0.0591 + 0.04634 + 0.05557 + 99.839 = 100.00001; the deepest
        # horizon gives up 1e-5 and is printed to six digits, rounded down: 99.8389 (99.99991
        # in all). 35.401 + 43.697 + 20.902 is 100 to the digit, and 100.00000000000001 as
        # doubles add up: 43.697 becomes 43.6969.
        # The target and erosion depths on a boundary above the thinner horizon stay.
        for rows, at, thinner, target in (
                (["0.0591 46", "0.04634 43", "0.05557 27", "99.839 1"], 3, "99.8389 1",
                 "0.156893703704"),
                (["35.401 4", "43.697 2", "20.902 1"], 1, "43.6969 2", "8.85025")):
            text = held_text(rows, target)
            self.assertGreater(profile_sum(text), 100)
            d = draw.Draws(random.Random(0), runnable.HELD_FROM_SEED)
            held = runnable.profile_within_depth(text, {}, d, d.rng)
            self.assertEqual(table_rows(held, "SedimentProfile", 2),
                             rows[:at] + [thinner] + rows[at + 1:])
            self.assertLessEqual(profile_sum(held), 100)
            self.assertEqual(keyword_value(held, "ThiLayTgt"), target)
            older = draw.Draws(random.Random(0), runnable.HELD_FROM_SEED - 1)
            self.assertEqual(runnable.profile_within_depth(text, {}, older, older.rng), text)

    def test_the_depth_a_marela_pond_can_reach(self):
        # 10 m x 2 m, sides 0.5, from 1 m: 2 x 1 + 0.5 x 1 = 2.5 m2 of water a metre of length;
        # two days of 10 m3.d-1 and of 0.1 ha draining 0.01 m.d-1 bring 40 m3, 4 m2: 6.5 =
        # 2 H + 0.5 H^2, H = -2 + sqrt(17) = 2.1231056, and 5 + 3 mm of rain: 2.1311056 m.
        text = held_text(["0.1 2"])
        text = set_table(text, "WaterBody", ["Len NumSeg WidWatSys SloSidWatSys DepWatDefPer",
                                             "(m) (-) (m) (-) (m)", "10 1 2 0.5 0.001"])
        for key, value in (("TimStart", "01-Jan-2000"), ("TimEnd", "02-Jan-2000"),
                           ("OptInp", "Daily"), ("DepWatIni", "1"), ("QBasPndInp", "10"),
                           ("AreaSurPndInp", "0.1"), ("MeteoStation", "Westland"),
                           ("CofRatSpgInp", "1"), ("DepWatSpgMin", "0.1")):
            text = set_keyword(text, key, value)
        files = {"run1_1.k2l": "* Time Date Q1 Q2 Q3\n1.0 02-Jan-2000 0.004 0.006 0 0 0 0\n"
                               "2.0 03-Jan-2000 0.01 0 0 0 0 0\n",
                 "Westland.met": "* weather\nWestland 2000 1 1 0 5 0.8 0.5 3 101.3 5.0 1\n"
                                 "Westland 2000 1 2 0 5 0.8 0.5 3 101.3 3.0 1\n"}
        self.assertAlmostEqual(runnable.pond_depth(text, files), 2.1311056, places=7)
        self.assertAlmostEqual(marela_pond_rise(text, files), 2.1311056, places=7)
        # Seepage 8.6 / 86400 x 99.9 = 0.009944 m.s-1 is held, 8.7 d-1 gives 0.010059.
        for cof, depth, holds in (("8.6", 100, True), ("8.7", 100, False), ("0", 1000, True),
                                  ("0", 1000.5, False)):
            self.assertEqual(runnable.pond_holds(set_keyword(text, "CofRatSpgInp", cof), depth),
                             holds, (cof, depth))

    def test_a_marela_pond_holds_its_drainage(self):
        # Seed 35066 case 20: 15.18 ha draining 0.1120044 m in its day onto 14.15 m x 1 m. It
        # holds what keeps its seepage within 0.01 m.s-1: 0.1609 + 864 / 3.569 = 242.2455 m,
        # less 0.4 mm of rain; 14.15 h + 0.000874 h^2 is 3479.057 m3 there, 23.350 at the
        # start, 24.36 of base flow: 3431.347 m3 for 0.1120044 m of drainage, 3.0636 ha.
        case = draw_case(35066, 20)
        text = case["files"]["run1.lmx"]
        self.assertEqual(keyword_value(text, "AreaSurPndInp"), "15.18")
        self.assertTrue(pond_outside(text, case["files"]))
        d = draw.Draws(random.Random(4), runnable.HELD_FROM_SEED)
        held = runnable.pond_holds_inflow(text, case["files"], d, d.rng)
        self.assertLessEqual(float(keyword_value(held, "AreaSurPndInp")), 3.0636)
        self.assertFalse(pond_outside(held, case["files"]))
        self.assertEqual(keyword_value(held, "CofRatSpgInp"), "3.569")

    def test_a_marela_pond_seeps_no_faster_than_its_step_follows(self):
        # Bottom 2 m, sides 0.75, lined to 0.1 m: a wetted perimeter of 2 + 0.2 x 1.25 = 2.25
        # m, a surface of 2 + 2 x 0.75 x 0.1 = 2.15 m there; a day's step follows 2.15 / 2.25
        # = 0.955556 d-1, an hour's 24 times that, 22.9333 d-1.
        text = set_table(held_text(["0.1 2"]), "WaterBody", [
            "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer", "(m) (-) (m) (-) (m)",
            "10 1 2 0.75 0.1"])
        self.assertAlmostEqual(runnable.seepage_limit(text, 86400), 0.955556, places=6)
        self.assertAlmostEqual(runnable.seepage_limit(text, 3600), 22.93333, places=5)
        for key, value in (("CallingProgram", "Marela"), ("OptWaterSystemType", "Pond"),
                           ("OptFloWat", "Variable"), ("OptInp", "Daily"),
                           ("CofRatSpgInp", "2.804")):
            text = set_keyword(text, key, value)
        d = draw.Draws(random.Random(1), runnable.HELD_FROM_SEED)
        held = float(keyword_value(runnable.pond_seeps_in_its_steps(text, d), "CofRatSpgInp"))
        self.assertLessEqual(held, 0.9555)
        hourly = set_keyword(text, "OptInp", "Hourly")
        self.assertEqual(runnable.pond_seeps_in_its_steps(hourly, d), hourly)
        self.assertLessEqual(float(keyword_value(runnable.pond_seeps_in_its_steps(
            hourly, d, daily=True), "CofRatSpgInp")), 0.9555)
        older = draw.Draws(random.Random(1), runnable.HELD_FROM_SEED - 1)
        self.assertEqual(runnable.pond_seeps_in_its_steps(text, older), text)
        # Seed 35105 case 3 drew 2.804 d-1 under daily input on a pond of 91.75 m, lined to
        # 4.37e-05 m: it swung to -4.936 m. Seed 35000 case 39 (older) keeps its 6.785 d-1.
        self.assertLessEqual(float(keyword_value(draw_case(35105, 3)["files"]["run1.lmx"],
                                                 "CofRatSpgInp")), 0.9999)
        self.assertEqual(keyword_value(draw_case(35000, 39)["files"]["run1.lmx"],
                                       "CofRatSpgInp"), "6.785")
        ponds = 0
        for case in self.new:
            if case["refusal"] or not runnable.marela_pond(case["files"]["run1.lmx"]):
                continue
            for text, daily in ((case["files"]["run1.lmx"], None),
                                (fit_twin(case, "daily")["files"]["run1.lmx"], True)):
                daily = daily or keyword_value(text, "OptInp") == "Daily"
                ponds += 1
                self.assertLessEqual(float(keyword_value(text, "CofRatSpgInp")),
                                     runnable.seepage_limit(text, 86400 if daily else 3600),
                                     (case["seed"], case["number"], daily))
        self.assertGreater(ponds, 20)

    def test_older_draws_broke_the_rules_newer_ones_keep_them(self):
        for seed, number, broken in ((35073, 2, "porosity"), (35012, 24, "porosity"),
                                     (35069, 13, "profile"), (35073, 38, "profile"),
                                     (35066, 20, "pond"), (35000, 29, "pond")):
            case = draw_case(seed, number)
            text = case["files"]["run1.lmx"]
            self.assertTrue({"porosity": lambda: min(layer_porosities(text)) <= 0,
                             "profile": lambda: profile_sum(text) > 100,
                             "pond": lambda: pond_outside(text, case["files"])}[broken](),
                            (seed, number))
        ponds = porous = 0
        for case in self.new:
            text, where = case["files"]["run1.lmx"], (case["seed"], case["number"])
            self.assertLessEqual(profile_sum(text), 100, where)
            if keyword_value(text, "OptSedProperties") == "Calculate":
                porous += 1
                self.assertGreater(min(layer_porosities(text)), 0, where)
            if marela_korva_pond(text):
                ponds += 1
                self.assertFalse(pond_outside(text, case["files"]), where)
        self.assertGreater(ponds, 10)
        self.assertGreater(porous, 150)

    def test_a_sediment_step_of_whole_water_steps(self):
        # A water step drawn across its range takes a sediment step of 1, 2, 3 or 10 of it,
        # at most the hour: 2600 s twice is past the hour, and older seeds took 3600 s, no
        # whole number of 2600 s (35006 case 4), which the model stops on; now the most whole
        # steps the hour holds: 1940 s twice is 3880 s, once is 1940 s (35141 case 3).
        def steps(case):
            text = case["files"]["run1.lmx"]
            if keyword_value(text, "OptTimStp") != "Input":
                return None
            return float(keyword_value(text, "TimStpWat")), float(keyword_value(
                text, "TimStpSed"))

        self.assertEqual(steps(draw_case(35006, 4)), (2600.0, 3600.0))
        self.assertEqual(steps(draw_case(35141, 3)), (1940.0, 1940.0))
        held = 0
        for case in self.new:
            found = steps(case)
            if found:
                held += 1
                wat, sed = found
                self.assertLessEqual(sed, 3600, (case["seed"], case["number"]))
                self.assertAlmostEqual(sed / wat, round(sed / wat), delta=1e-9 * sed / wat,
                                       msg=(case["seed"], case["number"]))
        self.assertGreater(held, 100)

    def test_older_seeds_draw_as_before(self):
        # sha256 over the names and texts of the files of cases 0-39, drawn before the rules
        # above were kept (the CTest and planted hosts name these seeds).
        for seed, twin, expected in (
                (10100, None, "b74a722cbc6adf79cbc552c372dd523fde14d47a002d349b6611875174e3c644"),
                (32001, None, "4a24372fb04f0ab83f0d8d1dbf0e7b360ec3dd7ec164accce8d65d2e5d1c9998"),
                (35073, None, "fd9b2adf8ef9002edc8335ac653ea6b7274f350cc66290fb3cb59c700e4fc485"),
                (35066, "daily",
                 "22cb40c4b990be403ace23ee3c4582e032a38d506da2b478ca995f5d6c4f3d7c")):
            digest = hashlib.sha256()
            for n in range(40):
                case = draw_case(seed, n)
                if twin:
                    case = fit_twin(case, twin)
                for name in sorted(case["files"]):
                    digest.update(name.encode() + b"\0" + case["files"][name].encode() + b"\0")
            self.assertEqual(digest.hexdigest(), expected, (seed, twin))


if __name__ == "__main__":
    unittest.main()
