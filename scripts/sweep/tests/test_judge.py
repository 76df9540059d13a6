"""The judges of a finished run's numbers (.out, .sum, .xpo) against the stand-in."""

import tempfile
import unittest
from pathlib import Path

from sweep.tests.stand_in import StandInCase
from sweep.judge_exposure import check_exposure_block, out_series
from sweep.judge_log import check_events
from sweep.judge_out import check_files_read, negative_in_results, read_out, read_out_values
from sweep.judge_xpo import check_twa, in_window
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
                self.assert_found(verdict, expected, note)

    def assert_found(self, found, expected, note=None):
        """found is None where expected is, else starts with expected."""
        if expected is None:
            self.assertIsNone(found, note)
        else:
            self.assertTrue(found and found.startswith(expected), found)

    def test_maximum_twa_of_small_concentrations(self):
        # A TWA that rises by 5e-7 ug/L an hour from 2e-5 to 2.4e-5 (a metabolite's): the
        # largest row is the last, 0.000024 at the printed digits; 0.000022 is not it.
        folder = Path(self.tmp.name) / "small"
        folder.mkdir()
        text = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\nHourly OptInp\n0 ConSysWatIni\n"
                "60 TimStpWat\n60 MaxTimStpWat\nInput OptTimStp\ntable compounds\nSub\n"
                "end_table\ntable Targets\nT1 1 01-Jan 31-Dec\nend_table\n")
        rows = ["* Table: Exposure concentrations of substance Sub in the water layer in the "
                "target year 2000", "*Time     Date              ConWatTgt       TWA-1d"]
        rows += ["%9.3f 01-Jan-2000-%02dh00 %12.4E %12.4E" % ((10 + k) / 24, 10 + k, 3e-5,
                                                           2.0e-5 + k * 0.05e-5)
                 for k in range(9)]
        (folder / "run1_1.xpo").write_text("\n".join(rows) + "\n")
        block = "LIMNEX REPORT: Time weighted average exposure concentrations (TWA) water layer"
        for value, expected in (("0.000024", None), ("0.000022", "run1.sum: maximum TWA of T1 "
                                                                 "in its window is 0.000022")):
            (folder / "run1.sum").write_text("\n".join([
                "* " + block, "* Results for substance: Sub",
                "T1              1.00    31-Dec-1999-18h00     " + value,
                "* End of " + block]) + "\n")
            self.assert_found(check_twa(folder, text), expected)

    def test_global_maximum_against_the_last_segment_only(self):
        # A ZENTRO run of 4 segments of 25 m whose global maximum is 3150.3 ug/L at 05h00.
        # Where .out prints the last segment (its centre 87.5 m) last, its largest value must
        # be that maximum; where a table of distances ends in segment 3 (62.5 m), the last
        # column is not the exposure segment and says nothing of it.
        folder = Path(self.tmp.name) / "exposure"
        folder.mkdir()
        text = ("ZENTRO CallingProgram\n01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n"
                "table WaterBody\nLen NumSeg\n(m) (-)\n100 4\nend_table\n")
        labels = ("PECsw_1_day PECsw PECsw_4_days PECsw_7_days PECsw_14_days PECsw_21_days "
                  "PECsw_28_days PECsw_42_days PECsw_50_days PECsw_100_days").split()
        (folder / "run1.sum").write_text("\n".join(
            ["* LIMNEX REPORT: Exposure in Waterbody",
             "* Table: PEC in water layer of substance: Sub",
             "Global max                   3150.3    01-Jan-2000-05h00            1"] +
            ["%-14s                  -                  -" % label for label in labels] +
            ["* End of LIMNEX REPORT: Exposure in Waterbody"]) + "\n")
        for positions, last, expected in (
                ("0.125000E+02   0.875000E+02", 3.1503, None),
                ("0.125000E+02   0.875000E+02", 2.0, "run1.sum: PECsw of Sub: Global max"),
                ("0.125000E+02   0.625000E+02", 2.0, None)):
            with self.subTest(positions=positions, last=last):
                rows = ["    0.000                              X   " + positions]
                for h in range(1, 25):
                    date = "01-Jan-2000-%02dh00" % h if h < 24 else "02-Jan-2000"
                    value = last if h == 5 else 0.5
                    rows.append("    0.042 %s ConLiqWatLayCur_Sub    0.1E+00   %.6E" % (
                        date, value))
                (folder / "run1.out").write_text("\n".join(rows) + "\n")
                self.assert_found(check_exposure_block(folder, text), expected)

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
        (folder / "run1.out").write_text(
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
