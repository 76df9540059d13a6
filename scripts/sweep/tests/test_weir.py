"""The depths and discharges of a weir reach against its hydrology file."""

import tempfile
import unittest
from pathlib import Path

from sweep.judge_weir import check_weir_reach
from sweep.tests.test_judge import assert_finding

# A reach of 100 m in 4 segments whose weir lies 20 m below it (120 m from the upstream
# end), its bottom rising 0.001 per metre upstream; at 1h00 the upstream inflow 1e-4 m3.s-1,
# the crest's discharge 2e-4 and the depth at the weir 0.2 m.
LMX = """VELMOR CallingProgram
WaterCourse OptWaterSystemType
Variable OptFloWat
All OptOutputDistances
Hour OptDelTimPrn
01-Jan-2000 TimStart
20 DstWeiWatCrs (m)
0.001 SloBotWatCrs (-)
table WaterBody
Len NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot
(m) (-) (m) (-) (m) (m)
100 4 1.0 1.0 0.05 0.05
end_table
"""
HYD = """*  Time   Date                  QBouUpsWatCrs  QCre       DepWatCre
    0.000 01-Jan-2000         0.10000E-03  0.10000E-03  0.19000E+00
    0.042 01-Jan-2000-01h00   0.10000E-03  0.20000E-03  0.20000E+00
"""
# Depths at the segments' centres 12.5, 37.5, 62.5 and 87.5 m: 0.2 less 0.001 times 107.5,
# 82.5, 57.5 and 32.5 m. Discharges at the boundaries 25, 50, 75 and 100 m: 1e-4 and 25/120,
# 50/120, 75/120 and 100/120 of 1e-4.
DEPTHS = ["0.925000E-01", "0.117500E+00", "0.142500E+00", "0.167500E+00"]
FLOWS = ["0.120833E-03", "0.141667E-03", "0.162500E-03", "0.183333E-03"]


def out(depths, flows):
    return ("* out\n    0.021  01-Jan-2000-00h30 DepWat    %s\n"
            "    0.021  01-Jan-2000-00h30 QBou    %s\n" % ("   ".join(depths),
                                                          "   ".join(flows)))


class WeirReach(unittest.TestCase):
    def test_depths_and_discharges_from_the_hydrology_record(self):
        cases = [("as the reach gives", DEPTHS, FLOWS, None),
                 ("a depth 1e-5 off, beyond the digits of both files",
                  DEPTHS[:2] + ["0.142510E+00"] + DEPTHS[3:], FLOWS,
                  "run1.out: DepWat at 01-Jan-2000-00h30, value 3"),
                 ("the crest's discharge at the last boundary", DEPTHS, FLOWS[:3] +
                  ["0.200000E-03"], "run1.out: QBou at 01-Jan-2000-00h30, value 4"),
                 ("the depth at the weir everywhere", ["0.200000E+00"] * 4, FLOWS,
                  "run1.out: DepWat at 01-Jan-2000-00h30, value 1")]
        for name, depths, flows, found in cases:
            with self.subTest(name):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.lmx").write_text(LMX)
                    (folder / "run1.hyd").write_text(HYD)
                    (folder / "run1.out").write_text(out(depths, flows))
                    assert_finding(self, check_weir_reach(folder, LMX), found)

    def test_segments_a_table_of_distances_prints(self):
        # Distances 40 and 100 m print segments 2 and 4 (centres 37.5 and 87.5 m, the line
        # "X" of .out): their depths and discharges as the reach gives them; segment 4's depth
        # 5 % deeper (0.175875 m) is a finding.
        text = LMX.replace("All OptOutputDistances", "table OptOutputDistances")
        head = "    0.000                              X   0.375000E+02   0.875000E+02\n"
        for last, found in ((DEPTHS[3], None),
                            ("0.175875E+00", "run1.out: DepWat at 01-Jan-2000-00h30, value 4")):
            with self.subTest(last=last):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.lmx").write_text(text)
                    (folder / "run1.hyd").write_text(HYD)
                    (folder / "run1.out").write_text(head + out([DEPTHS[1], last],
                                                                [FLOWS[1], FLOWS[3]]))
                    assert_finding(self, check_weir_reach(folder, text), found)

    def test_a_tiny_discharge_after_a_large_one(self):
        # Five hours of 0.6 m3.s-1 pass 10800 m3; then the crest lets through 6e-11 m3.s-1
        # alone. The hour's mean is the difference of two running totals of about 10800 m3,
        # each to a double's 16 digits: 4.5e-16 x 10800 / 3600 s = 1.35e-15 m3.s-1 beside the
        # digits (seed 4242 case 46). At boundary 1, 25/120 of 6e-11 = 1.25e-11: 1.2501e-11
        # (1e-15 off) holds, 1.251e-11 (1e-14 off) not.
        hyd = "".join("    0.%03d 01-Jan-2000-%02dh00   0.60000E+00  0.60000E+00  0.30000E+00\n"
                      % (h * 42, h) for h in range(1, 6)) + (
            "    0.250 01-Jan-2000-06h00   0.00000E+00  0.60000E-10  0.20000E+00\n")
        hyd = "    0.000 01-Jan-2000         0.00000E+00  0.00000E+00  0.20000E+00\n" + hyd
        row = ("    0.229  01-Jan-2000-05h30 QBou    %s   0.250000E-10   0.375000E-10   "
               "0.500000E-10\n")
        for first, found in (("0.125010E-10", None),
                             ("0.125100E-10", "run1.out: QBou at 01-Jan-2000-05h30, value 1")):
            with self.subTest(first=first):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.lmx").write_text(LMX)
                    (folder / "run1.hyd").write_text(hyd)
                    (folder / "run1.out").write_text("* out\n" + row % first)
                    assert_finding(self, check_weir_reach(folder, LMX), found)

    def test_a_day_holds_its_depth_at_the_end_and_its_discharges_mean(self):
        # Printed a day at a time over two shell steps whose crest discharges are 2e-4 and
        # 4e-4 (upstream 1e-4): the row holds the depth at the day's end, 0.3 m at the weir,
        # and the mean discharge, at boundary 1 1e-4 + 25/120 of 2e-4.
        text = LMX.replace("Hour OptDelTimPrn", "Day OptDelTimPrn")
        hyd = ("    0.000 01-Jan-2000         0.10000E-03  0.10000E-03  0.19000E+00\n"
               "    0.500 01-Jan-2000-12h00   0.10000E-03  0.20000E-03  0.20000E+00\n"
               "    1.000 02-Jan-2000         0.10000E-03  0.40000E-03  0.30000E+00\n")
        row = ("    0.500  01-Jan-2000-12h00 DepWat    0.192500E+00   0.217500E+00   "
               "0.242500E+00   0.267500E+00\n"
               "    0.500  01-Jan-2000-12h00 QBou    %s   0.183333E-03   0.225000E-03   "
               "0.266667E-03\n")
        for first, found in (("0.141667E-03", None),
                             ("0.183333E-03", "run1.out: QBou at 01-Jan-2000")):
            with self.subTest(first=first):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.hyd").write_text(hyd)
                    (folder / "run1.out").write_text(row % first)
                    assert_finding(self, check_weir_reach(folder, text), found)

    def test_the_hydrology_alone_keeps_the_start_up_depths(self):
        # OptHyd Only: the phase moves the depth at the weir (0.19 to 0.2 m in the file) while
        # every segment keeps the start-up depth, 0.19 m, which is what it prints.
        text = LMX + "Only OptHyd\n"
        for depths, found in ((["0.190000E+00"] * 4, None),
                              (DEPTHS, "run1.out: DepWat at 01-Jan-2000-00h30, value 1")):
            with self.subTest(depths=depths[0]):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.hyd").write_text(HYD)
                    (folder / "run1.out").write_text(out(depths, FLOWS))
                    assert_finding(self, check_weir_reach(folder, text), found)

    def test_macrophytes_of_a_weir_reach_take_the_start_up_perimeter(self):
        # One segment 1 m wide with sides of slope 1; macrophytes 500 g.m-2 at 50 L.kg-1, 15
        # g.m-3 of suspended solids with 9 % organic matter at 100 L.kg-1. The perimeter is the
        # start-up one, the depth at the weir of the file's first record, 0.19 m: 1 + 2 x 0.19
        # x sqrt(2) = 1.537401. Over the hour the depth goes from 0.1 m (0.11 m2) to 0.12 m
        # (0.1344 m2): 1 g.m-3 dissolved gives 1 + 1.35e-4 + 0.025 x 1.537401 / area, from
        # 1.286110 to 1.349544 g.m-3 in all (1.249 to 1.305 with the perimeter of the
        # segment's own depth at the end, 1.339411).
        from sweep.judge_out import check_out_sorption
        text = (LMX.replace("100 4 1.0 1.0 0.05 0.05", "100 1 1.0 1.0 0.05 0.05") +
                "15 ConSus (g.m-3)\n0.09 CntOmSusSol (kg.kg-1)\n500 AmaMphWatLay (g.m-2)\n"
                "100 KomSusSol_Sub (L.kg-1)\n1 ExpFreSusSol_Sub (-)\n50 CofSorMph_Sub (L.kg-1)\n"
                "Hourly OptInp\n")
        rows = ("    0.000  01-Jan-2000       DepWat    0.100000E+00\n"
                "    0.021  01-Jan-2000-00h30 DepWat    0.120000E+00\n"
                "    0.021  01-Jan-2000-00h30 ConLiqWatLay_Sub    0.100000E+01\n"
                "    0.021  01-Jan-2000-00h30 ConSysWatLay_Sub    %s\n")
        for total, found in (("0.134000E+01", None), ("0.128000E+01", "run1.out: ConSysWatLay"),
                             ("0.135500E+01", "run1.out: ConSysWatLay")):
            with self.subTest(total=total):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    (folder / "run1.lmx").write_text(text)
                    (folder / "run1.hyd").write_text(HYD)
                    (folder / "run1.out").write_text(rows % total)
                    assert_finding(self, check_out_sorption(folder, text), found)

    def test_other_runs_are_not_judged_so(self):
        # A constant flow, or a representative channel, has no weir reach.
        for old, new in (("Variable OptFloWat", "Constant OptFloWat"),
                         ("VELMOR CallingProgram", "ZENTRO CallingProgram")):
            with self.subTest(new):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    text = LMX.replace(old, new)
                    (folder / "run1.hyd").write_text(HYD)
                    (folder / "run1.lmx").write_text(text)
                    (folder / "run1.out").write_text(out(["0.2E+00"] * 4, FLOWS))
                    self.assertIsNone(check_weir_reach(folder, text))


if __name__ == "__main__":
    unittest.main()


class VelocitiesAndZentroCourses(unittest.TestCase):
    def judge(self, text, hyd, out_text):
        with tempfile.TemporaryDirectory() as tmp:
            folder = Path(tmp)
            (folder / "run1.lmx").write_text(text)
            (folder / "run1.hyd").write_text(hyd)
            (folder / "run1.out").write_text(out_text)
            return check_weir_reach(folder, text)

    def test_a_weir_reach_velocity_at_a_row_of_a_day(self):
        # Printed a day at a time (OptDelTimPrn Automatic over a run of two days): the row of
        # 01-Jan-2000-12h00 holds the state at 02-Jan-2000. Segment 1 (centre 12.5 m) then lies
        # 0.2 - 0.001 x 107.5 = 0.0925 m deep, 0.0925 + 0.0925^2 = 0.10106 m2; the discharge at
        # its boundary (25 m) is 1e-4 + 25/120 x 1e-4 = 1.208333e-4 m3.s-1: 103.309 m.d-1.
        text = LMX.replace("Hour OptDelTimPrn", "Automatic OptDelTimPrn") + \
            "02-Jan-2000 TimEnd\n"
        hyd = HYD.replace("0.042 01-Jan-2000-01h00", "1.000 02-Jan-2000      ")
        area = 0.0925 + 0.0925 ** 2
        self.assertAlmostEqual(1e-4 * 145 / 120 / area * 86400, 103.309, places=3)
        for velocity, found in (("0.103309E+03", None), ("0.108474E+03",
                                                          "run1.out: VelWatFlw at 01-Jan-2000-12h00, value 1")):
            with self.subTest(velocity=velocity):
                rows = "    0.500  01-Jan-2000-12h00 VelWatFlw    %s\n" % velocity + \
                    "    0.500  01-Jan-2000-12h00 DepWat    0.925000E-01\n"
                assert_finding(self, self.judge(text.replace("All OptOutputDistances",
                                                             "table OptOutputDistances"), hyd,
                                                "    0.000      X   0.125000E+02\n" + rows),
                               found)

    def test_a_course_of_zentro_by_its_records(self):
        # Two segments of 50 m, 1 m wide with sides of slope 1; the records give the discharge
        # across boundaries 0, 1 and 2 and one depth. Over the hour to 02h00 the mean across
        # boundary 1 is that of the 02h00 record, 0.3 m3.s-1; each segment's depth 0.5 m
        # (0.75 m2): segment 2's velocity 0.4 / 0.75 x 86400 = 46080 m.d-1.
        text = ("ZENTRO CallingProgram\nWaterCourse OptWaterSystemType\nVariable OptFloWat\n"
                "All OptOutputDistances\nHour OptDelTimPrn\n01-Jan-2000 TimStart\n"
                "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
                "(m) (-) (m) (-) (m)\n100 2 1.0 1.0 0.05\nend_table\n")
        hyd = ("*  Time   Date                   Qbou(0)    QBou(1)      DepWat\n*\n"
               "    0.000 01-Jan-2000          0.1000       0.1000       0.1000       0.4000\n"
               "    0.042 01-Jan-2000-01h00   0.20000      0.25000      0.30000      0.45000\n"
               "    0.083 01-Jan-2000-02h00   0.20000      0.30000      0.40000      0.50000\n")
        row = "    0.062  01-Jan-2000-01h30 %s    %s   %s\n"
        good = {"QBou": ("0.300000E+00", "0.400000E+00"),
                "DepWat": ("0.500000E+00", "0.500000E+00"),
                "VelWatFlw": ("0.345600E+05", "0.460800E+05")}
        cases = [(None, None), ("QBou", "0.315000E+00"), ("DepWat", "0.525000E+00"),
                 ("VelWatFlw", "0.362880E+05")]
        for name, first in cases:
            with self.subTest(name=name):
                rows = "".join(row % (n, first if n == name else a, b)
                               for n, (a, b) in good.items())
                assert_finding(self, self.judge(text, hyd, rows), name and (
                    "run1.out: %s at 01-Jan-2000-01h30, value 1" % name))
