"""How far a ramped lateral flux may carry the water past the ends of an hour."""

import datetime
import tempfile
import unittest
from pathlib import Path

from sweep.judge_xpo import cumulative, hourly_brackets
from sweep.lateral_ramp import pulse_starts, ramp_allowances
from sweep.lmx import printed

# Three hours of a drainage file of Met: none, then 2 mg.m-2.h-1 twice. The model ramps each
# hour from the record before (none before the first): hour 2 from 0 to 2, the only ramp.
DRAINAGE = ("* drawn\n*   Compound : Met\n#NumApp  1\n* No  Date  Mass\n#App 1 01-Jan-2000 0.8\n"
            "01-Jan-2000-01h00 0.1 0\n01-Jan-2000-02h00 0.1 2\n01-Jan-2000-03h00 0.3 2\n")
DAILY = DRAINAGE.replace("01-Jan-2000-01h00", "02-Jan-2000").replace(
    "01-Jan-2000-02h00", "03-Jan-2000").replace("01-Jan-2000-03h00", "04-Jan-2000")
# .out: 0.03 g entered by drainage (and 0.03 g more from upstream); the water layer held
# 0.05 g at 1e-5 g.m3 in the target stretch at 2h00 (5000 m3), 0.08 g at 2e-5 at 3h00
# (4000 m3, the median) and 1e-4 g at 1e-3 g.m-3 at 4h00 (0.1 m3: a loading at 4h00 is in the
# mean, not yet in the mass).
OUT = """* out
  2000.001  01-Jan-2000-00h30 AmaDraWatLay_Met   0.000000E+00
  2000.001  01-Jan-2000-00h30 AmaUpsWatLay_Met   0.000000E+00
  2000.001  01-Jan-2000-00h30 AmaWatLay_Met   0.000000E+00
  2000.001  01-Jan-2000-01h00 ConLiqWatNLAvg_Met   0.000000E+00
  2000.002  01-Jan-2000-01h30 AmaDraWatLay_Met   0.100000E-01
  2000.002  01-Jan-2000-01h30 AmaUpsWatLay_Met   0.100000E-01
  2000.002  01-Jan-2000-01h30 AmaWatLay_Met   0.500000E-01
  2000.002  01-Jan-2000-02h00 ConLiqWatNLAvg_Met   0.100000E-04
  2000.003  01-Jan-2000-02h30 AmaDraWatLay_Met   0.200000E-01
  2000.003  01-Jan-2000-02h30 AmaUpsWatLay_Met   0.200000E-01
  2000.003  01-Jan-2000-02h30 AmaWatLay_Met   0.800000E-01
  2000.003  01-Jan-2000-03h00 ConLiqWatNLAvg_Met   0.200000E-04
  2000.003  01-Jan-2000-03h30 AmaWatLay_Met   0.100000E-03
  2000.003  01-Jan-2000-04h00 ConLiqWatNLAvg_Met   0.100000E-02
"""
LMX = "%s OptInp\nVariable OptFloWat\nSORAM CallingProgram\n%s OptUpsInp\n"


class LateralRamps(unittest.TestCase):
    def test_allowance_is_the_ramped_hours_mass_over_the_water(self):
        # The ramps' means 0, 1 and 2 share 0.03 g: 0.01 g per unit, over 4000 m3 2.5e-6
        # g.m-3, c = 0.0025 ug/L. Hour 2 ramps from 0 to 2: its mean at most c (0 / 6 + 2 / 3)
        # below its end and c (0 / 3 + 2 / 6) above its start; the steady hours none.
        # Upstream inflow counts where the land upstream drains into it: twice as much.
        c = 0.0025
        ramp = (c * 2 / 3, c * 2 / 6)
        cases = [("Hourly", "No", "soil.m2l", DRAINAGE, [(0, 0), (0, 0), ramp, (0, 0)]),
                 ("Hourly", "Yes", "soil.m2l", DRAINAGE,
                  [(0, 0), (0, 0), (2 * ramp[0], 2 * ramp[1]), (0, 0)]),
                 # Daily input ramps over its days alike.
                 ("Daily", "No", "soil.m2l", DAILY, [(0, 0), (0, 0), ramp, (0, 0)]),
                 # Records of other steps than the run's are none of its.
                 ("Daily", "No", "soil.m2l", DRAINAGE, [(0, 0)] * 4),
                 # A file that carries no mass of its own.
                 ("Hourly", "No", "soil.s2l", DRAINAGE, [(0, 0)] * 4)]
        for inp, upstream, name, records, expected in cases:
            with self.subTest(inp=inp, upstream=upstream, name=name):
                with tempfile.TemporaryDirectory() as tmp:
                    folder = Path(tmp)
                    text = LMX % (inp, upstream)
                    (folder / "run1.lmx").write_text(text)
                    (folder / "run1.out").write_text(OUT)
                    (folder / name).write_text(records)
                    found = ramp_allowances(folder, text, "Met",
                                            datetime.datetime(2000, 1, 1), 3)
                    self.assertEqual(len(found), 4)
                    for a, b in zip(found, expected):
                        self.assertAlmostEqual(a[0], b[0], places=12)
                        self.assertAlmostEqual(a[1], b[1], places=12)

    def test_the_greenhouse_point_source_ramps_by_the_upstream_inflow(self):
        # The greenhouse's file carries Met second, 0, 2 and 2 g.m-2.h-1 as the drainage file
        # above; its point source enters by the upstream inflow, which counts without
        # OptUpsInp: 0.06 g over the ramps 0, 1 and 2 and 4000 m3, c = 0.005 ug/L.
        greenhouse = ("* Emission of the greenhouse\n*  Number of substances:   2\n"
                      "*  Substance name:  Sub\n*  Substance name:  Met\n"
                      "* Time Date  Water (m3.m-2.h-1)  Sub Met (g.m-2.h-1)\n"
                      "0.0417 01-Jan-2000-01h00 0.003 5 0\n0.0833 01-Jan-2000-02h00 0.003 5 2\n"
                      "0.1250 01-Jan-2000-03h00 0.003 5 2\n")
        text = LMX % ("Hourly", "No") + "SORAM OptLoa\n"
        with tempfile.TemporaryDirectory() as tmp:
            folder = Path(tmp)
            (folder / "run1.out").write_text(OUT)
            (folder / "run1.q2l").write_text(greenhouse)
            found = ramp_allowances(folder, text, "Met", datetime.datetime(2000, 1, 1), 3)
        c = 0.005
        for a, b in zip(found, [(0, 0), (0, 0), (c * 2 / 3, c * 2 / 6), (0, 0)]):
            self.assertAlmostEqual(a[0], b[0], places=12)
            self.assertAlmostEqual(a[1], b[1], places=12)

    def test_pulses_start_where_a_flux_rises_from_none(self):
        # Met's drainage 0, 2, 2: its pulse starts at 1h00 (1/24 d); a first record that
        # carries mass starts one at the start, the flux before it taken as none.
        for records, expected in ((DRAINAGE, [1 / 24]),
                                  (DRAINAGE.replace("01h00 0.1 0\n", "01h00 0.1 3\n"), [0.0])):
            with self.subTest(expected=expected), tempfile.TemporaryDirectory() as tmp:
                folder = Path(tmp)
                (folder / "soil.m2l").write_text(records)
                found = pulse_starts(folder, LMX % ("Hourly", "No"), "Met",
                                     datetime.datetime(2000, 1, 1), 3)
                self.assertEqual(len(found), len(expected))
                for a, b in zip(found, expected):
                    self.assertAlmostEqual(a, b, places=12)

    def test_a_ramped_hour_is_bracketed_beyond_its_ends(self):
        # The water allowed 0.003 ug/L below its end and 0.002 above its start, its ends
        # printed to four digits (half a unit 5e-6): falling from 0.05 to 0.04 its mean lies
        # from 0.037 to 0.052; rising from 0.04 to 0.05, where the ramp can take it no
        # further than the rise, between the two.
        grid = [0.0, 1 / 24]
        cases = [("0.5000E-01", "0.4000E-01", 0.036995, 0.052005),
                 ("0.4000E-01", "0.5000E-01", 0.039995, 0.050005)]
        for a, b, low, high in cases:
            with self.subTest(a=a, b=b):
                brackets = hourly_brackets(grid, [printed(a), printed(b)], [], None,
                                           [(0.0, 0.0), (0.003, 0.002)])
                self.assertAlmostEqual(brackets[1][0], low / 24, places=12)
                self.assertAlmostEqual(brackets[1][1], high / 24, places=12)

    def test_a_ramped_hour_widens_the_integral_of_a_twa(self):
        # The TWA of the hour from 0.05 to 0.04 against its trapezoid, 0.045: the water may
        # lie from 0.037 to 0.052, so up to 0.008 from it (0.005 where it moves
        # monotonically), and pass a small extreme a quarter of the ends' difference, 0.0025,
        # beyond; the steady hour after, 0.04 to 0.04, adds nothing.
        times, values = [1 / 24, 2 / 24], [0.04, 0.04]
        _, ramped = cumulative(times, values, 0.05, None, [(0, 0), (0.003, 0.002), (0, 0)])
        _, steady = cumulative(times, values, 0.05)
        self.assertAlmostEqual(ramped(0, 2 / 24), 0.0105 / 24, places=12)
        self.assertAlmostEqual(steady(0, 2 / 24), 0.0075 / 24, places=12)


if __name__ == "__main__":
    unittest.main()
