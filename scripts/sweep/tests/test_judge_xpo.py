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


def tie_breaks(rows, start, periods, t=0, zero=None):
    """The changes of target t's TWA from row to row as check_twa derives them for a file
    that starts with the run: from the brackets of its concentrations (no loading) and what
    the TWAs give of each step."""
    from sweep.judge_xpo import (hourly_brackets, refine_integrals, step_integrals,
                                 twa_changes)
    targets = [("T%d" % (k + 1), p, None, None) for k, p in enumerate(periods)]
    cs = [start] + [r[2][0] for r in rows]
    grid = [k * STEP for k in range(len(cs))]
    first = max(p * v for p, v in zip(periods, rows[0][2][1:]) if p >= STEP)
    brackets = hourly_brackets(grid, cs, [], first)
    lost = [0.0] * len(rows)
    integrals = refine_integrals(step_integrals(
        cs, brackets, twa_step_means(rows, targets, STEP, lost), STEP, lambda j: False,
        zero or (lambda j: False)), rows, targets, STEP, lost)
    return twa_changes(rows, periods[t], t, integrals, STEP, lost), integrals


def window_of(rows, changes, t=0):
    import datetime
    start = datetime.datetime(2000, 1, 1)
    moment = [start + datetime.timedelta(days=r[0]) for r in rows]
    return [(moment[j - 1], rows[j - 1][2][t + 1],
             changes[j] + (moment[j - 2],) if j in changes else None)
            for j in range(1, len(rows) + 1)], moment


class MaximumAmongEqualTwas(unittest.TestCase):
    def test_a_later_row_equal_to_four_digits_lies_below(self):
        # 0.2100 for twelve hours, 0.2090 from the 13th hour on (its mean 0.2095), a TWA of
        # a day: at 00h00 of 2 Jan (row 24) 12 x 0.21 + 0.2095 + 11 x 0.209 over 24 =
        # 0.209521, an hour later the first hour (0.21) left and one of 0.209 came:
        # 0.209479. Both print 0.2095; the concentrations tell the later one 4.2e-5 lower
        # (the hour that comes lies at most at 0.20905, the one that left at 0.21), so the
        # maximum is dated by row 24, not 25; row 26 (0.2094) is below by its digits.
        from sweep.judge_xpo import check_maximum_among_equals
        rows = file_rows([0.21] * 12 + [0.209] * 28, 0.21, [1.0])
        self.assertEqual([float(rows[j][2][1]) for j in (22, 23, 24, 25)],
                         [0.2008, 0.2095, 0.2095, 0.2094])
        changes, _ = tie_breaks(rows, 0.21, [1.0])
        low, high = changes[25]
        self.assertLess(high, 0.0)
        self.assertGreater(low, -5.1e-5)
        window, moment = window_of(rows, changes)
        self.assertIsNone(check_maximum_among_equals(window, moment[23]))
        self.assertEqual(check_maximum_among_equals(window, moment[24]),
                         "the TWA ending at 02-Jan-2000-00h00 is not below it")

    def test_rows_after_the_water_left_hold_no_more(self):
        # 2 at the start, 1 at 01h00, none from 02h00 on, a TWA of a day in a run of ten
        # hours: 1.5 / 24 = 0.0625 at 01h00, (1.5 + 0.5) / 24 = 0.08333 from 02h00 on, as
        # nothing comes and nothing leaves (the time before the start counts as none). The
        # model keeps the first of equal TWAs: the maximum ends at 02h00; a date an hour
        # later ends where the TWA is not above it (a zero of the file's g-form is zero).
        from sweep.judge_xpo import check_maximum_among_equals
        rows = file_rows([1.0] + [0.0] * 9, 2.0, [1.0])
        self.assertEqual([float(r[2][1]) for r in rows[:4]], [0.0625, 0.08333, 0.08333, 0.08333])
        changes, _ = tie_breaks(rows, 2.0, [1.0], zero=lambda j: j >= 2)
        self.assertEqual(changes[3], (0.0, 0.0))
        window, moment = window_of(rows, changes)
        self.assertIsNone(check_maximum_among_equals(window, moment[1]))
        self.assertEqual(check_maximum_among_equals(window, moment[2]),
                         "the TWA ending at 01-Jan-2000-02h00 is not below it")
        # Without knowing the zeros exact, half a unit of 0.000 an hour could lift it.
        changes, _ = tie_breaks(rows, 2.0, [1.0])
        window, moment = window_of(rows, changes)
        self.assertIsNone(check_maximum_among_equals(window, moment[2]))

    def test_a_short_period_pins_a_step_the_brackets_leave_open(self):
        # A period of an hour and a half: the TWA at row j is (step j + half of step j-1)
        # over 1.5 hours. Hours of 1, 3 and 4 (the third after a jump the brackets cannot
        # follow): at row 1, 1 / 1.5 = 0.6667; at row 2, (3 + 0.5) / 1.5 = 2.333; at row 3,
        # (4 + 1.5) / 1.5 = 3.667. What left at row 3 is half of each of steps 1 and 2 (2
        # hours of 1), so step 3 holds 1.5 x (3.667 - 2.333) + 2 = 4.0 hours of 1: 4 / 24.
        from sweep.judge_xpo import refine_integrals
        p = 1.5 * STEP
        rows = [(STEP, "01-Jan-2000-01h00", [printed("1.000"), printed("0.6667")]),
                (2 * STEP, "01-Jan-2000-02h00", [printed("3.000"), printed("2.333")]),
                (3 * STEP, "01-Jan-2000-03h00", [printed("7.000"), printed("3.667")])]
        known = {1: (STEP, STEP), 2: (3 * STEP, 3 * STEP)}
        found = refine_integrals(known, rows, [("T1", p, None, None)], STEP, [0.0] * 3)
        low, high = found[3]
        self.assertLessEqual(low, 4 * STEP)
        self.assertGreaterEqual(high, 4 * STEP)
        # To the digits of the two TWAs: 1.5 hours times half a unit of each, both ways.
        self.assertLessEqual(high - low, 2 * p * (5e-4 + 5e-4) + 1e-12)
        self.assertEqual(found[2], (3 * STEP, 3 * STEP))


class WaterBeforeALoading(unittest.TestCase):
    def judge(self, rows, loaded):
        return check_concentrations_by_twas(
            Path("run1_1.xpo"), [r[0] for r in rows], rows, [("T1", 1.0, None, None)], STEP,
            {24, 25}, [0.0] * len(rows), None, True, loaded)

    def test_the_printed_water_at_a_loading_holds_what_was_there(self):
        # 0.031 throughout; a loading at 00h00 of 2 Jan (the end of step 24) adds to what the
        # water holds: the printed 0.031 or a drift's 0.093 there pass, half of it (0.0155)
        # lies below the steps before it (their means 0.031 by the TWAs).
        rows = file_rows([0.031] * 30, 0.031, [1.0])
        self.assertEqual(rows[23][1], "01-Jan-2000-24h00")
        for value, expected in (("0.3100E-01", None), ("0.9300E-01", None),
                                ("0.1550E-01", "run1_1.xpo: ConWatTgt at 01-Jan-2000-24h00 "
                                 "is 0.0155, below the water before the loading there")):
            with self.subTest(value=value):
                rows[23][2][0] = printed(value)
                found = self.judge(rows, {24})
                self.assertEqual(found and found.rsplit(":", 1)[0], expected)
        # Where no loading is known at that end, the two steps about it are not judged.
        self.assertIsNone(self.judge(rows, set()))


if __name__ == "__main__":
    unittest.main()
