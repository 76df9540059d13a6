"""Cases drawn to fit a twin."""

import datetime
import random
import unittest

from sweep.draw import Draws, Period, draw_case
from sweep.lmx import keyword_value, set_keyword, set_table, table_rows, weir_course
from sweep.runnable import HELD_FROM_SEED, stable_water_step
from sweep.tests.stand_in import LMX
from sweep.twin_draws import fit_daily, fit_split, fit_twin, layer_bounds, mean_records
from sweep.twins import TWIN_FILES, constant_records, scaled_files


def stand_in_lmx(**keywords):
    text = LMX.format(scenario="x", step=600, hyd=60, opt="Input", loadings="", sed=600)
    for keyword, value in keywords.items():
        text = set_keyword(text, keyword, value)
    return text


def held_daily_fits(seeds, count):
    """(case, the files of its daily fit) of the first count cases of each seed that the
    model must not refuse as drawn."""
    for seed in seeds:
        for number in range(count):
            case = draw_case(seed, number)
            if not case["refusal"]:
                yield case, fit_twin(case, "daily")["files"]


class SweepTwinDraws(unittest.TestCase):
    def test_every_twin_applies_to_every_case_the_model_runs(self):
        # Drawn as ever, then made to fit: each twin applies to each case that is not drawn to
        # be refused, and the case it started from is left as drawn.
        for number in range(40):
            case = draw_case(3, number)
            for kind, twin in TWIN_FILES.items():
                with self.subTest(number=number, kind=kind):
                    fitted = fit_twin(case, kind)
                    self.assertEqual(fitted["twins"], [kind])
                    if not case["refusal"]:
                        self.assertIsNotNone(twin(fitted["files"]))
            self.assertEqual(case["files"], draw_case(3, number)["files"])

    def test_a_case_the_twin_fits_stays_as_drawn(self):
        # The fixed split cases keep their files.
        for seed, number in ((604, 95), (9101, 86), (9102, 11)):
            case = draw_case(seed, number)
            self.assertIsNotNone(TWIN_FILES["split"](case["files"]))
            self.assertEqual(fit_twin(case, "split")["files"], case["files"])
        # The fixed daily cases take up substance from the air (ConAir), which the daily twin
        # does not judge: fitted, that changes, and they step as daily input does (water and
        # sediment steps of 600 s); the twin applies.
        for number in (94, 167):
            case = draw_case(2, number)
            self.assertIsNone(TWIN_FILES["daily"](case["files"]))
            fitted = fit_twin(case, "daily")
            text = set_keyword(case["files"]["run1.lmx"], "ConAir", "0")
            for keyword, value in (("OptTimStp", "Input"), ("TimStpWat", "600"),
                                   ("MaxTimStpWat", "600"), ("TimStpSed", "600"),
                                   ("MaxTimStpSed", "600")):
                text = set_keyword(text, keyword, value)
            self.assertEqual(fitted["files"], dict(case["files"], **{"run1.lmx": text}))
            self.assertIsNotNone(TWIN_FILES["daily"](fitted["files"]))
            self.assertFalse(fitted["calc"])
        # A case that fits the daily twin but steps otherwise takes the daily steps alone.
        case = draw_case(2, 94)
        case = dict(case, files=dict(case["files"], **{"run1.lmx": set_keyword(
            set_keyword(case["files"]["run1.lmx"], "ConAir", "0"), "OptTimStp", "Calc")}),
            calc=True)
        fitted = fit_twin(case, "daily")
        self.assertEqual(keyword_value(fitted["files"]["run1.lmx"], "OptTimStp"), "Input")
        self.assertFalse(fitted["calc"])

    def test_scaled_fit(self):
        # Freundlich exponents made 1; a load ten times of which leaves its range is a tenth:
        # ConSysWatIni 500 of at most 1000 g.m-3 becomes 50, ConWatSpg 100 stays, a drift of
        # 20000 of at most 50000 mg.m-2 becomes 2000, CntSysSedIni 4000 of at most 10000
        # mg.kg-1 becomes 400.
        text = stand_in_lmx(ExpFreSed_Sub="0.9", ExpFreSusSol_Sub="1.2", ConSysWatIni="500",
                            ConWatSpg="100", ConAir="0")
        text = set_table(set_table(text, "Loadings", ["01-Jan-2000 Drift 20000 0 100"]),
                         "CntSysSedIni", ["0 4000"])
        case = {"seed": 1, "number": 1, "base": "constant", "refusal": None,
                "files": {"run1.lmx": text}}
        self.assertIsNone(scaled_files(case["files"], 10.0))
        fitted = fit_twin(case, "scaled")["files"]["run1.lmx"]
        self.assertEqual([keyword_value(fitted, k) for k in (
            "ExpFreSed_Sub", "ExpFreSusSol_Sub", "ConSysWatIni", "ConWatSpg")],
            ["1", "1", "50", "100"])
        self.assertEqual(table_rows(fitted, "Loadings"), ["01-Jan-2000 Drift 2000 0 100"])
        self.assertEqual(table_rows(fitted, "CntSysSedIni"), ["0 400"])

    def test_mirrored_fit_of_a_pond(self):
        # A Marela pond of one segment under a variable flow: a water course of ZENTRO under
        # a constant flow, over two segments or more, its segments printed all or none.
        case = next(c for c in (draw_case(3, n) for n in range(200))
                    if c["base"] == "pond" and not c["refusal"])
        text = set_keyword(case["files"]["run1.lmx"], "OptOutputDistances", "table")
        case = dict(case, files=dict(case["files"], **{"run1.lmx": text}))
        fitted = fit_twin(case, "mirrored")["files"]["run1.lmx"]
        self.assertEqual([keyword_value(fitted, k) for k in (
            "OptFloWat", "OptWaterSystemType", "CallingProgram")],
            ["Constant", "WaterCourse", "ZENTRO"])
        self.assertGreaterEqual(int(table_rows(fitted, "WaterBody", 2)[0].split()[1]), 2)
        self.assertNotEqual(float(keyword_value(fitted, "VelWatFlwBas")), 0)
        self.assertIn(keyword_value(fitted, "OptOutputDistances"), ("All", "None"))

    def test_split_fit_halves_the_layers_and_keeps_depths_on_boundaries(self):
        # 200 + 101 layers: halved (rounded up) once, 100 + 51 = 151. ThiLayTgt 0.004 m is a
        # boundary of 0.1 m in 100 layers too; ThiLayErs 0.1 + 0.2 * 2 / 101 = 0.10396 m moves
        # to the nearest boundary of the 51 layers of the second horizon, 0.1 + 0.2 / 51 =
        # 0.103922 m; a depth that lay on no boundary is left for the model to refuse.
        text = set_table(stand_in_lmx(ThiLayTgt="0.004", ThiLayErs="%.12g" % (0.1 + 0.4 / 101)),
                         "SedimentProfile", ["ThiHor NumLay", "(m)", "0.1 200", "0.2 101"])
        fitted = fit_split({"run1.lmx": text}, None, None)["run1.lmx"]
        self.assertEqual(table_rows(fitted, "SedimentProfile", 2), ["0.1 100", "0.2 51"])
        self.assertAlmostEqual(float(keyword_value(fitted, "ThiLayTgt")), 0.004, delta=1e-12)
        self.assertAlmostEqual(float(keyword_value(fitted, "ThiLayErs")), 0.1 + 0.2 / 51,
                               delta=1e-12)
        off = fit_split({"run1.lmx": set_keyword(text, "ThiLayTgt", "0.00425")}, None, None)
        self.assertEqual(keyword_value(off["run1.lmx"], "ThiLayTgt"), "0.00425")
        self.assertEqual(layer_bounds([["0.1", "2"], ["0.2", "4"]]),
                         [0.05, 0.1, 0.15000000000000002, 0.2, 0.25, 0.30000000000000004])

    def test_mean_records(self):
        # Hourly records of a day: 0 for 12 hours then 1.2, and -1 then 0.5 (a discharge that
        # flows back half the day): the means 0.6 and -0.25, a discharge's set to 0; the
        # applications dropped.
        period = Period(datetime.datetime(2000, 1, 1), 1, False)
        body = "* Drainage\n#NumApp  2\n#App 1 01-Jan-2000 0.8\n#App 2 01-Jan-2000 0.8\n" + \
            "".join("01-Jan-2000-%02dh00 %s %s\n" % (h + 1, "0" if h < 12 else "1.2",
                                                     "-1" if h < 12 else "0.5")
                    for h in range(23)) + "02-Jan-2000-00h00 1.2 0.5\n"
        header, timed, values = constant_records(mean_records(body, period, False))
        self.assertEqual((header, timed, values), (["* Drainage", "#NumApp  0"], False,
                                                   [0.6, -0.25]))
        self.assertEqual(constant_records(mean_records(body, period, True))[2], [0.6, 0.0])
        # A file that leads with the time in days keeps it.
        timed_body = "* Flow\n0.0417 01-Jan-2000-01h00 2\n0.0833 01-Jan-2000-02h00 4\n"
        self.assertEqual(constant_records(mean_records(timed_body, period, True))[1:],
                         (True, [3.0]))

    def test_the_daily_fit_of_a_weir_course_flows_downstream_in_one_segment(self):
        # A weir course becomes a constant flow of a drawn velocity; in one segment a velocity
        # towards the upstream end is refused. Seed 35000 case 15 (older) keeps its refusal;
        # seed 35106 cases 16 and 26 drew -169 and -1714.3 m.d-1 and now flow downstream.
        def fitted(seed, number, case=None):
            case = case or draw_case(seed, number)
            text = fit_twin(case, "daily")["files"]["run1.lmx"]
            return (keyword_value(text, "OptFloWat"), keyword_value(text, "VelWatFlwBas"),
                    table_rows(text, "WaterBody", 2)[0].split()[1])
        self.assertEqual(fitted(35000, 15)[0], "Constant")
        self.assertLess(float(fitted(35000, 15)[1]), 0)
        self.assertEqual(fitted(35000, 15)[2], "1")
        self.assertEqual(fitted(35106, 16), ("Constant", "169", "1"))
        self.assertEqual(fitted(35106, 26), ("Constant", "1714.3", "1"))
        weirs = 0
        for case, _ in held_daily_fits((HELD_FROM_SEED, HELD_FROM_SEED + 6), 150):
            weirs += weir_course(case["files"]["run1.lmx"])
            flow, velocity, segments = fitted(case["seed"], case["number"], case)
            self.assertFalse(flow == "Constant" and segments == "1" and float(velocity) < 0,
                             (case["seed"], case["number"]))
        self.assertGreater(weirs, 20)

    def test_the_daily_fit_of_a_constant_flow_is_stable_in_the_steps_of_daily_input(self):
        # Seed 35108 case 11: a VELMOR weir course under daily input made a constant flow of
        # -18659 m.d-1 over 4 segments of 634.4 m, stable to 264 s by the sweep's estimate
        # (dispersion a quarter of a segment's square in a step): the daily input's 600 s
        # stopped on a negative concentration. Now 2 segments of 1268.8 m; the velocity stays.
        text = fit_twin(draw_case(35108, 11), "daily")["files"]["run1.lmx"]
        self.assertEqual(table_rows(text, "WaterBody", 2)[0].split()[:2], ["2537.63", "2"])
        self.assertEqual(keyword_value(text, "VelWatFlwBas"), "-18659")
        flows = 0
        for case, fitted in held_daily_fits((HELD_FROM_SEED, HELD_FROM_SEED + 8), 100):
            text = fitted["run1.lmx"]
            if keyword_value(text, "OptFloWat") == "Constant":
                flows += 1
                self.assertGreaterEqual(stable_water_step(text, fitted), 600,
                                        (case["seed"], case["number"]))
        self.assertGreater(flows, 20)

    def test_daily_fit(self):
        # Hourly weather, a drift and air under a weir course of SORAM: a constant flow,
        # daily weather, no loading event, no air.
        case = next(c for c in (draw_case(3, n) for n in range(200))
                    if c["base"] == "greenhouse" and not c["refusal"] and
                    keyword_value(c["files"]["run1.lmx"], "OptMetInp") == "Hourly")
        text = set_table(case["files"]["run1.lmx"], "Loadings", [
            keyword_value(case["files"]["run1.lmx"], "TimStart") + " Drift 1 0 1"])
        files = dict(case["files"], **{"run1.lmx": set_keyword(text, "ConAir", "1e-6")})
        fitted = fit_daily(dict(files), case, Draws(random.Random(1)))
        text = fitted["run1.lmx"]
        self.assertEqual([keyword_value(text, k) for k in ("OptFloWat", "OptMetInp", "ConAir")],
                         ["Constant", "Daily", "0"])
        self.assertEqual(table_rows(text, "Loadings"), [])
        self.assertEqual(len(fitted["Westland.met"].strip().split("\n")),
                         1 + case["period"].days + 2)
        self.assertIsNotNone(TWIN_FILES["daily"](fitted))


if __name__ == "__main__":
    unittest.main()
