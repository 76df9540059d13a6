"""The judges of a finished run's numbers (.out, .sum, .xpo) against the stand-in."""

import tempfile
import unittest
from pathlib import Path

from sweep.tests.stand_in import StandInCase
from sweep.judge_exposure import exposure_column, out_series
from sweep.judge_log import check_events
from sweep.judge_out import check_files_read, negative_in_results, read_out, read_out_values
from sweep.judge_xpo import check_twa_steps, hourly_brackets, in_window
from sweep.lmx import parse_day, to_float


class SweepJudgement(StandInCase):
    def test_exchange_judged_where_sediment_steps_end_at_the_prints(self):
        # Sediment steps of 2400 s end at every other print time only: a row may hold the
        # water's part of a step whose sediment part the next row books. Steps of 600 s end
        # at every print time, where the rows must agree.
        verdict, note, _ = self.run_scenario("sediment_lags", sed=2400)
        self.assertIsNone(verdict, note)
        verdict, _, _ = self.run_scenario("sediment_lags", sed=600)
        self.assertTrue(verdict and verdict.startswith("own check: run1.out: exchange of Sub"),
                        verdict)
        verdict, _, _ = self.run_scenario("sediment_lags", sed=2400, calc=True)
        self.assertTrue(verdict and verdict.startswith("own check: run1.out: exchange of Sub"),
                        verdict)

    def test_sediment_rows_lose_their_segment(self):
        # Each segment's row of a sediment variable leads with the segment; with no layer
        # printed (OutputDepths None) the segment stands alone.
        folder = Path(self.tmp.name) / "segments"
        folder.mkdir()
        t = "    0.500  01-Jan-2000-12h00 "
        (folder / "run1.out").write_text("\n".join([
            t + "ConSysSed_Sub    2    0.5E-01  0.25E-01", t + "ConSysSed_Sub    3    0.7E-01  0.1",
            t + "CntSorSed_Sub    6", t + "ConLiqWatLay_Sub    0.2E-03  0.3E-03"]) + "\n")
        rows = read_out(folder)
        self.assertEqual(rows[("01-Jan-2000-12h00", "ConSysSed_Sub")], [0.05, 0.025, 0.07, 0.1])
        self.assertEqual(rows[("01-Jan-2000-12h00", "CntSorSed_Sub")], [])
        self.assertEqual(rows[("01-Jan-2000-12h00", "ConLiqWatLay_Sub")], [2e-4, 3e-4])
        self.assertEqual(read_out_values(folder)[("01-Jan-2000-12h00", "CntSorSed", "Sub", 6)],
                         [])

    def test_event_table_holds_the_loadings_then_the_profile_dates(self):
        text = ("DriftOnly OptLoa\ntable Loadings\n05-Jan-2000 Drift 12.5 0 100\nend_table\n"
                "table HorizontalProfiles\n03-Jan-2000\n06-Jan-2000-06h00\nend_table\n")
        drift = "05-Jan-2000       12.50           0.000           100.0           0.000"
        profile = "%s       0.000           0.000           0.000           4.000"
        folder = Path(self.tmp.name) / "events"
        folder.mkdir()
        for rows, expected in (
                ([drift, profile % "03-Jan-2000", profile % "06-Jan-2000"], None),
                ([drift, profile % "03-Jan-2000"], "run1.log: 2 rows in the event table for 1 "
                                                   "loadings and 2 profiles"),
                ([drift, profile % "03-Jan-2000", profile % "07-Jan-2000"],
                 "run1.log: profile 2 is the row 07-Jan-2000 0.0 0.0 0.0, its date 06-Jan-2000")):
            (folder / "run1.log").write_text("\n".join(["Event table :"] + rows + ["-" * 80]))
            self.assertEqual(check_events(folder, text), expected)

    def assert_twa_verdicts(self, cases):
        """(scenario, rows of table Loadings, verdict it starts with or None) per case."""
        for scenario, loadings, expected in cases:
            with self.subTest(scenario=scenario, loadings=loadings):
                verdict, note, _ = self.run_scenario(scenario, loadings=loadings)
                if expected is None:
                    self.assertIsNone(verdict, note)
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)

    def test_twa_after_the_first_step(self):
        # The water's path within the first hour is unknown (a drift at the start lifts it
        # above ConSysWatIni, a discharge starting with the run may peak within the hour):
        # the TWAs whose period reaches into the first hour are not judged, those after it are.
        drift = "01-Jan-2000 Drift 1 0 100\n"
        cases = [("loaded_at_start", drift, None), ("loaded_at_start", "", None),
                 ("loaded_at_start_twa_never_falls", drift, "own check: run1_1.xpo: TWA-1d of T1"),
                 ("twa_never_falls", "", "own check: run1_1.xpo: TWA-1d of T1")]
        self.assert_twa_verdicts(cases)

    def test_twa_after_a_loading_within_the_run(self):
        # A drift at 12h00 lifts the water far above both rows around it and may be washed
        # out within the hour: the TWAs whose period holds that hour are not judged, the
        # others are, and without the loading the same numbers are a finding.
        drift = "01-Jan-2000-12h00 Drift 1 0 100\n"
        cases = [("loaded_within", drift, None),
                 ("loaded_within", "", "own check: run1_1.xpo: TWA-1d of T1"),
                 ("loaded_within_twa_never_falls", drift, "own check: run1_1.xpo: TWA-1d of T1")]
        self.assert_twa_verdicts(cases)

    def test_twa_change_after_a_washed_out_peak(self):
        # A day of 1e6 ug/L, then none; TWA-1d rows at hours 60..62. The model's TWA is a
        # difference of its integral since the start (1e6 ug/L d), whose last digits a water
        # step of 900 s (96 a day) may lose: 2.3e-16 * 1e6 * 96 = 2.2e-8 per integral. A change
        # of 1e-8 after the peak is gone is round-off, one of 1e-6 is not.
        step = 1 / 24
        series = [1e6] * 24 + [0.0] * 40
        grid = [k * step for k in range(len(series) + 1)]
        brackets = hourly_brackets(grid, [1e6] + series, [])
        targets = [("T1", 1.0, None, None)]
        lost = [2.3e-16 * 1e6 * 96] * 3
        for change, flagged in ((1e-8, False), (-1e-8, False), (1e-6, True), (1e-3, True)):
            rows = [(60 * step, "d60", [0.0, 0.0]), (61 * step, "d61", [0.0, change]),
                    (62 * step, "d62", [0.0, change])]
            verdict = check_twa_steps(Path("run1_1.xpo"), grid, brackets, rows, targets, step,
                                      lost)
            self.assertEqual(bool(verdict), flagged, (change, verdict))
            # Without what the integral may lose, round-off itself is a finding.
            self.assertTrue(check_twa_steps(Path("run1_1.xpo"), grid, brackets, rows, targets,
                                            step))

    def test_exposure_segment_read_where_out_prints_it(self):
        # A ditch of 8 segments of 0.3547 m: the block's segment is the last (2.48 to 2.84 m,
        # its middle 2.66 m). .out may print all segments, some including it, or only others.
        cases = [("0.1773 0.5320 0.8867 1.2414 1.5961 1.9508 2.3055 2.6602", 7),
                 ("0.1773 2.6602 0.5320", 1), ("0.1773 0.5320", None)]
        for distances, expected in cases:
            with tempfile.TemporaryDirectory() as tmp:
                folder = Path(tmp)
                (folder / "run1.sum").write_text(
                    "* In segment from     2.48 to     2.84 m in water body\n")
                values = " ".join("0.%dE-03" % (k + 1) for k in range(len(distances.split())))
                (folder / "run1.out").write_text(
                    "    0.000                              X    %s\n"
                    "    0.042  14-Dec-2003-01h00 ConLiqWatLayCur_Met    %s\n" % (distances,
                                                                              values))
                self.assertEqual(exposure_column(folder), expected, distances)
                series = out_series(folder, "ConLiqWatLayCur_Met")
                self.assertEqual([v for _, _, v in series],
                                 [] if expected is None else [(expected + 1) * 1e-4], distances)

    def test_drainage_judged_where_printed(self):
        # A MACRO file carrying substance into a field 10 m wide: the .out must book it, but
        # one that prints no segment (OptOutputDistances None) or no print time holds no row.
        folder = Path(self.tmp.name)
        (folder / "run1.lmx").write_text("01-Jan-2000 TimStart\nMACRO OptLoa\n10 WidFldDra\n"
                                         "table Soil\ndrain.m2l\nend_table\n")
        (folder / "drain.m2l").write_text("* drainage\n01-Jan-2000-01h00 0.001 0.5\n")
        row = "  0.042 01-Jan-2000-01h00 AmaDraWatLay_Sub %s\n"
        cases = [(row % "0.000000E+00", "run1.out: the MACRO file carries substance"),
                 (row % "0.500000E+00", None), ("* no rows\n", None)]
        for out, expected in cases:
            with self.subTest(out=out):
                (folder / "run1.out").write_text(out)
                found = check_files_read(folder)
                if expected is None:
                    self.assertIsNone(found)
                else:
                    self.assertTrue(found and found.startswith(expected), found)

    def test_numbers_as_the_model_prints_them(self):
        for word, expected in (("-0.123456-120", -0.123456e-120), ("0.1E-03", 1e-4),
                               ("0.25D+02", 25.0), ("+0.5+100", 0.5e100), ("-7", -7.0),
                               ("abc", None), ("01-Jan-2000", None)):
            with self.subTest(word=word):
                self.assertEqual(to_float(word), expected)

    def test_windows_across_the_year_end(self):
        day = parse_day
        cases = [("15-Jan-2000", "01-Dec", "28-Feb", True), ("28-Feb-2001", "01-Dec", "28-Feb",
                                                                True),
                 ("01-Mar-2000", "01-Dec", "28-Feb", False), ("31-Dec-2000", "01-Jan", "31-Dec",
                                                                 True),
                 ("15-Jan-2000", "15-Jan", "15-Jan", True), ("16-Jan-2000", "15-Jan", "15-Jan",
                                                             False)]
        for moment, first, last, inside in cases:
            with self.subTest(moment=moment, window=(first, last)):
                self.assertEqual(in_window(day(moment), first, last), inside)


if __name__ == "__main__":
    unittest.main()


class WrappedOutRows(unittest.TestCase):
    """A row of .out holds 400 values a record; the segments after go on in records of
    numbers only, and the last segment (the exposure segment) is among them."""

    def write_out(self, folder, last):
        first = " ".join("0.100000E+01" for _ in range(400))
        rest = " ".join(["0.200000E+01"] * 116 + [last])
        # Segments of 1 m: their middles, wrapped alike; the block names the last.
        middles = ["%.4fE+03" % ((k + 0.5) / 1000) for k in range(517)]
        (folder / "run1.sum").write_text("* In segment from   516.00 to   517.00 m\n")
        (folder / "run1.out").write_text(
            "    0.000                              X    %s\n   %s\n" % (
                " ".join(middles[:400]), " ".join(middles[400:])) +
            "* Unit for CntSedTgt is (g.kg-1)\n"
            "    0.021  01-Jan-2000-00h30 CntSedTgt_Sub    %s\n   %s\n"
            "    0.021  01-Jan-2000-00h30 AmaWatLay_Sub   0.208283E+08\n" % (first, rest))

    def test_the_row_goes_on_past_400_segments(self):
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            self.write_out(folder, "0.300000E+01")
            self.assertEqual([(d, v) for d, _, v in out_series(folder, "CntSedTgt_Sub")],
                             [("01-Jan-2000-00h30", 3.0)])
            values = read_out_values(folder)[("01-Jan-2000-00h30", "CntSedTgt", "Sub", None)]
            self.assertEqual((len(values), values[399], values[400]), (517, 1.0, 2.0))
            self.assertEqual(read_out_values(folder)[
                ("01-Jan-2000-00h30", "AmaWatLay", "Sub", None)], [0.208283E+08])
            self.assertIsNone(negative_in_results(folder))
            self.write_out(folder, "-0.300000E+01")
            self.assertIn("CntSedTgt_Sub", negative_in_results(folder) or "")
