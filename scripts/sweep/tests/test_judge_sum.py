"""The judge of .sum (sweep/judge_sum.py): its tables and echoes against the input, their
definitions and .out, with hand-worked numbers."""

import datetime
import tempfile
import unittest
from pathlib import Path

from sweep.judge_sum import check_report_echo
from sweep.tests.test_judge import assert_finding, write


class SubstanceEcho(unittest.TestCase):
    """The substances' properties of .sum as the input holds them, each number to the digits
    its format writes."""

    TEXT = "\n".join([
        "01-Jan-2000 TimStart", "02-Jan-2000 TimEnd",
        "table compounds", "Sub", "Met", "end_table",
        "300 MolMas_Sub", "2.667 PreVapRef_Sub", "0.0006375 TemRefVap_Sub",
        "1.0 SlbWatRef_Sub", "20.04 TemRefSlb_Sub", "1e+06 DT50WatRef_Sub",
        "23.9 TemRefTraWat_Sub", "11000 DT50SedRef_Sub", "22.61 TemRefTraSed_Sub",
        "2.602e+06 KomSusSol_Sub", "0.9 ExpFreSusSol_Sub", "7.086e+06 KomSed_Sub",
        "0.83 ExpFreSed_Sub", "9.244e+06 CofSorMph_Sub",
        "100 MolMas_Met", "0.25 FraMetForUps_Met",
        "table FraPrtDauWat (mol.mol-1)", "0.6 Sub -> Met", "end_table",
        "table FraPrtDauSed (mol.mol-1)", "0.1639 Sub -> Met", "end_table"]) + "\n"

    # As the model writes them: 2.667 Pa as e10.3 0.267E+01, its 0.0006375 C as f4.1 0.0; the
    # mass fractions of Met formed, 0.6 mol.mol-1 x 100 / 300 = 0.2000 and 0.1639 x 100 / 300
    # = 0.05463 (f6.2: 0.20 and 0.05).
    SUM = "\n".join([
        "* Simulation Period       : 01-Jan-2000 to 02-Jan-2000",
        "* Substance  1:  Sub",
        "* Molar mass (g.mol-1)           :    300.0",
        "* Saturated vapour pressure (Pa) :  0.267E+01  measured at (C) :  0.0",
        "* Water solubility (mg.L-1)      :  0.100E+01  measured at (C) : 20.0",
        "* Half-life in water (d)         : 1000000.00  measured at (C) : 23.9",
        "* Half-life in sediment (d)      :   11000.00  measured at (C) : 22.6",
        "* Kom susp.solids (coef. for sorption on organic matter) (L.kg-1) : 2602000.00",
        "* Freundlich exponent (-)                                         :       0.90",
        "* Kom sediment (coef. for sorption on organic matter)    (L.kg-1) : 7086000.00",
        "* Freundlich exponent (-)                                         :       0.83",
        "* Kmp (coef. for sorption on macrophytes-dry weight)     (L.kg-1) : 9244000.00",
        "* Metabolite formed in water: Sub -> Met  0.20",
        "* Correction Factor formation of water metabolite Met :  0.2500",
        "* Metabolite formed in sediment: Sub -> Met  0.05",
        "*",
        "* Substance  2:  Met",
        "* Molar mass (g.mol-1)           :    100.0",
        "*",
        "* Summary for the substance loadings"]) + "\n"

    def test_every_number_of_the_echo(self):
        cases = [
            ({}, None),
            # The sediment's Freundlich exponent, the second line of that label.
            ({"       0.83": "       0.87"}, "run1.sum: Freundlich exponent (-) of Sub is 0.87"),
            ({"       0.90": "       0.94"}, "run1.sum: Freundlich exponent (-) of Sub is 0.94"),
            ({"0.267E+01": "0.280E+01"}, "run1.sum: Saturated vapour pressure (Pa) of Sub is"),
            ({"(C) : 20.0": "(C) : 21.0"}, "run1.sum: Water solubility (mg.L-1) of Sub is 21.0"),
            ({"(C) : 22.6": "(C) : 23.7"}, "run1.sum: Half-life in sediment (d) of Sub is 23.7"),
            ({"9244000.00": "9706200.00"}, "run1.sum: Kmp (coef. for sorption on macrophytes"),
            ({"Met  0.20": "Met  0.21"}, "run1.sum: Metabolite formed in water of Sub: 0.21"),
            ({"Met  0.05": "Met  0.06"}, "run1.sum: Metabolite formed in sediment of Sub: 0.06"),
            ({"Met :  0.2500": "Met :  0.2625"}, "run1.sum: Correction Factor formation"),
            # The second compound's own properties.
            ({"   100.0": "   105.0"}, "run1.sum: Molar mass (g.mol-1) of Met is 105.0"),
            # Asterisks where the value fits its field are no echo of it.
            ({"1000000.00": "**********"}, "run1.sum: Half-life in water (d) of Sub is ****"),
        ]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for change, expected in cases:
                with self.subTest(change=change):
                    summary = self.SUM
                    for old, new in change.items():
                        self.assertIn(old, summary)
                        summary = summary.replace(old, new, 1)
                    write(folder, {"run1.sum": summary})
                    found = check_report_echo(folder, self.TEXT)
                    assert_finding(self, found, expected)

    def test_a_fraction_that_fills_its_field_touches_the_name(self):
        # 0.348 mol.mol-1 of a daughter of 7027 g.mol-1 from a parent of 14.79: 165.34 of mass.
        text = self.TEXT.replace("300 MolMas_Sub", "14.79 MolMas_Sub").replace(
            "100 MolMas_Met", "7027 MolMas_Met").replace("0.6 Sub -> Met", "0.348 Sub -> Met")
        summary = self.SUM.replace("Met  0.20", "Met165.34").replace("    300.0", "     14.8") \
            .replace("    100.0", "   7027.0").replace("Met  0.05", "Met 77.87")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, {"run1.sum": summary})
            self.assertIsNone(check_report_echo(folder, text))
            write(folder, {"run1.sum": summary.replace("Met165.34", "Met173.61")})
            self.assertIn("173.61, the input gives 165.3", check_report_echo(folder, text))


if __name__ == "__main__":
    unittest.main()


WATER_HEAD = ("* Monthly mass balance terms (g) in water system of    100.00 m for compound:   %s\n"
              "* Year   Month    DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra      "
              "AmaRnO   AmaSedIn    AmaSedOut      AmaDwn      AmaUps      AmaTra      AmaFor"
              "      AmaVol \n")


def water_row(year, month, values):
    return "  %d   %s" % (year, month) + "".join("%12.4f" % v for v in values) + "\n"


class StartMasses(unittest.TestCase):
    """The first balance row's start mass: 0 where the input starts without substance, and
    .out's mass at its first print less the terms it books over the interval from the start."""

    TEXT = ("01-Jan-2000 TimStart\n31-Jan-2000 TimEnd\ne14.6 RealFormat\n"
            "table compounds\nSub\nMet\nend_table\n%s ConSysWatIni\n1 ExpFreSusSol_Sub\n")
    # .out at the end of the first day: 950 g in the water after a drift of 100 g, 140 g
    # downstream and 10 g transformed: the run started with 950 - (100 - 140 - 10) = 1000 g.
    # Met: 9 g formed, 1 g downstream, 8 g held.
    OUT_TERMS = {"AmaTraWatLay": (-10.0, 0.0), "AmaVolWatLay": (0.0, 0.0),
                 "AmaForWatLay": (0.0, 9.0), "AmaSedInWatLay": (0.0, 0.0),
                 "AmaSedOutWatLay": (0.0, 0.0), "AmaDwnWatLay": (-140.0, -1.0),
                 "AmaUpsWatLay": (0.0, 0.0), "AmaDrfWatLay": (100.0, 0.0),
                 "AmaAtmDepWatLay": (0.0, 0.0), "AmaDraWatLay": (0.0, 0.0),
                 "AmaRnoWatLay": (0.0, 0.0)}

    def out(self, held):
        lines = []
        for k, (date, stamp) in enumerate((("01-Jan-2000-12h00", 0.5),
                                           ("02-Jan-2000-12h00", 1.5))):
            for compound, mass in zip(("Sub", "Met"), held[k]):
                lines.append("    %.3f  %s AmaWatLay_%s   %.6E" % (stamp, date, compound, mass))
                for name, values in self.OUT_TERMS.items():
                    value = values[0 if compound == "Sub" else 1] if k == 0 else 0.0
                    lines.append("    %.3f  %s %s_%s   %.6E" % (stamp, date, name, compound,
                                                                value))
        return "\n".join(lines) + "\n"

    def summary(self, initial, initial_met=0.0):
        # Jan: the month's terms (the later days book nothing), from the start mass.
        sub = [-50.0, initial, 100.0, 0, 0, 0, 0, 0, -140.0, 0, -10.0, 0, 0]
        met = [8.0, initial_met, 0, 0, 0, 0, 0, 0, -1.0, 0, 0, 9.0, 0]
        return (WATER_HEAD % "Sub" + water_row(2000, "Jan", sub) + "\n" + WATER_HEAD % "Met" +
                water_row(2000, "Jan", met))

    def test_start_mass_against_the_first_print_and_the_input(self):
        from sweep.judge_sum import check_start_masses
        cases = [
            ("1.5", self.summary(1000.0), [(950.0, 8.0), (950.0, 8.0)], None),
            # AmaIni 5 % high: .out's first print gives 1000 g.
            ("1.5", self.summary(1050.0), [(950.0, 8.0), (950.0, 8.0)],
             "run1.sum: the monthly water balance of Sub starts 2000-Jan with 1050.0000 g; "
             ".out's first print gives 1000"),
            # The water's mass at the first print 5 % low: the interval from the start closes
            # only on 952.5 g less its terms.
            ("1.5", self.summary(1000.0), [(902.5, 8.0), (950.0, 8.0)],
             "run1.sum: the monthly water balance of Sub starts 2000-Jan with 1000.0000 g; "
             ".out's first print gives 952.5"),
            # A metabolite starts with nothing, whatever .out says.
            ("1.5", self.summary(1000.0, 0.5), [(950.0, 8.5), (950.0, 8.5)],
             "run1.sum: the monthly water balance of Met starts 2000-Jan with 0.5000 g; the "
             "input starts it without substance"),
            # A parent of ConSysWatIni 0 too.
            ("0", self.summary(1000.0), [(950.0, 8.0), (950.0, 8.0)],
             "run1.sum: the monthly water balance of Sub starts 2000-Jan with 1000.0000 g; the "
             "input starts it without substance"),
        ]
        with tempfile.TemporaryDirectory() as name:
            for k, (initial, summary, held, expected) in enumerate(cases):
                with self.subTest(initial=initial, expected=expected):
                    # A folder each: .out is read once per file as it stands.
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    write(folder, {"run1.sum": summary, "run1.out": self.out(held),
                                   "run1.lmx": self.TEXT % initial})
                    found = check_start_masses(folder, self.TEXT % initial)
                    assert_finding(self, found, expected)


class PondResult(unittest.TestCase):
    def test_result_against_peaks_of_three_decimals(self):
        # A pond over two years (seed 32008 case 4): its periods' rows print the peaks 0.170
        # and 0.000 (three decimals), the ranking 0.1704, the project summary 0.1704. At
        # 63.98 % of two ranks (25 %, 75 %) the closest is rank 2, the highest: its peak,
        # 0.170 to the periods' digits (0.1695 to 0.1705), which 0.1704 is; 0.1712 is not.
        from sweep.judge_sum import check_percentiles
        block = ("* Rank             Identifier  Percent ConLiqWatLayTgt      Year\n"
                 "*  (-)                             (%%)          (ug/L)\n*\n"
                 "     1          ConWatLay_Sub    25.00            0.00      2029\n"
                 "     2          ConWatLay_Sub    75.00          0.1704      2028\n\n"
                 "* Percentile summary for substance Sub\n"
                 "   1     30-Dec-2028                                  0.170       93074.3\n"
                 "   2     01-Jan-2029                                  0.000       93074.3\n"
                 "* End of LIMNEX REPORT: Target percentiles water layer\n"
                 "* LIMNEX REPORT: Project_Summary\n* Result_Sub            %s  ug/L\n")
        text = ("Marela CallingProgram\n30-Dec-2028 TimStart\n03-Feb-2029 TimEnd\n"
                "63.98 TargetPercentile\nDay OptDelTimPrn\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for result, expected in (("0.1704", None), ("0.1712", "the project summary prints "
                                                                  "0.1712")):
                with self.subTest(result=result):
                    write(folder, {"run1.sum": block % result})
                    found = check_percentiles(folder, text)
                    if expected is None:
                        self.assertIsNone(found)
                    else:
                        self.assertIn(expected, found or "")


class PondTotals(unittest.TestCase):
    def test_total_at_the_peak_by_the_printed_ratio(self):
        # A pond whose total is 4 times its dissolved concentration at every print (linear
        # sorption, one depth): the total at a peak of 0.250 ug/L is 1.0000000 (0.2495 to
        # 0.2505 of the peak's digits give 0.998 to 1.002); 1.0500000 is a finding. Where the
        # ratio moves (3.9 at one print) nothing ties the total.
        from sweep.judge_sum import check_pond_totals
        text = ("Marela CallingProgram\ntable compounds\nSub\nend_table\ntable WaterBody\n"
                "Len NumSeg\n(m) (-)\n100 1\nend_table\n")

        def out(ratios):
            rows = ["    0.000                              X    0.500000E+02"]
            for h, r in enumerate(ratios):
                rows.append("    0.021  01-Jan-2000-%02dh30 ConLiqWatLay_Sub    %.6E" % (
                    h, 1e-4 * (h + 1)))
                rows.append("    0.021  01-Jan-2000-%02dh30 ConSysWatLay_Sub    %.6E" % (
                    h, r * 1e-4 * (h + 1)))
            return "\n".join(rows) + "\n"
        periods = [(1, "31-Dec-1999", "0.250"), (2, "01-Jan-2000", "0.000")]
        cases = [([4.0] * 5, "1.0000000", None), ([4.0] * 5, "1.0010000", None),
                 ([4.0] * 5, "1.0500000", "run1.sum: percentiles: the total at the peak of "
                                          "1999 is 1.0500000"),
                 ([4.0, 3.9, 4.0, 4.0, 4.0], "1.0500000", None)]
        with tempfile.TemporaryDirectory() as name:
            for k, (ratios, total, expected) in enumerate(cases):
                with self.subTest(ratios=ratios, total=total):
                    folder = Path(name) / str(k)
                    folder.mkdir()
                    write(folder, {"run1.lmx": text, "run1.out": out(ratios)})
                    found = check_pond_totals(folder, text, periods, [total, "1.0000000"],
                                              [1999, 2000])
                    assert_finding(self, found, expected)


class PeakDates(unittest.TestCase):
    def test_a_peak_on_the_day_out_prints_it(self):
        # Window 04-May to 22-Aug: the peak 1.930 is the state at 00h00 of 05-May (the step
        # that ends at midnight into 05-May), dated 05-May; 06-May is no day .out prints it.
        from sweep.judge_sum import check_yearly_peaks
        text = ("SORAM CallingProgram\nHour OptDelTimPrn\nHourly OptInp\n04-May StaTimPrdTgt\n"
                "22-Aug EndTimPrdTgt\ne14.6 RealFormat\ntable compounds\nSub\nend_table\n")
        rows = ("    0.000  04-May-2018-23h00 ConLiqWatNLAvg_Sub    0.195000E-02\n"
                "    0.000  05-May-2018       ConLiqWatNLAvg_Sub    0.193035E-02\n"
                "    0.000  05-May-2018-01h00 ConLiqWatNLAvg_Sub    0.190000E-02\n"
                "    0.000  06-May-2018-01h00 ConLiqWatNLAvg_Sub    0.180000E-02\n")
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, {"run1.lmx": text, "run1.out": rows})
            for date, expected in (("05-May-2018", None), ("06-May-2018", "run1.sum: "
                                   "percentiles: the peak of 2018 is 1.930 dated 06-May-2018; "
                                   ".out prints it on 05-May-2018")):
                with self.subTest(date=date):
                    found = check_yearly_peaks(folder, text, [(1, date, "1.930")], [2018], 0)
                    self.assertEqual(found, expected)

    def test_a_peak_below_1e6_keeps_its_periods_start(self):
        # A peak replaces the one before only above it by 1e-9 g.m-3 (1e-6 ug/L): "< 1e-6"
        # was never recorded and keeps the run's start (period 1) or 1 January (period 2).
        from sweep.judge_sum import check_percentiles
        block = ("* Rank             Identifier  Percent ConLiqWatLayTgt      Year\n"
                 "*  (-)                             (%%)          (ug/L)\n*\n"
                 "     1          ConWatLay_Sub    25.00            0.00      2009\n"
                 "     2          ConWatLay_Sub    75.00            0.00      2010\n\n"
                 "* Percentile summary for substance Sub\n"
                 "   1     %s                    < 1e-6\n"
                 "   2     %s                    < 1e-6\n"
                 "* The  0 percentile peak concentration of Sub is       < 1e-6 ug/L.\n"
                 "* End of LIMNEX REPORT: Target percentiles water layer\n"
                 "* LIMNEX REPORT: Project_Summary\n* Result_Sub            < 1e-6  ug/L\n")
        text = ("SORAM CallingProgram\n30-Dec-2009 TimStart\n02-Jan-2010 TimEnd\n"
                "0 TargetPercentile\nDay OptDelTimPrn\n")
        cases = [("30-Dec-2009", "01-Jan-2010", None),
                 ("31-Dec-2009", "01-Jan-2010", "run1.sum: percentiles: the peak of period 1 "
                                                "(2009) is < 1e-6 dated 31-Dec-2009, not at "
                                                "its start 30-Dec-2009"),
                 ("30-Dec-2009", "02-Jan-2010", "run1.sum: percentiles: the peak of period 2 "
                                                "(2010) is < 1e-6 dated 02-Jan-2010")]
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            for first, second, expected in cases:
                with self.subTest(first=first, second=second):
                    write(folder, {"run1.sum": block % (first, second)})
                    found = check_percentiles(folder, text)
                    assert_finding(self, found, expected)


class WaterVolumes(unittest.TestCase):
    """The water balance rows of .sum against their definitions and .out's discharges and
    depths."""

    HEAD = ("* Annual water balance terms (m3) in water system of   100.00 m\n"
            "* Year   Identifier            DelSto       VolPrc       VolDra       VolRun       "
            "VolUps       VolDwn\n")

    def out(self, flows, depths):
        # Two segments of 50 m; the start's row, then a row an hour dated in its middle
        # (QBou the hour's mean, DepWat the depth at its end).
        rows = ["    0.000                              X    0.250000E+02   0.750000E+02"]
        for h in range(25):
            date = "01-Jan-2000      " if h == 0 else "01-Jan-2000-%02dh30" % (h - 1)
            rows.append("    0.000  %s QBou    %.6E   %.6E" % ((date,) + flows[h]))
            rows.append("    0.000  %s DepWat    %.6E   %.6E" % ((date,) + depths[h]))
        return "\n".join(rows) + "\n"

    def judge(self, row, flow, flows, depths, rain="4.00"):
        from sweep.judge_sum import check_volume_terms
        text = ("ZENTRO CallingProgram\n01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n"
                "Hourly OptInp\n%s OptFloWat\nWaterCourse OptWaterSystemType\n0.5 DepWat\n"
                "Daily OptMetInp\nWest MeteoStation\ntable WaterBody\nLen NumSeg WidWatSys "
                "SloSidWatSys\n(m) (-) (m) (-)\n100 2 2 1\nend_table\n" % flow)
        met = ("West 1999 12 31 0 10 0.8 0.5 2 101 0.0 0.1\n"
               "West 2000 1 1 0 10 0.8 0.5 2 101 %s 0.1\n"
               "West 2000 1 2 0 10 0.8 0.5 2 101 9.0 0.1\n" % rain)
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, {"run1.lmx": text, "run1.out": self.out(flows, depths),
                           "West.met": met, "run1.sum": self.HEAD + "  2000   BalWatLay   " +
                           "".join("%13.4f" % v for v in row) + "\n"})
            return check_volume_terms(folder, text)

    def test_a_constant_flow(self):
        # 0.5 m3.s-1 all day: 43200 m3 in and out; no change of the volume; 4 mm of rain on
        # 100 m x (2 + 2 x 1 x 0.5 m) = 300 m2 of water: 1.2 m3.
        flows, depths = [(0.5, 0.5)] * 25, [(0.5, 0.5)] * 25
        good = [0.0, 1.2, 0.0, 0.0, 43200.0, 43200.0]
        cases = [(good, None),
                 ([0.0, 1.2, 0.0, 0.0, 43200.0, 45360.0], "run1.sum: the annual water balance "
                  "of 2000: VolDwn 45360.0000; .out's discharges of the boundary give 43199.9956 "
                  "to 43200.0044"),
                 ([0.0, 1.2, 0.0, 0.0, 41040.0, 43200.0], "run1.sum: the annual water balance "
                  "of 2000: VolUps 41040.0000"),
                 ([0.5, 1.2, 0.0, 0.0, 43200.0, 43200.0], "run1.sum: the annual water balance "
                  "of 2000: DelSto 0.5000; a constant flow's unchanging volume give 0.0000"),
                 ([0.0, 1.26, 0.0, 0.0, 43200.0, 43200.0], "run1.sum: the annual water balance "
                  "of 2000: VolPrc 1.2600; the weather file's rain on the water surface give "
                  "1.2000")]
        for row, expected in cases:
            with self.subTest(row=row):
                found = self.judge(row, "Constant", flows, depths)
                assert_finding(self, found, expected)

    def test_a_variable_flow(self):
        # The last boundary's discharge at the hours' ends rises from 0.4 to 0.6 m3.s-1 in the
        # first hour and stays: .out's hourly means 0.6 give 24 x 3600 x 0.6 = 51840 m3, the
        # water steps' sum lies within half the first hour's change, 360 m3, below it.
        # The segments go from 0.5 and 0.5 m to 0.6 and 0.4 m: 125 m3 to (0.6 x 2 + 0.36) x
        # 50 + (0.4 x 2 + 0.16) x 50 = 126 m3, DelSto 1. Their surface stays 50 (2 + 2 x 0.55)
        # + 50 (2 + 2 x 0.45) = 300 m2: the day's 4 mm of rain, a sixth of a mm an hour, give
        # 1.2 m3.
        flows = [(0.4, 0.4)] + [(0.6, 0.6)] * 24
        depths = [(0.5, 0.5)] + [(0.55, 0.45)] * 23 + [(0.6, 0.4)]
        cases = [([1.0, 1.2, 0.0, 0.0, 50000.0, 51700.0], None),
                 ([1.0, 1.2, 0.0, 0.0, 50000.0, 51400.0], "run1.sum: the annual water balance "
                  "of 2000: VolDwn 51400.0000"),
                 ([1.05, 1.2, 0.0, 0.0, 50000.0, 51700.0], "run1.sum: the annual water balance "
                  "of 2000: DelSto 1.0500; .out's depths of every segment give 1.0000"),
                 ([1.0, 1.26, 0.0, 0.0, 50000.0, 51700.0], "run1.sum: the annual water balance "
                  "of 2000: VolPrc 1.2600; the weather file's rain on the surfaces .out's "
                  "depths give 1.2000 to 1.2000")]
        for row, expected in cases:
            with self.subTest(row=row):
                found = self.judge(row, "Variable", flows, depths)
                assert_finding(self, found, expected)


class Precipitation(unittest.TestCase):
    """The weather file's rain over a span, read once per file as it stands."""

    def test_rain_over_spans(self):
        from sweep.judge_sum import precipitation_mm
        hourly = "Hourly OptMetInp\nWest MeteoStation\n"

        def rows(values):
            return "".join("West 2000 1 1 %d 0 10 0.8 0.5 2 101 %s\n" % (h + 1, v)
                           for h, v in enumerate(values))
        hour = datetime.datetime(2000, 1, 1)

        def at(h):
            return hour + datetime.timedelta(hours=h)
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            # Hours 1 to 3: 0.5 mm, none recorded (-99.9 counts 0), 1.25 mm; each record
            # serves from its hour on.
            (folder / "West.met").write_text(rows(["0.5", "-99.9", "1.25"]))
            for begin, end, expected in ((1, 2, 0.5), (1, 3, 0.5), (1, 4, 1.75), (2, 4, 1.25),
                                         (0, 9, 1.75), (3, 4, 1.25), (4, 6, None),
                                         (0, 1, None)):
                with self.subTest(begin=begin, end=end):
                    found = precipitation_mm(folder, hourly, at(begin), at(end))
                    if expected is None:
                        self.assertIsNone(found)
                    else:
                        self.assertAlmostEqual(found, expected, places=12)
            # The same folder's file written anew is read anew: 2.25 mm in hour 1.
            (folder / "West.met").write_text(rows(["2.25", "-99.9", "1.25"]))
            self.assertAlmostEqual(precipitation_mm(folder, hourly, at(1), at(4)), 3.5)
            # A record the reader does not know: no answer for any span.
            (folder / "West.met").write_text(rows(["0.5"]) + "West 2000 1 x 2 0 10 0.8 0.5 "
                                             "2 101 1.0\n")
            self.assertIsNone(precipitation_mm(folder, hourly, at(1), at(2)))
            # Daily records serve their day: 4 and 9 mm.
            (folder / "West.met").write_text("West 2000 1 1 0 10 0.8 0.5 2 101 4.0 0.1\n"
                                             "West 2000 1 2 0 10 0.8 0.5 2 101 9.0 0.1\n")
            daily = hourly.replace("Hourly", "Daily")
            self.assertAlmostEqual(precipitation_mm(folder, daily, at(0), at(48)), 13.0)
            self.assertAlmostEqual(precipitation_mm(folder, daily, at(12), at(36)), 9.0)
            self.assertIsNone(precipitation_mm(folder, daily.replace("Daily", "Monthly"),
                                               at(0), at(48)))


class WaterVolumesOfTheFlow(unittest.TestCase):
    """The water balance rows of .sum where .out prints nothing: a constant flow's volumes
    from its input, a variable flow's from the records of the hydrology file."""

    def judge(self, row, extra, hyd=None, flow="Variable", kind="WaterCourse", segments=2):
        from sweep.judge_sum import check_volume_terms
        text = ("ZENTRO CallingProgram\n01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\n"
                "Hourly OptInp\n%s OptFloWat\n%s OptWaterSystemType\n0.5 DepWat\n"
                "100 VelWatFlwBas\nDaily OptMetInp\nWest MeteoStation\n%stable WaterBody\n"
                "Len NumSeg WidWatSys SloSidWatSys\n(m) (-) (m) (-)\n100 %d 2 1\nend_table\n"
                % (flow, kind, extra, segments))
        met = ("West 1999 12 31 0 10 0.8 0.5 2 101 0.0 0.1\n"
               "West 2000 1 1 0 10 0.8 0.5 2 101 4.00 0.1\n"
               "West 2000 1 2 0 10 0.8 0.5 2 101 9.0 0.1\n")
        files = {"run1.lmx": text, "West.met": met, "run1.sum": WaterVolumes.HEAD +
                 "  2000   BalWatLay   " + "".join("%13.4f" % v for v in row) + "\n"}
        if hyd:
            files["run1.hyd"] = hyd
        with tempfile.TemporaryDirectory() as name:
            folder = Path(name)
            write(folder, files)
            return check_volume_terms(folder, text)

    @staticmethod
    def records(first, later):
        """A day of the hydrology file: the start's record, then one at each hour's end."""
        rows = ["    0.000 01-Jan-2000        " + first]
        for h in range(1, 25):
            date = "02-Jan-2000" if h == 24 else "01-Jan-2000-%02dh00" % h
            rows.append("    0.000 %s  %s" % (date, later))
        return "*  Time   Date  Qbou(0)  QBou(1)  DepWat\n" + "\n".join(rows) + "\n"

    def test_a_variable_flow_from_the_hydrology_file(self):
        # Records at the hours' ends: the upstream discharge stays 0.1 m3.s-1 (8640 m3 in a
        # day); the downstream one rises from 0.1 to 0.14 in the first hour and stays, the
        # depth from 0.5 to 0.6 m. Booked at each water step's end of a linear rise: the first
        # hour passes 0.12 x 3600 + 0.04 x s / 2 = 432 + 18 = 450 m3 in steps of s = 900 s,
        # 432 to 468 in steps up to 1800 s; the other 23 hours 0.14 x 3600 x 23 = 11592 m3.
        # The volume goes from (2 x 0.5 + 0.5^2) x 100 = 125 to (1.2 + 0.36) x 100 = 156 m3:
        # DelSto 31. The day's 4 mm of rain falls on 300 m2, then 320 m2: a sixth of a mm an
        # hour on 300 to 320 m2 in the first hour and on 320 m2 after, 1.2767 to 1.28 m3.
        hyd = self.records("0.10000  0.10000  0.10000  0.5000",
                           "0.10000  0.12000  0.14000  0.6000")
        given = "Input OptTimStp\n900 TimStpWat\n"
        calc = "Calc OptTimStp\n1800 MaxTimStpWat\n"
        good = [31.0, 1.28, 0.0, 0.0, 8640.0, 12042.0]
        cases = [(good, given, None),
                 ([31.0, 1.28, 0.0, 0.0, 8640.0, 12060.0], given, "run1.sum: the annual water "
                  "balance of 2000: VolDwn 12060.0000; the hydrology file's discharges of the "
                  "boundary give 12041.5"),
                 ([31.0, 1.28, 0.0, 0.0, 8640.0, 12060.0], calc, None),
                 ([31.0, 1.28, 0.0, 0.0, 8640.0, 12062.0], calc, "run1.sum: the annual water "
                  "balance of 2000: VolDwn 12062.0000"),
                 ([31.0, 1.28, 0.0, 0.0, 9072.0, 12042.0], given, "run1.sum: the annual water "
                  "balance of 2000: VolUps 9072.0000"),
                 ([32.55, 1.28, 0.0, 0.0, 8640.0, 12042.0], given, "run1.sum: the annual water "
                  "balance of 2000: DelSto 32.5500; the hydrology file's depths give 30.9"),
                 ([31.0, 1.344, 0.0, 0.0, 8640.0, 12042.0], given, "run1.sum: the annual water "
                  "balance of 2000: VolPrc 1.3440; the weather file's rain on the surfaces of "
                  "the hydrology file's depths give 1.276")]
        for row, extra, expected in cases:
            with self.subTest(row=row, extra=extra):
                assert_finding(self, self.judge(row, extra, hyd), expected)

    def test_a_pond_from_the_hydrology_file(self):
        # A pond's records hold its inflow, outflow and depth: 0.2 m3.s-1 in all day (17280
        # m3), out 0.1 rising to 0.3 in the first hour and staying, in steps of 600 s:
        # 0.2 x 3600 + 0.2 x 600 / 2 = 780 m3, then 0.3 x 3600 x 23 = 24840, 25620 m3.
        hyd = self.records("0.20000  0.10000  0.5000", "0.20000  0.30000  0.5000")
        given = "Input OptTimStp\n600 TimStpWat\n"
        for row, expected in (([0.0, 1.2, 0.0, 0.0, 17280.0, 25620.0], None),
                              ([0.0, 1.2, 0.0, 0.0, 17280.0, 26901.0], "run1.sum: the annual "
                               "water balance of 2000: VolDwn 26901.0000"),
                              ([0.0, 1.2, 0.0, 0.0, 18144.0, 25620.0], "run1.sum: the annual "
                               "water balance of 2000: VolUps 18144.0000")):
            with self.subTest(row=row):
                assert_finding(self, self.judge(row, given, hyd, kind="Pond", segments=1),
                               expected)

    def test_a_constant_flow_from_its_input(self):
        # VelWatFlwBas 100 m.d-1 through (2 x 0.5 + 0.5^2) = 1.25 m2 for a day: 125 m3.
        cases = [([0.0, 1.2, 0.0, 0.0, 125.0, 125.0], None),
                 ([0.0, 1.2, 0.0, 0.0, 125.0, 131.25], "run1.sum: the annual water balance of "
                  "2000: VolDwn 131.2500; VelWatFlwBas through the cross-section at DepWat give "
                  "124.9999 to 125.0001"),
                 ([0.0, 1.2, 0.0, 0.0, 118.75, 125.0], "run1.sum: the annual water balance of "
                  "2000: VolUps 118.7500")]
        for row, expected in cases:
            with self.subTest(row=row):
                assert_finding(self, self.judge(row, "", flow="Constant"), expected)


class FlowVolumeOfMeans(unittest.TestCase):
    def test_only_means_of_one_shell_step_bound_the_volume(self):
        # Hourly means at the start (0) and of two hours (0.5, 1.0 m3.s-1): 5400 m3, within
        # half the change over the row (1.0 m3.s-1) times the step, 1800 m3. A day's mean does
        # not hold the discharges at its hours' ends: nothing.
        from sweep.judge_sum import flow_volume
        day = datetime.datetime(2000, 1, 1)
        hour = datetime.timedelta(hours=1)
        flows = [("s", day, [0.0]), ("a", day + hour / 2, [0.5]), ("b", day + 3 * hour / 2, [1.0])]
        intervals = [(day, day + hour, None), (day + hour, day + 2 * hour, None)]
        least, most = flow_volume(intervals, 0, day, day + 2 * hour, flows, 3600.0)
        self.assertAlmostEqual(least, 5400 - 1800, places=6)
        self.assertAlmostEqual(most, 5400 + 1800, places=6)
        daily = [("s", day, [0.0]), ("a", day + 12 * hour, [0.5])]
        self.assertIsNone(flow_volume([(day, day + 24 * hour, None)], 0, day, day + 24 * hour,
                                      daily, 3600.0))
