"""The documented stops: each quotes its doc, and every refusal the sweep draws is
documented."""

import unittest

from sweep.draw import REFUSED_EROSION, REFUSED_FLOWS, REFUSED_POND_EROSION
from sweep.messages import DOCUMENTED_STOPS, documented_stop, flat
from sweep.ranges import ROOT
from sweep.reach import DAILY_WEIR_REFUSAL
from sweep.runnable import KEPT_NAMES


class DocumentedStops(unittest.TestCase):
    def test_each_documented_stop_quotes_its_doc(self):
        for entry in DOCUMENTED_STOPS:
            with self.subTest(text=entry.text):
                doc = ROOT / entry.doc
                self.assertTrue(doc.is_file(), entry.doc)
                self.assertIn(flat(entry.quote), flat(doc.read_text()))
                self.assertGreater(len(entry.quote.split()), 4, "a sentence, not a word")

    def test_every_drawn_refusal_is_documented(self):
        drawn = set(REFUSED_FLOWS.values()) | {REFUSED_EROSION, REFUSED_POND_EROSION,
                                               DAILY_WEIR_REFUSAL} | set(KEPT_NAMES)
        documented = {entry.text for entry in DOCUMENTED_STOPS}
        self.assertEqual(sorted(drawn - documented), [])

    def test_a_stop_is_documented_by_its_text_alone(self):
        cases = [("Date of loading is not in simulation period\n The loading of row 2",
                  "Date of loading is not in simulation period"),
                 (" Thickness of target layer in sediment ThiLayTgt 0.01 m must end on a layer\n"
                  "   boundary", "must end on a layer boundary"),
                 ("The sediment profile needs at least two layers", None),
                 ("OptDelTimPrn was set to Year\n TimStart must be set equal to the beginning "
                  "of a year", "OptDelTimPrn was set to"),
                 ("A print interval that no doc names", None),
                 ("Water temperature TemWat must be 173.15 to 373.15 (K); it is -493.53\nin "
                  "the water body at 01-Jan-2000-01h00\nThe water (mean depth 0.00215 m under "
                  "OptFloWat Variable) is too shallow for the hourly heat step in this weather "
                  "(air 9.50 C): it is stable from 0.0781 m",
                  "is too shallow for the hourly heat step in this weather"),
                 ("Length representative channel, 2000 m\n< length watercourse, 3900.94 m",
                  "< length watercourse,"),
                 ("Time interval between applications < 24 h\nEvent number (row) =  2: row 2"
                  " of table Loadings", "Time interval between applications < 24 h"),
                 # The stops of the states runs reach, as seeds 34002-34007 ended on them.
                 ("Water depth  0.450 m in waterbody < depth defining the\n"
                  "exchanging perimeter of 10.000 m", "m in waterbody < depth defining the"),
                 (" Negative flow depth for representative channel\n Calculated flow depth is"
                  "     -0.00m and the number of iterations is 15",
                  "Negative flow depth for representative channel"),
                 (" Calculated water depth lower then height of weir\n The reach loses water: "
                  "the discharge at its upstream end is   -0.0002 m3.s-1",
                  "The reach loses water: the discharge at its upstream end is"),
                 # Only the unstable step a user cannot change, and the scheme no step helps.
                 (" Negative concentration of compound encountered in sediment layer   1\n"
                  " Time step of  600.000 s is too large for sediment layer   1 (rdd < 0); the"
                  " sediment step of daily input is fixed: use thicker layers in table\n"
                  "SedimentProfile", "the sediment step of daily input is fixed: use thicker "
                  "layers in table SedimentProfile"),
                 (" Time step of 3600.000 s is too large for sediment layer   1 (rdd < 0); no "
                  "TimStpSed of at least 0.001 s is short enough: use thicker layers in table "
                  "SedimentProfile", "no TimStpSed of at least 0.001 s is short enough: use "
                  "thicker layers"),
                 (" Dispersion between sediment layers  10 and  11 is below zero: seepage "
                  "crosses layers of unequal\n thickness (0.00025 m and 0.0017492 m)",
                  "seepage crosses layers of unequal thickness"),
                 (" Negative concentration of compound encountered in sediment layer   2\n"
                  " Time step of  600.000 s is too large for sediment layer   2 (rdd < 0): set"
                  " TimStpSed to at most  360 s", None),
                 (" Calculated water depth lower then height of weir\n Numerical solution "
                  "becomes unstable, take smaller time step for hydrology (TimStpHyd)", None)]
        for message, expected in cases:
            with self.subTest(message=message):
                found = documented_stop(message)
                self.assertEqual(found and found.text, expected)


if __name__ == "__main__":
    unittest.main()
