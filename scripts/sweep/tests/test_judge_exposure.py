"""The judge of ZENTRO's exposure block (sweep/judge_exposure.py) against .out at any print
interval, with hand-worked numbers."""

import datetime
import tempfile
import unittest
from pathlib import Path

from sweep.judge_exposure import (TargetLayer, calculated_steps_an_hour, check_exposure_block,
                                  input_steps, interval_window_bounds, sediment_step_ends)
from sweep.lmx import printed
from sweep.outputs import print_intervals
from sweep.tests.test_judge import assert_finding, write

START = datetime.datetime(2000, 1, 1)


def moment(hours):
    return START + datetime.timedelta(hours=hours)


class WindowsOfPrintIntervals(unittest.TestCase):
    """A moving window's largest mean from means over print intervals longer than an hour."""

    def test_intervals_from_the_middles_of_their_rows(self):
        # Days dated at noon: 00h-24h, 24h-48h; a row dated 18h after a day is a half day.
        days = [("", moment(12), 1.0), ("", moment(36), 2.0)]
        self.assertEqual(print_intervals(days, START, moment(48)),
                         [(START, moment(24), 1.0), (moment(24), moment(48), 2.0)])
        self.assertIsNone(print_intervals(days, START, moment(72)))  # the run holds 3 days
        self.assertEqual(print_intervals(days + [("", moment(54), 3.0)], START, moment(60)),
                         [(START, moment(24), 1.0), (moment(24), moment(48), 2.0),
                          (moment(48), moment(60), 3.0)])

    def test_least_and_most_of_a_window(self):
        # Four days of means 0, 6, 3, 1 (a pulse on day 2). A window of a day: at least a
        # whole day's mean, 6 (day 2, which can move on by 23 hours within the run); at most
        # what two days any window meets hold over 24 hours, (6 + 3) = 9. Two days: at least
        # days 2-3, (6 + 3) / 2 = 4.5; at most days 1-3 or 2-4, (6 + 3 + 1) / 2 = 5. The
        # last days' window, 3 and 1, counts only where it need not move: a window of three
        # days, days 2-4 = 10 / 3 ends with the run and day 2's first hour may be zero; days
        # 1-3 start with a zero day: no least (0); at most 10 / 3.
        days = [(moment(24 * k), moment(24 * k + 24), m) for k, m in enumerate((0, 6, 3, 1))]
        self.assertEqual(interval_window_bounds(days, START, moment(96), 24), (6.0, 9.0))
        self.assertEqual(interval_window_bounds(days, START, moment(96), 48), (4.5, 5.0))
        least, most = interval_window_bounds(days, START, moment(96), 72)
        self.assertEqual(least, 0.0)
        self.assertAlmostEqual(most, 10 / 3)
        self.assertIsNone(interval_window_bounds(days, START, moment(96), 120))
        # Hourly means give the windows' means themselves.
        hours = [(moment(k), moment(k + 1), float(k % 5)) for k in range(48)]
        means = [k % 5 for k in range(48)]
        best = max(sum(means[k - 23:k + 1]) / 24 for k in range(23, 48) if means[k - 23] > 0)
        least, most = interval_window_bounds(hours, START, moment(48), 24)
        self.assertAlmostEqual(least, best)
        self.assertAlmostEqual(most, max(sum(means[k - 23:k + 1]) / 24 for k in range(23, 48)))

    def test_water_window_of_daily_means(self):
        # The block's TWAECsw_1_day of the four days above in g.m-3: 6000 to 9000 ug.L-1.
        text = "01-Jan-2000 TimStart\n04-Jan-2000 TimEnd\ne14.6 RealFormat\n"
        out = "    0.000                              X    0.500000E+00\n" + "".join(
            "    %d.500  %02d-Jan-2000-12h00 ConLiqWatLay_Sub    %.6E\n" % (k, k + 1, m)
            for k, m in enumerate((0.0, 6.0, 3.0, 1.0)))
        dashes = "\n".join("TWAECsw_%d_days              -                -                 "
                           "    -" % n for n in (2, 4, 7, 14, 21, 28, 42, 50, 100))
        summary = ("* LIMNEX REPORT: Exposure in Waterbody\n* In segment from     0.00 to     "
                   "1.00 m in water body\n* Table: Maximum Time Weighted Averaged Exposure "
                   "Concentrations substance: Sub\nTWAECsw_1_day    %s    03-Jan-2000-05h00      "
                   "      3\n" + dashes + "\n* End of LIMNEX REPORT: Exposure in Waterbody\n")
        with tempfile.TemporaryDirectory() as name:
            for k, (value, expected) in enumerate((
                    ("6000.0", None), ("8999.0", None),
                    ("5900.0", "run1.sum: TWAECsw of Sub: TWAECsw_1_day is 5900.0; .out's "
                               "means over its print intervals give 6000 to 9000"),
                    ("9100.0", "run1.sum: TWAECsw of Sub: TWAECsw_1_day is 9100.0"))):
                with self.subTest(value=value):
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    write(folder, {"run1.lmx": text, "run1.out": out,
                                   "run1.sum": summary % value})
                    found = check_exposure_block(folder, text)
                    assert_finding(self, found, expected)


class TargetLayerStates(unittest.TestCase):
    """The target layer's content at the end of each hour and the model's hourly sample means,
    from .out's hourly means, which book each sediment step with the content it starts
    from."""

    TEXT = ("Hourly OptInp\nInput OptTimStp\n600 TimStpWat\n%s TimStpSed\n"
            "table interpolate CntSysSedIni (mg.kg-1)\n0 0.002\nend_table\n")

    def test_one_sediment_step_an_hour(self):
        # Means 2e-6, 5e-6, 6e-6, 6.5e-6 g.kg-1 (the first the initial 0.002 mg.kg-1): the
        # content at the end of hour k is the mean of hour k + 1; the last hour's end lies
        # within twice the larger change of the two hours before it, 6.5e-6 +- 2e-6.
        means = [printed("%.6E" % m, False) for m in (2e-6, 5e-6, 6e-6, 6.5e-6)]
        layer = TargetLayer(means, self.TEXT % "3600")
        low, high = zip(*layer.states)
        for got, expected in zip(low, (2e-6, 5e-6 - 5e-12, 6e-6 - 5e-12, 6.5e-6 - 5e-12,
                                       4.5e-6)):
            self.assertAlmostEqual(got / expected, 1.0, places=5)
        self.assertAlmostEqual(high[4] / 8.5e-6, 1.0, places=5)
        # Six water steps an hour: the model's mean of hours 2-3 is (5e-6 + 6e-6) / 2 +
        # (X(3) - X(1)) / (6 x 2) = 5.5e-6 + 1.5e-6 / 12 = 5.625e-6.
        low, high = layer.window(2, 2)
        self.assertAlmostEqual(low / 5.625e-6, 1.0, places=5)
        self.assertAlmostEqual(high / 5.625e-6, 1.0, places=5)

    def test_input_steps_cover_the_hour(self):
        # 480 s does not divide the hour: 7.5 -> 8 water steps of 450 s; a sediment step of
        # 2400 s keeps its 5 water steps. 600 s and 2400 s: 6 an hour, 4 a sediment step.
        for water, sediment, expected in (("480", "2400", (8, 5)), ("600", "2400", (6, 4)),
                                          ("900", "900", (4, 1)), ("0.1", "0.3", (36000, 3))):
            with self.subTest(water=water):
                text = "Hourly OptInp\nInput OptTimStp\n%s TimStpWat\n%s TimStpSed\n" % (
                    water, sediment)
                self.assertEqual(input_steps(text), expected)
        self.assertIsNone(input_steps(self.TEXT.replace("Input", "Calc") % "1200"))

    def test_sediment_steps_across_the_hours(self):
        # Water steps of 900 s (4 an hour), sediment steps of 2700 s (3 water steps): four
        # hours of 16 water steps complete sediment steps after water steps 3, 6, 9, 12, 15
        # and, the run's end closing the step it is in, 16. The contents after them, Y0 (the
        # start, 0.002 mg.kg-1) to Y6: 2, 3, 5, 7, 9, 11, 12 (x 1e-6). .out's integral books a
        # step with the content it starts from, up to the last step's end: hour 1 (steps 1-4)
        # Y0 over 2700 s, hour 2 Y1 over 2700 s, hour 3 (Y2 + Y3) / 2 over 5400 s, hour 4
        # (Y4 2700 + Y5 900) / 3600 = 9.5. The model samples the content after the latest
        # sediment step at the end of each water step: hour 1 (Y0 Y0 Y1 Y1) / 4 = 2.5, hour 2
        # (Y1 Y2 Y2 Y2) / 4 = 4.5, hour 3 (Y3 Y3 Y3 Y4) / 4 = 7.5.
        text = self.TEXT.replace("600 TimStpWat", "900 TimStpWat") % "2700"
        self.assertEqual(sediment_step_ends(text, 4), ([0, 3, 6, 12, 16], 4, 3))
        self.assertIsNone(sediment_step_ends(self.TEXT % "1200", 4))  # 6 = 3 x 2: aligned
        means = [printed("%.6E" % (m * 1e-6), False) for m in (2, 3, 6, 9.5)]
        layer = TargetLayer(means, text)
        # The end of hour 1 is Y1, the one step hour 2 completes starts from it: exact.
        low, high = layer.states[1]
        self.assertAlmostEqual(low / 3e-6, 1.0, places=5)
        self.assertAlmostEqual(high / 3e-6, 1.0, places=5)
        for last, expected in ((0, 2.5e-6), (1, 4.5e-6)):
            with self.subTest(hour=last + 1):
                low, high = layer.window(last, 1)
                self.assertLessEqual(low, expected * (1 + 1e-5))
                self.assertGreaterEqual(high, expected * (1 - 1e-5))
        # Hour 1 is known to its digits (its end state is exact): 2.5e-6, where the hours'
        # means telescoped as if each held its steps would give 2e-6 + (3e-6 - 2e-6) / 4.
        low, high = layer.window(0, 1)
        self.assertAlmostEqual(low / 2.5e-6, 1.0, places=5)
        self.assertAlmostEqual(high / 2.5e-6, 1.0, places=5)
        # Hour 2: 3 x 2700 / 3600 + X(2) (1800 + 900) / 3600 - X(1) 1800 / 3600, X(1) = 3:
        # 0.75 + 0.75 X(2) (x 1e-6); Y2 lies between the means beside it (3 to 6, widened
        # by the larger change beside, 3.5).
        low, high = layer.window(1, 1)
        self.assertAlmostEqual(low / (0.75e-6 + 0.75 * -0.5e-6), 1.0, places=4)
        self.assertAlmostEqual(high / (0.75e-6 + 0.75 * 9.5e-6), 1.0, places=4)
        # A daughter: hour 1 prints 0 (the start's content), yet the model's samples of it
        # hold Y1 after water step 3: a window may start there.
        daughter = TargetLayer([printed("0.000000E+00", False)] + means[1:], text, parent=False)
        self.assertTrue(daughter.sampled(0))
        self.assertFalse(TargetLayer([printed("0.000000E+00", False)] + means[1:],
                                     self.TEXT % "1200", parent=False).sampled(0))

    def test_calculated_steps_differ_from_hour_to_hour(self):
        # Steps the model calculates, at most 1200 s of water and 2400 s of sediment: at least
        # 3 water steps an hour (233 s: 15.45 -> 16; a limit of 0.005 s counts as 0.01 s).
        text = ("Hourly OptInp\nCalc OptTimStp\n%s MaxTimStpWat\n%s MaxTimStpSed\n"
                "table interpolate CntSysSedIni (mg.kg-1)\n0 0\nend_table\n")
        for water, sediment, fewest in (("1200", "2400", 3), ("3600", "233", 16),
                                        ("0.005", "60", 360000), ("1800", "1800", 2)):
            with self.subTest(water=water, sediment=sediment):
                self.assertEqual(calculated_steps_an_hour(text % (water, sediment)), fewest)
        text = text % ("1200", "2400")
        self.assertIsNone(calculated_steps_an_hour(self.TEXT % "1200"))
        # Means 6, 4, 3 (x 1e-6 g.kg-1) from nothing (table CntSysSedIni of 0 here): X(1)
        # between 6 and 4 widened by the change beside, 1: 3 to 7; X(2) 4 to 3 widened by 2:
        # 1 to 6; X(3) about 3 widened by 1: 2 to 4. The hours change by 3 to 7, -6 to 3 and
        # -4 to 3: falls of at most 0 + 6 + 4 = 10, rises of at most 7 + 3 + 3 = 13, each over
        # its own steps, at least 3. The mean of the three hours: 13 / 3 + (-10 to 13) / 9,
        # 3.2222 to 5.7778. Steps of 3 every hour with the content 0, 6.5, 3.5, 2.9 give
        # 13 / 3 + (6.5 - 3 - 0.6) / 9 = 4.6556; the rise over 1000 steps instead
        # 13 / 3 + (0.0065 - 1.2) / 3 = 3.9355, below the hours' mean.
        means = [printed("%.6E" % (m * 1e-6), False) for m in (6, 4, 3)]
        layer = TargetLayer(means, text)
        low, high = layer.window(2, 3)
        self.assertAlmostEqual(low / 3.2222222e-6, 1.0, places=5)
        self.assertAlmostEqual(high / 5.7777778e-6, 1.0, places=5)
        self.assertLess(low, 3.9355e-6)
        # One hour's window: hour 2 alone, 4 + (-6 to 3) / 3: 2 to 5.
        low, high = layer.window(1, 1)
        self.assertAlmostEqual(low / 2e-6, 1.0, places=5)
        self.assertAlmostEqual(high / 5e-6, 1.0, places=5)

    def test_a_metabolite_starts_from_nothing(self):
        means = [printed("%.6E" % m, False) for m in (1e-9, 2e-9)]
        self.assertEqual(TargetLayer(means, self.TEXT % "3600", parent=False).states[0],
                         (0.0, 0.0))
        self.assertEqual(TargetLayer(means, self.TEXT % "3600").states[0], (2e-6, 2e-6))

    def test_the_start_within_what_the_conversion_to_pore_water_leaves(self):
        # Under Freundlich exponent 1.272 the start's conversion stops within 1e-4 x 0.272 /
        # 0.728 = 3.73626e-5 of the pore water's root, the content formed again within 1.272
        # times that, 4.75253e-5: 0.002 mg.kg-1 is 2e-6 g.kg-1 give or take 9.50505e-11; under
        # 0.8, 1e-4 x 0.2 / 0.8 = 2.5e-5 (5e-11); a linear isotherm converts exactly.
        means = [printed("%.6E" % m, False) for m in (1e-9, 2e-9)]
        for exponent, spread in (("1.272", 9.50505e-11), ("0.8", 5e-11), ("1", 0.0)):
            with self.subTest(exponent=exponent):
                text = "table compounds\nSub\nend_table\n%s ExpFreSed_Sub (-)\n" % exponent
                low, high = TargetLayer(means, text + self.TEXT % "3600").states[0]
                self.assertAlmostEqual(low, 2e-6 - spread, delta=1e-16)
                self.assertAlmostEqual(high, 2e-6 + spread, delta=1e-16)


if __name__ == "__main__":
    unittest.main()


def pec_table(table, global_max, first_day):
    """The PEC table of a run of one day in the exposure block: the global maximum's row
    (value, date and day), the row a day after it, and dashes for the later windows."""
    label = "PECsw" if table == "water layer" else "PECsed"
    return ("* LIMNEX REPORT: Exposure in Waterbody\n* In segment from     0.00 to     1.00 m in "
            "water body\n* Table: PEC in %s of substance: Sub\nGlobal max                  %s\n"
            "%s_1_day                 %s\n" % (table, global_max, label, first_day) +
            "\n".join("%s_%d_days              -                  -" % (label, n)
                      for n in (2, 4, 7, 14, 21, 28, 42, 50, 100)) +
            "\n* End of LIMNEX REPORT: Exposure in Waterbody\n")


class PeaksOfNothing(unittest.TestCase):
    def test_a_peak_below_1e6_keeps_the_starts_date(self):
        # A day whose every printed state of the water, and every hourly mean of the target
        # layer, is 0: the peaks stay at their first call, the start of the run (the
        # sediment's may rise in the last hour, which no mean shows: its end as well).
        text = "01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\ne14.6 RealFormat\n"
        out = "    0.000                              X    0.500000E+00\n" + "".join(
            "    0.000  01-Jan-2000-%02dh00 ConLiqWatLayCur_Sub    0.000000E+00\n"
            "    0.000  01-Jan-2000-%02dh30 CntSedTgt_Sub    0.000000E+00\n" % (h, h)
            for h in range(24))
        out += "    0.000  02-Jan-2000       ConLiqWatLayCur_Sub    0.000000E+00\n"
        cases = [("water layer", "01-Jan-2000", None),
                 ("water layer", "01-Jan-2000-01h00", "run1.sum: PECsw of Sub: Global max < "
                                                      "1e-6 dated 01-Jan-2000-01h00; .out prints "
                                                      "nothing above 0, the peak's first look is "
                                                      "at 01-Jan-2000-00h00"),
                 ("sediment", "01-Jan-2000", None), ("sediment", "02-Jan-2000", None),
                 ("sediment", "01-Jan-2000-01h00", "run1.sum: PECsed of Sub: Global max < 1e-6 "
                                                   "dated 01-Jan-2000-01h00")]
        with tempfile.TemporaryDirectory() as name:
            for k, (table, date, expected) in enumerate(cases):
                with self.subTest(table=table, date=date):
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    # A day after a peak at the start lies at the run's end: a value of its own.
                    day = "< 1e-6    02-Jan-2000            2" if date == "01-Jan-2000" else \
                        "-                  -"
                    body = pec_table(table, "< 1e-6    %s            %d" % (
                        date, 2 if date.startswith("02") else 1), day)
                    write(folder, {"run1.lmx": text, "run1.out": out, "run1.sum": body})
                    found = check_exposure_block(folder, text)
                    assert_finding(self, found, expected)
                    # The zeros of an f-form hide a daughter formed below their last decimal
                    # (seed 34003 case 35: f11.5), whose peak may lie anywhere.
                    fixed = text.replace("e14.6", "f11.5")
                    write(folder, {"run1.lmx": fixed, "run1.out": out.replace(
                        "0.000000E+00", "0.00000")})
                    if table == "water layer":
                        self.assertIsNone(check_exposure_block(folder, fixed))


class PeakAtTheStart(unittest.TestCase):
    def test_the_state_at_the_start_is_a_peak(self):
        # Clean water washing out what the water held at the start (seed 9801 case 9): .out's
        # first row, at the start, 0.5264 g.m-3 = 526.4 ug.L-1, then less every hour. The
        # global maximum is the start's, not the first hour's 526.3.
        text = "01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\ne14.6 RealFormat\n"
        out = "    0.000                              X    0.500000E+00\n" + "".join(
            "    0.000  %s ConLiqWatLayCur_Sub    %.6E\n" % (
                "01-Jan-2000-%02dh00" % h if h < 24 else "02-Jan-2000", 0.5264 - 1e-4 * h)
            for h in range(25))
        cases = [("526.4", "01-Jan-2000", None),
                 ("526.3", "01-Jan-2000-01h00", "run1.sum: PECsw of Sub: Global max 526.3; "
                                                ".out's largest is 526.4")]
        with tempfile.TemporaryDirectory() as name:
            for k, (value, date, expected) in enumerate(cases):
                with self.subTest(value=value):
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    # A day after the start the state then, 526.4 - 0.1 x 24.
                    write(folder, {"run1.lmx": text, "run1.out": out, "run1.sum": pec_table(
                        "water layer", "%s    %s            1" % (value, date),
                        "524.0    02-Jan-2000            2")})
                    found = check_exposure_block(folder, text)
                    assert_finding(self, found, expected)


class AnnualDates(unittest.TestCase):
    def test_a_year_is_dated_at_its_largest_state(self):
        # Seed 32005 case 30: a daughter below 1e-6 ug.L-1 ("< 1e-6") peaks at 07h00 with
        # 5.925e-8 ug.L-1 (.out 0.592499E-10 g.m-3); at 06h00 it held 5.887e-8.
        from sweep.judge_exposure import check_annual_dates
        states = {moment(6): printed("0.588747E-10") * 1000,
                  moment(7): printed("0.592499E-10") * 1000,
                  moment(8): printed("0.146914E-10") * 1000}
        for hours, expected in ((7, None), (6, "w: the annual maximum of 2000 is dated "
                                                "01-Jan-2000-06h00, where .out prints 5.887e-08; "
                                                "it prints 5.925e-08 at 01-Jan-2000-07h00"),
                                (5, None)):
            with self.subTest(hours=hours):
                self.assertEqual(check_annual_dates("w", [("2000", None, moment(hours))],
                                                    states), expected)


class GlobalMaximumBelowTheLimit(unittest.TestCase):
    def test_dated_as_the_year_that_holds_it(self):
        # Seed 34003 case 35: a daughter formed all day, 0.475839E-10 g.m-3 after the first
        # hour and 0.351729E-09 at the run's end, 3.5e-7 ug.L-1, below 1e-6: its year's
        # maximum and the global one both hold the run's end, 02-Jan-2000 (day 2). The global
        # maximum dated at 05h00 (day 1) is no year's: a finding, as above 1e-6.
        text = "01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\ne14.6 RealFormat\n"
        out = "    0.000                              X    0.500000E+00\n" + "".join(
            "    0.000  %s ConLiqWatLayCur_Sub    %.6E\n" % (
                "01-Jan-2000-%02dh00" % h if h < 24 else "02-Jan-2000", 1.4655e-11 * h)
            for h in range(25))
        annual = ("* Table: Annual maximum exposure concentrations in water layer of substance: "
                  "Sub\n  2000                    < 1e-6       02-Jan-2000                  2\n")
        cases = [("02-Jan-2000            2", None),
                 ("01-Jan-2000-05h00      1", "run1.sum: PECsw of Sub: the global maximum < 1e-6 "
                                             "is dated 01-Jan-2000-05h00, no annual maximum so")]
        with tempfile.TemporaryDirectory() as name:
            for k, (dated, expected) in enumerate(cases):
                with self.subTest(dated=dated):
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    body = pec_table("water layer", "< 1e-6    " + dated, "-                  -")
                    body = body.replace("* Table: PEC", annual + "* Table: PEC")
                    write(folder, {"run1.lmx": text, "run1.out": out, "run1.sum": body})
                    assert_finding(self, check_exposure_block(folder, text), expected)


# A day of VELMOR under a drainage file, in water steps of 1200 s.
DRAINED_DAY = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\nMACRO OptLoa\nVariable OptFloWat\n"
               "VELMOR CallingProgram\nInput OptTimStp\n1200 TimStpWat\ntable compounds\nSub\n"
               "end_table\ntable Soil\ndrain.m2l\nend_table\n")


class LateralMaximaOfNothing(unittest.TestCase):
    def test_a_maximum_never_replaced_keeps_its_reset(self):
        # A drainage file of water and no substance in any hour: the substance's maxima stay
        # at 0 ("< 1e-6") from the run's start, their start value, which their rows bear
        # (the water's maximum 0.1 from the first water step of hour 1 on: the run's start,
        # where the step starts, seed 32005 case 31).
        from sweep.judge_exposure import check_lateral_values
        text = DRAINED_DAY
        drain = ("* drainage\n*   Compound : Sub\n#NumApp  0\n* No Date Mass\n"
                 "01-Jan-2000-01h00 0.1 0\n01-Jan-2000-02h00 0.1 0\n01-Jan-2000-03h00 0.1 0\n")
        table = ("* Maximum hourly fluxes from lateral entries\n* Year   Type\n"
                 "  2000             Water                 0.1000   mm.m-2.hr-1      "
                 "01-Jan-2000\n"
                 "  2000   Drainage              Sub  < 1e-6        mg.m-2.hr-1      %s\n"
                 "  2000   Drainage              Sub  < 1e-6             ug.L-1      %s\n\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for dates, expected in ((("01-Jan-2000", "01-Jan-2000"), None),
                                    (("02-Jan-2000", "01-Jan-2000"), "run1.sum: lateral entries "
                                     "of Sub in 2000 (mg.m-2.hr-1): < 1e-6 dated 02-Jan-2000; no "
                                     "step of the loading files gives more than 0, its reset is "
                                     "01-Jan-2000-00h00")):
                with self.subTest(dates=dates):
                    write(folder, {"drain.m2l": drain, "run1.sum": table % dates})
                    found = check_lateral_values(folder, text)
                    if expected is None:
                        self.assertIsNone(found)
                    else:
                        self.assertEqual(found, expected)


class LateralMaximaOnAPlateau(unittest.TestCase):
    def test_a_plateau_keeps_its_first_step(self):
        # Drainage of 0.1 mm an hour, its flux 0, then 0.3 mg.m-2.hr-1 from the second hour
        # on; three water steps of 1200 s an hour. The flux of a water step starts from the
        # record before and moves a third towards its own: hour 2 reaches 0 + 2/3 x 0.3 =
        # 0.2, hour 3 holds 0.3 from its first water step (02h20), as do hours 4 and 5. The
        # maximum, replaced only by more, keeps 02h20: 0.3 mg.m-2.hr-1 and 0.3 / 0.1 x 1000
        # = 3000 ug.L-1; the water's 0.1 keeps the first water step (the run's start or its
        # end, 00h20). Dated an hour later, each lies on the plateau and reaches its value,
        # but not first.
        from sweep.judge_exposure import check_lateral_values
        text = DRAINED_DAY
        drain = ("* drainage\n*   Compound : Sub\n#NumApp  0\n* No Date Mass\n"
                 "01-Jan-2000-01h00 0.1 0\n01-Jan-2000-02h00 0.1 0.3\n01-Jan-2000-03h00 0.1 0.3\n"
                 "01-Jan-2000-04h00 0.1 0.3\n01-Jan-2000-05h00 0.1 0.3\n")
        table = ("* Maximum hourly fluxes from lateral entries\n* Year   Type\n"
                 "  2000             Water                 0.1000   mm.m-2.hr-1      %s\n"
                 "  2000   Drainage              Sub   0.3000        mg.m-2.hr-1      %s\n"
                 "  2000   Drainage              Sub   3000.0             ug.L-1      %s\n\n")
        good = ("01-Jan-2000", "01-Jan-2000-02h20", "01-Jan-2000-02h20")
        where = "run1.sum: lateral entries of %s in 2000 (%s): %s dated %s; the step to %s " \
                "gives as much before"
        cases = [(good, None),
                 (("01-Jan-2000-02h00",) + good[1:],
                  where % ("Water", "mm.m-2.hr-1", "0.1000", "01-Jan-2000-02h00",
                           "01-Jan-2000-01h00")),
                 (good[:1] + ("01-Jan-2000-03h20", good[2]),
                  where % ("Sub", "mg.m-2.hr-1", "0.3000", "01-Jan-2000-03h20",
                           "01-Jan-2000-03h00")),
                 (good[:2] + ("01-Jan-2000-04h20",),
                  where % ("Sub", "ug.L-1", "3000.0", "01-Jan-2000-04h20", "01-Jan-2000-03h00"))]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for dates, expected in cases:
                with self.subTest(dates=dates):
                    write(folder, {"drain.m2l": drain, "run1.sum": table % dates})
                    self.assertEqual(check_lateral_values(folder, text), expected)

    def test_a_step_dated_within_the_minute_of_its_start(self):
        # Water steps of 30 s (seed 10001 case 15: 0.935 s): the water's 0.2 mm of the third
        # hour is reached at the end of its first water step, 02h00m30s, dated 02h00, where
        # the second hour (0, as the first) ends: the third hour's row is the one dated.
        from sweep.judge_exposure import check_lateral_values
        text = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\nMACRO OptLoa\nVariable OptFloWat\n"
                "VELMOR CallingProgram\nInput OptTimStp\n30 TimStpWat\ntable compounds\nSub\n"
                "end_table\ntable Soil\ndrain.m2l\nend_table\n")
        drain = ("* drainage\n*   Compound : Sub\n#NumApp  0\n* No Date Mass\n"
                 "01-Jan-2000-01h00 0 0\n01-Jan-2000-02h00 0 0\n01-Jan-2000-03h00 0.2 0\n")
        table = ("* Maximum hourly fluxes from lateral entries\n* Year   Type\n"
                 "  2000             Water                 0.2000   mm.m-2.hr-1      "
                 "01-Jan-2000-02h00\n"
                 "  2000   Drainage              Sub  < 1e-6        mg.m-2.hr-1      01-Jan-2000\n"
                 "  2000   Drainage              Sub  < 1e-6             ug.L-1      01-Jan-2000\n"
                 "\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, {"drain.m2l": drain, "run1.sum": table})
            self.assertIsNone(check_lateral_values(folder, text))


class LateralRowsOfTheirYears(unittest.TestCase):
    def test_substance_rows_follow_their_years_water(self):
        # Seed 32001 case 3: a run of 1995 without lateral entries; a substance's row moved to
        # 2095 lies outside the run, though its dash is a dash.
        from sweep.judge_exposure import check_lateral_rows
        text = "01-Jul-1995 TimStart\n03-Jul-1995 TimEnd\nKORVA OptLoa\n"
        table = ("* Maximum hourly fluxes from lateral entries\n* Year   Type      "
                 "Water/Substance      Flux                       Date\n"
                 "  1995             Water            < 1e-6        mm.m-2.hr-1      -\n"
                 "  1995   Drainage              Sub  < 1e-6        mg.m-2.hr-1      -\n"
                 "  %s   Drainage              Sub  < 1e-6             ug.L-1      -\n\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for year, expected in (("1995", None), ("2095", "run1.sum: lateral entries of Sub "
                                                            "in 2095: after the water's row of "
                                                            "1995")):
                with self.subTest(year=year):
                    write(folder, {"run1.sum": table % year})
                    self.assertEqual(check_lateral_rows(folder, text), expected)


class TotalInAsterisks(unittest.TestCase):
    def test_a_total_of_1e9_or_more_shows_asterisks(self):
        # Seed 33001 case 33: a maximum of 2027.1 ug.L-1 with 90140 g.m-3 of suspended solids
        # of organic matter 1 and KomSusSol 1e7 L.kg-1 holds 2027.1 (1 + 90.14 x 1 x 1e4)
        # = 1.827e9 ug.L-1 in all, beyond the eleven columns of the field: asterisks, as the
        # layout prescribes; with 9.014 g.m-3, 2027.1 (1 + 90.14) = 1.847e5, which the field
        # holds.
        from sweep.judge_sum import balance_row_asterisks
        text = ("ZENTRO CallingProgram\n31-Oct-1991 TimStart\n31-Oct-1991 TimEnd\n%s ConSus\n"
                "1 CntOmSusSol\n1e+07 KomSusSol_Sub\n1 ConLiqRefSusSol_Sub\n1 ExpFreSusSol_Sub\n")
        summary = ("* LIMNEX REPORT: Exposure in Waterbody\n* In segment from     0.00 to     "
                   "1.00 m in water body\n* Table: PEC in water layer of substance: Sub\n"
                   "Global max                   2027.1    31-Oct-1991-01h00            1\n"
                   "(incl. suspend.solids   ***********    31-Oct-1991-01h00            1)\n" +
                   "\n".join("PECsw_%d_days              -                  -" % n
                             for n in (1, 2, 4, 7, 14, 21, 28, 42, 50, 100)) +
                   "\n* End of LIMNEX REPORT: Exposure in Waterbody\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, {"run1.sum": summary, "run1.lmx": text % "90140"})
            self.assertTrue(balance_row_asterisks(folder, "limnex.ok beside asterisks in "
                                                          "run1.sum, line 5"))
            self.assertIsNone(check_exposure_block(folder, text % "90140"))
            self.assertIn("the total with suspended solids is ***********; the global maximum "
                          "2027 gives 1.847e+05", check_exposure_block(folder, text % "9.014"))
            # Asterisks elsewhere in .sum are no layout's.
            write(folder, {"run1.sum": summary + "* Kom sediment : *********\n"})
            self.assertFalse(balance_row_asterisks(folder, "limnex.ok beside asterisks in "
                                                           "run1.sum, line 5"))
