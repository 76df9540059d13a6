"""Twins of a case that must agree with it."""

import datetime
import math
import tempfile
from pathlib import Path

from sweep.tests.stand_in import LMX, StandInCase
from sweep.lmx import keyword_value, set_keyword, table_rows
from sweep.twins import (compare_day_means, compare_out, daily_files, daily_pond_fault,
                         day_means, depth_untied, judged_once_spanned, reach_in_sediment,
                         start_daughters, start_parts,
                         top_layer_spanned, transformations_part, twin_not_judged, twin_notes,
                         twin_verdict)
from sweep.twin_ramp import clean_from, compare_lateral, fed_compounds, ramp_share


class SweepTwins(StandInCase):
    def test_twins(self):
        cases = [("clean", "split", None), ("split_differs", "split", "twin split"),
                 ("split_warns", "split", "twin split: new warning Mass fluxes"),
                 # Thinner layers may need a shorter step than the case's: noted when the
                 # model says which step to set, judged otherwise.
                 ("split_step", "split", None),
                 ("split_should", "split", "twin split stops: Negative concentration"),
                 ("clean", "scaled", None), ("scaled_not_linear", "scaled", "twin scaled by 10"),
                 ("clean", "mirrored", None), ("clean", "daily", None),
                 # Daily input holds the rates of the hourly records over the day: the same
                 # concentrations and TWAs at the ends of days, a step's error apart.
                 ("daily_close", "daily", None),
                 # The mean of the first day's 24 hours: 1e-2 / 24 * sum of exp(-i / 10) over
                 # i = 1..24 = 0.0036024 g.m-3; the daily twin holds 7 % more.
                 ("daily_differs", "daily", "twin daily: ConLiqWatLay_Sub, mean of 01-Jan-2000, "
                                            "value 1: 0.00385457 against 0.0036024"),
                 ("daily_twa_stuck", "daily", "twin daily: run1_1.xpo at 02-Jan-2000-01h00, "
                                              "TWA-1d")]
        for scenario, kind, expected in cases:
            with self.subTest(scenario=scenario, kind=kind):
                verdict, note, _ = self.run_scenario(scenario, twins=[kind])
                if expected is None:
                    self.assertIsNone(verdict, note)
                    self.assertIn("twin %s %s" % (kind, "not judged: stops: Negative"
                                                  if scenario == "split_step" else "agrees"),
                                  note)
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)

    def test_split_twin_follows_step_advice(self):
        # Thinner layers may need a shorter step: the twin follows the advice as the case does.
        verdict, note, _ = self.run_scenario("split_needs_step", twins=["split"])
        self.assertIsNone(verdict, note)
        self.assertEqual(note, "completed; twin split after TimStpWat 75; twin split agrees")
        # Where the case's values go with the step, the twin stands beside the case under
        # the twin's steps: the two then differ in the layers alone.
        verdict, note, _ = self.run_scenario("step_matters", twins=["split"])
        self.assertIsNone(verdict, note)
        verdict, note, _ = self.run_scenario("step_matters_split_differs", twins=["split"])
        self.assertTrue(verdict and verdict.startswith("twin split: ConLiqWatLay_Sub"), verdict)
        self.assertIn("against the case under its steps", note)
        # Where no step helps (daily input fixes it) the model asks for thicker layers: the
        # twin says nothing of the case.
        verdict, note, _ = self.run_scenario("split_too_thin", twins=["split"])
        self.assertIsNone(verdict, note)
        self.assertTrue(note.startswith("completed; twin split not judged: stops: Negative"), note)

    def test_split_twin_of_layers_the_substance_does_not_cross(self):
        # Sorbed so strongly that in two days it reaches sqrt(1e-4 * 2 / (1 + 1000 * 1e5 * 0.1
        # / 1000)) = 1.41e-4 m into the sediment, far less than the top layer's 0.025 m: that
        # layer is a box whose uptake halves with its thickness, no refinement to converge.
        strong = ("table compounds\nSub\nend_table\n1e-4 CofDifWatRef_Sub\n1e5 KomSed_Sub\n"
                  "table interpolate SedimentProperties\nz Rho CntOm\n(kg.m-3) (kg.kg-1)\n"
                  "0 1000 0.1\n0.05 1200 0.05\nend_table\n")
        self.assertAlmostEqual(reach_in_sediment(
            LMX.format(scenario="x", step=600, hyd=60, opt="Input", loadings="", sed=600) + strong),
            1.41414e-4, delta=1e-9)
        # Unsorbed and ten times as mobile it reaches sqrt(1e-3 * 2) = 0.0447 m: judged.
        mobile = strong.replace("1e5 KomSed", "0 KomSed").replace("1e-4 Cof", "1e-3 Cof")
        cases = [(strong, None), (mobile, "twin split"),
                 ("", "twin split")]
        for extra, expected in cases:
            with self.subTest(extra=extra[-60:]):
                verdict, note, _ = self.run_scenario("split_differs", twins=["split"],
                                                     extra=extra)
                if expected is None:
                    self.assertIsNone(verdict, note)
                    self.assertIn("its concentrations not judged: the substance reaches "
                                  "0.000141 m into the sediment, the top layer is 0.025 m", note)
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)
        # A new warning is a finding all the same.
        verdict, _, _ = self.run_scenario("split_warns", twins=["split"], extra=strong)
        self.assertTrue(verdict and verdict.startswith("twin split: new warning"), verdict)

    def test_split_twin_judged_once_the_substance_reaches_through_the_top_layer(self):
        # The split twin differs by a fifth over the first day only. Unsorbed with
        # CofDifWatRef 0.0014 m2.d-1 the substance reaches 1.5 times the top layer of 0.025 m
        # after (0.0375 / sqrt(0.0014))^2 = 1.0045 days: the first day's rows are not judged.
        # With 0.01 m2.d-1 it reaches that deep after 0.14 days: a finding from 03h30 on.
        props = ("table compounds\nSub\nend_table\n0 KomSed_Sub\n"
                 "table interpolate SedimentProperties\nz Rho CntOm\n(kg.m-3) (kg.kg-1)\n"
                 "0 1000 0.1\nend_table\n")
        cases = [("0.0014", None), ("0.01", "twin split: ConLiqWatLay_Sub at 01-Jan-2000-03h30")]
        for dif, expected in cases:
            with self.subTest(dif=dif):
                verdict, note, _ = self.run_scenario(
                    "split_differs_first_day", twins=["split"],
                    extra=props + dif + " CofDifWatRef_Sub\n")
                if expected is None:
                    self.assertIsNone(verdict, note)
                    self.assertIn("twin split agrees", note)
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)

    def test_split_twin_that_starts_from_another_sediment_mass(self):
        # Table CntSysSedIni interpolated at the halves' centres: a peak the case's centres
        # straddle lands on one of the twin's (seed 31008 case 4: 0.0926 g against 346.8470 g
        # in the sediment at the start). Not a twin: noted, not judged. 0.1000 g against
        # 0.1009 g lies within 1 % and the digits: judged.
        head = ("* Annual mass balance terms (g) in sediment for compound:   Sub\n"
                "* Year   DelAmaSed   AmaIniSed      AmaErs    AmaWatIn   AmaWatOut   AmaDwnSed"
                "   AmaTraSed   AmaForSed\n* ---\n")
        row = "  2026     -0.0923      %s      0.0000     -0.0923      0.0000      0.0000      0.0000      0.0000\n"
        for case, twin, expected in (("0.0926", "346.8470", "its sediment starts from another "
                                      "mass of Sub (346.8470 g, the case 0.0926 g)"),
                                     ("0.1000", "0.1009", None)):
            with self.subTest(case=case, twin=twin):
                first, second = (Path(self.tmp.name) / n for n in ("case", "twin"))
                for folder, mass in ((first, case), (second, twin)):
                    folder.mkdir(exist_ok=True)
                    (folder / "run1.sum").write_text(head + row % mass)
                    (folder / "limnex.ok").write_text("")
                found = twin_not_judged("split", second, first)
                if expected is None:
                    self.assertIsNone(found)
                else:
                    self.assertTrue(found and found.startswith(expected), found)

    def test_reach_under_freundlich_sorption(self):
        # Top of the sediment: Rho 1000 kg.m-3, CntOm 0.1, KomSed 10 L.kg-1: a linear Kd of
        # 1 L.kg-1. Under Freundlich the water's peak of 0.01 g.m-3 sorbs
        # (0.01 / 1e-4) ^ 0.5 = 10 times as much (ExpFreSed 1.5) and so does
        # (0.01 / 1) ^ -0.5 = 10 (ExpFreSed 0.5): over the two days, with CofDifWatRef
        # 0.01 m2.d-1, sqrt(0.01 * 2 / (1 + 1000 * 10 / 1000)) = 0.0426401 m. At no water
        # concentration the model takes 1e-15 g.m-3: (1e-15) ^ -0.5 = 3.16228e7 times,
        # sqrt(0.02 / (1 + 3.16228e7)) = 2.51487e-5 m. An exponent of 1.05 sorbs
        # 100 ^ 0.05 = 1.25893 times: sqrt(0.02 / 2.25893) = 0.0940946 m; one within 1e-9 of
        # 1 is linear, as the model takes it.
        text = LMX.format(scenario="x", step=600, hyd=60, opt="Input", loadings="", sed=600) + (
            "table compounds\nSub\nend_table\n0.01 CofDifWatRef_Sub\n10 KomSed_Sub\n"
            "table interpolate SedimentProperties\nz Rho CntOm\n(kg.m-3) (kg.kg-1)\n"
            "0 1000 0.1\nend_table\n")
        cases = [("1", "1", 0.01, math.sqrt(0.01 * 2 / 2)),
                 ("1.5", "1e-4", 0.01, 0.0426401), ("0.5", "1", 0.01, 0.0426401),
                 ("0.5", "1", 1e-20, 2.51487e-5), ("1.05", "1e-4", 0.01, 0.0940946),
                 ("1.0000000005", "1e-4", 0.01, 0.1),
                 ("1.5", "1e-4", None, None)]  # no concentration printed: no reach
        for exponent, reference, peak, expected in cases:
            with self.subTest(exponent=exponent, peak=peak):
                lmx = set_keyword(set_keyword(text, "ExpFreSed_Sub", exponent),
                                  "ConLiqRefSed_Sub", reference)
                reach = reach_in_sediment(lmx, peaks={} if peak is None else {"Sub": peak})
                if expected is None:
                    self.assertIsNone(reach)
                else:
                    self.assertAlmostEqual(reach / expected, 1.0, delta=1e-5)
        # A transformation product the water never holds has no front to resolve: the reach
        # is the parent's.
        two = set_keyword(set_keyword(set_keyword(text.replace(
            "table compounds\nSub\n", "table compounds\nSub\nMet\n"), "ExpFreSed_Met", "0.5"),
            "ConLiqRefSed_Met", "1") + "0.01 CofDifWatRef_Met\n10 KomSed_Met\n",
            "ExpFreSed_Sub", "1")
        self.assertAlmostEqual(reach_in_sediment(two, peaks={"Sub": 0.01, "Met": 0.0}), 0.1,
                               delta=1e-9)

    def test_split_twin_under_freundlich_judged_once_the_front_spans_the_top_layer(self):
        # Kd of 1 L.kg-1 as above: linear, the substance reaches 1.5 times the top layer of
        # 0.025 m after 0.0375^2 * (1 + 1) / 0.01 = 0.28125 days (06h45): a twin that
        # differs over the first day is found from 07h30. Under Freundlich sorption ten times
        # as strong at the water's peak (0.01 g.m-3) it takes 0.0375^2 * 11 / 0.01 = 1.546875
        # days (02-Jan 13h07): the first day is not judged, a difference after it is where
        # the exponent is above 1. Below 1 the sorption grows as the water empties: the
        # twin's 1.2 * 0.01 * exp(-4.8) = 9.8757e-5 g.m-3 of the last row (23h30) sorbs
        # (9.8757e-5) ^ -0.5 = 100.63 times as much as at 1 g.m-3, the front spans the top
        # layer after 0.140625 * (1 + 100.63) = 14.3 days, and earlier rows late too:
        # none is judged.
        props = ("table compounds\nSub\nend_table\n0.01 CofDifWatRef_Sub\n10 KomSed_Sub\n"
                 "table interpolate SedimentProperties\nz Rho CntOm\n(kg.m-3) (kg.kg-1)\n"
                 "0 1000 0.1\nend_table\n")
        weak = props.replace("10 KomSed", "1 KomSed")
        cases = [("1", "1", "split_differs_first_day", props,
                  "twin split: ConLiqWatLay_Sub at 01-Jan-2000-07h30"),
                 ("1.5", "1e-4", "split_differs_first_day", props, None),
                 ("0.5", "1", "split_differs_first_day", props, None),
                 ("1.5", "1e-4", "split_differs", props, "twin split: ConLiqWatLay_Sub at "
                                                         "02-Jan-2000-13h30"),
                 ("0.5", "1", "split_differs", props, None),
                 # KomSed 1, exponent 0.5: Kd 0.1 * c ^ -0.5, 1 L.kg-1 at the peak (06h45 as
                 # linear). Judged at the larger value compared, the twin's 1.2 times
                 # 0.01 * exp(-0.8) = 5.3920e-3 g.m-3 at 07h30 spans after
                 # 0.140625 * (1 + 0.1 * 13.6184) = 0.33213 days (07h58): not yet; its
                 # 4.8788e-3 at 08h30 after 0.140625 * (1 + 0.1 * 14.3167) = 0.34195 days
                 # (08h12): judged, 0.2 * 4.0657e-3 apart, beyond 0.15 of that largest row.
                 ("0.5", "1", "split_differs", weak, "twin split: ConLiqWatLay_Sub at "
                                                     "01-Jan-2000-08h30, value 1: 0.00487884 "
                                                     "against 0.0040657"),
                 # A twin 19 % off in the 08h30 row alone, beyond 0.15 of the largest row
                 # judged (4.4933e-3 at 07h30 under linear sorption, 4.0657e-3 at 08h30 below
                 # an exponent of 1): found under linear sorption of a thick top layer, and
                 # below 1, where the twin's 1.19 * 4.0657e-3 = 4.8382e-3 spans after
                 # 0.140625 * (1 + 0.1 * 14.3767) = 0.34280 days (08h14).
                 ("1", "1", "split_differs_once", props, "twin split: ConLiqWatLay_Sub at "
                                                         "01-Jan-2000-08h30, value 1: "
                                                         "0.00483818 against 0.0040657"),
                 ("0.5", "1", "split_differs_once", weak, "twin split: ConLiqWatLay_Sub at "
                                                          "01-Jan-2000-08h30, value 1: "
                                                          "0.00483818 against 0.0040657"),
                 # No reference concentration: no reach known, every row judged.
                 ("0.5", "x", "split_differs", props, "twin split: ConLiqWatLay_Sub at "
                                                      "01-Jan-2000-00h00")]
        for exponent, reference, scenario, extra, expected in cases:
            with self.subTest(exponent=exponent, scenario=scenario, extra=extra[40:55]):
                verdict, note, _ = self.run_scenario(
                    scenario, twins=["split"], extra=extra,
                    keywords={"ExpFreSed_Sub": exponent, "ConLiqRefSed_Sub": reference})
                if expected is None:
                    self.assertIsNone(verdict, note)
                    self.assertIn("twin split agrees", note)
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)
        # KomSed 20: sqrt(0.01 * 2 / (1 + 1000 * 20 * 0.1 * 10 / 1000)) = 0.0309 m over the
        # run, through the top layer but not one and a half times: no row is judged, and the
        # note says so.
        verdict, note, _ = self.run_scenario(
            "split_differs", twins=["split"], extra=props.replace("10 KomSed", "20 KomSed"),
            keywords={"ExpFreSed_Sub": "1.5", "ConLiqRefSed_Sub": "1e-4"})
        self.assertIsNone(verdict, note)
        self.assertIn("its concentrations not judged: the substance reaches 0.0309 m into the "
                      "sediment, the top layer is 0.025 m", note)

    def test_split_twin_of_a_tail_whose_front_never_spans_the_top_layer(self):
        # ExpFreSed 0.1 below the floor of 1e-15 g.m-3: Kd = 10 * 0.1 * (1e-15 / 1) ^ -0.9
        # = 3.2e13 L.kg-1, a reach of sqrt(0.01 / (1 + 3.2e13)) = 1.8e-8 m in a day, and
        # (0.0375 / 1.8e-8) ^ 2 = 4.4e12 days to span the top layer: past every date, so
        # the row is not judged (no failure of the judge).
        folder = Path(self.tmp.name)
        (folder / "run1.lmx").write_text(
            "01-Jan-2000 TimStart\ntable compounds\nSub\nend_table\n0.01 CofDifWatRef_Sub\n"
            "10 KomSed_Sub\n0.1 ExpFreSed_Sub\n1 ConLiqRefSed_Sub\n"
            "table interpolate SedimentProperties\nz Rho CntOm\n(kg.m-3) (kg.kg-1)\n"
            "0 1000 0.1\nend_table\ntable SedimentProfile\nThiHor NumLay\n(m)\n0.025 1\n"
            "end_table\n")
        (folder / "run1.out").write_text("  0.0 01-Jan-2000-00h30 ConLiqWatLay_Sub 1.0\n")
        self.assertEqual(top_layer_spanned(folder)("Sub", 1e-20), datetime.datetime.max)
        self.assertFalse(judged_once_spanned(folder)("01-Jan-2000-12h00", "ConLiqWatLay_Sub",
                                                     1e-20, 1e-20))
        # At the peak, Kd 1: spanned after 0.0375 ^ 2 * 2 / 0.01 = 0.28125 days (06h45).
        self.assertEqual(top_layer_spanned(folder)("Sub", 1.0),
                         datetime.datetime(2000, 1, 1, 6, 45))

    def test_daily_twin_holds_the_same_rates(self):
        q2l = ("* Emission\n*  Substance name:  Sub\n" + "".join(
            "%.4f %02d-Jan-2000-%02dh00 0.002 0.05\n" % ((h + 1) / 24, 1 + (h + 1) // 24,
                                                        (h + 1) % 24) for h in range(48)))
        lmx = LMX.format(scenario="clean", step=600, hyd=60, opt="Input", loadings="", sed=600) + (
            "Hourly OptInp\nHour OptDelTimPrn\n")
        lmx = lmx.replace("T2 0.5 01-Dec", "T2 0.25 01-Dec")
        twin = daily_files({"run1.lmx": lmx, "run1.q2l": q2l})
        # One record a day, dated at its end, with the rates of the hourly records.
        self.assertEqual(twin["run1.q2l"].split("\n")[2:], [
            "1.0000 02-Jan-2000-00h00 0.002 0.05", "2.0000 03-Jan-2000-00h00 0.002 0.05", ""])
        self.assertEqual(keyword_value(twin["run1.lmx"], "OptInp"), "Daily")
        self.assertEqual(keyword_value(twin["run1.lmx"], "OptDelTimPrn"), "Day")
        # A TWA period shorter than the daily step becomes a day.
        self.assertEqual(table_rows(twin["run1.lmx"], "Targets"),
                         ["T1 1 01-Jan 31-Dec", "T2 1 01-Dec 28-Feb"])
        # And back: the hourly twin of the daily case holds 48 hourly records again.
        back = daily_files(twin)
        self.assertEqual(back["run1.q2l"].split("\n")[2:4], [
            "0.0417 01-Jan-2000-01h00 0.002 0.05", "0.0833 01-Jan-2000-02h00 0.002 0.05"])
        self.assertEqual(len(back["run1.q2l"].strip().split("\n")), 50)
        # No twin where a rate changes, a loading event falls in the run or the weather is
        # hourly.
        changing = q2l.replace("01-Jan-2000-05h00 0.002 0.05", "01-Jan-2000-05h00 0.002 0.06")
        drift = lmx.replace("table Loadings\n", "table Loadings\n01-Jan-2000 Drift 1 0 100\n")
        # Nor where the water takes up substance from the air (ConAir above 0).
        air = set_keyword(lmx, "ConAir", "4.9e-07")
        self.assertIsNotNone(daily_files(
            {"run1.lmx": set_keyword(lmx, "ConAir", "0"), "run1.q2l": q2l}))
        for files in ({"run1.lmx": lmx, "run1.q2l": changing},
                      {"run1.lmx": drift, "run1.q2l": q2l},
                      {"run1.lmx": air, "run1.q2l": q2l},
                      {"run1.lmx": lmx + "Hourly OptMetInp\n", "run1.q2l": q2l}):
            self.assertIsNone(daily_files(files))

    def test_daily_twin_of_a_pond_a_day_cannot_seep(self):
        # The daily twin of a strongly seeping pond stops naming the hourly input: not judged.
        # The same stop without that advice, or of another twin, is a finding.
        seepage = ("Water depth -1.487 m in waterbody < depth defining the\n"
                   "exchanging perimeter of  0.000 m\n"
                   "Seepage (CofRatSpgInp 1.605 d-1) drains more than the water above "
                   "DepWatSpgMin in a hydrology step of 86400 s: set CofRatSpgInp to at most "
                   "0.999 d-1 or take OptInp Hourly\n")
        perimeter = seepage.replace(seepage.split("\n")[2], "Adjust DepWatDefPer (depth "
                                    "exchanging perimeter) in table WaterBody")
        for kind, error, judged in (("daily", seepage, False), ("daily", perimeter, True),
                                    ("split", seepage, True)):
            with tempfile.TemporaryDirectory() as tmp:
                (Path(tmp) / "run1.ERR").write_text(error)
                reason = twin_not_judged(kind, Path(tmp))
                self.assertEqual(reason is None, judged, (kind, reason))

    def assert_found(self, verdict, found):
        if found is None:
            self.assertIsNone(verdict)
        else:
            self.assertIn(found, verdict or "")

    def ramp_runs(self, hourly_rows, daily_rows, pond=True):
        """Two runs from 01-Jan-2000 over two days, hourly and daily input, whose .out hold
        the rows given: {name: [24 values an hour of each day]} and {name: [a value a day]}."""
        folders, base = [], Path(tempfile.mkdtemp(dir=self.tmp.name))
        for opt, rows in (("Hourly", hourly_rows), ("Daily", daily_rows)):
            folder = base / opt
            folder.mkdir()
            lmx = ("%s OptInp\n01-Jan-2000 TimStart\n02-Jan-2000 TimEnd\n%s OptWaterSystemType\n"
                   "table compounds\nSub\nOther\nend_table\ntable FraPrtDauWat (mol.mol-1)\n"
                   "end_table\n" % (opt, "Pond" if pond else "WaterCourse"))
            (folder / "run1.lmx").write_text(lmx)
            (folder / "limnex.ok").write_text("")
            lines = []
            for name, values in rows.items():
                for k, v in enumerate(values):
                    date = ("%02d-Jan-2000-%02dh30" % (1 + k // 24, k % 24) if opt == "Hourly"
                            else "%02d-Jan-2000-12h00" % (1 + k))
                    lines.append("  0.0 %s %s %.6E" % (date, name, v))
            (folder / "run1.out").write_text("\n".join(lines) + "\n")
            folders.append(folder)
        return folders

    def test_daily_twin_ramps_the_first_shell_step_of_loading_files(self):
        # A flux ramped from zero over a step, taken at the start of each of its water
        # steps: (0 + 1/6 + ... + 5/6) / 6 = 5/12 of the rate in the first hour of six steps,
        # (0 + 1 + ... + 143) / 144 ** 2 = 143/288 in the first day of 144 (daily input).
        self.assertAlmostEqual(ramp_share(6), 5 / 12)
        self.assertAlmostEqual(ramp_share(144), 143 / 288)
        self.assertEqual(ramp_share(1), 0.0)
        # 0.5 mg an hour: the hourly run takes in 23 5/12 hours of it on the first day,
        # 0.0117083 g, and 0.012 g on the second; the daily run 0.012 * 143/288 = 0.0059583 g
        # on the first day (seed 9906 case 0: 0.507709e-3 g an hour, 0.605020e-2 g on the
        # first day of daily input), 0.012 g on the second. The first hour's steps are not
        # known from a day's total: from none to half an hour of ramp, the daily run's first
        # day lies between 0.0117083 / (23.5/24 / (143/288)) = 0.0059371 and
        # 0.0117083 / (23/24 / (143/288)) = 0.0060662 g, judged within 2e-3 of 0.012.
        hourly = [0.5e-3 * 5 / 12] + [0.5e-3] * 47
        for first, second, found in ((0.0059583, 0.012, None),
                                     (0.0060662 + 2.4e-5 - 1e-7, 0.012, None),
                                     (0.0060662 + 2.4e-5 + 1e-6, 0.012, "value 1: 0.00609"),
                                     (0.0059371 - 2.4e-5 - 1e-7, 0.012, "value 1: 0.00591"),
                                     # The old premise: the same load on every day.
                                     (0.0117083, 0.012, "value 1: 0.0117083"),
                                     (0.0059583, 0.0125, "AmaDraWatLay_Sub, total of "
                                      "02-Jan-2000, value 1: 0.0125 against 0.012")):
            with self.subTest(first=first, second=second):
                a, b = self.ramp_runs({"AmaDraWatLay_Sub": hourly},
                                      {"AmaDraWatLay_Sub": [first, second]})
                verdict = compare_lateral(a, b)
                self.assertEqual(compare_lateral(b, a), verdict)  # either run may be the case
                self.assert_found(verdict, found)

    def test_daily_twin_leaves_the_water_of_a_ramped_load_unjudged_until_it_leaves(self):
        # A pond fed Sub by a file keeps the first day's difference: Sub's concentrations
        # are not judged, Other's (no file feeds it) are, 6 % off on the first day.
        hourly = [0.5e-3 * 5 / 12] + [0.5e-3] * 47
        for other, first, found in ((1.0, 0.0059583, None),
                                    (1.06, 0.0059583, "ConLiqWatLay_Other, mean of 01-Jan-2000"),
                                    (1.0, 0.0117083, "AmaDraWatLay_Sub, total of 01-Jan-2000")):
            with self.subTest(other=other, first=first):
                a, b = self.ramp_runs(
                    {"AmaDraWatLay_Sub": hourly, "AmaDraWatLay_Other": [0.0] * 48,
                     "ConLiqWatLay_Sub": [2.0] * 48, "ConLiqWatLay_Other": [1.0] * 48},
                    {"AmaDraWatLay_Sub": [first, 0.012], "AmaDraWatLay_Other": [0.0, 0.0],
                     "ConLiqWatLay_Sub": [1.0, 1.5], "ConLiqWatLay_Other": [other, 1.0]})
                verdict = twin_verdict("daily", a, b)
                self.assert_found(verdict, found)
                self.assertEqual(twin_notes("daily", a), "concentrations of Sub fed by loading "
                                 "files not judged: the water keeps the first day's load")
        # A course of constant flow, 100 m run at 200 m.d-1: the first day's water has left
        # half a day after its end.
        course = ("01-Jan-2000 TimStart\nWaterCourse OptWaterSystemType\nConstant OptFloWat\n"
                  "200 VelWatFlwBas\ntable WaterBody\nLen NumSeg\n(m) (-)\n100 4\nend_table\n")
        self.assertEqual(clean_from(course).isoformat(), "2000-01-02T12:00:00")
        self.assertEqual(clean_from(course.replace("200 Vel", "-50 Vel")).isoformat(),
                         "2000-01-04T00:00:00")
        for never in (course.replace("Constant", "Variable"), course.replace("200 Vel", "0 Vel"),
                      course.replace("WaterCourse", "Pond")):
            self.assertIsNone(clean_from(never))

    def test_daily_twin_judges_the_twas_of_a_ramped_load_once_the_water_has_left(self):
        # TWAs of a day: Sub's (fed by a file) in a pond never, in a course of 100 m run at
        # 200 m.d-1 those whose day begins from 02-Jan-2000-12h00 on (a day and half a day
        # after the start); Other's (no file feeds it) always.
        head = ("*Time     Date              ConWatTgt       TWA-1d\n")
        course = ("WaterCourse OptWaterSystemType\nConstant OptFloWat\n200 VelWatFlwBas\n"
                  "table WaterBody\nLen NumSeg\n(m) (-)\n100 4\nend_table\n")
        hourly = [0.5e-3 * 5 / 12] + [0.5e-3] * 47
        cases = [(True, "run1_1.xpo", "02-Jan-2000-00h00", None),
                 (True, "run1_2.xpo", "02-Jan-2000-00h00", "run1_2.xpo at 02-Jan-2000-00h00"),
                 (False, "run1_1.xpo", "03-Jan-2000-11h00", None),
                 (False, "run1_1.xpo", "03-Jan-2000-12h00", "run1_1.xpo at 03-Jan-2000-12h00")]
        for pond, name, date, found in cases:
            with self.subTest(pond=pond, name=name, date=date):
                a, b = self.ramp_runs({"AmaDraWatLay_Sub": hourly, "AmaDraWatLay_Other": [0.0] * 48},
                                      {"AmaDraWatLay_Sub": [0.0059583, 0.012],
                                       "AmaDraWatLay_Other": [0.0, 0.0]}, pond)
                for folder, twa in ((a, 1.0), (b, 2.0)):
                    lmx = (folder / "run1.lmx").read_text() + (
                        "table Targets\nT1 1 01-Jan 31-Dec\nend_table\n") + (
                        "" if pond else course)
                    (folder / "run1.lmx").write_text(lmx)
                    (folder / name).write_text(head + "1.0 %s 1.0 %.4E\n" % (date, twa))
                verdict = twin_verdict("daily", a, b)
                self.assert_found(verdict, found)

    def test_daily_twin_judged_before_a_day_the_water_passes_freezing(self):
        # The water transforms only above 273.15 K: an hour takes the temperature record at
        # its end, a day the mean of its 24. Records of 283.25, 278.1, 275.1 and 273.25 K and
        # twenty of 272 K: (1109.7 + 5440) / 24 = 272.904 K, below, while four hours lie
        # above: the hourly input forms Met in them, the daily none, and both days of Met differ.
        # Twenty-three records of 274 K and one of 273.15 K: the mean 273.96 K lies above,
        # the hour of 273.15 K does not transform (at or below). Twenty-four of 272 K (or of
        # 274 K) transform alike under both inputs, and the difference is found.
        self.assertAlmostEqual((283.25 + 278.1 + 275.1 + 273.25 + 20 * 272) / 24, 272.904,
                               places=3)
        self.assertAlmostEqual((23 * 274 + 273.15) / 24, 273.965, places=3)
        crossing = [283.25, 278.1, 275.1, 273.25] + [272.0] * 20
        cases = [(crossing, "2000-01-01", None),
                 ([274.0] * 23 + [273.15], "2000-01-01", None),
                 ([272.0] * 24, None, "ConLiqWatLay_Met, mean of 01-Jan-2000"),
                 ([274.0] * 24, None, "ConLiqWatLay_Met, mean of 01-Jan-2000")]
        for first_day, parted, found in cases:
            with self.subTest(first_day=first_day[:4]):
                a, b = self.ramp_runs({"DepWat": [0.5] * 48, "ConLiqWatLay_Met": [2e-9] * 48},
                                      {"DepWat": [0.5, 0.5], "ConLiqWatLay_Met": [0.0, 0.0]})
                records = first_day + [272.0] * 24
                (a / "run1.tem").write_text("* TemWat\n" + "".join(
                    "  %.3f %s %.4f 0.5\n" % ((k + 1) / 24.0, (
                        datetime.datetime(2000, 1, 1) + datetime.timedelta(hours=k + 1)
                    ).strftime("%d-%b-%Y-%Hh%M"), t) for k, t in enumerate(records)))
                moment = transformations_part(a)
                self.assertEqual(moment and moment.date().isoformat(), parted)
                self.assert_found(twin_verdict("daily", a, b), found)
                if parted:
                    self.assertIn("judged before 01-Jan-2000", twin_notes("daily", a))
        # The depth is judged on every day alike.
        a, b = self.ramp_runs({"DepWat": [0.5] * 48}, {"DepWat": [0.5, 0.6]})
        (a / "run1.tem").write_text("".join(
            "  0.0 %02d-Jan-2000-%02dh00 %.2f\n" % (1 + (k + 1) // 24, (k + 1) % 24, t)
            for k, t in enumerate(crossing + [272.0] * 24)))
        self.assert_found(twin_verdict("daily", a, b), "DepWat, mean of 02-Jan-2000")

    def test_daily_twin_of_a_channel_whose_depth_settles_in_its_first_hour(self):
        # A ZENTRO channel of two segments, 100 m, WidWatSys 2 m, SloSidWatSys 1, 0.1 m3.s-1
        # throughout, that starts at 0.853 m and runs at 1.6707 m from the first hour on. A
        # hydrology record holds the depth at the start of its last sub-step, and daily input
        # steps it once a day: the daily run's records are 0.853 (start), 0.853 (end of day 1),
        # 1.6707 (day 2) and 1.6707, its day means 0.853, (0.853 + 1.6707) / 2 = 1.26185,
        # 1.6707 and 1.6707 (seed 35052 case 9: 0.85305 against 1.6707 on the first day). The
        # hourly run's depth stays the same from the start of the day before to the end of
        # the day only from day 3. Its water runs the 100 m at the settled state in
        # 100 (2 + 1.6707) 1.6707 / 0.1 = 6132.6 s: concentrations from 03-Jan-2000-01h42,
        # the whole day 4 on.
        self.assertAlmostEqual(100 * (2 + 1.6707) * 1.6707 / 0.1, 6132.6, places=1)
        base = Path(tempfile.mkdtemp(dir=self.tmp.name))

        def run(opt, depths, others):
            folder = base / opt
            folder.mkdir()
            (folder / "run1.lmx").write_text(
                "ZENTRO CallingProgram\n%s OptInp\n01-Jan-2000 TimStart\n04-Jan-2000 TimEnd\n"
                "WaterCourse OptWaterSystemType\nVariable OptFloWat\ntable WaterBody\n"
                "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
                "100 2 2 1 0.0003\nend_table\ntable compounds\nSub\nend_table\n"
                "table FraPrtDauWat (mol.mol-1)\nend_table\n" % opt)
            (folder / "limnex.ok").write_text("")
            hourly = opt == "Hourly"
            steps = 96 if hourly else 4
            moments = [datetime.datetime(2000, 1, 1) + datetime.timedelta(
                hours=k if hourly else 24 * k) for k in range(steps + 1)]
            levels = [0.853] + [1.6707] * steps if hourly else [0.853, 0.853] + [1.6707] * 3
            (folder / "run1.hyd").write_text("".join(
                "  0.0 %s 0.10000 0.10000 0.10000 %.4f\n" % (
                    m.strftime("%d-%b-%Y-%Hh%M"), h) for m, h in zip(moments, levels)))
            lines = []
            for k in range(steps):
                date = (moments[k] + (moments[1] - moments[0]) / 2).strftime("%d-%b-%Y-%Hh%M")
                lines.append("  0.0 %s DepWat %.6E" % (date, depths[k]))
                lines.append("  0.0 %s ConLiqWatLay_Sub %.6E" % (date, others[k]))
            (folder / "run1.out").write_text("\n".join(lines) + "\n")
            return folder
        hourly_depths = [(0.853 + 1.6707) / 2] + [1.6707] * 95
        untied, clean = depth_untied(run("Hourly", hourly_depths, [1.0] * 96))
        self.assertEqual(sorted(untied), [datetime.date(2000, 1, 1), datetime.date(2000, 1, 2)])
        self.assertAlmostEqual((clean - datetime.datetime(2000, 1, 3)).total_seconds(), 6132.6,
                               places=1)
        # A depth that moves by 0.0527 m from 1 m at 02-Jan-2000-12h00 stays within 5 % of the
        # largest, 1.0527 m, and the records' halves (0.0527 <= 0.052635 + 1e-4); one of 0.06 m
        # does not (0.06 > 0.053 + 1e-4): day 2 and day 3 (from the start of day 2) are not tied.
        for delta, days in ((0.0527, []), (0.06, [2, 3])):
            folder = Path(tempfile.mkdtemp(dir=self.tmp.name))
            (folder / "run1.lmx").write_text(
                "ZENTRO CallingProgram\n01-Jan-2000 TimStart\nWaterCourse OptWaterSystemType\n"
                "Variable OptFloWat\ntable WaterBody\nLen NumSeg WidWatSys SloSidWatSys\n"
                "(m) (-) (m) (-)\n100 1 2 1\nend_table\n")
            (folder / "run1.hyd").write_text("".join("  0.0 %s 0.10000 0.10000 %.4f\n" % (
                (datetime.datetime(2000, 1, 1) + datetime.timedelta(hours=k)).strftime(
                    "%d-%b-%Y-%Hh%M"), 1.0 + (delta if k >= 36 else 0.0)) for k in range(73)))
            self.assertEqual(sorted(d.day for d in depth_untied(folder)[0]), days, delta)
        cases = [([0.853, 1.26185, 1.6707, 1.6707], [1.0] * 4, None),
                 ([0.853, 1.26185, 1.6707 * 1.06, 1.6707], [1.0] * 4, "DepWat, mean of 03-Jan"),
                 ([0.853, 1.26185, 1.6707, 1.6707], [2.0, 1.5, 1.2, 1.0], None),
                 ([0.853, 1.26185, 1.6707, 1.6707], [2.0, 1.5, 1.2, 1.06],
                  "ConLiqWatLay_Sub, mean of 04-Jan")]
        for number, (depths, others, found) in enumerate(cases):
            with self.subTest(case=number):
                base = Path(tempfile.mkdtemp(dir=self.tmp.name))
                a = run("Hourly", hourly_depths, [1.0] * 96)
                b = run("Daily", depths, others)
                self.assert_found(twin_verdict("daily", a, b), found)
                if len(set(others)) == 1:  # (the tolerance is of the first run's largest)
                    self.assert_found(twin_verdict("daily", b, a), found)

    def pond_run(self, opt, length, records, depths):
        """A run of a ZENTRO pond from 01-Jan-2000 over seven days in a folder of its own: table
        WaterBody of length (m), 1 segment, WidWatSys 2 m and upright sides (a storage of 2 x
        length m2 at any depth), a crest 1 m high and 0.3 m wide, a base flow of 44.064 m3.d-1
        (5.1e-4 m3.s-1, a head of 0.01 m); its hydrology records (depth, outflow) from the
        start on, a record an hour or a day, and the rows of .out's DepWat, a row an hour or a
        day."""
        folder = Path(tempfile.mkdtemp(dir=self.tmp.name)) / opt
        folder.mkdir()
        (folder / "run1.lmx").write_text(
            "ZENTRO CallingProgram\n%s OptInp\n01-Jan-2000 TimStart\n07-Jan-2000 TimEnd\n"
            "Pond OptWaterSystemType\nVariable OptFloWat\ntable WaterBody\n"
            "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
            "%s 1 2 0 0.0003\nend_table\n1.0 HgtCrePnd (m)\n0.3 WidCrePnd (m)\n"
            "44.064 QBasPndInp (m3.d-1)\ntable compounds\nSub\nend_table\n"
            "table FraPrtDauWat (mol.mol-1)\nend_table\n" % (opt, length))
        (folder / "limnex.ok").write_text("")
        step = datetime.timedelta(hours=1 if opt == "Hourly" else 24)
        start = datetime.datetime(2000, 1, 1)
        (folder / "run1.hyd").write_text("".join(
            "  0.0 %s 5.100E-04 %.3E %#.5G\n" % ((start + k * step).strftime(
                "%d-%b-%Y-%Hh%M"), out, depth) for k, (depth, out) in enumerate(records)))
        (folder / "run1.out").write_text("".join("  0.0 %s DepWat %.6E\n" % (
            (start + k * step + step / 2).strftime("%d-%b-%Y-%Hh%M"), d)
            for k, d in enumerate(depths)))
        return folder

    def test_daily_twin_of_a_pond_whose_daily_step_is_divided(self):
        # A day's step moves the head h over the crest by 86400 (q - 1.7 b h^1.5) / 200 m2; at
        # the head of the base flow, 0.01 m, it multiplies a small departure by 1 - 86400 x 1.5
        # x 1.7 x 0.3 x sqrt(0.01) / 200 = 1 - 33.048: the day is taken in 34 sub-steps of
        # which each keeps the head on its side (from 0.02 m: 33.048 x sqrt(2) = 46.74, 47).
        # On 10000 m2 a day from 0.02 m is 0.935 of a departure: a single step.
        g = 86400 * 1.5 * 1.7 * 0.3 * math.sqrt(0.01) / 200
        self.assertAlmostEqual(g, 33.048, places=3)
        self.assertAlmostEqual(44.064 / 86400, 1.7 * 0.3 * 0.01 ** 1.5, places=15)

        def weir(head):
            return 1.7 * 0.3 * math.sqrt(head) * head if head > 0 else 0.0

        def days(length, start, steps):
            # The records of the pond's days, each in the sub-steps given.
            head = 0.01 + start
            out = weir(head)
            found = [(1 + head, out)]
            for n in steps:
                for _ in range(n):
                    head += 86400 / n * (5.1e-4 - out) / (2 * length)
                    out = weir(head)
                found.append((1 + head, out))
            return found
        hourly = self.pond_run("Hourly", 100, [(1.01, 5.1e-4)] * 169, [1.01] * 168)
        held = days(100, 0.0, [34] * 7)
        # From 0.02 m the sub-steps fall to 0.0100 m within the first day and keep it.
        falls = days(100, 0.01, [47] + [34] * 6)
        self.assertAlmostEqual(falls[1][0], 1.01, places=9)
        # The same pond taken in single steps from 3e-10 m above: a departure multiplied by
        # -32.048 a day is -9.9e-6 m on 04-Jan-2000, 3.16e-4 m on 05-Jan-2000 (1.0103 m).
        swung = days(100, 3e-10, [1] * 7)
        self.assertAlmostEqual(swung[4][0], 1.01 + 3e-10 * 32.048 ** 4, places=6)
        # Ten sub-steps from 0.02 m: each takes 4.67 of a departure, and the head swings.
        few = days(100, 0.01, [10] + [34] * 6)
        settles = days(5000, 0.01, [1] * 7)
        means = [1.01] * 7
        cases = [("holds", 100, held, means, None),
                 # Every day is judged: 05-Jan-2000 higher (1.0705 m, beyond 5 % of 1.01 m).
                 ("day 5 higher", 100, held, [1.01] * 4 + [1.0705] + [1.01] * 2,
                  "DepWat, mean of 05-Jan-2000"),
                 ("falls", 100, falls, [1.015] + [1.01] * 6, None),
                 ("single steps", 100, swung, means,
                  "pond's depth at 05-Jan-2000: 1.0103 against 1.01"),
                 ("too few sub-steps", 100, few, means, "pond's depth at 02-Jan-2000"),
                 # Outflow over the crest of a pond below it (0.99978 m on 07-Jan-2000).
                 ("outflow below the crest", 100, held[:6] + [(0.99978, 5e-4)] + held[7:],
                  means, "pond's outflow at 07-Jan-2000"),
                 # A depth of 1.0605 m on 03-Jan-2000 and the crest's outflow at it,
                 # 0.51 x 0.0605^1.5 = 7.5893e-3 m3.s-1, where the day before left 1.01 m.
                 ("depth", 100, held[:2] + [(1.0605, 7.5893e-3)] + held[3:], means,
                  "pond's depth at 03-Jan-2000: 1.0605 against 1.01"),
                 ("settles", 5000, settles, means, None),
                 ("settles, day 5 higher", 5000, settles, [1.01] * 4 + [1.0705] + [1.01] * 2,
                  "DepWat, mean of 05-Jan-2000")]
        for name, length, records, depths, found in cases:
            with self.subTest(name=name):
                daily = self.pond_run("Daily", length, records, depths)
                hourly_here = hourly if length == 100 else self.pond_run(
                    "Hourly", length, [(1.01, 5.1e-4)] * 169, [1.01] * 168)
                self.assert_found(twin_verdict("daily", hourly_here, daily), found)
                self.assert_found(twin_verdict("daily", daily, hourly_here), found)
                if found and found.startswith("pond's"):
                    self.assertTrue(daily_pond_fault(daily).startswith(found))
                else:
                    self.assertIsNone(daily_pond_fault(daily))
        self.assertIsNone(daily_pond_fault(hourly))
        self.assertIsNone(twin_notes("daily", hourly))

    def test_daily_twin_of_water_that_starts_with_a_substance_the_first_hours_decide(self):
        # The first day: one hour at 278.34 K, 23 at (24 x 276.69 - 278.34) / 23 = 276.61826 K,
        # its mean 276.69 K. A rate of molar enthalpy E (kJ/mol) at 278.34 K is
        # exp(E 1000 / 8.314 (1 / 276.69 - 1 / 278.34)) that at the mean: 1.26493 for 91.2
        # (seed 35032 case 20: DT50 0.01 d, the first day's mean 6.61e-5 against 4.34e-5 g.m-3),
        # 1.05 for 18.933: beyond the twin's tolerance from there. A Henry coefficient goes by
        # MolEntVap - MolEntSlb: 95 + 59.38 (seed 35052 case 6's Met). Water that starts
        # without substance keeps no start of it.
        self.assertAlmostEqual(math.exp(91200 / 8.314 * (1 / 276.69 - 1 / 278.34)), 1.26493,
                               places=5)
        self.assertAlmostEqual(math.log(1.05) / (1 / 276.69 - 1 / 278.34) * 8.314, 18933,
                               places=0)
        cases = [("91.2 MolEntTraWat_Sub\n", 1.0, "transformation of Sub"),
                 ("18.8 MolEntTraWat_Sub\n", 1.0, None),
                 ("19.1 MolEntTraWat_Sub\n", 1.0, "transformation of Sub"),
                 ("95 MolEntVap_Other\n-59.38 MolEntSlb_Other\n", 1.0,
                  "Henry coefficient of Other"),
                 ("10 MolEntVap_Other\n-9.5 MolEntSlb_Other\n", 1.0,
                  "Henry coefficient of Other"),
                 ("10 MolEntVap_Other\n-8 MolEntSlb_Other\n", 1.0, None),
                 ("91.2 MolEntTraWat_Sub\n", 0.0, None)]
        # A cold first hour as well: 275 K, the others (24 x 276.69 - 275) / 23 = 276.76348 K,
        # exp(91200 / 8.314 (1 / 275 - 1 / 276.69)) = 1.2759 at 275 K, 1.0106 at 276.76348 K.
        self.assertAlmostEqual(math.exp(91200 / 8.314 * (1 / 275 - 1 / 276.69)), 1.2759,
                               places=4)
        cases = [(278.34, keys, initial, parted) for keys, initial, parted in cases] + [
            (275.0, "91.2 MolEntTraWat_Sub\n", 1.0, "transformation of Sub")]
        for hour, keys, initial, parted in cases:
            with self.subTest(hour=hour, keys=keys, initial=initial):
                a, b = self.ramp_runs({"ConLiqWatLay_Sub": [2e-5] * 24 + [1e-5] * 24},
                                      {"ConLiqWatLay_Sub": [3e-5, 1e-5]})
                for folder in (a, b):
                    with (folder / "run1.lmx").open("a") as lmx:
                        lmx.write(keys + "%g ConSysWatIni\n" % initial)
                records = [hour] + [(24 * 276.69 - hour) / 23] * 23 + [276.0] * 24
                (a / "run1.tem").write_text("".join(
                    "  0.0 %s %.5f 0.5\n" % ((datetime.datetime(2000, 1, 1) + datetime.timedelta(
                        hours=k + 1)).strftime("%d-%b-%Y-%Hh%M"), t)
                    for k, t in enumerate(records)))
                found = start_parts(a)
                self.assert_found(found and found.split(" ", 1)[1], parted)
                self.assert_found(twin_verdict("daily", a, b), None if parted else
                                  "twin daily: ConLiqWatLay_Sub, mean of 01-Jan-2000")
                if parted:
                    self.assertIn("judged from the second day", twin_notes("daily", a))
                    # The second day is judged (within 5 % of 2e-5).
                    b_out = (b / "run1.out").read_text().replace("1.000000E-05", "1.200000E-05")
                    (b / "run1.out").write_text(b_out)
                    self.assert_found(twin_verdict("daily", a, b),
                                      "twin daily: ConLiqWatLay_Sub, mean of 02-Jan-2000")

    @staticmethod
    def write_first_day(folder, later):
        """The temperature records from 01-Jan-2000-01h00: the first hour at 278.34 K, the
        other 23 at 276.61826 K (the day's mean 276.69 K), then later."""
        records = [278.34] + [(24 * 276.69 - 278.34) / 23] * 23 + later
        (folder / "run1.tem").write_text("".join(
            "  0.0 %s %.5f 0.5\n" % ((datetime.datetime(2000, 1, 1) + datetime.timedelta(
                hours=k + 1)).strftime("%d-%b-%Y-%Hh%M"), t) for k, t in enumerate(records)))

    def test_daily_twin_of_daughters_the_first_day_forms_otherwise(self):
        # Water that starts with Sub (1 g.m-3) whose first hour lies at 278.34 K, the other 23
        # at 276.61826 K (the day's mean 276.69 K): Sub transforms at 91.2 kJ/mol, up to
        # exp(91200 / 8.314 (1 / 276.69 - 1 / 278.34)) = 1.26493 times the rate at the mean,
        # and forms Other (FraPrtDauWat 0.5) in another mass that day, which the water keeps
        # (seed 35112 case 24: 1.806e-4 g of Met against 1.561e-4 g, its day means 1.14 times
        # apart on every later day). Other's day mean of the second day, 1e-5 g.m-3 under
        # hourly input, may part by 0.26493 times the larger beside 5 % of its largest, 2e-5:
        # up to y = (1e-5 + 1e-6) / (1 - 0.26493) = 1.49647e-5, down to
        # 1e-5 - 1e-6 - 0.26493e-5 = 6.3507e-6.
        factor = math.exp(91200 / 8.314 * (1 / 276.69 - 1 / 278.34))
        self.assertAlmostEqual(factor, 1.26493, places=5)
        self.assertAlmostEqual(1.1e-5 / (2 - factor), 1.49647e-5, places=9)
        self.assertAlmostEqual(1e-5 - 1e-6 - (factor - 1) * 1e-5, 6.3507e-6, places=9)
        late = "twin daily: ConLiqWatLay_Other, mean of 02-Jan-2000"
        water = "table FraPrtDauWat (mol.mol-1)\n0.5 Sub -> Other\nend_table\n"
        cases = [(water, "", 1.45e-5, None), (water, "", 1.55e-5, late),
                 (water, "", 6.5e-6, None), (water, "", 6.2e-6, late),
                 # Formed of Sub in no table (or at a fraction 0): judged within 5 %.
                 ("", "", 1.45e-5, late),
                 (water.replace("0.5 Sub", "0 Sub"), "", 1.45e-5, late),
                 # Other's own rates part on the first day too: not judged after it.
                 (water, "91.2 MolEntTraWat_Other\n", 3e-5, None)]
        for daughters, own, y, found in cases:
            with self.subTest(daughters=daughters[27:45], own=own, y=y):
                a, b = self.ramp_runs({"ConLiqWatLay_Other": [2e-5] * 24 + [1e-5] * 24},
                                      {"ConLiqWatLay_Other": [2e-5, y]})
                for folder in (a, b):
                    text = (folder / "run1.lmx").read_text()
                    if daughters:
                        text = text.replace("table FraPrtDauWat (mol.mol-1)\nend_table\n",
                                            daughters)
                    (folder / "run1.lmx").write_text(
                        text + "91.2 MolEntTraWat_Sub\n1 ConSysWatIni\n" + own)
                self.write_first_day(a, [276.0] * 24)
                self.assert_found(twin_verdict("daily", a, b), found)
        # A chain: Sub forms Met in the water, Met MetB in the sediment; a parent's Henry
        # coefficient widens the share it transforms (95 + 59.38 kJ/mol: 1 / 276.69 - 1 / 278.34
        # = 2.14247e-5, 154380 / 8.314 x 2.14247e-5 = 0.397829, exp = 1.48859 at the first
        # hour), so Met and MetB part by up to 1.26493 x 1.48859 = 1.88296 times; a daughter
        # whose own rate parts (MetC at 91.2 kJ/mol) is not judged after the first day, nor
        # are its own daughters (MetD); a fraction 0 forms nothing (MetE).
        henry = math.exp(154380 / 8.314 * (1 / 276.69 - 1 / 278.34))
        self.assertAlmostEqual(henry, 1.48859, places=5)
        folder = Path(tempfile.mkdtemp(dir=self.tmp.name))
        (folder / "run1.lmx").write_text(
            "01-Jan-2000 TimStart\n1 ConSysWatIni\ntable compounds\nSub\nMet\nMetB\nMetC\n"
            "MetD\nMetE\nend_table\ntable FraPrtDauWat (mol.mol-1)\n0.5 Sub -> Met\n"
            "0.2 Sub -> MetC\n0 Sub -> MetE\nend_table\ntable FraPrtDauSed (mol.mol-1)\n"
            "1 Met -> MetB\n1 MetC -> MetD\nend_table\n91.2 MolEntTraWat_Sub\n"
            "95 MolEntVap_Sub\n-59.38 MolEntSlb_Sub\n91.2 MolEntTraWat_MetC\n")
        self.write_first_day(folder, [])
        found = start_daughters(folder)
        self.assertEqual(sorted(found), ["Met", "MetB", "MetC", "MetD"])
        self.assertAlmostEqual(found["Met"], 1.88296, places=4)
        self.assertAlmostEqual(found["MetB"], 1.88296, places=4)
        self.assertIsNone(found["MetC"])
        self.assertIsNone(found["MetD"])
        self.assertIn("MetC not judged after it", twin_notes("daily", folder))
        # Water that starts without substance forms nothing otherwise.
        text = (folder / "run1.lmx").read_text()
        (folder / "run1.lmx").write_text(text.replace("1 ConSysWatIni", "0 ConSysWatIni"))
        self.assertEqual(start_daughters(folder), {})

    def test_daily_twin_twas_of_daughters_the_first_day_forms_otherwise(self):
        # The TWA-1d of Other from the second day on (its period begins at 02-Jan-2000): 1.0
        # under hourly input; under daily input 1.2 and 1.4 part by 0.2 and 0.4, within
        # 0.26493 x 1.4 + 5 % of 1.0 = 0.42090; 1.45 parts by 0.45, beyond
        # 0.26493 x 1.45 + 0.05 = 0.43415.
        head = "*Time     Date              ConWatTgt       TWA-1d\n"
        for twa, found in ((1.2, None), (1.4, None),
                           (1.45, "twin daily: run1_2.xpo at 03-Jan-2000-00h00")):
            with self.subTest(twa=twa):
                a, b = self.ramp_runs({}, {})
                for folder, value in ((a, 1.0), (b, twa)):
                    text = (folder / "run1.lmx").read_text().replace(
                        "table FraPrtDauWat (mol.mol-1)\nend_table\n",
                        "table FraPrtDauWat (mol.mol-1)\n0.5 Sub -> Other\nend_table\n")
                    (folder / "run1.lmx").write_text(
                        text + "91.2 MolEntTraWat_Sub\n1 ConSysWatIni\n"
                        "table Targets\nT1 1 01-Jan 31-Dec\nend_table\n")
                    (folder / "run1_2.xpo").write_text(
                        head + "2.0 03-Jan-2000-00h00 1.0 %.4E\n" % value)
                self.write_first_day(a, [276.0] * 24)
                self.assert_found(twin_verdict("daily", a, b), found)

    def test_daily_twin_day_means_to_their_printed_digits(self):
        # RealFormat f14.9 (seed 35070 case 19, MetB 4e-09 against 3.79167e-09): 9 hours of
        # 0.000000003 and 15 of 0.000000004 average 3.625e-9, each within 5e-10 of what it
        # printed; the daily run's 0.000000004 is 3.75e-10 above, beyond 5 % of the largest
        # (2e-10) but within it and both roundings (2e-10 + 5e-10 + 5e-10 = 1.2e-9);
        # 0.000000005 is 1.375e-9 above, beyond.
        for daily, found in (("0.000000004", None),
                             ("0.000000005", "twin daily: ConLiqWatLay_Sub, mean of 01-Jan")):
            a, b = self.ramp_runs({}, {})
            (a / "run1.out").write_text("".join(
                "  0.0 01-Jan-2000-%02dh30 ConLiqWatLay_Sub 0.00000000%d\n" % (
                    h, 3 if h < 9 else 4) for h in range(24)))
            (b / "run1.out").write_text(
                "  0.0 01-Jan-2000-12h00 ConLiqWatLay_Sub %s\n" % daily)
            self.assert_found(twin_verdict("daily", a, b), found)

    def test_compounds_fed_by_loading_files(self):
        # Sub is fed by a file, Met formed of it in the sediment, MetB of Met in the water;
        # Other is fed by none. Without the lateral terms in .out every compound counts where
        # a loading file lies beside the input, none where none does.
        folder = Path(self.tmp.name)
        (folder / "run1.lmx").write_text(
            "table compounds\nSub\nMet\nMetB\nOther\nend_table\n"
            "table FraPrtDauWat (mol.mol-1)\n0.5 Met -> MetB\nend_table\n"
            "table FraPrtDauSed (mol.mol-1)\n0.2 Sub -> Met\nend_table\n")
        (folder / "run1.out").write_text(
            "  0.0 01-Jan-2000-00h30 AmaDraWatLay_Sub 0.0 2.0E-03\n"
            "  0.0 01-Jan-2000-00h30 AmaRnoWatLay_Other 0.0 0.0\n"
            "  0.0 01-Jan-2000-00h30 ConLiqWatLay_Other 1.0 1.0\n")
        self.assertEqual(fed_compounds(folder), {"Sub", "Met", "MetB"})
        (folder / "run1.out").write_text("  0.0 01-Jan-2000-00h30 ConLiqWatLay_Other 1.0\n")
        self.assertEqual(fed_compounds(folder), set())
        (folder / "run1_4.k2l").write_text("")
        self.assertEqual(fed_compounds(folder), {"Sub", "Met", "MetB", "Other"})

    def test_scaled_twin_to_the_printed_digits(self):
        # Seed 9806 case 25 under f11.6: the case prints 0.000003, its twin of loads times 10
        # 0.000028. The case's value lies anywhere from 2.5e-6 to 3.5e-6, so 28e-6 is within
        # ten times it; printed in e-form (0.3000E-05 against 0.2800E-04) it is 7 % off.
        row = "    0.000  01-Mar-2012       ConLiqWatNLAvg_Sub    %s\n"
        for form, case, twin, found in (("f11.6", "0.000003", "0.000028", False),
                                         ("e12.4", "0.3000E-05", "0.2800E-04", True),
                                         ("f11.6", "0.000003", "0.000036", True)):
            with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
                for folder, value in ((a, case), (b, twin)):
                    (Path(folder) / "run1.lmx").write_text("%s RealFormat\n" % form)
                    (Path(folder) / "run1.out").write_text(row % value)
                verdict = compare_out(Path(a), Path(b), ("ConLiqWatNLAvg",), factor=10.0,
                                      relative=3e-3)
                self.assertEqual(verdict is not None, found, (form, case, twin, verdict))

    def test_day_means_of_hourly_rows(self):
        # Hour h of 01-Jan holds h and 2h (mean 11.5 and 23); 02-Jan only half a day (left out);
        # 03-Jan is printed per day, at noon.
        rows = ["  %.3f 01-Jan-2000-%02dh30 ConLiqWatLay_Sub %d %d" % ((h + 0.5) / 24, h, h, 2 * h)
                for h in range(24)]
        rows += ["  1.5 02-Jan-2000-%02dh30 ConLiqWatLay_Sub 1 1" % h for h in range(12)]
        rows += ["  2.5 03-Jan-2000-12h00 ConLiqWatLay_Sub 7 8"]
        folder = Path(self.tmp.name)
        (folder / "run1.out").write_text("\n".join(rows) + "\n")
        self.assertEqual(day_means(folder), {
            ("01-Jan-2000", "ConLiqWatLay_Sub"): [11.5, 23.0],
            ("03-Jan-2000", "ConLiqWatLay_Sub"): [7.0, 8.0]})

    def test_day_means_to_the_printed_digits(self):
        # Seed 35066 case 28 (f14.8): three hours of 0.00000002 and 21 of 0.00000001 g.m-3
        # mean 1.125e-8; the daily twin prints 0.00000001. Each printed value may hide up to
        # half its last decimal, 5e-9: the day's mean of the hours as much, the twin's too,
        # so 1e-8 lies 1.25e-9 off, within 1e-8 (the 5 % of the top 2e-8 is 1e-9 only), and
        # 0.00000002 lies 8.75e-9 off, within the two half units and 1e-9 (not within one);
        # 0.00000003 lies 1.875e-8 off: beyond. Under e14.6 the same numbers hold 7 digits:
        # 0.100000E-07 against 1.125e-8 is beyond.
        for form, twin, found in (("f14.8", "0.00000001", False), ("f14.8", "0.00000002", False),
                                  ("f14.8", "0.00000003", True),
                                  ("e14.6", "0.100000E-07", True)):
            with self.subTest(form=form, twin=twin), tempfile.TemporaryDirectory() as a, \
                    tempfile.TemporaryDirectory() as b:
                hours = ["0.00000002"] * 3 + ["0.00000001"] * 21
                if form == "e14.6":
                    hours = ["0.200000E-07"] * 3 + ["0.100000E-07"] * 21
                (Path(a) / "run1.out").write_text("".join(
                    "  0.1 03-Jan-2004-%02dh30 ConLiqWatLay_Sub %s\n" % (h, v)
                    for h, v in enumerate(hours)))
                (Path(b) / "run1.out").write_text("  2.5 03-Jan-2004-12h00 ConLiqWatLay_Sub "
                                                  "%s\n" % twin)
                for folder in (a, b):
                    (Path(folder) / "run1.lmx").write_text("%s RealFormat\n" % form)
                verdict, compared = compare_day_means(Path(a), Path(b), ("ConLiqWatLay",), 0.05)
                self.assertEqual(compared, 1)
                self.assertEqual(verdict is not None, found, verdict)


if __name__ == "__main__":
    unittest.main()
