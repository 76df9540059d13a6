"""The judges of a finished run's numbers (.out, .sum, .xpo) against the stand-in."""

import tempfile
import unittest
from pathlib import Path

from sweep.tests.stand_in import StandInCase
from sweep.judge_exposure import check_exposure_block, check_lateral_values, state_bounds
from sweep.judge_log import check_events
from sweep.judge_sum import balance_row_asterisks
from sweep.judge_out import (check_files_read, check_out_amounts, check_out_current,
                             check_out_hydrology, check_out_radiation, check_radiation_records,
                             negative_in_results)
from sweep.judge_xpo import (check_twa, check_twa_steps, flow_jumps, hourly_brackets,
                             in_window, loaded_steps, rising_after_loads)
from sweep.outputs import exposure_column, out_series, read_out, read_out_values, tem_records
from sweep.lmx import half, keyword_value, parse_day, printed, set_keyword, to_float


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
        # The rows as the model writes them: the date, deposition, stretch, option (1 a
        # drift, 4 a profile), the mass applied on the field and its crop cover.
        drift = ("05-Jan-2000       12.50           0.000           100.0           1.000"
                 "           0.000           0.000")
        profile = ("%s       0.000           0.000           0.000           4.000"
                   "           0.000           0.000")
        folder = Path(self.tmp.name) / "events"
        folder.mkdir()
        for rows, expected in (
                ([drift, profile % "03-Jan-2000", profile % "06-Jan-2000"], None),
                ([drift, profile % "03-Jan-2000"], "run1.log: 2 rows in the event table for 1 "
                                                   "loadings and 2 profiles"),
                ([drift, profile % "03-Jan-2000", profile % "07-Jan-2000"],
                 "run1.log: profile 2 is the row 07-Jan-2000 0.0 0.0 0.0 4.0 0.0 0.0, its date "
                 "06-Jan-2000")):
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
             "* In segment from    75.00 to   100.00 m in water body",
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
        # A maximum too wide for its field prints asterisks, no number: the check of
        # asterisks names it.
        out = folder / "run1.out"
        out.write_text(out.read_text().replace("0.625000E+02", "0.875000E+02"))
        summary = folder / "run1.sum"
        summary.write_text(summary.read_text().replace("     3150.3", "***********"))
        self.assert_found(check_exposure_block(folder, text), None)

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
        lost = 2.3e-16 * 1e6 * 96
        for change, flagged in ((1e-8, False), (-1e-8, False), (1e-6, True), (1e-3, True)):
            for loss, expected in ((lost, flagged), (0.0, True)):
                # Without what the integral may lose, round-off itself is a finding.
                rows = [(60 * step, "d60", [0.0, 0.0], loss), (61 * step, "d61", [0.0, change],
                                                               loss),
                        (62 * step, "d62", [0.0, change], loss)]
                verdict = check_twa_steps(Path("run1_1.xpo"), grid, brackets, rows, targets,
                                          step)
                self.assertEqual(bool(verdict), expected, (change, loss, verdict))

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

    def test_run_off_below_the_decimals_of_an_f_form(self):
        # RealFormat f6.3 prints every hour's run-off of a run that books 0.0053 g in the year
        # as 0.000 (below half its last decimal, 0.0005 g): booked, as .sum's annual row says
        # (seed 31007 case 6). Where .sum books 0.0000 too, nothing was.
        folder = Path(self.tmp.name) / "f_form"
        folder.mkdir()
        (folder / "run1.lmx").write_text("01-Jan-2000 TimStart\nPRZM OptLoa\n10 WidFldRnf\n"
                                         "f6.3 RealFormat\ntable Soil\nrunoff.r2l\nend_table\n")
        (folder / "runoff.r2l").write_text("* run-off\n01-Jan-2000-01h00 0.001 0.05 0 0\n")
        (folder / "run1.out").write_text(
            "".join("  0.0%02d 01-Jan-2000-%02dh00 AmaRnoWatLay_Sub  0.000\n" % (h, h)
                    for h in range(1, 5)))
        head = ("* Annual mass balance terms (g) in water system of 1.32 m for compound:   Sub\n"
                "* Year      DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra      AmaRnO"
                "    AmaSedIn   AmaSedOut      AmaDwn      AmaUps      AmaTra      AmaFor      "
                "AmaVol\n* ---\n")
        row = ("  2000      %s      0.0000      0.0000      0.0000      0.0000      %s      "
               "0.0000      0.0000      0.0000      0.0000      0.0000      0.0000      0.0000\n")
        for booked, expected in (("0.0053", None),
                                 ("0.0000", "run1.out: the PRZM file carries substance")):
            with self.subTest(booked=booked):
                (folder / "run1.sum").write_text(head + row % (booked, booked))
                assert_finding(self, check_files_read(folder), expected)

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

    def test_sediment_steps_that_end_at_every_print(self):
        # A sediment step keeps its number of water steps; the hour holds its water steps
        # whole, the last one shortened. 6.4 s: 563 an hour, 13512 a day; 2400 s of sediment
        # are 375 of them, which 13512 does not hold (seed 10026 case 3). 6.25 s: 576 an hour,
        # 13824 a day, 384 a sediment step: 36 a day. 60 s and 7200 s: 120 water steps, two
        # hours, a day's 1440 but not an hour's 60.
        from sweep.judge_out import sediment_steps_end_at_prints
        cases = [("6.4", "2400", "Day", False), ("6.25", "2400", "Day", True),
                 ("60", "7200", "Hour", False), ("60", "7200", "Day", True),
                 ("60", "600", "Hour", True), ("6.4", "2400", "Hour", False)]
        for wat, sed, every, expected in cases:
            with self.subTest(wat=wat, sed=sed, every=every):
                text = ("Hourly OptInp\nInput OptTimStp\n%s TimStpWat\n%s TimStpSed\n"
                        "%s OptDelTimPrn\n" % (wat, sed, every))
                self.assertEqual(sediment_steps_end_at_prints(text), expected)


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


def assert_finding(case, found, expected):
    """found is None where expected is, else starts with it."""
    case.assertEqual(found if expected is None else (found or "")[:len(expected)], expected,
                     found)


def write(folder, files):
    for name, text in files.items():
        (folder / name).write_text(text)


class PrintedDigits(unittest.TestCase):
    """A number's resolution read from its printed digits: an f-form prints absolute
    decimals, an e-form a mantissa's decimals times its power of ten; a zero of an e- or
    g-form is exact, one of an f-form holds what lies below its decimals."""

    def test_half_a_unit_of_the_last_digit(self):
        cases = [("0.123457E-04", True, 0.5e-10), ("12.345", True, 0.5e-3),
                 ("0.000", True, 0.5e-3), ("0.000", False, 0.0),
                 ("0.000000E+00", True, 0.0), ("-0.123456-120", True, 0.5e-126),
                 ("0.25D+02", True, 0.5)]
        for word, fixed, expected in cases:
            with self.subTest(word=word, fixed=fixed):
                self.assertAlmostEqual(half(printed(word, fixed)) / expected if expected else
                                       half(printed(word, fixed)), 1.0 if expected else 0.0)

    def test_amounts_of_an_f_form_within_their_decimals(self):
        # f10.3: AmaWatLay 0.002 may be 0.0015 and its parts 0.001 + 0.000 + 0.000 up to
        # 0.0025 together: they agree. A whole of 0.004 lies 0.003 above parts that can
        # hold at most 0.0025: 4 halves of 0.0005 (0.002) allow no more.
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            text = "f10.3 RealFormat\n"
            (folder / "run1.lmx").write_text(text)
            row = "    0.042  01-Jan-2000-01h00 %s_Sub   %s\n"
            for whole, expected in (("0.002", None), ("0.004", "run1.out: AmaWatLay_Sub")):
                (folder / "run1.out").write_text(
                    row % ("AmaWatLay", whole) + row % ("AmaLiqWatLay", "0.001") +
                    row % ("AmaSorSusSol", "0.000") + row % ("AmaSorMph", "0.000"))
                found = check_out_amounts(folder, text)
                assert_finding(self, found, expected)
                (folder / "run1.lmx").write_text(text.replace("f10.3", "e10.3"))
                # An e-form prints 0.000E+00 only for a zero: the same numbers disagree.
                (folder / "run1.out").write_text(
                    row % ("AmaWatLay", "0.200E-02") + row % ("AmaLiqWatLay", "0.100E-02") +
                    row % ("AmaSorSusSol", "0.000E+00") + row % ("AmaSorMph", "0.000E+00"))
                self.assertIn("AmaWatLay_Sub", check_out_amounts(folder, text) or "")
                (folder / "run1.lmx").write_text(text)


class VelocityAndRadiation(unittest.TestCase):
    """The velocity of .out from the flow; the upward short-wave radiation of the temperature
    file from its definition and of .out as the substance phase prints it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_velocity_against_the_flow(self):
        # A ditch 1 m wide with sides of slope 1, 0.3 m deep: 0.3 + 0.09 = 0.39 m2; 86.4
        # m.d-1 = 0.001 m.s-1 over it carries 0.00039 m3.s-1. A constant flow of 86.4 m.d-1
        # prints it in every segment; under a variable flow the first print's discharge
        # (the current one) gives it.
        body = ("table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
                "(m) (-) (m) (-) (m) (m)\n100 2 1.0 1.0 0.1 0.1\nend_table\nWaterCourse "
                "OptWaterSystemType\ne14.6 RealFormat\n")
        constant = body + "Constant OptFloWat\n86.4 VelWatFlwBas\n0.3 DepWat\n"
        variable = body + "Variable OptFloWat\n"
        # A system of kind Constant takes the constant flow as a water course does.
        kind = constant.replace("WaterCourse OptWaterSystemType", "Constant OptWaterSystemType")
        t = "    0.000  01-Jan-2000       %s    %s   %s\n"
        first = (t % ("DepWat", "0.300000E+00", "0.300000E+00") +
                 t % ("QBou", "0.390000E-03", "0.390000E-03"))
        cases = [(constant, first + t % ("VelWatFlw", "0.864000E+02", "0.864000E+02"), None),
                 (constant, first + t % ("VelWatFlw", "0.864000E+02", "0.907200E+02"),
                  "run1.out: VelWatFlw at 01-Jan-2000, value 2"),
                 (kind, first + t % ("VelWatFlw", "0.864000E+02", "0.864000E+02"), None),
                 (kind, first + t % ("VelWatFlw", "0.864000E+02", "0.907200E+02"),
                  "run1.out: VelWatFlw at 01-Jan-2000, value 2"),
                 (kind, t % ("QBou", "0.409500E-03", "0.390000E-03"),
                  "run1.out: QBou at 01-Jan-2000, value 1"),
                 (variable, first + t % ("VelWatFlw", "0.864000E+02", "0.864000E+02"), None),
                 (variable, first + t % ("VelWatFlw", "0.864000E+02", "0.907200E+02"),
                  "run1.out: VelWatFlw at 01-Jan-2000, value 2")]
        for text, out, expected in cases:
            with self.subTest(out=out, flow=keyword_value(text, "OptFloWat"),
                              kind=keyword_value(text, "OptWaterSystemType")):
                write(self.folder, {"run1.lmx": text, "run1.out": out})
                found = check_out_hydrology(self.folder, text)
                assert_finding(self, found, expected)

    def test_velocity_at_every_row_of_a_shell_step(self):
        # Printed each hour under hourly input, a later row's QBou is the rate of its one shell
        # step, the current one beside the depth and velocity: judged at every row and at the
        # one segment a table of distances prints (the segments share their shape). At 02h00
        # the ditch is 0.4 m deep: 0.4 + 0.16 = 0.56 m2; 172.8 m.d-1 = 0.002 m.s-1 carries
        # 0.00112 m3.s-1. Printed a day at a time under hourly input the row holds the day's
        # mean discharge: not judged after the first.
        text = ("table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
                "(m) (-) (m) (-) (m) (m)\n100 2 1.0 1.0 0.1 0.1\nend_table\nWaterCourse "
                "OptWaterSystemType\ne14.6 RealFormat\nVariable OptFloWat\nHourly OptInp\n"
                "%s OptDelTimPrn\ntable OptOutputDistances\n60\nend_table\n")
        t = "    0.000  %s       %s    %s\n"
        rows = "".join(t % (date, name, value) for date, name, value in (
            ("01-Jan-2000-00h30", "DepWat", "0.300000E+00"),
            ("01-Jan-2000-00h30", "QBou", "0.390000E-03"),
            ("01-Jan-2000-00h30", "VelWatFlw", "0.864000E+02"),
            ("01-Jan-2000-01h30", "DepWat", "0.400000E+00"),
            ("01-Jan-2000-01h30", "QBou", "0.112000E-02"),
            ("01-Jan-2000-01h30", "VelWatFlw", "%s")))
        for every, later, expected in (
                ("Hour", "0.172800E+03", None),
                ("Hour", "0.181440E+03", "run1.out: VelWatFlw at 01-Jan-2000-01h30, value 1"),
                ("Day", "0.181440E+03", None)):
            with self.subTest(every=every, later=later):
                lmx = text % every
                write(self.folder, {"run1.lmx": lmx, "run1.out": rows % later})
                assert_finding(self, check_out_hydrology(self.folder, lmx), expected)

    def tem(self, records):
        head = "*\n*    Time Date TemWat ...\n*    (d) ...\n*\n"
        return head + "".join("    0.042 %s 280.0000 %s %s %s %s 300.0 310.0 1.0 2.0 0.0 0.0\n"
                              % r for r in records)

    def test_upward_radiation_of_the_temperature_file(self):
        # Albedo 0.1, S 100 W.m-2, 0.5 m deep: e1 = exp(-2.125) = 0.119433, the bottom gets
        # B = 0.9 x 100 x 0.55 x e1 = 5.91193, the sediment 0.7 B = 4.13835; up go
        # 0.1 x 100 + 0.3 x B x e1 = 10.21182. At night (albedo 1) all of S goes up.
        cases = [(("01-Jan-2000-12h00", "0.5000", "100.0000", "4.1384", "10.2118"), None),
                 (("01-Jan-2000-12h00", "0.5000", "100.0000", "4.1384", "10.7224"),
                  "run1.tem: FleRadShoUpw at 01-Jan-2000-12h00 is 10.7224"),
                 (("01-Jan-2000-02h00", "0.5000", "36.1111", "0.0000", "36.1111"), None),
                 (("01-Jan-2000-02h00", "0.5000", "36.1111", "0.0000", "34.3055"),
                  "run1.tem: FleRadShoUpw at 01-Jan-2000-02h00"),
                 # 200 m deep: no light reaches the bottom, the albedo is not to be told.
                 (("01-Jan-2000-12h00", "200.0000", "100.0000", "0.0000", "6.0000"), None)]
        for record, expected in cases:
            with self.subTest(record=record):
                write(self.folder, {"run1.tem": self.tem([record])})
                found = check_radiation_records(tem_records(self.folder))
                assert_finding(self, found, expected)

    def test_upward_radiation_of_the_substance_phase(self):
        # The substance phase computes no heat flux: a mean over a print interval is 0, a
        # cumulative what the temperature phase left: 24 and 48 W.m-2 over an hour each,
        # (24 + 48) / 24 = 3 W.m-2.d. A run replaying a stored file has none.
        tem = self.tem([("01-Jan-2000-01h00", "0.5000", "24.0000", "0.0000", "24.0000"),
                        ("01-Jan-2000-02h00", "0.5000", "48.0000", "0.0000", "48.0000")])
        row = "    0.062  01-Jan-2000-01h30 FleRadShoUpw   %s\n"
        cases = [("OnLine", "No", "0.000000E+00", None), ("OnLine", "No", "0.240000E+02",
                                                         "run1.out: FleRadShoUpw at"),
                 ("OnLine", "Yes", "0.300000E+01", None), ("OnLine", "Yes", "0.310000E+01",
                                                          "run1.out: FleRadShoUpw at"),
                 ("OffLine", "Yes", "0.000000E+00", None), ("OffLine", "Yes", "0.300000E+01",
                                                            "run1.out: FleRadShoUpw at")]
        # Automatic computes the phase again where .log says so (as OnLine), else replays.
        again = " Temperature file = run1.tem\n File not found - run temperature again...\n"
        replay = " Temperature file = run1.tem\n"
        cases = [(option, cumulative, value, expected, "") for
                 option, cumulative, value, expected in cases] + [
            ("Automatic", "Yes", "0.300000E+01", None, again),
            ("Automatic", "Yes", "0.315000E+01", "run1.out: FleRadShoUpw at", again),
            ("Automatic", "Yes", "0.000000E+00", "run1.out: FleRadShoUpw at", again),
            ("Automatic", "Yes", "0.000000E+00", None, replay),
            ("Automatic", "Yes", "0.300000E+01", "run1.out: FleRadShoUpw at", replay)]
        for option, cumulative, value, expected, log in cases:
            with self.subTest(option=option, cumulative=cumulative, value=value, log=log):
                text = ("01-Jan-2000 TimStart\n%s OptTem\n%s PrintCumulatives\ne14.6 RealFormat"
                        "\n" % (option, cumulative))
                write(self.folder, {"run1.lmx": text, "run1.tem": tem, "run1.out": row % value,
                                    "run1.log": log})
                found = check_out_radiation(self.folder, text)
                assert_finding(self, found, expected)


class LoadingFiles(unittest.TestCase):
    """The events and lateral maxima of a drainage file (MACRO) against the file."""

    TEXT = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\nMACRO OptLoa\nVariable OptFloWat\n"
            "VELMOR CallingProgram\nInput OptTimStp\n1200 TimStpWat\ntable compounds\nSub\n"
            "end_table\ntable Soil\ndrain.m2l\nend_table\ntable Loadings\n"
            "05-Jan-2000 Drain 12.5 10 90\nend_table\ntable HorizontalProfiles\nend_table\n")
    # Three hours: water 0.1, 0.2, 0.1 mm.h-1, substance 0, 0.006, 0.003 mg.m-2.h-1.
    DRAIN = ("* drainage\n*   Compound : Sub\n#NumApp  1\n* No Date Mass\n#App 1 1-Jan-2000 0.8\n"
             "01-Jan-2000-01h00 0.1 0\n01-Jan-2000-02h00 0.2 0.006\n01-Jan-2000-03h00 0.1 0.003\n")

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_events_of_a_drainage_file(self):
        # The application of 1-Jan-2000 falls at 09:00 (01-Jan-2000-09h00); its deposition
        # and stretch come from the first row of table Loadings; option 2. The event table
        # keeps no mass of a drainage file's application (0), .sum its 0.8.
        event = "01-Jan-2000       %s           10.00           90.00           %s          %s" \
                "           0.000"
        note = "* Loading on the waterbody at 01-Jan-2000; loading =    12.5000 mg.m-2"
        applied = "* Appl.No  Date/Hour\n    1   %s              %s           12.5000\n*\n"
        cases = [(event % ("12.50", "2.000", "0.000"), "01-Jan-2000-09h00", "0.8000", None),
                 (event % ("12.50", "1.000", "0.000"), "01-Jan-2000-09h00", "0.8000",
                  "run1.log: event 1 holds"),
                 (event % ("13.12", "2.000", "0.000"), "01-Jan-2000-09h00", "0.8000",
                  "run1.log: event 1 holds"),
                 (event % ("12.50", "2.000", "0.8000"), "01-Jan-2000-09h00", "0.8000",
                  "run1.log: event 1 holds"),
                 (event % ("12.50", "2.000", "0.000"), "01-Jan-2000-10h00", "0.8000",
                  "run1.sum: application 1 at 01-Jan-2000-10h00"),
                 (event % ("12.50", "2.000", "0.000"), "01-Jan-2000-09h00", "0.8400",
                  "run1.sum: application 1 at 01-Jan-2000-09h00 of 0.8400")]
        for row, date, mass, expected in cases:
            with self.subTest(row=row, date=date, mass=mass):
                # The run notes the application as it applies it, at 09:00.
                write(self.folder, {"drain.m2l": self.DRAIN, "run1.log": "\n".join(
                    ["Event table :", note, row, "-" * 80, " Loading on the waterbody at "
                     "01-Jan-2000", " Cumulative substance input from spray drift is 12.500 "
                     "mg/m2"]), "run1.sum": applied % (date, mass)})
                found = check_events(self.folder, self.TEXT)
                assert_finding(self, found, expected)

    def test_lateral_maxima_of_a_drainage_file(self):
        # Three water steps an hour, each taking the flux at its start: hour 2 goes 0, 0.002,
        # 0.004; hour 3 0.006, 0.005, 0.004. Largest flux 0.006 in hour 3 over 0.1 mm.h-1 of
        # water: 60 ug.L-1 (hour 2 reaches 0.004 / 0.2 = 20). The water's largest 0.2 in
        # hour 2.
        table = ("* Maximum hourly fluxes from lateral entries\n* Year   Type\n"
                 "  2000             Water                 %s   mm.m-2.hr-1      %s\n"
                 "  2000   Drainage              Sub     %s   mg.m-2.hr-1      %s\n"
                 "  2000   Drainage              Sub        %s        ug.L-1      %s\n\n")
        good = ["0.2000", "01-Jan-2000-01h00", "0.006000", "01-Jan-2000-02h00", "60.00",
                "01-Jan-2000-02h00"]
        cases = [(good, None), (good[:2] + ["0.006300"] + good[3:],
                                "run1.sum: lateral entries of Sub in 2000 (mg.m-2.hr-1)"),
                 (good[:4] + ["63.00"] + good[5:],
                  "run1.sum: lateral entries of Sub in 2000 (ug.L-1): 63.00;"),
                 (good[:4] + ["20.00"] + good[5:],
                  "run1.sum: lateral entries of Sub in 2000 (ug.L-1): 20.00;"),
                 (["0.1000"] + good[1:], "run1.sum: lateral entries of Water in 2000"),
                 (good[:3] + ["01-Jan-2000-00h00"] + good[4:],
                  "run1.sum: lateral entries of Sub in 2000 (mg.m-2.hr-1): 0.006000 dated")]
        for values, expected in cases:
            with self.subTest(values=values):
                write(self.folder, {"drain.m2l": self.DRAIN, "run1.sum": table % tuple(values)})
                found = check_lateral_values(self.folder, self.TEXT)
                assert_finding(self, found, expected)

    def test_lateral_maxima_beyond_the_field(self):
        # Eleven columns with one decimal hold less than 1e9: the file's flux a million
        # times larger, 6e6 mg.m-2.h-1 over 0.1 mm.h-1, is 6e10 ug.L-1 and shows asterisks;
        # 60 ug.L-1 may not.
        table = ("* Maximum hourly fluxes from lateral entries\n* Year   Type\n"
                 "  2000             Water                 0.2000   mm.m-2.hr-1      "
                 "01-Jan-2000-01h00\n"
                 "  2000   Drainage              Sub  %11s   mg.m-2.hr-1      01-Jan-2000-02h00\n"
                 "  2000   Drainage              Sub  ***********        ug.L-1      "
                 "01-Jan-2000-02h00\n\n")
        large = self.DRAIN.replace(" 0.006\n", " 6e6\n").replace(" 0.003\n", " 3e6\n")
        for drain, flux, expected in ((large, "6000000.0", None), (self.DRAIN, "0.006000",
                                      "run1.sum: lateral entries of Sub in 2000 (ug.L-1): *")):
            with self.subTest(flux=flux):
                write(self.folder, {"drain.m2l": drain, "run1.sum": table % flux})
                assert_finding(self, check_lateral_values(self.folder, self.TEXT), expected)


class SoilLeachingFiles(unittest.TestCase):
    """The lateral maxima of soil leaching files (KORVA) against the files."""

    TEXT = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\nKORVA OptLoa\nVariable OptFloWat\n"
            "VELMOR CallingProgram\nInput OptTimStp\n1200 TimStpWat\ntable compounds\nSub\n"
            "Met\nend_table\n")
    HEAD = ("* leaching\n*  Number of substances:   2\n*  NumApp    0\n* No Date\n"
            "* Drain flux and concentration data for substance %s\n* Time Date Q1 Q2 Q3\n")
    # Sub's file: water of 1 m.d-1 in each flow, read but not used: the file read last (Met's)
    # holds the water for all. Run-off, matrix and bypass concentrations (kg.m-3). The
    # records up to the start are skipped.
    SUB = HEAD % "Sub" + ("0.0000 01-Jan-2000-00h00 9 9 9 9 9 9\n"
                          "0.0417 01-Jan-2000-01h00 1 1 1 0.5 0.001 0.001\n"
                          "0.0833 01-Jan-2000-02h00 1 1 1 0.5 0.002 0.003\n"
                          "0.1250 01-Jan-2000-03h00 1 1 1 0.5 0.001 0.0005\n")
    MET = HEAD % "Met" + ("0.0000 01-Jan-2000-00h00 9 9 9 9 9 9\n"
                          "0.0417 01-Jan-2000-01h00 0.0024 0 0 0 0.0001 0.0001\n"
                          "0.0833 01-Jan-2000-02h00 0.0024 0.0018 0.0006 0 0.0001 0.0001\n"
                          "0.1250 01-Jan-2000-03h00 0 0.0018 0.0006 0 0.0001 0.0001\n")
    TABLE = ("* Maximum hourly fluxes from lateral entries\n* Year   Type\n"
             "  2000             Water                 %s   mm.m-2.hr-1      %s\n"
             "  2000   Drainage              Sub     %s   mg.m-2.hr-1      %s\n"
             "  2000   Drainage              Sub        %s        ug.L-1      %s\n"
             "  2000   Drainage              Met     %s   mg.m-2.hr-1      %s\n"
             "  2000   Drainage              Met        %s        ug.L-1      %s\n\n")

    def test_lateral_maxima_of_soil_leaching_files(self):
        # Met's water: 0.0024, 0.0048, 0.0024 m.d-1 = 0.1, 0.2, 0.1 mm.h-1 (x 1000 / 24).
        # Sub's drainage mass: 0.002 * 0.0018 + 0.003 * 0.0006 = 5.4e-6 kg.m-2.d-1 in hour 2,
        # 0.225 mg.m-2.h-1 (x 1e6 / 24), and 2.1e-6, 0.0875 in hour 3; its run-off is not
        # drained. Three water steps an hour, each at its start: hour 2 goes 0, 0.075, 0.15,
        # hour 3 0.225, 0.1833, 0.1417: 0.225 over 0.1 mm.h-1 is 2250 ug.L-1. Met:
        # 0.0001 * 0.0024 = 2.4e-7, 0.01 mg.m-2.h-1 from hour 2 on, reached in hour 3:
        # 100 ug.L-1.
        good = ["0.2000", "01-Jan-2000-01h20", "0.2250", "01-Jan-2000-02h00", "2250.",
                "01-Jan-2000-02h00", "0.01000", "01-Jan-2000-02h00", "100.0",
                "01-Jan-2000-02h00"]
        cases = [("VELMOR", good, None),
                 # Sub's own file's water, 3 m.d-1: 125 mm.h-1.
                 ("VELMOR", ["125.0"] + good[1:], "run1.sum: lateral entries of Water in 2000"),
                 ("VELMOR", good[:2] + ["0.2363"] + good[3:],
                  "run1.sum: lateral entries of Sub in 2000 (mg.m-2.hr-1): 0.2363;"),
                 ("VELMOR", good[:4] + ["2363."] + good[5:],
                  "run1.sum: lateral entries of Sub in 2000 (ug.L-1): 2363.;"),
                 ("VELMOR", good[:8] + ["105.0"] + good[9:],
                  "run1.sum: lateral entries of Met in 2000 (ug.L-1): 105.0;"),
                 ("VELMOR", good[:3] + ["01-Jan-2000-00h30"] + good[4:],
                  "run1.sum: lateral entries of Sub in 2000 (mg.m-2.hr-1): 0.2250 dated"),
                 # Marela reads Sub's file alone, its run-off water of 1 m.d-1 (41.67 mm.h-1)
                 # in every hour, reached at the end of the first water step (the maximum is
                 # replaced only by more), and drains no substance.
                 ("Marela", ["41.67", "01-Jan-2000-00h20"] + ["< 1e-6", "01-Jan-2000"] * 4,
                  None),
                 ("Marela", ["41.67"] + good[1:2] + ["< 1e-6", "01-Jan-2000"] * 4,
                  "run1.sum: lateral entries of Water in 2000 (mm.m-2.hr-1): 41.67 dated "
                  "01-Jan-2000-01h20; the step to 01-Jan-2000-01h00 gives as much before"),
                 ("Marela", ["41.67", "01-Jan-2000-00h20"] + good[2:],
                  "run1.sum: lateral entries of Sub in 2000 (mg.m-2.hr-1): 0.2250;")]
        for program, values, expected in cases:
            with self.subTest(program=program, values=values):
                folder = Path(self.tmp.name)
                write(folder, {"run1_1.k2l": self.SUB, "run1_2.k2l": self.MET,
                               "run1.sum": self.TABLE % tuple(values)})
                text = set_keyword(self.TEXT, "CallingProgram", program)
                assert_finding(self, check_lateral_values(folder, text), expected)

    def test_files_read_in_the_order_of_the_compounds(self):
        # Met listed first: Sub's file is read last, its 3 m.d-1 (125 mm.h-1) the water of
        # all. Met drains 0.0001 * 1 + 0.0001 * 1 = 2e-4 kg.m-2.d-1, 8.333 mg.m-2.h-1 from
        # hour 1 on, reached from the start of hour 2 (the maximum is replaced only by more,
        # an hour later is no first): 66.67 ug.L-1. Sub drains 0.002, 0.005, 0.0015 kg.m-2.d-1: 83.33, 208.3,
        # 62.5 mg.m-2.h-1, reaching 208.3 at the start of hour 3: 1667 ug.L-1. The water,
        # the same every hour, is reached at the end of the first water step.
        table = self.TABLE.replace("Sub", "Xxx").replace("Met", "Sub").replace("Xxx", "Met")
        values = ["125.0", "01-Jan-2000-00h20", "8.333", "01-Jan-2000-01h00", "66.67",
                  "01-Jan-2000-01h00", "208.3", "01-Jan-2000-02h00", "1667.",
                  "01-Jan-2000-02h00"]
        folder = Path(self.tmp.name)
        text = self.TEXT.replace("Sub\nMet\n", "Met\nSub\n")
        for changed, expected in ((None, None), (6, "run1.sum: lateral entries of Sub in 2000 "
                                                    "(mg.m-2.hr-1): 218.8;")):
            with self.subTest(changed=changed):
                shown = list(values)
                if changed is not None:
                    shown[changed] = "218.8"
                write(folder, {"run1_1.k2l": self.SUB, "run1_2.k2l": self.MET,
                               "run1.sum": table % tuple(shown)})
                assert_finding(self, check_lateral_values(folder, text), expected)

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()


class Asterisks(unittest.TestCase):
    def test_asterisks_left_to_the_balance_judge_only_where_all_fill_balance_rows(self):
        # A loss of 10000 g or more fills an f10.4 field of a balance row with asterisks,
        # which the balance judge reads; a PEC too wide for its field, after it in .sum or in
        # another report, is a finding of its own.
        balance = "  1993  **********      0.0000\n"
        pec = "Global max               ***********    25-Oct-1993-18h00            1\n"
        cases = [({"run1.sum": balance}, True), ({"run1.sum": balance + pec}, False),
                 ({"run1.sum": balance, "run1.log": pec}, False),
                 ({"run1.sum": pec + balance}, False)]
        verdict = "limnex.ok beside asterisks in run1.sum, line %d"
        for files, expected in cases:
            with self.subTest(files=files):
                with tempfile.TemporaryDirectory() as name:
                    write(Path(name), files)
                    line = 1 if files["run1.sum"].startswith(balance) else 2
                    self.assertEqual(balance_row_asterisks(Path(name), verdict % line),
                                     expected)


class HourlyMeans(unittest.TestCase):
    def test_mean_between_its_ends_where_sediment_steps_are_no_longer(self):
        # 9604 case 32, segment 1: the hour to 02h00 means 0.005536 g.m-3 while its ends hold
        # 0.00582 and 0.00601, 4.9 % below the lower (0.4 % allowed). Sediment steps of 300 s
        # book their exchange every fifth water step of 60 s: the water moves in a sawtooth
        # and the mean is not judged; with equal steps it is a finding.
        text = ("01-Jan-2000 TimStart\nHour OptDelTimPrn\nConstant OptFloWat\nInput OptTimStp\n"
                "60 TimStpWat\n%s TimStpSed\ne14.6 RealFormat\ntable Loadings\nend_table\n")
        out = ("    0.042  01-Jan-2000-01h00 ConLiqWatLayCur_Met    0.581993E-02\n"
               "    0.062  01-Jan-2000-01h30 ConLiqWatLay_Met    0.553600E-02\n"
               "    0.083  01-Jan-2000-02h00 ConLiqWatLayCur_Met    0.601037E-02\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            # A scheme the model warns is not positive may swing within the hour too.
            positivity = (" Positivity condition 4 (rbd >= 0) not fulfilled\n"
                          "At segment:   1 rbd is -0.21E+00 at time 01-Jan-2000-00h30\n")
            for sediment, warning, expected in (
                    ("300", "", None),
                    ("60", "", "run1.out: ConLiqWatLay_Met over the hour to 01-Jan-2000-02h00"),
                    ("60", positivity, None)):
                with self.subTest(sediment=sediment, warning=warning):
                    write(folder, {"run1.lmx": text % sediment, "run1.out": out,
                                   "run1.WRN": warning})
                    assert_finding(self, check_out_current(folder, text % sediment), expected)

    def test_a_mean_far_below_the_peak(self):
        # An hour of 1 g.m-3, then the hour to 02h00 means 1.05e-9 g.m-3 between current
        # concentrations of 1e-9 at both ends, 5 % above. Each hour's mean is integrated over
        # that hour alone, whatever the hour before held: each step may lose half a unit of the
        # last binary digit of the hour's integral and of its time, under calculated steps as
        # short as 0.01 s 360001 x 2^-52 x 1.05e-9 = 8.4e-20 g.m-3 of the mean, under water
        # steps of 60 s (61 an hour) less: the change (5e-11) shows under either option.
        text = ("01-Jan-2000 TimStart\nHour OptDelTimPrn\nConstant OptFloWat\nHourly OptInp\n"
                "%s OptTimStp\n60 TimStpWat\n60 TimStpSed\ne14.6 RealFormat\ntable Loadings\n"
                "end_table\n")
        out = ("    0.021  01-Jan-2000-00h30 ConLiqWatLay_Met    0.100000E+01\n"
               "    0.042  01-Jan-2000-01h00 ConLiqWatLayCur_Met    0.100000E-08\n"
               "    0.062  01-Jan-2000-01h30 ConLiqWatLay_Met    0.105000E-08\n"
               "    0.083  01-Jan-2000-02h00 ConLiqWatLayCur_Met    0.100000E-08\n")
        for option in ("Input", "Calc"):
            with self.subTest(option=option):
                with tempfile.TemporaryDirectory() as name:
                    folder = Path(name)
                    write(folder, {"run1.lmx": text % option, "run1.out": out, "run1.WRN": ""})
                    assert_finding(
                        self, check_out_current(folder, text % option),
                        "run1.out: ConLiqWatLay_Met over the hour to 01-Jan-2000-02h00")
                    # The mean of the hour as its ends have it passes.
                    write(folder, {"run1.out": out.replace("0.105000E-08", "0.100000E-08")})
                    self.assertIsNone(check_out_current(folder, text % option))

    def test_the_stretch_average_weighs_segments_by_their_water(self):
        # Two segments of a water course 1 m wide with upright sides, 0.1 and 0.3 m deep at
        # 1h00 (the row dated 00h30 holds the state at its end): their cross-sections 0.1 and
        # 0.3 m2 weigh 1.0 and 2.0 g.m-3 to (0.1 + 0.6) / 0.4 = 1.75, where a constant flow's
        # equal segments give the plain mean 1.5.
        text = ("01-Jan-2000 TimStart\nHour OptDelTimPrn\n%s OptFloWat\nAll OptOutputDistances\n"
                "0 StaDstTgtCon\n100 EndDstTgtCon\ntable WaterBody\nLen NumSeg WidWatSys "
                "SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n100 2 1 0 0\nend_table\n"
                "e14.6 RealFormat\n")
        out = ("    0.021  01-Jan-2000-00h30 DepWat    0.100000E+00   0.300000E+00\n"
               "    0.042  01-Jan-2000-01h00 ConLiqWatLayCur_Sub    0.100000E+01   0.200000E+01\n"
               "    0.042  01-Jan-2000-01h00 ConLiqWatNLAvg_Sub    %s\n")
        cases = [("Variable", "0.175000E+01", None), ("Constant", "0.150000E+01", None),
                 ("Variable", "0.150000E+01", "run1.out: ConLiqWatNLAvg_Sub at 01-Jan-2000-01h00"),
                 ("Constant", "0.175000E+01", "run1.out: ConLiqWatNLAvg_Sub at 01-Jan-2000-01h00")]
        for flow, average, expected in cases:
            with self.subTest(flow=flow, average=average):
                with tempfile.TemporaryDirectory() as name:
                    folder = Path(name)
                    write(folder, {"run1.lmx": text % flow, "run1.out": out % average})
                    assert_finding(self, check_out_current(folder, text % flow), expected)

    def test_intervals_of_a_flow_that_jumps(self):
        # A weir reach that stops flowing (0.0879 to 6.1e-5 m3.s-1, 1440 times less) in the
        # first hour and flows again in the third, under hourly records; then a day-long record
        # that doubles only. The moments of the hours of the jumps: 0 and 2/24. Under daily
        # records a threefold change of a day (2.0 to 6.0 m3.s-1) marks nothing, a fifteenfold
        # one (to 30.0) the 24 hours of that day.
        def hyd(rows):
            return "*  Time   Date   QBouUpsWatCrs  QCre  DepWatCre\n" + "".join(
                "    0.000 %s   %s\n" % (date, values) for date, values in rows)
        start = parse_day("01-Jan-2000")
        cases = [([("01-Jan-2000", "0.8786E-01 0.8786E-01 0.86E+00"),
                   ("01-Jan-2000-01h00", "0.6111E-04 0.6111E-04 0.71E+00"),
                   ("01-Jan-2000-02h00", "0.6111E-04 0.6111E-04 0.71E+00"),
                   ("01-Jan-2000-03h00", "0.8786E-01 0.8786E-01 0.86E+00"),
                   ("02-Jan-2000-03h00", "0.1757E+00 0.1757E+00 0.86E+00")], [0.0, 2 / 24]),
                 ([("01-Jan-2000", "2.0 2.0 0.5"), ("02-Jan-2000", "6.0 6.0 0.5")], []),
                 ([("01-Jan-2000", "2.0 2.0 0.5"), ("02-Jan-2000", "30.0 30.0 0.5")],
                  [k / 24 for k in range(24)])]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for rows, expected in cases:
                write(folder, {"run1.hyd": hyd(rows)})
                found = flow_jumps(folder, start)
                self.assertEqual(len(found), len(expected), found)
                for a, b in zip(found, expected):
                    self.assertAlmostEqual(a, b, places=9)


class SedimentWindows(unittest.TestCase):
    def test_a_window_whose_oldest_mean_prints_as_zero(self):
        # A one-day run whose metabolite reaches the sediment target layer in its second hour:
        # the only window's oldest hourly mean prints as 0 (it may hold less than .out
        # prints), the model writes "< 1e-6" for 23 means of 1e-13 g.kg-1 over 24 hours
        # (0.96e-7 ug.kg-1). Judged as that window, without a failure of the judge.
        text = "01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\ne14.6 RealFormat\n"
        rows = ["TWAECsed_1_day                < 1e-6    02-Jan-2000                  2"] + [
            "TWAECsed_%d_days              -                  -                    -" % n
            for n in (2, 4, 7, 14, 21, 28, 42, 50, 100)]
        summary = "\n".join(["* LIMNEX REPORT: Exposure in Waterbody",
                             "* In segment from     0.00 to     1.00 m in water body",
                             "* Table: Maximum Time Weighted Averaged Exposure Content "
                             "substance: Met"] + rows +
                            ["* End of LIMNEX REPORT: Exposure in Waterbody"]) + "\n"
        # One segment of 1 m, the exposure segment.
        out = "    0.000                              X    0.500000E+00\n" + "".join("    0.021  01-Jan-2000-%02dh30 CntSedTgt_Met    %s\n" % (
            h, "0.000000E+00" if h == 0 else "0.100000E-12") for h in range(24))
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, {"run1.lmx": text, "run1.sum": summary, "run1.out": out})
            self.assertIsNone(check_exposure_block(folder, text))
            write(folder, {"run1.sum": summary.replace("< 1e-6", "0.5000")})
            self.assertIn("TWAECsed_1_day is 0.5000", check_exposure_block(folder, text) or "")


    def test_sample_means_of_the_target_layer_against_time_means(self):
        # .out's hourly mean m(k) of the target layer books each sediment step with the
        # content it starts from; the model's hourly value is the mean of its samples at the
        # ends of the n water steps, each the content after the latest sediment step: it
        # telescopes to m(k) + (X(k) - X(k-1)) / n, X(k) the content at the end of hour k,
        # and a day's window to the day's mean of m + (X(24) - X(0)) / (24 n).
        text = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\ne14.6 RealFormat\nInput OptTimStp\n"
                "600 TimStpWat\n%s TimStpSed\ntable interpolate CntSysSedIni (mg.kg-1)\n"
                "0 %s\nend_table\n")
        dashes = ["TWAECsed_%d_days              -                  -                    -" % n
                  for n in (2, 4, 7, 14, 21, 28, 42, 50, 100)]
        summary = "\n".join(["* LIMNEX REPORT: Exposure in Waterbody",
                             "* In segment from     0.00 to     1.00 m in water body",
                             "* Table: Maximum Time Weighted Averaged Exposure Content "
                             "substance: Sub",
                             "TWAECsed_1_day                %s    02-Jan-2000                  2"] +
                            dashes + ["* End of LIMNEX REPORT: Exposure in Waterbody"]) + "\n"

        def out(means):
            return "    0.000                              X    0.500000E+00\n" + "".join(
                "    0.021  01-Jan-2000-%02dh30 CntSedTgt_Sub    %.6E\n" % (h, m)
                for h, m in enumerate(means))
        # Flat at 1e-8 g.kg-1 from its initial 1e-5 mg.kg-1: 0.01 ug.kg-1; 0.01005 (x 1.005)
        # is a finding.
        flat = [1e-8] * 24
        # Rising by 1e-9 g.kg-1 an hour from 0 (m(k) = k e-9), six water steps an hour: the
        # day's mean 12.5e-9 and X(24) / 144. Sediment steps of 600 s: X(24) lies between
        # m(24) and the change beside it, 23e-9 to 25e-9: 12.660e-9 to 12.674e-9 g.kg-1,
        # 0.01267 ug.kg-1 holds and 0.01280 (1 % above, within the 2.4 % an hour's whole
        # change once allowed) not. One sediment step an hour (3600 s): X(23) = m(24) and
        # X(24) within twice the last change, 22e-9 to 26e-9: 0.01265 to 0.01268.
        rising = [(h + 1) * 1e-9 for h in range(24)]
        # Falling from the initial 2.4e-5 mg.kg-1 (2.4e-8 g.kg-1 = m(1), one sediment step
        # an hour), m(k) = (25 - k) e-9: 12.5e-9 + (X(24) - 24e-9) / 144 with X(24) of
        # -1e-9 to 3e-9, 12.326e-9 to 12.354e-9: 0.01234 holds, the plain mean 0.01250 not.
        falling = [(24 - h) * 1e-9 for h in range(24)]
        finding = "run1.sum: TWAECsed of Sub: TWAECsed_1_day is "
        cases = [(flat, "1e-5", "600", "0.01000", None),
                 (flat, "1e-5", "600", "0.01005", finding + "0.01005"),
                 (rising, "0", "600", "0.01267", None),
                 (rising, "0", "600", "0.01280", finding + "0.01280"),
                 (rising, "0", "3600", "0.01266", None),
                 (rising, "0", "3600", "0.01290", finding + "0.01290"),
                 (falling, "2.4e-5", "3600", "0.01234", None),
                 (falling, "2.4e-5", "3600", "0.01250", finding + "0.01250")]
        with tempfile.TemporaryDirectory() as name:
            for k, (means, initial, sediment, value, expected) in enumerate(cases):
                with self.subTest(means=means[1], initial=initial, sediment=sediment,
                                  value=value):
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    lmx = text % (sediment, initial)
                    write(folder, {"run1.lmx": lmx, "run1.sum": summary % value,
                                   "run1.out": out(means)})
                    assert_finding(self, check_exposure_block(folder, lmx), expected)


class TwaSteps(unittest.TestCase):
    def test_a_change_within_what_the_running_integral_loses(self):
        # Hourly rows, a 2-hour TWA falling from 1.0e-9 to 0.9e-9 ug.L-1 where the
        # concentrations allow no change (brackets of 0): a change of -1e-10 x 1/12 d =
        # -8.3e-12, beyond 1e-12 and the digits printed (5e-4 x 1/12 x 1.9e-9 = 7.9e-14).
        # After a peak of 8484 ug.L-1 over 7 days (5.9e4) with 4895 water steps a day the
        # running integral loses 2.3e-16 x 5.9e4 x 4895 = 6.7e-8 per TWA: the same change
        # then lies within it (9606 case 33).
        step = 1 / 24
        times = [0, step, 2 * step, 3 * step]
        brackets = [None, (0.0, 0.0), (0.0, 0.0), (0.0, 0.0)]
        targets = [("T2", 2 * step, "01-Jan", "31-Dec")]
        for lost, expected in ((0.0, "run1_1.xpo: TWA-0.0833333d of T2 changes by"),
                               (2.3e-16 * 8484 * 7 * 4895, None)):
            with self.subTest(lost=lost):
                rows = [(2 * step, "01-Jan-2000-02h00", [0.0, 1.0e-9], lost),
                        (3 * step, "01-Jan-2000-03h00", [0.0, 0.9e-9], lost)]
                assert_finding(self, check_twa_steps(Path("run1_1.xpo"), times, brackets,
                                                     rows, targets, step), expected)


    def test_a_peak_within_a_step_that_two_twas_show(self):
        # The second hour's mean is 21240 ug.L-1, above both its printed ends (18310, 20140),
        # as a drift carried back through the stretch under strong dispersion peaks inside it
        # (seed 4242 case 418); the first hour's 9155. The TWAs of 2 and 3 hours both rise
        # by what that hour holds: 2 h (4577.5 to 15197.5, (9155 + 21240) / 2) and 3 h
        # (3051.667 to 10131.667): both show 21240, and the hour's bracket widens to it.
        # Alone, the 2 h TWA's change leaves the bracket of its ends (18310 to 20140 and its
        # slack: 21020); the 2 h TWA raised by 5 % (15957.4) shows 22759.8, the 3 h 21240:
        # they disagree, and neither widens the bracket.
        step = 1 / 24
        times = [0, step, 2 * step]
        brackets = hourly_brackets(times, [0.0, 18310.0, 20140.0], [])
        both = [("T2", 2 * step, "01-Jan", "31-Dec"), ("T3", 3 * step, "01-Jan", "31-Dec")]
        for targets, second, expected in (
                (both, 15197.5, None),
                (both[:1], 15197.5, "run1_1.xpo: TWA-0.0833333d of T2 changes by 1.062e+04"),
                (both, 15957.4, "run1_1.xpo: TWA-0.0833333d of T2 changes by 1.138e+04")):
            with self.subTest(targets=len(targets), second=second):
                rows = [(step, "01-Jan-2000-01h00", [18310.0, 4577.5, 3051.667], 0.0),
                        (2 * step, "01-Jan-2000-02h00", [20140.0, second, 10131.667], 0.0)]
                assert_finding(self, check_twa_steps(Path("run1_1.xpo"), times, brackets,
                                                     rows, targets, step), expected)


class LoadedSteps(unittest.TestCase):
    def test_loadings_at_the_moments_the_run_applies_them(self):
        # A run from 01-Jan-2000 whose table Loadings dates its rows 05-Jan-2000. A drift
        # applies at its row's date and hour (12h00: 0.5 d). A loading file's application
        # applies at its record's date instead: drainage (1-Jan-2000, 3-Jan-2000) and soil
        # leaching (02-Jan-2000) at 09:00 of that day, 0.375 d, 2.375 d and 1.375 d; run-off
        # at its hour (1-Jan-2000-14h00: 14/24 d). Only as many rows apply as the file counts;
        # the greenhouse applies none; a drainage file not found leaves the rows' dates.
        rows = "table Loadings\n%s\nend_table\n"
        drain = ("*   Compound : Sub\n#NumApp  2\n* No Date Mass\n#App 1 1-Jan-2000 0.8\n"
                 "#App 2 3-Jan-2000 0.8\n01-Jan-2000-01h00 0.1 0\n")
        runoff = ("*  Chemical: Sub\n#NumApp  1\n* No Date Mass\n#App 1 1-Jan-2000-14h00 0.8\n"
                  "01-Jan-2000-01h00 0.1 0 0 0 0\n")
        leaching = ("*  Number of substances:   1\n*  NumApp    1\n* No Date Mass Cover\n"
                    "*  1 02-Jan-2000 1.5 0.3\n* Drain flux and concentration data for substance "
                    "Sub\n")
        row = "05-Jan-2000 L 12.5 0 100"
        cases = [
            ("DriftOnly", "01-Jan-2000-12h00 Drift 1 0 100", {}, [0.5]),
            ("MACRO", "\n".join([row] * 3), {"soil_a.m2l": drain}, [0.375, 2.375]),
            ("PRZM", row, {"soil_a.r2l": runoff}, [14 / 24]),
            ("KORVA", row, {"run1_1.k2l": leaching}, [1.375]),
            ("SORAM", "01-Jan-2000-12h00 Drift 1 0 100", {}, []),
            ("MACRO", row, {}, [4.0])]
        start = parse_day("01-Jan-2000")
        for loa, table, files, expected in cases:
            with self.subTest(loa=loa, files=list(files)):
                with tempfile.TemporaryDirectory() as name:
                    folder = Path(name)
                    write(folder, files)
                    soil = "table Soil\n%s\nend_table\n" % (list(files) or ["soil_a.m2l"])[0]
                    text = "%s OptLoa\n%s%s" % (loa, soil, rows % table)
                    found = loaded_steps(folder, text, start)
                    self.assertEqual(len(found), len(expected), found)
                    for a, b in zip(found, expected):
                        self.assertAlmostEqual(a, b, places=9)
                    # The hour the loading falls in, and no other, is left unjudged.
                    grid = [k / 24 for k in range(121)]
                    open_steps = [k for k, b in enumerate(hourly_brackets(
                        grid, [1.0] * 121, found)) if b is None]
                    self.assertEqual(open_steps, [0] + [round(e * 24) + 1 for e in expected])


class DaughtersAfterLoads(unittest.TestCase):
    # Seed 10019 case 39: a drift at 05h00 lifts Sub; its daughter Met is formed and rises,
    # 3.416e-8 at 06h00 and 3.462e-8 at 07h00, its mean over that hour 3.595e-8 (3.8 % above
    # both ends: it peaks within the hour), then falls to 2.559e-8 at 08h00.
    CURRENT = {"05": "0.606886E-12", "06": "0.341574E-07", "07": "0.346230E-07",
               "08": "0.255929E-07", "09": "0.171088E-07"}

    def test_steps_open_until_the_daughter_falls(self):
        values = [0.0] * 6 + [3.416, 3.462, 2.559, 1.711]
        for load, expected in ((5.0, [7, 8]), (5.5, [7, 8]), (8.5, [])):
            with self.subTest(load=load):
                self.assertEqual(rising_after_loads(list(range(10)), values, [load]), expected)

    def test_hourly_means_of_a_daughter_judged_once_it_falls(self):
        text = ("23-Feb-2008 TimStart\nHour OptDelTimPrn\nConstant OptFloWat\n"
                "e14.6 RealFormat\ntable Loadings\n23-Feb-2008-05h00 Drift 50000 0 1000\n"
                "end_table\n%s")
        formed = "table FraPrtDauWat (mol.mol-1)\n0.05613 Sub -> Met\nend_table\n"
        rows = ["    1.000  23-Feb-2008-%sh00 ConLiqWatLayCur_Met    %s" % (h, v)
                for h, v in sorted(self.CURRENT.items())]
        cases = [("06h30", "0.359479E-07", formed, None),
                 ("06h30", "0.359479E-07", "",
                  "run1.out: ConLiqWatLay_Met over the hour to 23-Feb-2008-07h00"),
                 # The hour after it fell, 2.559e-8 to 1.711e-8, is judged again.
                 ("08h30", "0.269000E-07", formed,
                  "run1.out: ConLiqWatLay_Met over the hour to 23-Feb-2008-09h00")]
        for at, mean, tables, expected in cases:
            with self.subTest(at=at, tables=tables):
                out = "\n".join(rows + ["    1.000  23-Feb-2008-%s ConLiqWatLay_Met    %s" % (
                    at, mean)]) + "\n"
                with tempfile.TemporaryDirectory() as name:
                    folder = Path(name)
                    write(folder, {"run1.lmx": text % tables, "run1.out": out})
                    assert_finding(self, check_out_current(folder, text % tables), expected)


class LoadingAtAStepEnd(unittest.TestCase):
    def test_the_step_before_a_loading_on_its_end(self):
        # A drift at 1h00: the printed 1h00 value (3.225e-3) holds it, the hour before does
        # not; its water washed out from 2.779e-3 to below both ends, so it lies between none
        # and 3.225e-3 and half a unit of its last digit, 5e-7 (an hour of 1/24 d); the hour
        # after, which the drift starts, is open.
        from sweep.lmx import printed
        grid = [0.0, 1 / 24, 2 / 24]
        values = [printed("0.2779E-02"), printed("0.3225E-02"), printed("0.9465E-03")]
        brackets = hourly_brackets(grid, values, [1 / 24])
        self.assertEqual(brackets[1][0], 0.0)
        self.assertAlmostEqual(brackets[1][1], (3.225e-3 + 5e-7) / 24, places=15)
        self.assertIsNone(brackets[2])
        # Without the loading the hour is bracketed by its ends.
        self.assertAlmostEqual(hourly_brackets(grid, values, [])[1][0], (2.779e-3 - 5e-7) / 24,
                               places=15)


class WaterWindows(unittest.TestCase):
    def test_sample_means_against_time_means(self):
        # A day of hourly means of 1 ug.L-1 (0.001 g.m-3): .out's TWA over the day is 1.0.
        # The model's hourly values are the means of its samples at the ends of the water
        # steps, .out's hourly means the integral of the same ends over the hour's equal
        # steps: the same, whatever the step; 0.9750 (2.5 % off) is a finding, 1.000 not.
        # A step that does not divide the hour (3.087 s: 1167 steps of 3600 / 1167 s) keeps
        # them equal: a day of 415087.37335 g.m-3 (f12.5) is a TWA of 415087373.35 ug.L-1,
        # printed 415087373.3; hourly means 3.0e-9 higher, 415087.37460, give 415087374.60,
        # 1.3 above it, where the printed digits allow 0.05 and 0.005, and the model's
        # arithmetic 1e-9 of the value, 0.415 (seed 35041 case 23 before .out's means were
        # taken over their interval alone).
        text = ("01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n%s RealFormat\nInput OptTimStp\n"
                "%s TimStpWat\n")
        dashes = "%s              -                -                     -"
        summary = "\n".join(
            ["* LIMNEX REPORT: Exposure in Waterbody",
             "* In segment from     0.00 to     1.00 m in water body",
             "* Table: PEC in water layer of substance: Sub",
             "Global max                  10.00    01-Jan-2000-12h00            1"] +
            [dashes % ("PECsw_%d_day%s" % (n, "" if n == 1 else "s"))
             for n in (1, 2, 4, 7, 14, 21, 28, 42, 50, 100)] +
            ["* Table: Maximum Time Weighted Averaged Exposure Concentrations substance: Sub",
             "TWAECsw_1_day           %s    02-Jan-2000                  2"] +
            [dashes % ("TWAECsw_%d_days" % n) for n in (2, 4, 7, 14, 21, 28, 42, 50, 100)] +
            ["* End of LIMNEX REPORT: Exposure in Waterbody"]) + "\n"
        out = "    0.000                              X    0.500000E+00\n" + "".join(
            "    0.021  01-Jan-2000-%02dh30 ConLiqWatLay_Sub    %%s\n" % h for h in range(24))
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for form, step, mean, value, expected in (
                    ("e14.6", "1800", "0.100000E-02", "0.9750",
                     "run1.sum: TWAECsw of Sub: TWAECsw_1_day is 0.9750; .out's hourly means "
                     "give 1.00000 to 1.00000"),
                    ("e14.6", "1", "0.100000E-02", "0.9750",
                     "run1.sum: TWAECsw of Sub: TWAECsw_1_day is 0.9750"),
                    ("e14.6", "1800", "0.100000E-02", "1.000", None),
                    ("f12.5", "3.087", "415087.37335", "415087373.3", None),
                    ("f12.5", "3.087", "415087.37460", "415087373.3",
                     "run1.sum: TWAECsw of Sub: TWAECsw_1_day is 415087373.3; .out's hourly "
                     "means give 415087374.60 to 415087374.60"),
                    ("f12.5", "3.087", "415087.37335", "415087374.6",
                     "run1.sum: TWAECsw of Sub: TWAECsw_1_day is 415087374.6; .out's hourly "
                     "means give 415087373.35 to 415087373.35")):
                with self.subTest(step=step, mean=mean, value=value):
                    lmx = text % (form, step)
                    write(folder, {"run1.lmx": lmx, "run1.sum": summary % value,
                                   "run1.out": out % ((mean,) * 24)})
                    assert_finding(self, check_exposure_block(folder, lmx), expected)


class PondPercentiles(unittest.TestCase):
    """A pond's (Marela) percentile block: its periods' rows print the peak with three decimals
    and the system's total after it; the ranking prints four significant digits; the result
    stands only in the project summary."""

    SUM = """* Concentration summary per summary period:
* --------------------------------------------------------------

* Rank             Identifier  Percent ConLiqWatLayTgt      Year
*  (-)                             (%)          (ug/L)
*
     1          ConWatLay_Sub    25.00          {r1}      2012
     2          ConWatLay_Sub    75.00          2447.0      2011

* Percentile summary for substance Sub
* --------------------------------------------------------------------------------
   1     30-Dec-2011                               2446.999                   2456.1064769
   2     01-Jan-2012                               2336.662                   2358.5066271

* End of LIMNEX REPORT: Target percentiles water layer
* LIMNEX REPORT: Project_Summary
* Result_Sub            {result}  ug/L
"""

    def judge(self, target, r1="2336.7", result="2281.8"):
        from sweep.judge_sum import check_percentiles
        with tempfile.TemporaryDirectory() as tmp:
            folder = Path(tmp)
            (folder / "run1.sum").write_text(self.SUM.format(r1=r1, result=result))
            text = ("Marela CallingProgram\n30-Dec-2011 TimStart\n01-Jan-2012 TimEnd\n"
                    "%s TargetPercentile\nHour OptDelTimPrn\n" % target)
            return check_percentiles(folder, text)

    def test_pond_percentiles(self):
        # Worked by hand: ranks 25 % and 75 %; at 0.1232 % the closest rank is 1 (|25 -
        # 0.1232| <= 50 / 2), through ranks 1 and 2: 2336.662 + 110.337 x (0.1232 - 25) / 50
        # = 2281.765; at 90 % the closest is rank 2, the highest, whose peak stands: 2446.999.
        cases = [(0.1232, "2336.7", "2281.8", None),
                 (90, "2336.7", "2447.0", None),
                 (0.1232, "2337.7", "2281.8", "are not those of the periods"),
                 (0.1232, "2336.7", "2290.0", "the project summary prints 2290.0"),
                 (90, "2336.7", "2336.7", "the project summary prints 2336.7")]
        for target, r1, result, expected in cases:
            with self.subTest(target=target, r1=r1, result=result):
                verdict = self.judge(target, r1, result)
                if expected is None:
                    self.assertIsNone(verdict)
                else:
                    self.assertIn(expected, verdict or "")

    def test_yearly_peaks_within_the_window_of_every_year(self):
        # Window 04-May to 22-Aug: the first day itself does not count, the step that ends at
        # midnight into 05-May may (seed 10025 case 26: the peak 1.930 on 05-May-2018 is the
        # value at 00h00), in a common year and in a leap year alike; 1.950 at 23h00 the day
        # before is outside.
        from sweep.judge_sum import check_yearly_peaks
        text = ("SORAM CallingProgram\nHour OptDelTimPrn\nHourly OptInp\n04-May StaTimPrdTgt\n"
                "22-Aug EndTimPrdTgt\ne14.6 RealFormat\ntable compounds\nSub\nend_table\n")
        rows = ("    0.000  04-May-%d-23h00 ConLiqWatNLAvg_Sub    0.195000E-02\n"
                "    0.000  05-May-%d       ConLiqWatNLAvg_Sub    0.193035E-02\n"
                "    0.000  05-May-%d-01h00 ConLiqWatNLAvg_Sub    0.190000E-02\n")
        for year in (2018, 2020):
            for peak, expected in (("1.930", None), ("1.950", "the peak of %d" % year)):
                with self.subTest(year=year, peak=peak), tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.lmx").write_text(text)
                    (folder / "run1.out").write_text(rows % (year, year, year))
                    verdict = check_yearly_peaks(folder, text, [(1, "05-May-%d" % year, peak)],
                                                 [year], 0)
                    if expected is None:
                        self.assertIsNone(verdict)
                    else:
                        self.assertIn(expected, verdict or "")

    def test_pond_peaks_against_the_hourly_means(self):
        # The peak is the largest of segment 1's concentration at the ends of the steps: at
        # least the largest hourly mean .out prints of it in its year (2.447 g.m-3 is
        # 2447.0 ug/L, which 2446.999 reaches within the digits of both); 2.448 it is not.
        # The step ending at midnight on 1 January (the 31-Dec-23h30 mean) is the old year's.
        from sweep.judge_sum import check_pond_peaks
        periods = [(1, "30-Dec-2011", "2446.999"), (2, "01-Jan-2012", "2336.662")]
        text = "Marela CallingProgram\nHour OptDelTimPrn\ntable compounds\nSub\nend_table\n"
        cases = [("2.447", "2.336", None), ("2.448", "2.336", "the peak of 2011"),
                 ("2.447", "2.338", "the peak of 2012")]
        for y2011, y2012, expected in cases:
            with self.subTest(y2011=y2011, y2012=y2012), tempfile.TemporaryDirectory() as tmp:
                folder = Path(tmp)
                (folder / "run1.out").write_text(
                    "    0.979  31-Dec-2011-23h30 ConLiqWatLay_Sub    %s\n"
                    "    1.021  01-Jan-2012-00h30 ConLiqWatLay_Sub    %s\n" % (y2011, y2012))
                verdict = check_pond_peaks(folder, text, periods, [2011, 2012], ["Sub"], 0)
                if expected is None:
                    self.assertIsNone(verdict)
                else:
                    self.assertIn(expected, verdict or "")
        # Only the first compound keeps a peak.
        with tempfile.TemporaryDirectory() as tmp:
            verdict = check_pond_peaks(Path(tmp), text, [(1, "30-Dec-2011", "1.000")], [2011],
                                       ["Sub", "Met"], 1)
            self.assertIn("of compound 2 is 1.000, not 0", verdict or "")


class ExchangeAcrossSedimentSteps(unittest.TestCase):
    def test_rows_that_end_inside_a_sediment_step(self):
        # Water steps of 480 s (8 an hour), sediment steps of 2400 s (5 water steps): January
        # ends 744 h in, 5952 water steps, 2 into a sediment step whose 900 s of exchange the
        # water books in January and the sediment in February (0.0062 g); February ends at
        # 11520 steps, a sediment step's end, where the sums from the start agree again.
        from sweep.judge_sum import check_exchange
        text = ("01-Jan-2000 TimStart\n31-Mar-2000 TimEnd\nHourly OptInp\nInput OptTimStp\n"
                "480 TimStpWat\n2400 TimStpSed\n")

        def tables(feb_back, mar_back):
            water = [((2000, m), {"AmaSedIn": -v, "AmaSedOut": 0.0})
                     for m, v in ((1, 24.5962), (2, 20.0), (3, 18.0))]
            sediment = [((2000, m), {"AmaWatIn": v, "AmaWatOut": 0.0})
                        for m, v in ((1, 24.5900), (2, feb_back), (3, mar_back))]
            return {("Monthly", "water", "Sub"): water, ("Monthly", "sediment", "Sub"): sediment}

        cases = [(20.0062, 18.0, None),
                 (20.0, 18.0, "up to the end of 2000-Feb"),      # January's part never booked
                 (20.0062, 17.99, "up to the end of 2000-Mar")]  # a loss at the run's end
        for feb, mar, expected in cases:
            with self.subTest(feb=feb, mar=mar):
                verdict = check_exchange(tables(feb, mar), text)
                if expected is None:
                    self.assertIsNone(verdict)
                else:
                    self.assertIn(expected, verdict or "")
        # Sediment steps that divide the hour: every row on its own, as before.
        aligned = text.replace("2400 TimStpSed", "1920 TimStpSed")
        self.assertIn("exchange of Sub in 2000-Jan",
                      check_exchange(tables(20.0062, 18.0), aligned) or "")


class ExposurePeaks(unittest.TestCase):
    """The peaks of ZENTRO's exposure block against each other and against the states .out
    prints of the exposure segment at any print interval."""

    TEXT = ("ZENTRO CallingProgram\n30-Dec-1999 TimStart\n01-Jan-2000 TimEnd\n15 ConSus\n"
            "0.1 CntOmSusSol\n1000 KomSusSol_Sub\n1 ConLiqRefSusSol_Sub\n%s ExpFreSusSol_Sub\n")
    # A run of three days over a year's end, .out printing the last segment (87.5 m) once a
    # day: 1, 4, 3 and 2 ug.L-1 at the start and the ends of the days. The global maximum,
    # 5 ug.L-1 at 06h00 of 31 December, lies between two prints; 2000's maximum is the state
    # at its first moment, midnight (the step that ends a year counts for the next).
    ANNUAL = ["* Table: Annual maximum exposure concentrations in water layer of substance: "
              "Sub",
              "1999                  %s    31-Dec-1999-06h00            2",
              "2000                  %s    01-Jan-2000                  3"]
    PEC = ["* Table: PEC in water layer of substance: Sub",
           "Global max             %s    %s            2",
           "(incl. suspend.solids  %s    31-Dec-1999-06h00            2)",
           "PECsw_1_day               %s    %s            3"] + [
        "%-14s                  -                  -" % label for label in (
            "PECsw PECsw_4_days PECsw_7_days PECsw_14_days PECsw_21_days PECsw_28_days "
            "PECsw_42_days PECsw_50_days PECsw_100_days").split()]

    def summary(self, values):
        annual = "\n".join(self.ANNUAL) % (values["1999"], values["2000"])
        pec = "\n".join(self.PEC) % (values["max"], values["at"], values["total"],
                                     values["1 day"], values["1 day at"])
        if values["total"] is None:
            pec = "\n".join(line for line in pec.split("\n") if "suspend" not in line)
        return "\n".join(["* LIMNEX REPORT: Exposure in Waterbody",
                          "* In segment from    75.00 to   100.00 m in water body", annual,
                          pec, "* End of LIMNEX REPORT: Exposure in Waterbody"]) + "\n"

    OUT = "\n".join(["    0.000                              X   0.125000E+02   0.875000E+02"] + [
        "    %d.000 %s ConLiqWatLayCur_Sub    0.1E+00   %s" % (k, date, value) for k, (
            date, value) in enumerate((("30-Dec-1999", "0.100000E-02"),
                                       ("31-Dec-1999", "0.400000E-02"),
                                       ("01-Jan-2000", "0.300000E-02"),
                                       ("02-Jan-2000", "0.200000E-02")))]) + "\n"

    def test_peaks_against_each_other_and_the_printed_states(self):
        # The total with the suspended solids at the peak of 5 ug.L-1 = 0.005 g.m-3:
        # 5 (1 + 15e-3 kg.m-3 x 0.1 x 1 m3.kg-1 x (0.005 / 1) ^ (ExpFreSusSol - 1)); linear,
        # 5 x 1.0015 = 5.0075; at an exponent of 0.9, 0.005 ^ -0.1 = exp(0.1 ln 200) = 1.6986
        # and 5 x 1.0025479 = 5.0127.
        good = {"1999": "5.000", "2000": "3.000", "max": "5.000", "at": "31-Dec-1999-06h00",
                "total": "5.008", "1 day": "2.600", "1 day at": "01-Jan-2000-06h00"}
        cases = [
            ({}, "1", None),
            ({"total": "5.013"}, "0.9", None),
            ({"total": "5.264"}, "0.9", "the total with suspended solids is 5.264"),
            ({"total": "5.258"}, "1", "the total with suspended solids is 5.258"),
            ({"1 day": "5.300"}, "1", "PECsw_1_day is 5.3, above the global maximum 5"),
            # A maximum below 1e-6 ug.L-1 (1e-9 g.m-3): its total at most 1e-6 (1 + 1.5e-3 x
            # (1e-9) ^ -0.1 = 1 + 1.5e-3 x 7.943), printed "< 1e-6" too; 0.002 is a finding.
            ({"max": "< 1e-6", "total": "< 1e-6", "1 day": "< 1e-6"}, "0.9",
             "the global maximum 0; the annual maxima reach 5"),
            ({"max": "< 1e-6", "total": "0.002", "1 day": "< 1e-6"}, "0.9",
             "the total with suspended solids is 0.002; a global maximum below 1e-6 gives"),
            ({"1999": "5.250"}, "1", "the global maximum 5; the annual maxima reach 5.25"),
            ({"2000": "3.150"}, "1", "annual 2000 is 3.15; .out prints 3"),
            ({"at": "31-Dec-1999-07h00", "1 day at": "01-Jan-2000-07h00"}, "1",
             "the global maximum 5 is dated 31-Dec-1999-07h00, no annual maximum so"),
            # Below a state .out prints: 4 ug.L-1 at the end of 30 December.
            ({"max": "3.900", "1999": "3.900", "total": None}, "1",
             "Global max 3.9; .out prints 4 at 31-Dec-1999-00h00"),
        ]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for change, exponent, expected in cases:
                with self.subTest(change=change, exponent=exponent):
                    values = dict(good, **change)
                    text = self.TEXT % exponent
                    summary = self.summary(values)
                    write(folder, {"run1.lmx": text, "run1.sum": summary,
                                   "run1.out": self.OUT})
                    found = check_exposure_block(folder, text)
                    if expected is None:
                        self.assertIsNone(found)
                    else:
                        self.assertIn(expected, found or "")

    def test_total_of_a_maximum_below_1e_6_against_the_printed_states(self):
        # .out prints 1e-8, 4e-8, 3e-8 and 2e-8 ug.L-1 at the days' ends; the global maximum
        # prints "< 1e-6". Dated at the end of 30 December, it holds the 4e-8 ug.L-1 = 4e-11
        # g.m-3 printed there: 15e-3 kg.m-3 x 0.1 x 1e7 L.kg-1 x 1e-3 = 15 and (4e-11 / 1) ^
        # (0.5 - 1) = 1 / 6.32456e-6 = 158113.9, so 4e-8 (1 + 15 x 158113.9) = 0.09487 ug.L-1;
        # 5 % off either way (0.09013, 0.09961) is a finding. Dated at 06h00, between two
        # prints, the maximum lies from 4e-8 (the largest print) to 1e-6 (1e-6 (1 + 15 x
        # 1e-9 ^ -0.5) = 0.4743): 0.09961 and 0.4700 pass, 0.09013 does not, nor 0.4900.
        text = ("ZENTRO CallingProgram\n30-Dec-1999 TimStart\n01-Jan-2000 TimEnd\n15 ConSus\n"
                "0.1 CntOmSusSol\n1e7 KomSusSol_Sub\n1 ConLiqRefSusSol_Sub\n0.5 ExpFreSusSol_Sub\n")
        out = self.OUT
        for before, after in (("0.100000E-02", "0.100000E-10"), ("0.400000E-02", "0.400000E-10"),
                              ("0.300000E-02", "0.300000E-10"), ("0.200000E-02", "0.200000E-10")):
            out = out.replace(before, after)
        block = "\n".join([
            "* LIMNEX REPORT: Exposure in Waterbody",
            "* In segment from    75.00 to   100.00 m in water body",
            "* Table: Annual maximum exposure concentrations in water layer of substance: Sub",
            "1999                  < 1e-6    %(at)s            2",
            "2000                  < 1e-6    01-Jan-2000                  3",
            "* Table: PEC in water layer of substance: Sub",
            "Global max             < 1e-6    %(at)s            2",
            "(incl. suspend.solids  %(total)s    %(at)s            2)",
            "PECsw_1_day            < 1e-6    %(day)s            3",
            "PECsw_2 days           %(two)s"] + [
            "%-14s                  -                  -" % label for label in (
                "PECsw_4_days PECsw_7_days PECsw_14_days PECsw_21_days PECsw_28_days "
                "PECsw_42_days PECsw_50_days PECsw_100_days").split()] + [
            "* End of LIMNEX REPORT: Exposure in Waterbody"]) + "\n"
        finding = "the total with suspended solids is %s; the states .out prints"
        cases = [("31-Dec-1999", "0.09487", None),
                 ("31-Dec-1999", "0.09013", finding),
                 ("31-Dec-1999", "0.09961", finding),
                 ("31-Dec-1999-06h00", "0.09961", None),
                 ("31-Dec-1999-06h00", "0.4700", None),
                 ("31-Dec-1999-06h00", "0.09013", finding),
                 ("31-Dec-1999-06h00", "0.4900", "a global maximum below 1e-6 gives 0.4743")]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for at, total, expected in cases:
                with self.subTest(at=at, total=total):
                    write(folder, {"run1.lmx": text, "run1.out": out,
                                   "run1.sum": block % {
                                       "at": at, "total": total,
                                       "day": at.replace("31-Dec-1999", "01-Jan-2000"),
                                       "two": "     -                  -" if "h" in at else
                                       "< 1e-6    02-Jan-2000                  4"}})
                    found = check_exposure_block(folder, text)
                    if expected is None:
                        self.assertIsNone(found)
                    else:
                        self.assertIn(expected.replace("%s", total), found or "")

    def test_state_bounds_of_hourly_means(self):
        # A parabola 10 - t^2 about the end of hour 2 (hours 1 to 4 from t = -2 to 2): the
        # hourly means are 10 - 7/3, 10 - 1/3, 10 - 1/3, 10 - 7/3; at the end of hour 2 the
        # state, 10, lies 1/3 above both means beside it, within the change of 2 to the hours
        # before and after: 9.6667 +- 2.
        means = [10 - 7 / 3, 10 - 1 / 3, 10 - 1 / 3, 10 - 7 / 3]
        low, high = state_bounds(means, 1, 0.0)
        self.assertAlmostEqual(low, 10 - 1 / 3 - 2)
        self.assertAlmostEqual(high, 10 - 1 / 3 + 2)
        # Rising monotonically, 1, 2, 4, 4.5: the end of hour 2 lies between 2 and 4, widened
        # by the larger change beside, 1 (hour 1 to 2) or 0.5 (hour 3 to 4), and the rounding.
        self.assertEqual(state_bounds([1, 2, 4, 4.5], 1, 0.01), (1 - 0.01, 5 + 0.01))
        # The last hour's end from its own mean and the change before it.
        self.assertEqual(state_bounds([1, 2, 4, 4.5], 3, 0.0), (4.0, 5.0))
