"""The judges of .out by the definitions of its variables: the sediment layers' means by their
partitioning and isotherm, the target layer's three means against each other and against the
layers they average, the balances of each print interval (numbers worked out by hand)."""

import tempfile
import unittest
from pathlib import Path

from sweep.judge_out import (check_files_read, check_out_balances, check_out_sorption,
                             check_one_step_means, check_profiles,
                             check_sediment_layers,
                             check_target_against_layers, check_target_layer,
                             check_water_current, sediment_steps_per_print,
                             water_sorption)
from sweep.lmx import keyword_value, target_segments
from sweep.outputs import sediment_profile


def lmx(exponent=1.0, steps=3600, rho_rows=("0 800 0.1 0.5",), initial="0 0", target=0.01,
        option="Input"):
    """Two layers of 5 mm (0.01 m in two), their properties by depth; compound Sub with
    KomSed 100 L.kg-1 (times organic matter 0.1: 1e-5 m3.g-1)."""
    return "\n".join([
        "Hourly OptInp", "Input OptTimStp", "%s TimStpWat (s)" % steps,
        "%s TimStpSed (s)" % steps, "Hour OptDelTimPrn", "e14.6 RealFormat",
        "01-Jan-2000 TimStart", "01-Jan-2000 TimEnd", "%s OptSedProperties" % option,
        "%s ThiLayTgt (m)" % target, "table compounds", "Sub", "end_table",
        "100 KomSed_Sub (L.kg-1)", "%s ExpFreSed_Sub (-)" % exponent,
        "1 ConLiqRefSed_Sub (mg.L-1)", "table SedimentProfile", "ThiHor NumLay", "(m)",
        "0.01 2", "end_table", "table interpolate SedimentProperties",
        "z Rho CntOm ThetaSat", "(kg.m-3) (kg.kg-1) (m3.m-3)"] + list(rho_rows) + [
        "end_table", "table interpolate CntSysSedIni (mg.kg-1)", initial, "end_table"]) + "\n"


LOG = ("Sediment Profile:\nNode       ZBou          Z       DelZ     ThiLay  horiZon  output\n"
       "   1    -0.0050    -0.0025    -0.0050     0.0050      1       Yes\n"
       "   2    -0.0100    -0.0075                0.0050      1       Yes\n"
       "Waterbody: Ditch\n")


def row(hour, name, values, segment=None):
    return "    0.021  01-Jan-2000-%02dh30 %s_Sub   %s%s\n" % (
        hour, name, "" if segment is None else "%4d " % segment,
        " ".join("%.6E" % v for v in values))


class SedimentCase(unittest.TestCase):
    def assert_found(self, found, expected):
        """No finding where expected is None, else one that holds expected."""
        if expected is None:
            self.assertIsNone(found)
        else:
            self.assertIn(expected, found or "")

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, text, out):
        (self.folder / "run1.lmx").write_text(text)
        (self.folder / "run1.log").write_text(LOG)
        (self.folder / "run1.out").write_text(out)
        return text


class Profile(SedimentCase):
    def test_layers_and_properties_as_the_model_builds_them(self):
        # Rows at 0 and 0.01 m: the nodes at 2.5 and 7.5 mm take a quarter and three
        # quarters of the way from 800 to 1600 kg.m-3. Calculated porosity of 800 kg.m-3 and
        # organic matter 0.09: 1 - 800000 / 1400000 x 0.09 - 0.91 x 800000 / 2650000 =
        # 0.67385 (to 5 digits).
        text = lmx(rho_rows=("0 800 0.09 0.5", "0.01 1600 0.09 0.5"), option="Calculate",
                   initial="0.005 4")
        self.write(text, "")
        profile = sediment_profile(self.folder)
        self.assertEqual(profile.thickness, [0.005, 0.005])
        self.assertEqual(profile.rho, [1000.0, 1400.0])
        self.assertAlmostEqual(1 - 800000 / 1400000 * 0.09 - 0.91 * 800000 / 2650000, 0.67385,
                               places=5)
        expected = [1 - r * 1000 / 1.4e6 * 0.09 - 0.91 * r * 1000 / 2.65e6 for r in (1000, 1400)]
        self.assertEqual([round(t, 12) for t in profile.theta], [round(t, 12) for t in expected])
        self.assertEqual(profile.initial, [4.0, 4.0])
        self.assertEqual((profile.printed, profile.target), ([0, 1], 2))

    def test_sediment_steps_in_a_print_interval(self):
        cases = [(3600, 1), (600, 6), (97.387, None)]
        for steps, expected in cases:
            with self.subTest(steps=steps):
                self.assertEqual(sediment_steps_per_print(lmx(steps=steps)), expected)
        daily = lmx().replace("Hourly OptInp", "Daily OptInp").replace("Hour OptDelTimPrn",
                                                                        "Day OptDelTimPrn")
        self.assertEqual(sediment_steps_per_print(daily), 144)


class Layers(SedimentCase):
    def test_total_of_pore_water_and_sorbed(self):
        # Porosity 0.5 and 800 kg.m-3: ConSysSed = 0.5 x 2 + 800 x 0.02 = 17 g.m-3.
        for total, expected in ((17.0, None), (17.85, "run1.out: ConSysSed_Sub at 01-Jan-2000"
                                                        "-00h30, segment 1, layer 2")):
            with self.subTest(total=total):
                text = self.write(lmx(), row(0, "ConSysSed", [17.0, total], 1) +
                                  row(0, "ConLiqSed", [2.0, 2.0], 1) +
                                  row(0, "CntSorSed", [0.02, 0.02], 1))
                found = check_sediment_layers(self.folder, text)
                self.assert_found(found, expected)

    def test_far_below_the_layers_earlier_means_to_what_their_integration_leaves(self):
        # Linear: 0.01 g.kg-1 per g.m-3. A first hour of 1e-3 g.m-3 in the pore water holds
        # 0.5 x 1e-3 + 800 x 1e-5 = 8.5e-3 g.m-3; a second of 1e-12 g.m-3 holds 8.5e-12. A
        # mean is integrated over its own interval: each of the 61 additions an hour of steps
        # of 60 s (one more for a shortened last step) may lose half a unit of the last binary
        # digit of that hour's integral, 61 x 2^-52 x 8.5e-12 = 1.2e-25 g.m-3, not of the
        # first hour's (2 x 61 x 2^-52 x 8.5e-3 = 2.3e-16, which the model up to this version
        # kept: seed 34004 case 8 printed 8.15556e-13 for 8.15548e-13). So the second hour's
        # printed digits (e14.6) must hold: 2e-17 too much no longer passes, nor does 5 %.
        self.assertAlmostEqual(61 * 2.0 ** -52 * 8.5e-12 * 1e25, 1.15, places=2)
        for second, expected in ((8.50000e-12, None), (8.50002e-12, "run1.out: ConSysSed_Sub "
                                                                    "at 01-Jan-2000-01h30"),
                                 (8.925e-12, "run1.out: ConSysSed_Sub at 01-Jan-2000-01h30")):
            with self.subTest(second=second):
                text = self.write(lmx(steps=60), row(0, "ConSysSed", [8.5e-3, 8.5e-3], 1) +
                                  row(0, "ConLiqSed", [1e-3, 1e-3], 1) +
                                  row(0, "CntSorSed", [1e-5, 1e-5], 1) +
                                  row(1, "ConSysSed", [8.5e-12, second], 1) +
                                  row(1, "ConLiqSed", [1e-12, 1e-12], 1) +
                                  row(1, "CntSorSed", [1e-14, 1e-14], 1))
                self.assert_found(check_sediment_layers(self.folder, text), expected)

    def test_sorbed_content_of_a_pore_water_printed_zero_by_a_convex_isotherm(self):
        # KomSed 1e12 L.kg-1 times organic matter 0.1: 1e8 g.kg-1 per g.m-3. Freundlich 2 (reference 1 mg.L-1): f(c) =
        # 1e8 x c^2 g.kg-1. f12.5 prints 0.00000 for a pore water up to 5e-6 g.m-3, which
        # holds up to 1e8 x 2.5e-11 = 0.0025 g.kg-1, though the isotherm is flat at 0 (seed
        # 35023 case 2: 0.00027 beside 0.00000). One step an hour: the mean is the state.
        text = lmx(exponent=2.0).replace("100 KomSed_Sub", "1e12 KomSed_Sub").replace(
            "e14.6 RealFormat", "f12.5 RealFormat")
        for sorbed, expected in (("0.00200", None), ("0.00300", "CntSorSed_Sub at 01-Jan-2000-"
                                                                "00h30, segment 1, layer 1")):
            with self.subTest(sorbed=sorbed):
                self.write(text, "".join(
                    "    0.021  01-Jan-2000-00h30 %s_Sub    1 %12s%12s\n" % (name, value, value)
                    for name, value in (("ConLiqSed", "0.00000"), ("CntSorSed", sorbed))))
                self.assert_found(check_sediment_layers(self.folder, text), expected)

    def test_sorbed_content_by_the_isotherm(self):
        # KomSed 100 L.kg-1 times organic matter 0.1 is 1e-5 m3.g-1: 0.01 g.kg-1 per g.m-3.
        # Linear: 4 g.m-3 holds 0.04 g.kg-1 in every mean. Freundlich 0.5 (reference 1
        # mg.L-1): 0.01 x 4^0.5 = 0.02; a mean over steps of a concave isotherm lies below the
        # isotherm of the mean: 0.019 passes over six steps, not over one.
        cases = [(1.0, 600, 0.04, None), (1.0, 600, 0.042, "CntSorSed"),
                 (0.5, 600, 0.019, None), (0.5, 600, 0.021, "CntSorSed"),
                 (0.5, 3600, 0.019, "CntSorSed"), (0.5, 3600, 0.02, None)]
        for exponent, steps, sorbed, expected in cases:
            with self.subTest(exponent=exponent, steps=steps, sorbed=sorbed):
                text = self.write(lmx(exponent=exponent, steps=steps),
                                  row(0, "ConLiqSed", [4.0, 4.0], 1) +
                                  row(0, "CntSorSed", [sorbed, sorbed], 1))
                found = check_sediment_layers(self.folder, text)
                self.assert_found(found, expected)


class TargetLayer(SedimentCase):
    def test_the_three_means_of_one_bulk_density(self):
        # Both layers (the target, 0.01 m): sum of thickness x porosity 0.005 m, of thickness
        # x bulk density 8 kg.m-2: CntSedTgt = 0.005 / (0.01 x 800) x ConLiqSedTgt +
        # 8 / (0.01 x 800) x CntSorSedTgt = 6.25e-4 x 2 + 0.02 = 0.02125 g.kg-1.
        for content, expected in ((0.02125, None), (0.0223, "run1.out: CntSedTgt_Sub")):
            with self.subTest(content=content):
                text = self.write(lmx(), row(0, "CntSedTgt", [content]) +
                                  row(0, "ConLiqSedTgt", [2.0]) + row(0, "CntSorSedTgt", [0.02]))
                found = check_target_layer(self.folder, text)
                self.assert_found(found, expected)

    def test_the_three_means_of_layers_that_differ(self):
        # Bulk densities 1000 and 1400 kg.m-3 (nodes between rows 800 at 0 m and 1600 at
        # 0.01 m), porosity 0.5: sum of thickness x porosity 0.005 m, of thickness x density
        # 12 kg.m-2. Per layer the factors 0.005 / (0.01 x rho) are 5e-4 and 3.571e-4, and
        # 12 / (0.01 x rho) 1.2 and 0.857: CntSedTgt lies between 3.571e-4 x 2 + 0.857 x 0.02
        # = 0.01786 and 5e-4 x 2 + 1.2 x 0.02 = 0.025.
        rows = ("0 800 0.1 0.5", "0.01 1600 0.1 0.5")
        for content, expected in ((0.0179, None), (0.0249, None), (0.0178, "CntSedTgt"),
                                  (0.0252, "CntSedTgt")):
            with self.subTest(content=content):
                text = self.write(lmx(rho_rows=rows), row(0, "CntSedTgt", [content]) +
                                  row(0, "ConLiqSedTgt", [2.0]) + row(0, "CntSorSedTgt", [0.02]))
                found = check_target_layer(self.folder, text)
                self.assert_found(found, expected)

    def test_sorbed_content_against_pore_water_by_the_isotherm(self):
        # Layers alike: 0.01 g.kg-1 per g.m-3. Linear: ConLiqSedTgt 2 g.m-3 gives exactly
        # CntSorSedTgt 0.02. Freundlich 0.5 (reference 1 mg.L-1) of 4 g.m-3: at most
        # 0.01 x 4^0.5 = 0.02 (a concave isotherm of the mean); at least, with one step an
        # hour (each layer holds half the weight: no state above 8 g.m-3), 0.5 x 0.01 x 8^0.5
        # = 0.014142, with six steps (weights of 1/12: none above 48) 0.01 x 48^0.5 / 12 =
        # 0.0057735 (seed 35022 case 14: ConLiqSedTgt x0.95 at 1e-22 g.m-3 passed).
        cases = [(1.0, 3600, 2.0, 0.02, None), (1.0, 3600, 2.0, 0.021, "CntSorSedTgt_Sub"),
                 (1.0, 3600, 2.1, 0.02, "CntSorSedTgt_Sub"),
                 (0.5, 3600, 4.0, 0.019, None), (0.5, 3600, 4.0, 0.0205, "CntSorSedTgt_Sub"),
                 (0.5, 3600, 4.0, 0.0142, None), (0.5, 3600, 4.0, 0.014, "CntSorSedTgt_Sub"),
                 (0.5, 600, 4.0, 0.014, None), (0.5, 600, 4.0, 0.0058, None),
                 (0.5, 600, 4.0, 0.0057, "CntSorSedTgt_Sub")]
        for exponent, steps, pore, sorbed, expected in cases:
            with self.subTest(exponent=exponent, steps=steps, pore=pore, sorbed=sorbed):
                text = self.write(lmx(exponent=exponent, steps=steps),
                                  row(0, "ConLiqSedTgt", [pore]) +
                                  row(0, "CntSorSedTgt", [sorbed]))
                self.assert_found(check_target_layer(self.folder, text), expected)

    def test_a_step_late_against_the_layers_of_one_step_an_interval(self):
        # One sediment step an hour: the first hour's CntSedTgt is the start's (4 mg.kg-1 of
        # the parent: 0.004 g.kg-1); each later one the layers' mean of the hour before,
        # thickness over ThiLayTgt times ConSysSed over 800 kg.m-3: 0.5 x (8 + 12) / 800 =
        # 0.0125 g.kg-1.
        text = lmx(initial="0.005 4")
        out = row(0, "CntSedTgt", [0.004]) + row(0, "ConSysSed", [8.0, 12.0], 1)
        for later, expected in ((0.0125, None), (0.0131, "run1.out: CntSedTgt_Sub at "
                                                           "01-Jan-2000-01h30")):
            with self.subTest(later=later):
                self.write(text, out + row(1, "CntSedTgt", [later]) +
                           row(1, "ConSysSed", [9.0, 13.0], 1))
                found = check_target_against_layers(self.folder, text)
                self.assert_found(found, expected)
        self.write(text, row(0, "CntSedTgt", [0.0042]) + row(0, "ConSysSed", [8.0, 12.0], 1))
        self.assertIn("CntSedTgt_Sub at 01-Jan-2000-00h30", check_target_against_layers(
            self.folder, text) or "")

    def test_the_start_as_the_initial_conversion_leaves_it(self):
        # 10 mg.kg-1 at 800 kg.m-3 is 8 g.m-3 in all; Freundlich 0.1 (reference 1 mg.L-1):
        # 0.5 c + 8 c^0.1 = 8. The first pass turns it into pore water from c = 8 by
        # c = 8 / (0.5 + 8 c^-0.9) until a step moves c by less than 1e-4 of itself: the
        # 54th (by 9.24e-5) gives 0.6577406, while the isotherm's root is 0.6573577 (each
        # step shrinks the distance by 0.9 x the sorbed share, so the stop leaves 5.8e-4 of
        # it; seed 35014 case 19: 8.69384 against a root of 8.69244). The partitioning then
        # sorbs 0.01 x 0.6577406^0.1 = 0.009589710 g.kg-1 (of the root 0.009589151) and
        # sums the total again: 0.5 x 0.6577406 + 8 x 0.6577406^0.1 = 8.000638 g.m-3,
        # 0.01000080 g.kg-1 of CntSedTgt, not the 0.01 of the input. One step an hour: the
        # first hour's target means are that start (printed here to 7 digits).
        text = lmx(exponent=0.1, initial="0 10")
        start = {"ConLiqSedTgt": 0.6577406, "CntSorSedTgt": 0.009589710,
                 "CntSedTgt": 0.01000080}
        # 4e-5 g.m-3 (6e-5 of it) off the first pass is as wrong as the root.
        cases = [(None, None, None), ("ConLiqSedTgt", 0.6573577, "ConLiqSedTgt_Sub at 01-Jan"),
                 ("ConLiqSedTgt", 0.6577806, "ConLiqSedTgt_Sub at 01-Jan"),
                 ("CntSorSedTgt", 0.009589151, "CntSorSedTgt_Sub at 01-Jan"),
                 ("CntSedTgt", 0.01, "CntSedTgt_Sub at 01-Jan")]
        for name, value, expected in cases:
            with self.subTest(name=name, value=value):
                means = dict(start, **({name: value} if name else {}))
                self.write(text, "".join(row(0, n, [v]) for n, v in means.items()) + row(
                    0, "ConLiqSed", [0.66, 0.66], 1) + row(0, "CntSorSed", [0.0096, 0.0096], 1) +
                    row(0, "ConSysSed", [8.0, 8.0], 1))
                self.assert_found(check_target_against_layers(self.folder, text), expected)

    def test_states_at_the_print_times_from_the_start(self):
        # Six steps an hour, from none: the first hour's target mean 0.01 less the layers'
        # 0.0125 (ConSysSed 10 in both layers, 0.5 x 20 / 800) is the state at 01h00 over 6,
        # minus: 0.015. A state that rises and turns within the hour (seed 34007 case 3) has
        # means of 0.0129 and 0.0154 (ConSysSed 12.32): the same 0.015 at 01h00, below the
        # layers' mean, and sound. The second hour, 0.016 less 0.0165 (13.2), takes it on to
        # 0.018; a target of 0.0192 to 0.015 - 6 x 0.0027 = -0.0012, below zero; one of 0.002
        # leaves the five states within the hour 6 x 0.002 - 0.015 = -0.003 in all.
        text = lmx(steps=600)
        cases = [(0.01, 10.0, 0.016, None), (0.0129, 12.32, 0.016, None),
                 (0.01, 10.0, 0.0192, "run1.out: CntSedTgt_Sub at 01-Jan-2000-01h30"),
                 (0.0129, 12.32, 0.002, "run1.out: CntSedTgt_Sub at 01-Jan-2000-01h30")]
        for first, layers, second, expected in cases:
            with self.subTest(first=first, second=second):
                self.write(text, row(0, "CntSedTgt", [first]) +
                           row(0, "ConSysSed", [layers, layers], 1) +
                           row(1, "CntSedTgt", [second]) + row(1, "ConSysSed", [13.2, 13.2], 1))
                found = check_target_against_layers(self.folder, text)
                self.assert_found(found, expected)


WATER_TERMS = ("AmaTraWatLay AmaVolWatLay AmaForWatLay AmaSedInWatLay AmaSedOutWatLay "
               "AmaDwnWatLay AmaUpsWatLay AmaDrfWatLay AmaAtmDepWatLay AmaDraWatLay "
               "AmaRnoWatLay").split()


def water_rows(hour, mass, terms):
    """A print interval's rows of the water's mass and its terms (the others 0)."""
    return row(hour, "AmaWatLay", [mass]) + "".join(
        row(hour, name, [terms.get(name, 0.0)]) for name in WATER_TERMS)


SUM = ("* Monthly mass balance terms (g) in water system of    100.00 m for compound:   Sub\n"
       "* Year   Month    DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra      AmaRnO"
       "   AmaSedIn    AmaSedOut      AmaDwn      AmaUps      AmaTra      AmaFor      AmaVol\n"
       "* ------\n"
       "  2000   Jan  %s  1000.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000"
       "  0.0000  0.0000  0.0000  0.0000\n")


class Balances(SedimentCase):
    def test_the_first_interval_from_the_start_masses_of_the_summary(self):
        # .sum books 1000 g at the start: a first hour that drifts 50 g in and carries 20 g
        # out ends at 1030 g; 1031.5 g is 1.5 g that nothing booked.
        text = lmx().replace("Input OptTimStp", "Input OptTimStp\n1 ExpFreSusSol_Sub (-)")
        for mass, expected in ((1030.0, None), (1031.5, "AmaWatLay of Sub changes by 31.5")):
            with self.subTest(mass=mass):
                self.write(text, water_rows(0, mass, {"AmaDrfWatLay": 50.0,
                                                      "AmaDwnWatLay": -20.0}))
                (self.folder / "run1.sum").write_text(SUM % "30.0000")
                self.assert_found(check_out_balances(self.folder), expected)

    def test_freundlich_water_within_its_iteration_of_what_the_interval_held(self):
        # A drift of 3e6 g an hour earlier washed out; the second hour holds 10 g at its start
        # and books 5 g out: under Freundlich sorption (ExpFreSusSol 0.9) the iteration keeps
        # the mass to 1e-7 of what the hour held (10 + 5 g), not of the run's largest term.
        text = lmx().replace("Input OptTimStp", "Input OptTimStp\n0.9 ExpFreSusSol_Sub (-)")
        first = water_rows(0, 10.0, {"AmaDrfWatLay": 3e6, "AmaDwnWatLay": -3e6 + 10.0 - 1000.0})
        for mass, expected in ((5.0, None), (5.3, "AmaWatLay of Sub changes by -4.7")):
            with self.subTest(mass=mass):
                self.write(text, first + water_rows(1, mass, {"AmaDwnWatLay": -5.0}))
                (self.folder / "run1.sum").write_text(SUM % "-990.0000")
                self.assert_found(check_out_balances(self.folder), expected)

    def test_the_change_of_the_printed_balance_error(self):
        # .sum books 1000 g at the start (error none); a first hour drifts 3e6 g in and
        # carries 3000990 g out: 10 g, error 1000 + 3e6 - 3000990 - 10 = 0. The second hour
        # carries 5 g out: 5 g left. A mass of 5.0003 g beside an unchanged error leaves
        # 3e-4 g that neither the terms nor the error book (the run's largest term, 3e6 g,
        # hides it from the balance by itself: 1e-9 of it is 3e-3 g); the error telling
        # -3e-4 g closes it, one of 1e-4 g beside a closed balance does not. The second hour's
        # numbers print to 5e-6 g (e14.6): 1.5e-5 g and the doubles' digits of what passed,
        # 64 x 2.2e-16 x 6000995 g = 8.4e-8 g, are allowed.
        text = lmx().replace("Input OptTimStp", "Input OptTimStp\n1 ExpFreSusSol_Sub (-)")
        first = water_rows(0, 10.0, {"AmaDrfWatLay": 3e6, "AmaDwnWatLay": -3000990.0}) + row(
            0, "AmaErrWatLay", [0.0])
        for mass, error, expected in ((5.0, 0.0, None), (5.0003, 0.0, "AmaWatLay of Sub up "
                                                                     "to 01-Jan-2000-01h30"),
                                      (5.0003, -3e-4, None), (5.0, 1e-4, "AmaErrWatLay "
                                                                          "changes by 0.0001")):
            with self.subTest(mass=mass, error=error):
                self.write(text, first + water_rows(1, mass, {"AmaDwnWatLay": -5.0}) +
                           row(1, "AmaErrWatLay", [error]))
                (self.folder / "run1.sum").write_text(SUM % "-995.0000")
                self.assert_found(check_out_balances(self.folder), expected)

    def test_a_first_interval_from_a_start_without_the_compound(self):
        # The first compound starts with none in the sediment (CntSysSedIni 0): .sum's
        # 0.0000 g is exactly none, not up to 5e-5 g. An hour that takes 8.76e-4 g into the
        # sediment ends with that much; 8.32e-4 g booked beside it leaves 4.4e-5 g.
        text = lmx()
        sediment = ("AmaTraSed AmaForSed AmaWatLayInSed AmaWatLayOutSed AmaDwnSed "
                    "AmaErsSed").split()
        total = ("* Monthly mass balance terms (g) in sediment of    100.00 m for compound:   "
                 "Sub\n* Year   Month    DelAmaSed   AmaIniSed   AmaErs   AmaWatIn   AmaWatOut"
                 "\n* ------\n  2000   Jan  0.0009  0.0000  0.0000  0.0000  0.0009\n")
        for booked, expected in ((8.76e-4, None), (8.32e-4, "AmaSed of Sub up to "
                                                           "01-Jan-2000-00h30")):
            with self.subTest(booked=booked):
                self.write(text, row(0, "AmaSed", [8.76e-4]) + "".join(row(0, name, [
                    booked if name == "AmaWatLayOutSed" else 0.0]) for name in sediment) +
                    row(0, "AmaErrSed", [0.0]))
                (self.folder / "run1.sum").write_text(total)
                self.assert_found(check_out_balances(self.folder), expected)


# A ditch of 100 m in 4 segments, 1 m wide with sides of slope 1, 0.5 m deep under a constant
# flow: each segment's cross-section 0.5 + 0.25 = 0.75 m2, 18.75 m3 of water.
DITCH = "\n".join([
    "Hourly OptInp", "Hour OptDelTimPrn", "e14.6 RealFormat", "01-Jan-2000 TimStart",
    "01-Jan-2000 TimEnd", "WaterCourse OptWaterSystemType", "Constant OptFloWat",
    "0.5 DepWat (m)", "All OptOutputDistances", "2 ConSysWatIni (g.m-3)", "30 StaDstTgtCon (m)",
    "100 EndDstTgtCon (m)", "table compounds", "Sub", "end_table", "table WaterBody",
    "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer", "(m) (-) (m) (-) (m)", "100 4 1 1 0.1",
    "end_table", "DriftOnly OptLoa", "table Loadings", "%s", "end_table"]) + "\n"


def current(stamp, name, values):
    return "    0.042  %s %s_Sub   %s\n" % (stamp, name, " ".join("%.6E" % v for v in values))


class TargetStretch(unittest.TestCase):
    def test_the_segments_that_hold_the_stretch(self):
        # docs/limnex.md: on 100 m in 4 segments 0-100 m is the whole ditch, 30-100 m and
        # 25-100 m segments 2 to 4, 50-100 m 3 and 4, 30-45 m segment 2, 100-100 m segment 4.
        cases = [(0, 100, (1, 4)), (30, 100, (2, 4)), (25, 100, (2, 4)), (50, 100, (3, 4)),
                 (30, 45, (2, 2)), (100, 100, (4, 4)), (0, 25, (1, 1)), (0, 0, (1, 1))]
        for start, end, expected in cases:
            with self.subTest(start=start, end=end):
                text = "%s StaDstTgtCon\n%s EndDstTgtCon\n" % (start, end)
                self.assertEqual(target_segments(text, 100.0, 4), expected)


class WaterCurrent(SedimentCase):
    def test_dissolved_amount_and_stretch_average_of_the_current_concentrations(self):
        # Concentrations 1, 2, 3, 4 g.m-3 in segments of 18.75 m3: AmaLiqWatLay 187.5 g; the
        # stretch 30-100 m (segments 2 to 4, equal water) averages 3 g.m-3. At the start every
        # segment holds ConSysWatIni, 2 g.m-3.
        start = current("01-Jan-2000", "ConLiqWatLayCur", [2.0] * 4)
        cases = [(187.5, 3.0, 2.0, None), (196.9, 3.0, 2.0, "AmaLiqWatLay_Sub at 01-Jan-2000-01h00"),
                 (187.5, 3.15, 2.0, "ConLiqWatNLAvg_Sub at 01-Jan-2000-01h00"),
                 (187.5, 3.0, 2.1, "ConLiqWatLayCur_Sub at the start")]
        # A system of kind Constant takes the constant flow through the same sections.
        kind = DITCH.replace("WaterCourse OptWaterSystemType", "Constant OptWaterSystemType")
        cases += [(amount, average, initial, expected, kind) for amount, average, initial,
                  expected in cases if average == 3.0]
        for amount, average, initial, expected, *body in cases:
            ditch = (body or [DITCH])[0]
            with self.subTest(amount=amount, average=average, initial=initial,
                              kind=keyword_value(ditch, "OptWaterSystemType")):
                text = self.write(ditch % "02-Jan-2000 1 100 0 100", current(
                    "01-Jan-2000", "ConLiqWatLayCur", [initial] * 4) + current(
                    "01-Jan-2000-01h00", "ConLiqWatLayCur", [1.0, 2.0, 3.0, 4.0]) + current(
                    "01-Jan-2000-01h00", "ConLiqWatNLAvg", [average]) + current(
                    "01-Jan-2000-00h30", "AmaLiqWatLay", [amount]))
                self.assert_found(check_water_current(self.folder, text), expected)
        # A drift at the print time is in the concentrations printed then, not yet in the
        # amount, which the step after it books.
        text = self.write(DITCH % "01-Jan-2000-01h00 1 100 0 100", start + current(
            "01-Jan-2000-01h00", "ConLiqWatLayCur", [1.0, 2.0, 3.0, 4.0]) + current(
            "01-Jan-2000-00h30", "AmaLiqWatLay", [150.0]))
        self.assertIsNone(check_water_current(self.folder, text))


    def test_the_whole_amount_of_the_current_concentrations_with_their_sorbed_parts(self):
        # Without AmaLiqWatLay the whole amount AmaWatLay holds the sorbed parts too: the
        # sums of test_the_whole_amount_with_its_sorbed_parts (Profiles), 198.082 g under
        # linear sorption, 194.469 g under Freundlich 0.5, of 1, 2, 3, 4 g.m-3.
        sorption = "\n".join([
            "100 ConSus (g.m-3)", "0.5 CntOmSusSol (kg.kg-1)", "10 AmaMphWatLay (g.m-2)",
            "1000 KomSusSol_Sub (L.kg-1)", "%s ExpFreSusSol_Sub (-)",
            "1 ConLiqRefSusSol_Sub (mg.L-1)", "200 CofSorMph_Sub (L.kg-1)"]) + "\n"
        cases = [(1.0, 198.0821, 3.0, None),
                 (1.0, 198.0821, 3.15, "ConLiqWatLayCur_Sub at 01-Jan-2000-01h00"),
                 (1.0, 207.9861, 3.0, "AmaWatLay_Sub 207.986"),
                 (0.5, 194.4692, 3.0, None),
                 (0.5, 194.4692, 2.85, "ConLiqWatLayCur_Sub at 01-Jan-2000-01h00")]
        for exponent, whole, third, expected in cases:
            with self.subTest(exponent=exponent, whole=whole, third=third):
                text = self.write(DITCH % "02-Jan-2000 1 100 0 100" + sorption % exponent,
                                  current("01-Jan-2000-01h00", "ConLiqWatLayCur",
                                          [1.0, 2.0, third, 4.0]) +
                                  current("01-Jan-2000-00h30", "AmaWatLay", [whole]))
                self.assert_found(check_water_current(self.folder, text), expected)
        # A drift at 01h00 is in the concentrations printed then, not yet in AmaWatLay (150 g
        # before it), which the hour beginning then books as AmaDrfWatLay: 48.0821 g make the
        # linear 198.082 g; 40 g leave 8.08 g that the concentrations hold and no amount does,
        # as does a 5 % change of segment 3; the dissolved amount alone does not give the
        # drift's sorbed part.
        for drift, third, expected in ((48.0821, 3.0, None),
                                       (40.0, 3.0, "holds 198.082 g; AmaWatLay_Sub 190"),
                                       (48.0821, 3.15, "ConLiqWatLayCur_Sub at 01-Jan-2000-01h00")):
            with self.subTest(drift=drift, third=third):
                text = self.write(DITCH % "01-Jan-2000-01h00 1 100 0 100" + sorption % 1.0,
                                  current("01-Jan-2000-01h00", "ConLiqWatLayCur",
                                          [1.0, 2.0, third, 4.0]) +
                                  current("01-Jan-2000-00h30", "AmaWatLay", [150.0]) +
                                  current("01-Jan-2000-00h30", "AmaLiqWatLay", [142.0]) +
                                  current("01-Jan-2000-01h30", "AmaDrfWatLay", [drift]))
                self.assert_found(check_water_current(self.folder, text), expected)
        # The drift as .out prints it, to two decimals (48.08 of the 48.0821 g the
        # concentrations hold with their sorbed parts): the amount then is known to half a unit
        # of the drift's last digit and of AmaWatLay's, 0.005 + 5e-5 g, which holds 198.082.
        for drift, third, expected in (("48.08", 3.0, None), ("48.07", 3.0, "AmaWatLay_Sub 198.07"),
                                       ("48.08", 3.15, "ConLiqWatLayCur_Sub at 01-Jan-2000-01h00")):
            with self.subTest(printed_drift=drift, third=third):
                text = self.write(DITCH % "01-Jan-2000-01h00 1 100 0 100" + sorption % 1.0,
                                  current("01-Jan-2000-01h00", "ConLiqWatLayCur",
                                          [1.0, 2.0, third, 4.0]) +
                                  current("01-Jan-2000-00h30", "AmaWatLay", [150.0]) +
                                  "    0.042  01-Jan-2000-01h30 AmaDrfWatLay_Sub   %s    \n"
                                  % drift)
                self.assert_found(check_water_current(self.folder, text), expected)


class WeirSorption(unittest.TestCase):
    def test_the_macrophytes_of_a_weir_reach_take_its_printed_depth_with_its_rounding(self):
        # A weir reach of SORAM: the macrophytes sit on the perimeter of the start-up depth at
        # the weir, 0.10399E+01 m (half a unit 5e-5 m): 1 + 2 x 1.0399 x sqrt(2) = 3.9412814 m,
        # give or take 2 x sqrt(2) x 5e-5 = 1.4142e-4 m; 10 g.m-2 x 200 L.kg-1 x 1e-6 of it per
        # g.m-3 dissolved: 0.007882277 to 0.007882848 g.m-1 (the allowance taken 1.01 times).
        text = (DITCH.replace("Constant OptFloWat", "Variable OptFloWat") % "" +
                "SORAM CallingProgram\n0 ConSus (g.m-3)\n0.5 CntOmSusSol (kg.kg-1)\n"
                "10 AmaMphWatLay (g.m-2)\n1000 KomSusSol_Sub (L.kg-1)\n1 ExpFreSusSol_Sub (-)\n"
                "200 CofSorMph_Sub (L.kg-1)\n")
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "run1.hyd").write_text(
                "    0.000 01-Jan-2000         0.30069E-07  0.11844E-01  0.10399E+01\n")
            _, (least, most) = water_sorption(Path(folder), text, "Sub")
        self.assertAlmostEqual(least, 0.007882277, places=9)
        self.assertAlmostEqual(most, 0.007882848, places=9)


class OneStepMeans(SedimentCase):
    def test_a_mean_of_one_water_step_is_the_state_at_its_end(self):
        # Steps of the input of 3600 s under hourly prints: the mean of each hour is the value
        # at the end of its one step. The hour to 02h00 holds 1, 2, 3, 4 g.m-3 at its end; a
        # mean of segment 3 of 3.15 g.m-3 (5 % above 3) is found; under steps of 1800 s the
        # mean is (c(01h30) + c(02h00)) / 2, which the end alone does not give; a drift at
        # 02h00 is in the state printed then and in no step's end.
        ends = [1.0, 2.0, 3.0, 4.0]
        cases = [(3600, "02-Jan-2000 1 100 0 100", [1.0, 2.0, 3.0, 4.0], None),
                 (3600, "02-Jan-2000 1 100 0 100", [1.0, 2.0, 3.15, 4.0],
                  "ConLiqWatLay_Sub at 01-Jan-2000-01h30, value 3: 3.15"),
                 (3600, "02-Jan-2000 1 100 0 100", [0.95, 2.0, 3.0, 4.0],
                  "ConLiqWatLay_Sub at 01-Jan-2000-01h30, value 1: 0.95"),
                 # A unit of the last digit apart: half a unit of each.
                 (3600, "02-Jan-2000 1 100 0 100", [1.000001, 2.0, 3.0, 4.0], None),
                 (3600, "02-Jan-2000 1 100 0 100", [1.000002, 2.0, 3.0, 4.0],
                  "ConLiqWatLay_Sub at 01-Jan-2000-01h30, value 1: 1"),
                 (1800, "02-Jan-2000 1 100 0 100", [1.0, 2.0, 3.15, 4.0], None),
                 (3600, "01-Jan-2000-02h00 1 100 0 100", [1.0, 2.0, 3.15, 4.0], None)]
        for step, loading, means, expected in cases:
            with self.subTest(step=step, loading=loading, means=means):
                text = self.write(DITCH % loading + "Input OptTimStp\n%d TimStpWat (s)\n" % step,
                                  current("01-Jan-2000-01h00", "ConLiqWatLayCur", [5.0] * 4) +
                                  current("01-Jan-2000-00h30", "ConLiqWatLay", [5.0] * 4) +
                                  current("01-Jan-2000-02h00", "ConLiqWatLayCur", ends) +
                                  current("01-Jan-2000-01h30", "ConLiqWatLay", means))
                self.assert_found(check_one_step_means(self.folder, text), expected)


class WaterSorption(SedimentCase):
    def text(self, exponent):
        # Suspended solids 100 g.m-3 of organic matter 0.5, KomSusSol 1000 L.kg-1: under linear
        # sorption 0.5 g.kg-1 per g.m-3 dissolved; macrophytes CofSorMph 200 L.kg-1, 0.2
        # g.kg-1 per g.m-3, 10 g.m-2 on the wetted perimeter 1 + 2 x 0.5 x 2^0.5 = 2.41421 m
        # over the cross-section 0.75 m2.
        return DITCH % "02-Jan-2000 1 100 0 100" + "\n".join([
            "100 ConSus (g.m-3)", "0.5 CntOmSusSol (kg.kg-1)", "10 AmaMphWatLay (g.m-2)",
            "1000 KomSusSol_Sub (L.kg-1)", "%s ExpFreSusSol_Sub (-)" % exponent,
            "1 ConLiqRefSusSol_Sub (mg.L-1)", "200 CofSorMph_Sub (L.kg-1)"]) + "\n"

    def test_macrophytes_and_the_total_under_freundlich_sorption(self):
        # Dissolved 4 g.m-3: macrophytes 0.8 g.kg-1 under any isotherm. Freundlich 0.5: the
        # isotherm gives 0.5 x 4^0.5 = 1 g.kg-1, a mean of it at most that. The total:
        # 4 + 100 x 0.95 / 1000 + 10 x 2.41421 x 0.8 / 1000 / 0.75 = 4.12075 g.m-3 where the
        # suspended solids' mean is 0.95 g.kg-1.
        perimeter = 1 + 2 * 0.5 * 2 ** 0.5
        total = 4 + 100 * 0.95 / 1000 + 10 * perimeter * 0.8 / 1000 / 0.75
        self.assertAlmostEqual(total, 4.12075, places=5)
        cases = [(0.8, 0.95, total, None), (0.84, 0.95, total, "CntSorMph_Sub"),
                 (0.8, 1.05, total, "CntSorSusSol_Sub"), (0.8, 0.95, 1.05 * total,
                                                          "ConSysWatLay_Sub")]
        for mph, suspended, system, expected in cases:
            with self.subTest(mph=mph, suspended=suspended, system=system):
                out = "".join(current("01-Jan-2000-00h30", name, [v] * 4) for name, v in (
                    ("DepWat", 0.5), ("ConLiqWatLay", 4.0), ("CntSorMph", mph),
                    ("CntSorSusSol", suspended), ("ConSysWatLay", system)))
                text = self.write(self.text(0.5), out.replace("DepWat_Sub", "DepWat"))
                self.assert_found(check_out_sorption(self.folder, text), expected)


    def test_far_below_the_peak_under_the_shortest_steps(self):
        # Linear sorption: CntSorMph 0.2 g.kg-1 per g.m-3 dissolved. After a first hour of 1
        # g.m-3 the dissolved mean is 1e-9 g.m-3, CntSorMph 2.1e-10 g.kg-1, 5 % above 2e-10.
        # Each hour's mean is integrated over that hour alone: each of its water steps may lose
        # half a unit of the last binary digit of that hour's integral and of its time, so
        # under calculated steps as short as 0.01 s (360001 an hour) the dissolved mean keeps
        # at most 360001 x 2^-52 x 1e-9 g.m-3 = 8.0e-20 g.m-3 of rounding, whatever the hour
        # before held: the change (1e-11 g.kg-1) shows under either option.
        self.assertAlmostEqual(360001 * 2.0 ** -52 * 1e-9 * 1e20, 7.99, places=2)
        base = self.text(1.0)
        for option in ("Input", "Calc"):
            with self.subTest(option=option):
                out = "".join(current(stamp, name, [v] * 4) for stamp, name, v in (
                    ("01-Jan-2000-00h30", "DepWat", 0.5),
                    ("01-Jan-2000-00h30", "ConLiqWatLay", 1.0),
                    ("01-Jan-2000-00h30", "CntSorMph", 0.2),
                    ("01-Jan-2000-01h30", "DepWat", 0.5),
                    ("01-Jan-2000-01h30", "ConLiqWatLay", 1e-9),
                    ("01-Jan-2000-01h30", "CntSorMph", 2.1e-10)))
                text = self.write(base + "%s OptTimStp\n60 TimStpWat (s)\n" % option,
                                  out.replace("DepWat_Sub", "DepWat"))
                self.assert_found(check_out_sorption(self.folder, text),
                                  "CntSorMph_Sub at 01-Jan-2000-01h30")
                # The same hour as the definition has it passes.
                text = self.write(text, out.replace("2.100000E-10", "2.000000E-10").replace(
                    "DepWat_Sub", "DepWat"))
                self.assertIsNone(check_out_sorption(self.folder, text))

    def test_the_last_segments_perimeter_under_a_variable_flow(self):
        # A ZENTRO course under a variable flow gives every segment the wetted perimeter of its
        # last one as the hydrology phase left it: at the last record's depth where the run
        # computed the hydrology (OnLine), at the start-up depth where it replays a stored
        # file (OffLine). Over the hour to 02h00 segments 1 to 3 deepen from 0.5 to 1 m
        # (cross-sections 0.75 and 2 m2), the last stays at 0.5 m (0.75 m2). Linear sorption:
        # 1 + 100 x 1000 x 0.5 x 1e-6 = 1.05, the macrophytes 10 x 200 x 1e-6 = 2e-3 per
        # perimeter over cross-section; dissolved 4 g.m-3. A perimeter of 0.5 m deep,
        # 1 + 2 x 0.5 x 2^0.5 = 2.41421 m: segments 1 to 3 between 4 x (1.05 + 2e-3 x 2.41421
        # / 2) = 4.20966 and 4 x (1.05 + 2e-3 x 2.41421 / 0.75) = 4.22575 g.m-3, the last
        # 4.22575. One of 1 m deep, 1 + 2 x 2^0.5 = 3.82843 m: 4.21531 to 4.24084, the last
        # 4.24084.
        low = 4 * (1.05 + 2e-3 * (1 + 2 ** 0.5) / 2)
        high = 4 * (1.05 + 2e-3 * (1 + 2 ** 0.5) / 0.75)
        self.assertAlmostEqual(low, 4.20966, places=5)
        self.assertAlmostEqual(high, 4.22575, places=5)
        self.assertAlmostEqual(4 * (1.05 + 2e-3 * (1 + 2 * 2 ** 0.5) / 2), 4.21531, places=5)
        self.assertAlmostEqual(4 * (1.05 + 2e-3 * (1 + 2 * 2 ** 0.5) / 0.75), 4.24084,
                               places=5)
        text = self.text(1.0).replace("Constant OptFloWat", "Variable OptFloWat")

        def hyd(last):
            # The records of the day: the depth 0.5 m, the last two at last.
            rows = []
            for h in range(25):
                date = "02-Jan-2000" if h == 24 else "01-Jan-2000-%02dh00" % h
                date = "01-Jan-2000" if h == 0 else date
                rows.append("    0.000 %s  0.1000 0.1000 0.1000 0.1000 0.1000  %.4f" % (
                    date, last if h >= 23 else 0.5))
            return "* Time Date Qbou(0)\n" + "\n".join(rows) + "\n"

        shallow, deep = [4.215, 4.215, 4.215, 4.2258], [4.23, 4.23, 4.23, 4.2408]
        cases = [("OnLine", 0.5, shallow, None),
                 ("OnLine", 0.5, [4.2388, 4.215, 4.215, 4.2258], "ConSysWatLay_Sub at "
                                                                 "01-Jan-2000-01h30, value 1"),
                 ("OnLine", 0.5, [4.215, 4.215, 4.215, 4.0], "ConSysWatLay_Sub at "
                                                             "01-Jan-2000-01h30, value 4"),
                 ("OnLine", 1.0, deep, None),
                 ("OnLine", 1.0, shallow, "ConSysWatLay_Sub at 01-Jan-2000-01h30, value 4"),
                 ("OffLine", 1.0, shallow, None),
                 ("OffLine", 1.0, deep, "ConSysWatLay_Sub at 01-Jan-2000-01h30, value 1")]
        for option, last, system, expected in cases:
            with self.subTest(option=option, last=last, system=system):
                out = "".join(current(stamp, name, values) for stamp, name, values in (
                    ("01-Jan-2000", "DepWat", [0.5] * 4),
                    ("01-Jan-2000-00h30", "DepWat", [0.5] * 4),
                    ("01-Jan-2000-00h30", "ConLiqWatLay", [4.0] * 4),
                    ("01-Jan-2000-01h30", "DepWat", [1.0, 1.0, 1.0, 0.5]),
                    ("01-Jan-2000-01h30", "ConLiqWatLay", [4.0] * 4),
                    ("01-Jan-2000-01h30", "ConSysWatLay", system)))
                lmx = "ZENTRO CallingProgram\n%s OptHyd\n" % option + text
                self.write(lmx, out.replace("DepWat_Sub", "DepWat"))
                (self.folder / "run1.hyd").write_text(hyd(last))
                self.assert_found(check_out_sorption(self.folder, lmx), expected)


class Profiles(SedimentCase):
    def test_along_the_course(self):
        # The profile taken at 01h00 is dated half an hour before. Segment centres 12.5 to
        # 87.5 m, the constant flow's depth 0.5 m, the temperature file's 290.15 K (17 degC),
        # ConLiqWatLayCur 1 to 4 g.m-3 (in 18.75 m3 each: AmaLiqWatLay 187.5 g).
        rows = [[12.5, 0.5, 17.0, 1.0], [37.5, 0.5, 17.0, 2.0], [62.5, 0.5, 17.0, 3.0],
                [87.5, 0.5, 17.0, 4.0]]
        cases = [(None, None, None), ((0, 0), 13.125, "segment 1, value 1"),
                 ((1, 1), 0.525, "segment 2, value 2"), ((2, 2), 17.85, "segment 3, value 3"),
                 ((3, 3), 4.2, "segment 4, value 4")]
        for where, value, expected in cases:
            with self.subTest(where=where):
                changed = [list(r) for r in rows]
                if where:
                    changed[where[0]][where[1]] = value
                out = current("01-Jan-2000-01h00", "ConLiqWatLayCur", [1.0, 2.0, 3.0, 4.0]) + \
                    "".join(current("01-Jan-2000-00h30", "XProfile", r) for r in changed)
                text = self.write(DITCH % "02-Jan-2000 1 100 0 100", out)
                (self.folder / "run1.tem").write_text("    0.042 01-Jan-2000-01h00   290.150\n")
                self.assert_found(check_profiles(self.folder, text), expected)
        # Without ConLiqWatLayCur the dissolved amount ties the profile's concentrations.
        text = self.write(DITCH % "02-Jan-2000 1 100 0 100", current(
            "01-Jan-2000-00h30", "AmaLiqWatLay", [196.9]) + "".join(
            current("01-Jan-2000-00h30", "XProfile", r) for r in rows))
        self.assertIn("AmaLiqWatLay_Sub 196.9", check_profiles(self.folder, text) or "")
        # A drift at the profile's moment is in its concentrations, not yet in the amount.
        text = self.write(DITCH % "01-Jan-2000-01h00 1 100 0 100", current(
            "01-Jan-2000-00h30", "AmaLiqWatLay", [196.9]) + "".join(
            current("01-Jan-2000-00h30", "XProfile", r) for r in rows))
        self.assertIsNone(check_profiles(self.folder, text))

    def test_the_whole_amount_with_its_sorbed_parts(self):
        # Where .out prints AmaWatLay and no AmaLiqWatLay the profile's concentrations hold the
        # sorbed parts too. Segments of 25 m at 0.5 m (0.75 m2, wetted perimeter
        # 1 + 2 x 0.5 x 2^0.5 = 2.41421 m), ConLiqWatLayCur 1 to 4 g.m-3 (sum 10): dissolved
        # 10 x 0.75 x 25 = 187.5 g; suspended solids 100 g.m-3 of organic matter 0.5 under
        # KomSusSol 1000 L.kg-1, linear: 100 x 1000 x 0.5 x 1e-6 = 0.05 of it, 9.375 g;
        # macrophytes 10 g.m-2 x 200 L.kg-1 x 1e-6 x 2.41421 m x 25 m x 10 g.m-3 = 1.20711 g;
        # 198.082 g in all. Freundlich 0.5 (reference 1 g.m-3): the solids hold
        # 100 x 1e-3 x 0.5 x c^0.5 g.m-3, over the segments' water 0.05 x (1 + 2^0.5 + 3^0.5
        # + 2) x 0.75 x 25 = 5.76212 g: 194.469 g in all.
        perimeter = 1 + 2 * 0.5 * 2 ** 0.5
        linear = 187.5 + 9.375 + 2e-3 * perimeter * 25 * 10
        self.assertAlmostEqual(linear, 198.0821, places=4)
        roots = 1 + 2 ** 0.5 + 3 ** 0.5 + 2
        self.assertAlmostEqual(187.5 + 0.05 * roots * 0.75 * 25 + 2e-3 * perimeter * 250,
                               194.4692, places=4)
        rows = [[12.5, 0.5, 17.0, 1.0], [37.5, 0.5, 17.0, 2.0], [62.5, 0.5, 17.0, 3.0],
                [87.5, 0.5, 17.0, 4.0]]
        cases = [(1.0, 198.0821, 3.0, None), (1.0, 198.0821, 3.15, "AmaWatLay_Sub 198.082"),
                 (1.0, 1.05 * 198.082, 3.0, "AmaWatLay_Sub 207.986"),
                 (0.5, 194.4692, 3.0, None), (0.5, 198.0821, 3.0, "AmaWatLay_Sub 198.082"),
                 (0.5, 194.4692, 2.85, "AmaWatLay_Sub 194.469")]
        for exponent, whole, third, expected in cases:
            with self.subTest(exponent=exponent, whole=whole, third=third):
                changed = [list(r) for r in rows]
                changed[2][3] = third
                text = self.write(DITCH % "02-Jan-2000 1 100 0 100" + "\n".join([
                    "100 ConSus (g.m-3)", "0.5 CntOmSusSol (kg.kg-1)",
                    "10 AmaMphWatLay (g.m-2)", "1000 KomSusSol_Sub (L.kg-1)",
                    "%s ExpFreSusSol_Sub (-)" % exponent, "1 ConLiqRefSusSol_Sub (mg.L-1)",
                    "200 CofSorMph_Sub (L.kg-1)"]) + "\n", current(
                    "01-Jan-2000-00h30", "AmaWatLay", [whole]) + "".join(
                    current("01-Jan-2000-00h30", "XProfile", r) for r in changed))
                self.assert_found(check_profiles(self.folder, text), expected)
        # A drift at the profile's moment: AmaWatLay before it (150 g) and the hour after's
        # AmaDrfWatLay (48.0821 g) make the linear 198.082 g; 40 g are 8.08 g short.
        for drift, expected in ((48.0821, None), (40.0, "hold 198.082 g; AmaWatLay_Sub 190")):
            with self.subTest(drift=drift):
                text = self.write(DITCH % "01-Jan-2000-01h00 1 100 0 100" + "\n".join([
                    "100 ConSus (g.m-3)", "0.5 CntOmSusSol (kg.kg-1)",
                    "10 AmaMphWatLay (g.m-2)", "1000 KomSusSol_Sub (L.kg-1)",
                    "1 ExpFreSusSol_Sub (-)", "200 CofSorMph_Sub (L.kg-1)"]) + "\n", current(
                    "01-Jan-2000-00h30", "AmaWatLay", [150.0]) + current(
                    "01-Jan-2000-01h30", "AmaDrfWatLay", [drift]) + "".join(
                    current("01-Jan-2000-00h30", "XProfile", r) for r in rows))
                self.assert_found(check_profiles(self.folder, text), expected)

    def test_one_water_step_an_interval_gives_the_state_its_mean(self):
        # Without ConLiqWatLayCur, under steps of the input of 3600 s the hour's mean dated as
        # the profile is the state the profile shows: 2.1 g.m-3 beside a mean of 2 is found;
        # under steps of 1800 s the mean is not the state.
        rows = [[12.5, 0.5, 17.0, 1.0], [37.5, 0.5, 17.0, 2.1], [62.5, 0.5, 17.0, 3.0],
                [87.5, 0.5, 17.0, 4.0]]
        for step, expected in ((3600, "segment 2, value 4: 2.1; its ConLiqWatLay gives 2"),
                               (1800, None)):
            with self.subTest(step=step):
                text = self.write(DITCH % "02-Jan-2000 1 100 0 100" + (
                    "Input OptTimStp\n%d TimStpWat (s)\n" % step), current(
                    "01-Jan-2000-00h30", "ConLiqWatLay", [1.0, 2.0, 3.0, 4.0]) + "".join(
                    current("01-Jan-2000-00h30", "XProfile", r) for r in rows))
                self.assert_found(check_profiles(self.folder, text), expected)

    def test_a_daily_step_holds_the_mean_of_its_own_days_hours(self):
        # Daily steps, a profile printed at the end of 01-Jan (dated 12h00). The temperature
        # file's hours of that day, 01h00 to 02-Jan 00h00: 12 of 284.15 K and 12 of 286.15 K,
        # mean 285.15 K (12 degC) - what the day's step held; the file's record at the print,
        # 286.15 K (13 degC), and the next day's 280.15 K are hours, not the step. Seed 35014
        # case 23 printed 8.18690 degC, the mean of its day's 24 records, where the record at
        # the print holds 7.6182.
        text = (DITCH % "02-Jan-2000 1 100 0 100").replace(
            "Hourly OptInp", "Daily OptInp").replace("Hour OptDelTimPrn", "Day OptDelTimPrn")
        tem = "".join("%9.3f %-17s %12.4f\n" % (
            hour / 24.0, "01-Jan-2000-%02dh00" % hour if hour < 24 else "02-Jan-2000",
            284.15 if hour <= 12 else 286.15) for hour in range(1, 25))
        tem += "    1.042 02-Jan-2000-01h00       280.1500\n"
        rows = [[12.5, 0.5, 12.0, 1.0], [37.5, 0.5, 12.0, 2.0], [62.5, 0.5, 12.0, 3.0],
                [87.5, 0.5, 12.0, 4.0]]
        # To the printed digits: the profile's half unit (5e-6) and the records' (5e-5).
        for temperature, expected in ((12.0, None), (12.00005, None), (
                12.0002, "segment 1, value 3: 12.0002; its temperature gives 12"), (
                13.0, "segment 1, value 3: 13.0; its temperature gives 12")):
            with self.subTest(temperature=temperature):
                changed = [list(r) for r in rows]
                changed[0][2] = temperature
                out = "".join(current("01-Jan-2000-12h00", "XProfile", r) for r in changed)
                self.write(text, out)
                (self.folder / "run1.tem").write_text(tem)
                self.assert_found(check_profiles(self.folder, text), expected)
        # A day whose hours the file does not all hold is not judged by its temperature.
        (self.folder / "run1.tem").write_text(tem.split("\n", 1)[1])
        changed = [list(r) for r in rows]
        changed[0][2] = 13.0
        self.write(text, "".join(current("01-Jan-2000-12h00", "XProfile", r) for r in changed))
        self.assertIsNone(check_profiles(self.folder, text))

    def test_a_pond_holds_its_water_in_the_trapezium(self):
        # A pond of 10 m, 2 m wide at the bottom, sides of slope 1, 1.5 m deep: 1.5 x 2 +
        # 1.5^2 x 1 = 5.25 m2 over 10 m, 52.5 m3; at 2 g.m-3 it holds 105 g dissolved.
        text = (DITCH % "02-Jan-2000 1 100 0 100").replace(
            "WaterCourse OptWaterSystemType", "Pond OptWaterSystemType").replace(
            "Constant OptFloWat", "Variable OptFloWat").replace("100 4 1 1 0.1", "10 1 2 1 0.1")
        for amount, expected in ((105.0, None), (110.25, "AmaLiqWatLay_Sub 110.25")):
            with self.subTest(amount=amount):
                self.write(text, current("01-Jan-2000-00h30", "AmaLiqWatLay", [amount]) +
                           current("01-Jan-2000-00h30", "XProfile", [5.0, 1.5, 17.0, 2.0]))
                self.assert_found(check_profiles(self.folder, text), expected)

    def test_down_the_sediment(self):
        # Layers of 5 mm: nodes at 2.5 and 7.5 mm, porosity 0.5, 800 kg.m-3; linear sorption
        # of 0.01 g.kg-1 per g.m-3: a total of 0.5 c + 8 c = 8.5 c.
        def rows(segments, total):
            return "".join("    0.021  01-Jan-2000-00h30       ZProfile_Sub %3d  %s\n" % (
                seg, "  ".join("%.6E" % v for v in (-z, 0.5, total * c / 2.0, c)))
                for seg in segments for z, c in ((0.0025, 2.0), (0.0075, 1.0)))
        text = lmx() + "All OptOutputDistances\n" + "table WaterBody\nLen NumSeg\n(m) (-)\n" \
            "100 2\nend_table\n"
        cases = [([1, 2], 17.0, None), ([1, 2], 17.85, "pore water by the isotherm"),
                 ([1, 1], 17.0, "are not the printed ones")]
        for segments, total, expected in cases:
            with self.subTest(segments=segments, total=total):
                self.write(text, rows(segments, total))
                self.assert_found(check_profiles(self.folder, text), expected)


    def test_down_the_sediment_a_pore_water_printed_zero_by_a_convex_isotherm(self):
        # KomSed 1e12 L.kg-1 times organic matter 0.1: 1e8 g.kg-1 per g.m-3; Freundlich 2
        # (reference 1 mg.L-1): f(c) = 1e8 x c^2 g.kg-1, flat at 0. f12.5 prints 0.00000 for a
        # pore water up to 5e-6 g.m-3, whose layer holds up to 0.5 x 5e-6 + 800 x 1e8 x
        # 2.5e-11 = 2.0000025 g.m-3 in all (seed 35018 case 10: 5.539 beside 0.000 under
        # exponent 1.384 and a reference of 1.6e-5 mg.L-1). 2.1 cannot be.
        text = lmx(exponent=2.0).replace("100 KomSed_Sub", "1e12 KomSed_Sub").replace(
            "e14.6 RealFormat", "f12.5 RealFormat") + "All OptOutputDistances\n" + \
            "table WaterBody\nLen NumSeg\n(m) (-)\n100 1\nend_table\n"
        for total, expected in (("1.50000", None), ("2.00000", None),
                                ("2.10000", "layer 1: pore water by the isotherm 2.1")):
            with self.subTest(total=total):
                self.write(text, "".join(
                    "    0.021  01-Jan-2000-00h30       ZProfile_Sub   1 %12s%12s%12s%12s\n" % (
                        z, "0.50000", value, "0.00000")
                    for z, value in (("-0.00250", total), ("-0.00750", "0.00000"))))
                self.assert_found(check_profiles(self.folder, text), expected)


class FilesRead(SedimentCase):
    def test_a_drainage_below_the_digits_of_both_files(self):
        # A MACRO file of 1e-3 mg.m-2.h-1 for 48 hours into a field 0.002355 m wide along
        # 100 m: 48 x 1e-6 x 0.002355 x 100 = 1.13e-5 g, below half the last decimal of
        # .out's f10.4 and of .sum's 4 decimals (5e-5 g): their zeros hold it. A thousand
        # times as much (0.0113 g) booked as none is a finding.
        text = ("f10.4 RealFormat\nMACRO OptLoa\n0.002355 WidFldDra (m)\nHourly OptInp\n"
                "01-Jan-2000 TimStart\n01-Jan-2000 TimEnd\ntable Soil\nsoil_a.m2l\nend_table\n"
                "table WaterBody\nLen NumSeg\n(m) (-)\n100 1\nend_table\n")
        zero_sum = ("* Annual mass balance terms (g) in water system of 100.00 m for compound:"
                    "   Sub\n* Year      DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra"
                    "      AmaRnO    AmaSedIn   AmaSedOut      AmaDwn      AmaUps      AmaTra"
                    "      AmaFor      AmaVol\n* ----\n  2000" + "      0.0000" * 13 + "\n")
        for flux, expected in ((0.001, None), (1.0, "the MACRO file carries substance")):
            with self.subTest(flux=flux):
                self.write(text, "    0.021  01-Jan-2000-00h30 AmaDraWatLay_Sub     0.0000\n")
                (self.folder / "soil_a.m2l").write_text("".join(
                    "01-Jan-2000-%02dh00 0.5 %s\n" % (h, flux) for h in range(1, 24)) + "".join(
                    "02-Jan-2000-%02dh00 0.5 %s\n" % (h, flux) for h in range(0, 24)) +
                    "03-Jan-2000-00h00 0.5 %s\n" % flux)
                (self.folder / "run1.sum").write_text(zero_sum)
                (self.folder / "run1.WRN").write_text("")
                self.assert_found(check_files_read(self.folder), expected)


if __name__ == "__main__":
    unittest.main()
