"""Cases that run: the mends of combinations the model refuses or that run too long."""

import random
import unittest

from sweep import runnable
from sweep.draw import RUNS_FROM_SEED, Draws, draw_case
from sweep.lmx import keyword_value, set_keyword, set_table, table_rows, weir_course
from sweep.reach import REFUSAL_NAMES, outcome, written
from sweep.runnable import CHECKS, DRAWN, crest_room, make_runnable, work


def lmx(pairs, tables=""):
    return "".join("%s %s\n" % (value, key) for key, value in pairs) + tables


def mend(check, text, files=None, seed=1):
    d = Draws(random.Random(seed))
    return check(text, files if files is not None else {}, (d, d.rng))


class SweepRunnable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = [draw_case(RUNS_FROM_SEED + 1, n) for n in range(600)]

    def test_loadings_are_dated_from_the_start_to_the_end_day_at_midnight(self):
        # TimEnd 03-Jan-2000: a drift at 13:00 that day moves to 0:00, one of the day
        # before stays; the drainage file's application of that day (taken at its hour)
        # leaves the file, renumbered, and table Loadings.
        text = lmx((("TimStart", "01-Jan-2000"), ("TimEnd", "03-Jan-2000")),
                   "table Loadings\n02-Jan-2000-13h00 Drift 1 0 10\n"
                   "02-Jan-2000 L 2 0 10\n03-Jan-2000-13h00 Drift 3 0 10\n"
                   "03-Jan-2000 L 4 0 10\nend_table\n")
        drained = ("*   Compound : Sub\n#NumApp  2\n* No  Date  Mass\n#App 1 02-Jan-2000 0.8\n"
                   "#App 2 03-Jan-2000 0.8\n02-Jan-2000-01h00 1 2\n")
        files = {"run1.lmx": text, "soil_a.m2l": drained, "soil_b.m2l": drained}
        self.assertEqual(runnable.loading_dates(text, files, None),
                         "Date of loading is not in simulation period")
        mended = mend(runnable.loading_dates, text, files)
        self.assertEqual(table_rows(mended, "Loadings"), [
            "02-Jan-2000-13h00 Drift 1 0 10", "02-Jan-2000 L 2 0 10", "03-Jan-2000 Drift 3 0 10"])
        for name in ("soil_a.m2l", "soil_b.m2l"):
            self.assertEqual(files[name], "*   Compound : Sub\n#NumApp  1\n* No  Date  Mass\n"
                                          "#App 1 02-Jan-2000 0.8\n02-Jan-2000-01h00 1 2\n")
        self.assertIsNone(runnable.loading_dates(mended, files, None))

    def test_target_and_erosion_layers_end_on_a_boundary_within_a_metre(self):
        # Horizons of 34.75 m in 11 layers and 0.01788 m in 9: no boundary lies within a
        # metre, so the first horizon takes layers as thin as the 0.5 m drawn, ceil(34.75 /
        # 0.5) + 1 = 71, whose first boundaries 34.75 / 71 = 0.489437 m and 0.978873 m lie
        # within it; the nearer to 0.5 m is taken. Drawn at 1 m: 36 layers, 0.965278 m.
        text = lmx((("ThiLayTgt", "0.5"), ("ThiLayErs", "0.5")),
                   "table SedimentProfile\nThiHor NumLay\n(m)\n34.75 11\n0.01788 9\nend_table\n")
        self.assertEqual(runnable.layer_boundaries(text, {}, None), "must end on a layer boundary")
        mended = mend(runnable.layer_boundaries, text)
        self.assertEqual(table_rows(mended, "SedimentProfile", 2), ["34.75 71", "0.01788 9"])
        for keyword in ("ThiLayTgt", "ThiLayErs"):
            self.assertAlmostEqual(float(keyword_value(mended, keyword)), 0.4894366197, places=9)
        metre = mend(runnable.layer_boundaries, set_keyword(set_keyword(
            text, "ThiLayTgt", "1"), "ThiLayErs", "1.5"))
        self.assertEqual(table_rows(metre, "SedimentProfile", 2), ["34.75 36", "0.01788 9"])
        self.assertAlmostEqual(float(keyword_value(metre, "ThiLayTgt")), 0.9652777778, places=9)
        # A value on a boundary of the layers before is moved onto one of the new layers.
        moved = mend(runnable.layer_boundaries, set_keyword(text, "ThiLayErs", "3.159090909091"))
        self.assertIsNone(runnable.layer_boundaries(moved, {}, None))
        self.assertIsNone(runnable.layer_boundaries(mended, {}, None))
        # The boundary nearest to the value drawn, on the log scale: 3e-5 m between the first
        # two of 0.001 m in 40 layers, 2.5e-5 and 5e-5 m, takes 2.5e-5; 0.09 m takes 0.101.
        text = lmx((("ThiLayTgt", "3e-05"), ("ThiLayErs", "0.09")),
                   "table SedimentProfile\nThiHor NumLay\n(m)\n0.001 40\n0.2 2\nend_table\n")
        mended = mend(runnable.layer_boundaries, text)
        self.assertAlmostEqual(float(keyword_value(mended, "ThiLayTgt")), 2.5e-5, places=15)
        self.assertAlmostEqual(float(keyword_value(mended, "ThiLayErs")), 0.101, places=12)
        # On a boundary already: as it stands (0.1 m of 0.2 m in 2 layers), within 1e-9 m as
        # the model compares depths.
        text = lmx((("ThiLayTgt", "0.1"), ("ThiLayErs", "0.2")),
                   "table SedimentProfile\nThiHor NumLay\n(m)\n0.2 2\nend_table\n")
        self.assertIsNone(runnable.layer_boundaries(text, {}, None))
        self.assertIsNone(runnable.layer_boundaries(set_keyword(text, "ThiLayTgt", "0.1000000005"),
                                                    {}, None))
        self.assertEqual(runnable.layer_boundaries(set_keyword(text, "ThiLayTgt", "0.100000002"),
                                                   {}, None), "must end on a layer boundary")

    def test_representative_channel_has_a_slope_and_room_for_its_crest(self):
        # The crest and half a metre below the width at the crest's height, WidBotRepCha + 2
        # HgtCreRepCha SloSidRepCha: 0.1 + 2 x 1.995 x 0.004941 = 0.1197 m leaves no room.
        text = lmx((("CallingProgram", "ZENTRO"), ("OptWaterSystemType", "WaterCourse"),
                    ("OptFloWat", "Variable"), ("WidBotRepCha", "0.1"), ("HgtCreRepCha", "1.995"),
                    ("SloSidRepCha", "0.004941"), ("WidCreRepCha", "0.01"),
                    ("SloBotRepCha", "0")))
        self.assertAlmostEqual(crest_room(text), 0.1 + 2 * 1.995 * 0.004941 - 0.5, places=12)
        self.assertEqual(runnable.crest_width(text, {}, None), runnable.CREST_TOO_WIDE)
        self.assertEqual(runnable.bottom_slope(text, {}, None), runnable.NO_BOTTOM_SLOPE)
        for seed in range(30):
            mended = mend(runnable.bottom_slope, mend(runnable.crest_width, text, seed=seed),
                          seed=seed)
            value = {k: float(keyword_value(mended, k)) for k in (
                "WidBotRepCha", "HgtCreRepCha", "SloSidRepCha", "WidCreRepCha", "SloBotRepCha")}
            self.assertLess(value["WidCreRepCha"] + 0.5, value["WidBotRepCha"] + 2 * value[
                "HgtCreRepCha"] * value["SloSidRepCha"])
            self.assertGreaterEqual(value["WidCreRepCha"], 0.01)
            self.assertGreater(value["SloBotRepCha"], 0)
        # A pond of ZENTRO has no representative channel.
        pond = set_keyword(text, "OptWaterSystemType", "Pond")
        self.assertIsNone(runnable.crest_width(pond, {}, None))
        self.assertIsNone(runnable.bottom_slope(pond, {}, None))

    def test_representative_channel_carries_its_flows(self):
        # Searched as the model does, from the depth at the weir, 0.5 + (130.751 / (1.7 x
        # 0.5))^(2/3) = 29.1 m, in 500 steps of 0.02 m: 130.751 m3/s on a slope of 7.703e-6
        # flows 44 m deep (111.8 m3/s at 40 m, 133.2 at 45), out of reach. A metre wide
        # channel of 0.001 (CofRghRef 30) carries 0.5 m3/s 1.06 m deep (0.456 at 1 m, 0.528
        # at 1.1), subcritical; one of 0.01 (93) carries 0.2973 m3/s 0.2 m deep at 1.487 m/s,
        # Froude 1.487 / sqrt(9.81 x 0.2) = 1.06.
        uniform_flow = runnable.uniform_flow
        self.assertEqual(uniform_flow((2.47, 0.004941, 7.703e-6, 93.12, 0.5, 0.5), 130.751)[0],
                         "deep")
        why, depth = uniform_flow((1, 0, 0.001, 30, 1, 0.2), 0.5)
        self.assertIsNone(why)
        self.assertAlmostEqual(depth, 1.06, delta=0.01)
        why, depth = uniform_flow((1, 0, 0.01, 93, 1, 0.1), 0.2973)
        self.assertEqual(why, "supercritical")
        self.assertAlmostEqual(depth, 0.2, delta=0.002)
        self.assertIsNone(uniform_flow((1, 0, 0.01, 93, 1, 0.1), 0.05 * 0.2973)[0])
        # The drainage water of table Soil's first file, 3.6 mm.h-1 = 1e-6 m.s-1 at most, on
        # 10000 ha adds 100 m3.s-1 to the base flow of 8640 m3.d-1 (0.1 m3.s-1): searched
        # from 0.5 + (100.1 / 0.85)^(2/3) = 24.5 m, it flows 35 m deep or more (92 m3.s-1 at
        # 35 m: out of reach); the base flow alone 1.8 m deep (1.35 m3.s-1 at 2 m).
        text = lmx((("CallingProgram", "ZENTRO"), ("OptWaterSystemType", "WaterCourse"),
                    ("OptFloWat", "Variable"), ("WidBotRepCha", "2.47"),
                    ("SloSidRepCha", "0.004941"), ("SloBotRepCha", "7.703e-06"),
                    ("CofRghRef", "93.12"), ("WidCreRepCha", "0.5"), ("HgtCreRepCha", "0.5"),
                    ("QBasRepCha", "8640"), ("AreaUpStrRepCha", "10000")),
                   "table Soil\nsoil_a.m2l\nend_table\n")
        files = {"soil_a.m2l": "* drainage\n#NumApp 0\n01-Jan-2000-01h00 3.6 0\n"
                               "01-Jan-2000-02h00 1.8 0\n"}
        self.assertAlmostEqual(runnable.lateral_inflow(text, files), 1e-6, places=15)
        self.assertEqual(runnable.channel_flows(text, files, None), "deep")
        self.assertIsNone(runnable.channel_flows(set_keyword(text, "AreaUpStrRepCha", "0"),
                                                 files, None))
        for seed in range(10):
            mended = mend(runnable.channel_flows, text, files, seed=seed)
            self.assertIsNone(runnable.channel_flows(mended, files, None))
            self.assertNotEqual(mended, text)
        # A base flow of 1 m3.d-1 flows a few centimetres deep: too shallow for the heat
        # balance of hourly or daily weather, not for monthly weather.
        trickle = set_keyword(set_keyword(text, "AreaUpStrRepCha", "0"), "QBasRepCha", "1")
        self.assertEqual(runnable.channel_flows(trickle, files, None), "shallow")
        self.assertIsNone(runnable.channel_flows(set_keyword(trickle, "OptMetInp", "Monthly"),
                                                 files, None))
        deeper = mend(runnable.channel_flows, trickle, files)
        self.assertIsNone(runnable.channel_flows(deeper, files, None))

    def test_a_course_of_a_representative_channel_steps_as_its_flow_asks(self):
        # The channel of 1 m, slope 0.001, CofRghRef 30 carries 43200 m3.d-1 (0.5 m3.s-1)
        # 1.06 m deep; the water body of 2 m width, 10 segments of 10 m, at that depth:
        # 0.5 / (1.06 x 2) = 0.236 m.s-1, Fischer's dispersion 10 x 0.273 x 0.236 x 2^2 /
        # 1.06 = 2.43 m2.s-1, stable for 10^2 / (4 x 2.43) = 10.3 s (advection 21 s).
        text = lmx((("CallingProgram", "ZENTRO"), ("OptWaterSystemType", "WaterCourse"),
                    ("OptFloWat", "Variable"), ("WidBotRepCha", "1"), ("SloSidRepCha", "0"),
                    ("SloBotRepCha", "0.001"), ("CofRghRef", "30"), ("WidCreRepCha", "1"),
                    ("HgtCreRepCha", "0.2"), ("QBasRepCha", "43200"), ("AreaUpStrRepCha", "0"),
                    ("OptDis", "Fischer"), ("OptInp", "Daily")),
                   "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
                   "(m) (-) (m) (-) (m)\n100 10 2 0 0\nend_table\n")
        depth = runnable.uniform_flow((1, 0, 0.001, 30, 1, 0.2), 0.5)[1]
        self.assertAlmostEqual(depth, 1.06, delta=0.01)
        velocity = 0.5 / (depth * 2)
        self.assertAlmostEqual(runnable.stable_water_step(text, {}), 100 / (
            4 * 10 * 0.273 * velocity * 4 / depth), places=9)
        self.assertAlmostEqual(runnable.stable_water_step(text, {}), 10.3, delta=0.1)
        # Daily input's 600 s: segments 600 / 10.3 = 58 times as long, more than the water
        # body's 100 m: one segment.
        d = Draws(random.Random(1))
        mended = runnable.stable_daily_steps(text, {}, d, d.rng)
        self.assertEqual(table_rows(mended, "WaterBody", 2), ["100 1 2 0 0"])

    def test_daily_input_of_a_constant_flow_is_stable_in_its_fixed_step(self):
        # 600 s steps. 100 m in 12 segments, dispersion 776600 m2/d = 8.988 m2/s: a segment
        # must be sqrt(4 x 8.988 x 600) = 146.9 m long, so one segment of 100 m, stable for
        # 100^2 / (4 x 8.988) = 278 s: the dispersion halved to 388300, 556 s, and again to
        # 194200 m2/d (four digits), 1112 s; 0.40365 m/d crosses it in days.
        table = ("table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) "
                 "(-) (m)\n100 12 0.7 2 5e-05\nend_table\n")
        pairs = (("OptInp", "Daily"), ("OptFloWat", "Constant"), ("VelWatFlwBas", "0.40365"),
                 ("OptDis", "Input"), ("CofDisPhsInp", "776600"), ("DepWat", "1"))
        d = Draws(random.Random(1))
        mended = runnable.stable_daily_steps(lmx(pairs, table), {}, d, d.rng)
        self.assertEqual(table_rows(mended, "WaterBody", 2), ["100 1 0.7 2 5e-05"])
        self.assertEqual(float(keyword_value(mended, "CofDisPhsInp")), 194200)
        self.assertEqual(keyword_value(mended, "VelWatFlwBas"), "0.40365")
        # A fast flow of -50000 m/d (0.5787 m/s) in 1000 m under Fischer's dispersion of
        # ZENTRO, 10 x 0.273 x 0.5787 x (0.7 + 2 x 2 x 1)^2 / 1 = 34.90 m2/s: segments of
        # 2 x 0.5787 x 600 = 694.4 m, so one, but water flowing upstream needs two: 500 m,
        # crossed in 432 s; the flow halved, -25000 m/d, crosses half of one in 864 s and
        # disperses half as much.
        fast = lmx((("OptInp", "Daily"), ("OptFloWat", "Constant"), ("VelWatFlwBas", "-50000"),
                    ("OptDis", "Fischer"), ("CofDisPhsInp", "776600"), ("DepWat", "1"),
                    ("CallingProgram", "ZENTRO")), table.replace("100 12", "1000 40"))
        self.assertAlmostEqual(runnable.constant_dispersion(fast),
                               10 * 0.273 * 50000 / 86400 * 4.7 ** 2, places=12)
        # VELMOR's and SORAM's alpha is 0.028.
        self.assertAlmostEqual(runnable.constant_dispersion(set_keyword(
            fast, "CallingProgram", "VELMOR")), 10 * 0.028 * 50000 / 86400 * 4.7 ** 2, places=12)
        mended = runnable.stable_daily_steps(fast, {}, d, d.rng)
        self.assertEqual(table_rows(mended, "WaterBody", 2)[0].split()[1], "2")
        self.assertEqual(keyword_value(mended, "VelWatFlwBas"), "-25000")
        self.assertEqual(keyword_value(mended, "CofDisPhsInp"), "776600")
        # Hourly input chooses its steps: as drawn.
        hourly = set_keyword(lmx(pairs, table), "OptInp", "Hourly")
        self.assertEqual(runnable.stable_daily_steps(hourly, {}, d, d.rng), hourly)

    def test_runs_fit_their_time(self):
        # One day of 1 s water and 10 s sediment steps, 10 segments of 10 layers, a constant
        # flow: 86400 x 1.1 / 6.7e5 + 8640 x 10 x 10 / 3e7 = 0.14185 + 0.0288 s. Its 0.01 m/s
        # crosses half a segment of 10 m in 500 s, its dispersion of 10 x 0.273 x 0.01 x 4.7^2
        # = 0.603 m2/s a quarter of its square in 41.5 s: the step of 1 s is stable, a tenth
        # of that too.
        text = lmx((("OptTimStp", "Input"), ("TimStpWat", "1"), ("TimStpSed", "10"),
                    ("MaxTimStpWat", "1"), ("MaxTimStpSed", "10"), ("TimStpHyd", "0.01"),
                    ("OptFloWat", "Constant"), ("OptInp", "Hourly"), ("VelWatFlwBas", "864"),
                    ("OptDis", "Fischer"), ("DepWat", "1"), ("TimStart", "01-Jan-2000"),
                    ("TimEnd", "01-Jan-2000")),
                   "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
                   "(m) (-) (m) (-) (m)\n100 10 0.7 2 0\nend_table\n"
                   "table SedimentProfile\nThiHor NumLay\n(m)\n0.1 10\nend_table\n")
        self.assertAlmostEqual(work(text), 86400 * 1.1 / 6.7e5 + 0.0288, places=12)
        # A flow a hundred times faster, 1 m/s, disperses 60.307 m2/s and asks steps of a tenth
        # of 100 / (4 x 60.307) = 0.4146 s, the sediment's shortened alike (10 water steps):
        # 86400 / 0.04146 x 1.1 / 6.7e5 + 86400 / 0.4146 x 100 / 3e7.
        fast = set_keyword(text, "VelWatFlwBas", "86400")
        self.assertAlmostEqual(runnable.stable_water_step(fast), 100 / (4 * 60.307), places=4)
        step = runnable.stable_water_step(fast) / 10
        self.assertAlmostEqual(work(fast), 86400 / step * 1.1 / 6.7e5 + 86400 / (
            10 * step) * 100 / 3e7, places=9)
        # A variable flow adds its hydrology: 86400 / 0.01 x 1.1 / 6.7e5 = 14.185 s more.
        variable = set_keyword(text, "OptFloWat", "Variable")
        self.assertAlmostEqual(work(variable), (86400 + 8640000) * 1.1 / 6.7e5 + 0.0288, places=9)
        # Three hundred days of it: made lighter until it fits (but now and then), the
        # sediment step a whole number of water steps, the target layer on a boundary.
        long = set_keyword(set_keyword(variable, "TimEnd", "27-Oct-2000"), "ThiLayTgt", "0.05")
        kept = 0
        for seed in range(40):
            d = Draws(random.Random(seed))
            light = runnable.within_time(long, {}, d, d.rng)
            if light == long:
                kept += 1
                continue
            self.assertLessEqual(work(light), runnable.WORK_SECONDS)
            wat, sed = (float(keyword_value(light, k)) for k in ("TimStpWat", "TimStpSed"))
            self.assertAlmostEqual(sed / wat, round(sed / wat), places=9)
            self.assertLessEqual(sed, 3600)
            self.assertTrue(runnable.on_boundary(float(keyword_value(light, "ThiLayTgt")),
                                                 runnable.profile_bounds(light)))
        self.assertTrue(0 < kept < 8, kept)

    def test_ponds_hold_water_and_daily_layers_are_thick_enough(self):
        # A Marela pond seeping to 0 m: to 0.05 m at least, its banks lined to a fifth of it.
        table = ("table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) "
                 "(-) (m)\n100 1 10 1 0.5\nend_table\n")
        pond = lmx((("CallingProgram", "Marela"), ("OptWaterSystemType", "Pond"),
                    ("OptFloWat", "Variable"), ("DepWatSpgMin", "0")), table)
        d = Draws(random.Random(4))
        held = runnable.pond_holds_water(pond, {}, d, d.rng)
        least = float(keyword_value(held, "DepWatSpgMin"))
        self.assertGreaterEqual(least, 0.05)
        self.assertLessEqual(float(table_rows(held, "WaterBody", 2)[0].split()[4]), least / 5)
        # Seeping to 0.1 m, its banks lined to 0.03 m: to a fifth of 0.1 m at most.
        lined = set_keyword(set_table(pond, "WaterBody", table_rows(pond, "WaterBody")[:2] + [
            "100 1 10 1 0.03"]), "DepWatSpgMin", "0.1")
        for seed in range(10):
            d = Draws(random.Random(seed))
            held = runnable.pond_holds_water(lined, {}, d, d.rng)
            self.assertEqual(keyword_value(held, "DepWatSpgMin"), "0.1")
            self.assertLessEqual(float(table_rows(held, "WaterBody", 2)[0].split()[4]), 0.02)
        ponds = set_keyword(pond, "CallingProgram", "ZENTRO")
        self.assertEqual(runnable.pond_holds_water(ponds, {}, d, d.rng), ponds)
        # Daily input steps the sediment by 600 s: with a diffusion of 0.0009851 m2.d-1
        # (1.140e-8 m2.s-1) a layer must be sqrt(4 x 1.140e-8 x 600 x 10) = 0.01654 m thick:
        # 0.1 m in 20 layers becomes 6 layers, a horizon of one layer of 0.001 m 0.01656 m.
        text = lmx((("OptInp", "Daily"), ("CofDifWatRef_Sub", "0.0009851"),
                    ("ThiLayTgt", "0.1"), ("ThiLayErs", "0.1")),
                   "table compounds\nSub\nend_table\ntable SedimentProfile\nThiHor NumLay\n"
                   "(m)\n0.1 20\n0.001 1\nend_table\n")
        thick = runnable.thick_daily_layers(text, {}, d, d.rng)
        self.assertEqual(table_rows(thick, "SedimentProfile", 2), ["0.1 6", "0.01656 1"])
        self.assertEqual(runnable.thick_daily_layers(set_keyword(text, "OptInp", "Hourly"), {},
                                                     d, d.rng), set_keyword(text, "OptInp",
                                                                            "Hourly"))

    def test_a_substance_run_has_two_sediment_layers(self):
        # One horizon of one layer is divided into two where the substance is simulated; a
        # run of the hydrology or the temperature alone, and two horizons of a layer each, keep
        # their profile.
        profile = "table SedimentProfile\nThiHor NumLay\n(m)\n%s\nend_table\n"
        text = lmx((("OptHyd", "OnLine"), ("OptTem", "OnLine")), profile % "0.05 1")
        d = Draws(random.Random(1))
        self.assertEqual(table_rows(runnable.two_layers(text, {}, d, d.rng), "SedimentProfile",
                                    2), ["0.05 2"])
        for kept in (set_keyword(text, "OptHyd", "Only"), set_keyword(text, "OptTem", "Only"),
                     lmx((("OptHyd", "OnLine"),), profile % "0.01 1\n0.04 1")):
            self.assertEqual(runnable.two_layers(kept, {}, d, d.rng), kept)
        for case in self.cases:
            text = case["files"]["run1.lmx"]
            if "Only" not in (keyword_value(text, "OptHyd"), keyword_value(text, "OptTem")):
                rows = table_rows(text, "SedimentProfile", 2)
                self.assertGreaterEqual(sum(int(float(r.split()[1])) for r in rows), 2,
                                        case["number"])

    def test_velmor_loadings_lie_a_day_apart(self):
        # The drainage application of 02-Jan falls at 09:00: the drift of 02-Jan 20:00 and
        # that of 03-Jan 08:00 lie within a day of it, that of 01-Jan 00:00 does not; the
        # second drift of 01-Jan (12:00) lies within a day of the first.
        rows = ["01-Jan-2000 Drift 1 0 10", "01-Jan-2000-12h00 Drift 2 0 10",
                "02-Jan-2000-20h00 Drift 3 0 10", "02-Jan-2000 L 4 0 10",
                "03-Jan-2000-08h00 Drift 5 0 10", "04-Jan-2000-10h00 Drift 6 0 10"]
        text = lmx((("CallingProgram", "VELMOR"), ("OptLoa", "MACRO")),
                   "table Loadings\n%s\nend_table\n" % "\n".join(rows))
        d = Draws(random.Random(1))
        spaced = runnable.velmor_events_a_day_apart(text, {}, d, d.rng)
        self.assertEqual(table_rows(spaced, "Loadings"), [rows[0], rows[3], rows[5]])
        # Another calling program takes them as they stand.
        soram = set_keyword(text, "CallingProgram", "SORAM")
        self.assertEqual(runnable.velmor_events_a_day_apart(soram, {}, d, d.rng), soram)

    def test_two_velmor_loadings_of_one_text_are_two_loadings(self):
        # Seed 34004 case 11 drew two drifts "03-Jan-2000 Drift 0 0 100", 0 h apart, which
        # VELMOR refuses: from MENDED_FROM_SEED on the second leaves the table; an older seed
        # keeps both, as it always drew them.
        rows = ["03-Jan-2000 Drift 0 0 100", "03-Jan-2000 Drift 0 0 100",
                "05-Jan-2000 Drift 1 0 10"]
        text = lmx((("CallingProgram", "VELMOR"), ("OptLoa", "DriftOnly")),
                   "table Loadings\n%s\nend_table\n" % "\n".join(rows))
        for seed, kept in ((runnable.MENDED_FROM_SEED, [rows[0], rows[2]]),
                           (runnable.MENDED_FROM_SEED - 1, rows), (None, rows)):
            d = Draws(random.Random(1), seed)
            spaced = runnable.velmor_events_a_day_apart(text, {}, d, d.rng)
            self.assertEqual(table_rows(spaced, "Loadings"), kept, seed)

    def test_a_weir_course_rises_less_than_its_crest(self):
        # 0.8 x 0.5 m of crest over 100 m to the weir and 300 m of course: 0.001 at most.
        text = lmx((("CallingProgram", "VELMOR"), ("OptWaterSystemType", "WaterCourse"),
                    ("OptFloWat", "Variable"), ("HgtCreWatCrs", "0.5"), ("DstWeiWatCrs", "100"),
                    ("SloBotWatCrs", "0.005")),
                   "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) "
                   "(-) (m)\n300 3 1 1 0\nend_table\n")
        for seed in range(20):
            d = Draws(random.Random(seed))
            wet = runnable.weir_course_wet(text, {}, d, d.rng)
            self.assertLessEqual(float(keyword_value(wet, "SloBotWatCrs")), 0.001)
        gentle = set_keyword(text, "SloBotWatCrs", "0.001")
        self.assertEqual(runnable.weir_course_wet(gentle, {}, d, d.rng), gentle)
        constant = set_keyword(text, "OptFloWat", "Constant")
        self.assertEqual(runnable.weir_course_wet(constant, {}, d, d.rng), constant)

    def test_shallow_water_is_deep_enough_for_the_heat_balance(self):
        # Deep enough (a metre under wide weather), or under monthly weather: the hourly
        # records of 31 Dec and 1 Jan, their air 4 and 6 C and 8 C, as two months.
        pairs = (("OptFloWat", "Constant"), ("OptHyd", "OnLine"), ("OptTem", "OnLine"),
                 ("OptMetInp", "Hourly"), ("DepWat", "0.02"), ("MeteoStation", "Westland"))
        hourly = "\n".join(["* weather", "Westland 1999 12 31 24 0 4.0 0.8 0.5 3 101.3 0 0.1",
                            "Westland 2000 1 1 1 0 6.0 0.8 0.5 3 101.3 0 0.1",
                            "Westland 2000 1 1 2 0 8.0 0.8 0.5 3 101.3 0 0.1"])
        outcomes = set()
        for wide, least in ((False, runnable.SHALLOW), (True, runnable.SHALLOW_WIDE)):
            for seed in range(12):
                d = Draws(random.Random(seed))
                d.wide = wide
                files = {"Westland.met": hourly}
                mended = runnable.deep_enough(lmx(pairs), files, d, d.rng)
                if keyword_value(mended, "OptMetInp") == "Monthly":
                    self.assertEqual(keyword_value(mended, "DepWat"), "0.02")
                    self.assertEqual(files["Westland.met"],
                                     "* Weather drawn by sweep_inputs.py\n1999 12 4.0\n2000 1 7.0\n")
                    outcomes.add("monthly")
                else:
                    self.assertGreaterEqual(float(keyword_value(mended, "DepWat")), least)
                    outcomes.add("deep")
        self.assertEqual(outcomes, {"monthly", "deep"})
        # A weir course at least as deep as its crest; OptTem OffLine replays the temperature
        # of an OnLine run of the case.
        weir = lmx((("CallingProgram", "SORAM"), ("OptWaterSystemType", "WaterCourse"),
                    ("OptFloWat", "Variable"), ("OptHyd", "OnLine"), ("OptTem", "OffLine"),
                    ("OptMetInp", "Daily"), ("HgtCreWatCrs", "0.01")))
        d = Draws(random.Random(1))
        d.wide = False
        crests = [float(keyword_value(runnable.deep_enough(weir, {}, d, d.rng), "HgtCreWatCrs"))
                  for _ in range(5)]
        self.assertGreaterEqual(min(crests), runnable.SHALLOW, crests)
        # Monthly weather sets the water's temperature to the air's: shallow water stays.
        monthly = set_keyword(lmx(pairs), "OptMetInp", "Monthly")
        self.assertEqual(runnable.deep_enough(monthly, {}, d, d.rng), monthly)
        # A pond of variable flow starting 0.001 m deep (seed 35004 case 8) starts at least
        # 0.1 m deep from MENDED_FROM_SEED on (no weather file: no monthly records to take);
        # an older seed keeps it.
        pond = lmx((("CallingProgram", "Marela"), ("OptWaterSystemType", "Pond"),
                    ("OptFloWat", "Variable"), ("OptHyd", "OnLine"), ("OptTem", "Automatic"),
                    ("OptMetInp", "Daily"), ("DepWatIni", "0.001")))
        for seed in (runnable.MENDED_FROM_SEED, runnable.MENDED_FROM_SEED - 1):
            d = Draws(random.Random(1), seed)
            d.wide = False
            start = float(keyword_value(runnable.deep_enough(pond, {}, d, d.rng), "DepWatIni"))
            if seed >= runnable.MENDED_FROM_SEED:
                self.assertGreaterEqual(start, runnable.SHALLOW)
            else:
                self.assertEqual(start, 0.001)

    def test_new_seeds_draw_cases_that_run_or_refuse_on_purpose(self):
        kept, daily_weirs, weirs, slow = {}, 0, 0, 0
        for case in self.cases:
            text = case["files"]["run1.lmx"]
            weirs += weir_course(text)
            daily_weirs += weir_course(text) and keyword_value(text, "OptInp") == "Daily"
            if case["refusal"]:
                kept[case["refusal"]] = kept.get(case["refusal"], 0) + 1
                continue
            left = [check.__name__ for check in CHECKS + DRAWN
                    if check(text, case["files"], None)]
            self.assertEqual(left, [], case["number"])
            slow += work(text) > runnable.WORK_SECONDS
        # Now and then a run keeps steps too short for its time.
        self.assertTrue(0 < slow < 0.08 * len(self.cases), slow)
        # Each refusal the mends take away is still drawn, a few times in 600 cases, and
        # the reach knows what it names.
        for text in (runnable.LOADING_OUTSIDE, runnable.NO_BOTTOM_SLOPE,
                     runnable.CREST_TOO_WIDE, runnable.PRINT_START,
                     "OptLoa MACRO needs OptFloWat Variable",
                     "OptLoa PRZM needs OptFloWat Variable"):
            self.assertIn(text, kept)
            self.assertIn(text, REFUSAL_NAMES)
        share = sum(kept.values()) / len(self.cases)
        self.assertLess(share, 0.15, kept)
        # A daily weir course, refused before its files are read, a tenth as often as drawn.
        self.assertGreater(daily_weirs, 0)
        self.assertLess(daily_weirs / weirs, 0.7 * 0.3 * 0.3)
        # A refusal kept on purpose counts as refused where the run ends on it.
        case = next(c for c in self.cases if c["refusal"] == runnable.NO_BOTTOM_SLOPE)
        self.assertEqual(outcome(case, None, "refused as documented: ..."), "refused")
        self.assertEqual(set(written(case, "refused")[0]), set(REFUSAL_NAMES[
            runnable.NO_BOTTOM_SLOPE]))

    def test_a_kept_refusal_is_the_only_one(self):
        # The case keeps the refusal it is drawn for; the others it drew are mended.
        kept = set()
        for seed in range(100):
            files = {"run1.lmx": lmx((
                ("CallingProgram", "ZENTRO"), ("OptWaterSystemType", "WaterCourse"),
                ("OptFloWat", "Variable"), ("WidBotRepCha", "0.1"), ("HgtCreRepCha", "1.995"),
                ("SloSidRepCha", "0.004941"), ("WidCreRepCha", "0.01"), ("SloBotRepCha", "0"),
                ("CofRghRef", "30"), ("QBasRepCha", "100"), ("AreaUpStrRepCha", "0"),
                ("OptDelTimPrn", "Hour"), ("TimStart", "01-Jan-2000"),
                ("TimEnd", "01-Jan-2000"), ("OptTimStp", "Input"), ("TimStpWat", "60"),
                ("TimStpSed", "600"), ("TimStpHyd", "60"), ("OptMetInp", "Monthly"),
                ("ThiLayTgt", "0.1"), ("ThiLayErs", "0.1")),
                "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
                "(m) (-) (m) (-) (m)\n100 2 1 0 0\nend_table\n"
                "table SedimentProfile\nThiHor NumLay\n(m)\n0.2 2\nend_table\n")}
            d = Draws(random.Random(seed))
            refusal = make_runnable(files, d, random.Random(seed))
            text = files["run1.lmx"]
            found = [check(text, files, None) for check in CHECKS if check(text, files, None)]
            self.assertEqual(found, [refusal] if refusal else [], seed)
            kept.add(refusal)
        # Kept a tenth of the time, either of the two.
        self.assertEqual(kept, {None, runnable.CREST_TOO_WIDE, runnable.NO_BOTTOM_SLOPE})

    def test_loading_files_beside_a_constant_flow_refused_where_the_substance_runs(self):
        # The model refuses drainage or run-off files beside a constant flow when its
        # substance phase starts: a run of OptHyd or OptTem Only has none, and completes.
        base = (("OptLoa", "MACRO"), ("OptFloWat", "Constant"), ("OptHyd", "OnLine"))
        cases = [((), "OptLoa MACRO needs OptFloWat Variable"),
                 ((("OptTem", "Only"),), None), ((("OptHyd", "Only"),), None),
                 ((("OptLoa", "PRZM"), ("OptTem", "OnLine")),
                  "OptLoa PRZM needs OptFloWat Variable"),
                 ((("OptFloWat", "Variable"),), None)]
        for changes, expected in cases:
            with self.subTest(changes=changes):
                pairs = dict(base)
                pairs.update(dict(changes))
                self.assertEqual(runnable.lateral_beside_constant_flow(
                    lmx(pairs.items()), {}, None), expected)

    def test_a_late_loading_of_a_constant_flow_is_kept_only_where_the_substance_runs(self):
        # A constant flow reads its loadings before its first step, so a late drift is a
        # refusal the case may keep; a run of OptHyd or OptTem Only never reads them and
        # would complete instead: there the drift is always mended.
        case = next(c for c in self.cases if not c["refusal"] and keyword_value(
            c["files"]["run1.lmx"], "OptFloWat") == "Constant" and "Only" not in (
            keyword_value(c["files"]["run1.lmx"], "OptHyd"),
            keyword_value(c["files"]["run1.lmx"], "OptTem")))
        text = case["files"]["run1.lmx"]
        late = keyword_value(text, "TimEnd") + "-13h00 Drift 1 0 10"
        text = set_table(text, "Loadings", table_rows(text, "Loadings") + [late])
        for only in (None, "OptHyd", "OptTem"):
            kept = set()
            for seed in range(60):
                files = dict(case["files"])
                files["run1.lmx"] = set_keyword(text, only, "Only") if only else text
                refusal = make_runnable(files, Draws(random.Random(seed)), random.Random(seed))
                left = runnable.loading_dates(files["run1.lmx"], files, None)
                self.assertEqual(left, refusal, (only, seed))
                kept.add(refusal)
            with self.subTest(only=only):
                self.assertEqual(kept, {None, runnable.LOADING_OUTSIDE} if only is None
                                 else {None})

    def test_a_case_drawn_with_a_refusal_prints_so_that_the_model_meets_it(self):
        # A monthly print off the month's start is refused before the case's own refusal:
        # it prints every day instead; where that print is the refusal drawn, it stays.
        cases = [("15-Mar-2000", "OptWaterSystemType Constant needs OptFloWat Constant", "Day"),
                 ("15-Mar-2000", runnable.PRINT_START, "Month"),
                 ("01-Mar-2000", "OptWaterSystemType Constant needs OptFloWat Constant",
                  "Month")]
        for start, refusal, expected in cases:
            with self.subTest(start=start, refusal=refusal):
                files = {"run1.lmx": lmx((("OptDelTimPrn", "Month"), ("TimStart", start)))}
                runnable.besides_drawn_refusal(files, refusal, Draws(random.Random(1)))
                self.assertEqual(keyword_value(files["run1.lmx"], "OptDelTimPrn"), expected)
        # A print interval of 2.6 days is refused at input before the water system: 3 days,
        # unless that refusal is the one drawn.
        marela = "OptWaterSystemType WaterCourse with OptFloWat Variable is not possible"
        for refusal, expected in ((marela, "3"), (runnable.PRINT_WHOLE_DAYS, "2.6")):
            with self.subTest(refusal=refusal):
                files = {"run1.lmx": lmx((("OptDelTimPrn", "Other"), ("DelTimPrn", "2.6"),
                                          ("TimStart", "15-Mar-2000")))}
                runnable.besides_drawn_refusal(files, refusal, Draws(random.Random(1)))
                self.assertEqual(keyword_value(files["run1.lmx"], "DelTimPrn"), expected)
        # A profile of one layer (0.05 m) is refused at input before the flows (seed 35001
        # case 28): from MENDED_FROM_SEED on it is cut in two layers; older seeds keep it.
        profile = "table SedimentProfile\nThiHor NumLay\n(m)\n0.05 1\nend_table\n"
        constant = "OptWaterSystemType Constant needs OptFloWat Constant"
        for seed, expected in ((runnable.MENDED_FROM_SEED, ["0.05 2"]),
                               (runnable.MENDED_FROM_SEED - 1, ["0.05 1"]), (None, ["0.05 1"])):
            with self.subTest(seed=seed):
                files = {"run1.lmx": lmx((("OptHyd", "OnLine"), ("OptTem", "OnLine")), profile)}
                runnable.besides_drawn_refusal(files, constant, Draws(random.Random(1), seed))
                self.assertEqual(table_rows(files["run1.lmx"], "SedimentProfile", 2), expected)


if __name__ == "__main__":
    unittest.main()
