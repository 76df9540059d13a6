"""The .xpo files judged by themselves: the step means their TWAs give against their hourly
concentrations (numbers worked out by hand)."""

import math
import unittest
from pathlib import Path

from sweep.judge_xpo import check_concentrations_by_twas, twa_step_means
from sweep.lmx import printed

STEP = 1 / 24


def g4(value):
    """A value as the file prints it: four significant digits (0.5 as 0.5000)."""
    decimals = max(0, 3 - int(math.floor(math.log10(abs(value))))) if value else 3
    return printed("%.*f" % (decimals, value))


def file_rows(concentrations, start, periods):
    """The rows of a file that starts with the run: per hour the concentration and the TWA of
    each period (days), from the hours' trapezoids (the time before the start counted as
    none), printed to four digits as the file prints them."""
    rows, integrals = [], []
    before = start
    for j, c in enumerate(concentrations, 1):
        integrals.append(0.5 * (before + c) * STEP)
        before = c
        twas = [sum(integrals[max(0, j - round(p / STEP)):]) / p for p in periods]
        rows.append((j * STEP, "01-Jan-2000-%02dh00" % j,
                     [g4(v) for v in [c] + twas]))
    return rows


class StepMeans(unittest.TestCase):
    def test_means_from_the_changes_of_a_twa(self):
        # Concentrations rising by 1 an hour from 10: the first hour's mean is 10.5, the
        # next 11.5; a TWA of a day changes by the hour's integral over one day.
        rows = file_rows([11.0, 12.0, 13.0], 10.0, [1.0])
        means = twa_step_means(rows, [("T1", 1.0, None, None)], STEP, [0.0] * 3)
        for j, expected in ((1, 10.5), (2, 11.5), (3, 12.5)):
            low, high = means[j]
            self.assertLessEqual(low, expected)
            self.assertGreaterEqual(high, expected)
            self.assertLess(high - low, 0.1)

    def test_two_targets_that_disagree(self):
        rows = file_rows([11.0, 12.0, 13.0], 10.0, [1.0, 0.5])
        self.assertIsNone(check_concentrations_by_twas(
            Path("run1_1.xpo"), [r[0] for r in rows], rows, [("T1", 1.0, None, None),
                                                             ("T2", 0.5, None, None)],
            STEP, set(), [0.0] * 3, None))
        rows[1][2][2] = g4(rows[1][2][2] * 1.05)
        self.assertIn("apart", check_concentrations_by_twas(
            Path("run1_1.xpo"), [r[0] for r in rows], rows, [("T1", 1.0, None, None),
                                                             ("T2", 0.5, None, None)],
            STEP, set(), [0.0] * 3, None) or "")


class ConcentrationsByTwas(unittest.TestCase):
    def judge(self, rows, skipped=frozenset()):
        return check_concentrations_by_twas(Path("run1_1.xpo"), [r[0] for r in rows], rows,
                                            [("T1", 1.0, None, None)], STEP, set(skipped),
                                            [0.0] * len(rows), None)

    def test_a_concentration_off_the_means_about_it(self):
        # A rise of 1 an hour from 10: at 03h00 the water is 13, between the means 12.5 of
        # the hour before and 13.5 of the hour after. Half as much again (19.5) lies beyond
        # both by far more than the means move (1 an hour).
        rows = file_rows([11.0, 12.0, 13.0, 14.0, 15.0], 10.0, [1.0])
        self.assertIsNone(self.judge(rows))
        rows[2][2][0] = g4(19.5)
        self.assertIn("ConWatTgt at 01-Jan-2000-03h00 is 19.5", self.judge(rows) or "")
        # A loading within the hours about it: the water may pass far beyond any mean.
        self.assertIsNone(self.judge(rows, {3, 4}))

    def test_a_twa_that_moves_a_step_mean_off_its_ends(self):
        # The TWA of a day at 03h00, (10.5 + 11.5 + 12.5) / 24 = 1.4375, raised by 5 % (by
        # 0.0719) makes the third hour's mean 12.5 + 24 x 0.0719 = 14.2, above its ends 12
        # and 13 by more than a small extreme.
        rows = file_rows([11.0, 12.0, 13.0, 14.0, 15.0], 10.0, [1.0])
        self.assertAlmostEqual(float(rows[2][2][1]), (10.5 + 11.5 + 12.5) / 24, places=3)
        rows[2][2][1] = g4(rows[2][2][1] * 1.05)
        self.assertIn("its TWAs give the step to 01-Jan-2000-03h00 a mean", self.judge(rows)
                      or "")


class MaximumTwaBelowTheLimit(unittest.TestCase):
    def test_dated_at_the_largest_twa_of_the_file(self):
        # Seed 32001 case 5: a run of 30-Jul-1993 whose target T3 (TWA over 5.92 days) rises
        # to 3.469e-8 ug.L-1 at the run's end, 3.168e-8 an hour before; .sum prints "< 1e-6"
        # and the start of the largest window, 31-Jul-1993 less 5.92 days = 142.08 hours:
        # 25-Jul-1993-01h55 (within the half hour). An hour earlier is the window that ends
        # at 23h00, 9 % below the largest.
        import datetime
        import tempfile
        from sweep.judge_xpo import check_twa_maxima
        from sweep.tests.test_judge import write
        end = datetime.datetime(1993, 7, 31)
        window = [(end - datetime.timedelta(hours=1), printed("0.3168E-07")),
                  (end, printed("0.3469E-07"))]
        maxima = {(1, "T3"): (window[1][1], (1.0, "31-Jul-1993"), 5.92, window)}
        summary = ("* LIMNEX REPORT: Time weighted average exposure concentrations (TWA) water "
                   "layer selected year\n* Results for substance: Sub\n"
                   "T3              5.92    %s       < 1e-6\n*\n* End of LIMNEX REPORT: Time "
                   "weighted average exposure concentrations (TWA) water layer selected year\n")
        start = datetime.datetime(1993, 7, 30)
        with tempfile.TemporaryDirectory() as name:
            for date, expected in (("25-Jul-1993-01h51", None),
                                   ("25-Jul-1993-00h51", "run1.sum: maximum TWA of T3 is dated "
                                    "25-Jul-1993-00h51; the .xpo holds it at the end of "
                                    "31-Jul-1993")):
                with self.subTest(date=date):
                    write(Path(name), {"run1.sum": summary % date})
                    self.assertEqual(check_twa_maxima(Path(name), maxima, start, end), expected)


if __name__ == "__main__":
    unittest.main()
