"""What the cases draw: every documented input, across its range."""

import unittest
import math

from sweep.draw import KINDS_FROM_SEED, REFUSED_FLOWS, REFUSED_POND_EROSION, draw_case, draw_in
from sweep.lmx import keyword_value, set_keyword, table_rows
from sweep.ranges import RANGES, RANGES_SOURCE
from sweep.reach import as_run, outcome, phases, reach_table, shapes, unreached, written


class SweepReach(unittest.TestCase):
    """What the cases draw: every documented input, across its range."""

    @classmethod
    def setUpClass(cls):
        # A seed that draws every kind of run (KINDS_FROM_SEED on).
        cls.cases = [draw_case(KINDS_FROM_SEED, n) for n in range(1000)]

    def test_the_range_table_is_read_whole(self):
        # Every entry of the range table, counted in its source independently of the parser.
        source = RANGES_SOURCE.read_text()
        entries = source.count("{{}, {\"") + source.count("\", {\"")
        self.assertEqual(len(RANGES), entries)
        self.assertEqual(RANGES["ConSus"][3:6], ("g.m-3", 0.0, 100000.0))
        self.assertEqual(RANGES["Targets.TWA period"].exclusive, True)
        self.assertEqual(RANGES["MolMas"].per_compound, True)

    def test_every_documented_input_is_drawn_across_its_range(self):
        self.assertEqual(unreached(self.cases), [])

    def test_every_draw_lies_in_its_documented_range(self):
        for case in self.cases:
            for key, values in case["draws"].values.items():
                r = RANGES[key]
                for v in values:
                    self.assertTrue(r.low <= v <= r.high and not (r.exclusive and v == r.low),
                                    "%s %s of case %d" % (key, v, case["number"]))

    def test_output_tables_as_the_model_reads_them(self):
        import re
        drawn = 0
        for case in self.cases[:200]:
            text = case["files"]["run1.lmx"]
            length = float(table_rows(text, "WaterBody", 2)[0].split()[0])
            if keyword_value(text, "OptOutputDistances") == "table":
                drawn += 1
                rows = [float(r) for r in table_rows(text, "OutputDistances")]
                self.assertTrue(rows and all(0 <= r <= length for r in rows), rows)
                self.assertIn("\ntable OutputDistances (m)\n", text)
            # Table OutputDepths is its own option: one record, its head.
            heads = re.findall(r"^table\s+OutputDepths.*$", text, re.MULTILINE)
            if keyword_value(text, "OutputDepths") == "table":
                drawn += 1
                self.assertEqual(heads, ["table OutputDepths (m)"])
                self.assertTrue(table_rows(text, "OutputDepths"))
            else:
                self.assertEqual(heads, [])
        self.assertGreater(drawn, 50)

    def test_a_never_drawn_input_is_named(self):
        cases = [draw_case(1, n) for n in range(3)]
        missing = unreached(cases)
        # A keyword, an option value and a file form that three cases do not draw.
        for name in ("DelTimPrn", "OptLoa PRZM", "met/monthly"):
            self.assertIn(name, missing)
        self.assertTrue(any(m.startswith("WaterBody.Len (drawn") for m in missing), missing)

    def test_files_of_a_case_refused_before_reading_them_are_not_reached(self):
        # A daily weir course is refused at input: its daily discharge and greenhouse files,
        # though written, are never read, and the table says why none is counted.
        refused = [c for c in self.cases if "s2l/daily" in c["draws"].files]
        self.assertTrue(refused)
        for case in refused[:20]:
            self.assertIn("run1.q2l" if case["base"] == "greenhouse" else "Flow.s2l",
                          case["files"])
            self.assertEqual(written(case)[2], set())
        table = reach_table(refused)
        for kind in ("s2l/daily", "q2l/daily"):
            line = next(x for x in table if x.startswith(kind + " "))
            self.assertRegex(line, r"^%s +0  file not run: daily input refuses weir" % kind)
        # A weir course under hourly input reads them.
        hourly = next(c for c in self.cases if "s2l/hourly" in c["draws"].files)
        self.assertIn("s2l/hourly", written(hourly)[2])

    def test_horizontal_profiles_are_drawn_as_dates_of_the_run(self):
        from sweep.lmx import parse_day
        held = 0
        for case in self.cases[:300]:
            rows = table_rows(case["files"]["run1.lmx"], "HorizontalProfiles")
            held += bool(rows)
            for row in rows:
                moment = parse_day(row.strip())
                self.assertIsNotNone(moment, row)
                start, end = case["period"].start, case["period"].end
                self.assertTrue(start <= moment.replace(hour=0) <= end, (row, start, end))
        self.assertGreater(held, 50)
        line = next(x for x in reach_table(self.cases[:300]) if x.startswith("HorizontalProf"))
        self.assertRegex(line, r"^HorizontalProfiles +%d  table rows$" % held)

    def test_targets_count_where_the_calling_program_reads_them(self):
        # ZENTRO (and Marela) runs do not read table Targets, though the cases write it, nor
        # do runs without the substance phase (OptHyd or OptTem Only).
        seen = set()
        for case in self.cases[:200]:
            text = case["files"]["run1.lmx"]
            program = keyword_value(text, "CallingProgram")
            if not table_rows(text, "Targets"):
                continue
            only = "Only" in (keyword_value(text, "OptHyd"), keyword_value(text, "OptTem"))
            counted = "Targets.TWA period" in written(case)[0]
            self.assertEqual(counted, program in ("VELMOR", "SORAM") and not only, program)
            seen.add((program, only, counted))
        self.assertIn(("ZENTRO", False, False), seen)
        self.assertIn(("SORAM", False, True), seen)
        self.assertIn(("SORAM", True, False), seen)

    def test_range_log_uniform_across_decades(self):
        import random
        rng = random.Random(3)
        values = [draw_in(rng, 1e-3, 1e3) for _ in range(4000)]
        # A sixth of the decades each: about a sixth of the draws below 1e-2.
        below = sum(v < 1e-2 for v in values) / len(values)
        self.assertAlmostEqual(below, 1 / 6, delta=0.03)
        self.assertTrue(all(1e-3 <= v <= 1e3 for v in values))
        self.assertAlmostEqual(math.log10(min(values)), -3, delta=0.1)

    def test_pond_inputs_count_where_the_pond_reads_them(self):
        # Every pond case writes them all; WidCrePnd and AreaErsSurPndInp are read by a pond
        # of ZENTRO alone, DepWatIni by Marela's alone, AreaSurPndInp by both.
        seen = set()
        for case in self.cases:
            text = case["files"]["run1.lmx"]
            if keyword_value(text, "OptWaterSystemType") != "Pond" or \
                    keyword_value(text, "OptFloWat") != "Variable":
                continue
            program = keyword_value(text, "CallingProgram")
            held = written(case)[0]
            self.assertEqual("WidCrePnd" in held, program == "ZENTRO")
            self.assertEqual("AreaErsSurPndInp" in held, program == "ZENTRO")
            self.assertEqual("DepWatIni" in held, program == "Marela")
            self.assertIn("AreaSurPndInp", held)
            seen.add(program)
        self.assertEqual(seen, {"ZENTRO", "Marela"})

    def test_runs_without_the_substance_phase_read_no_substance_input(self):
        # A run of OptTem Only reads no compound keyword, table Loadings or ConSus, nor the
        # other files of table Soil; OptHyd Only reads no weather either (but Marela's
        # hydrology does), and the temperature's keywords never.
        case = next(c for c in self.cases if len(table_rows(c["files"]["run1.lmx"], "Soil")) > 1
                    and keyword_value(c["files"]["run1.lmx"], "OptHyd") == "OnLine" and
                    keyword_value(c["files"]["run1.lmx"], "OptTem") == "OnLine" and
                    written(c)[2])
        text = case["files"]["run1.lmx"]
        full = written(case)
        self.assertTrue({"MolMas", "ConSus", "Loadings.Start", "LocLat", "TemWatIni"} <=
                        set(full[0]), sorted(full[0]))
        second = {row.strip().rsplit(".", 1)[1] for row in table_rows(text, "Soil")}
        for keyword, kept, lost in (
                ("OptTem", {"LocLat", "TemWatIni", "WaterBody.Len", "TimStpHyd"},
                 {"MolMas", "DT50WatRef", "ConSus", "Loadings.Start", "TimStpWat",
                  "SedimentProperties.Rho", "ThiLayTgt"}),
                ("OptHyd", {"WaterBody.Len", "TimStpHyd", "WidFldDra" if "m2l" in second else
                            "WidFldRnf"}, {"MolMas", "ConSus", "LocLat", "TemWatIni"})):
            only = dict(case, files=dict(case["files"], **{"run1.lmx": set_keyword(
                text, keyword, "Only")}))
            held, _, files = written(only)
            self.assertTrue(kept <= set(held), kept - set(held))
            self.assertFalse(lost & set(held), lost & set(held))
            self.assertEqual(shapes(only), set())
            self.assertEqual("met/" in " ".join(files), keyword == "OptTem", files)
        # Marela's hydrology reads the weather: its wind's heights, not the place (where
        # every record gives its radiation).
        pond = next(c for c in self.cases if keyword_value(c["files"]["run1.lmx"],
                                                           "CallingProgram") == "Marela" and
                    keyword_value(c["files"]["run1.lmx"], "OptMetInp") != "Monthly" and
                    "-99.9" not in c["files"]["Westland.met"])
        held = written(dict(pond, files=dict(pond["files"], **{"run1.lmx": set_keyword(
            pond["files"]["run1.lmx"], "OptHyd", "Only")})))[0]
        self.assertIn("MetLvlRef", held)
        self.assertNotIn("LocLat", held)
        line = next(x for x in reach_table([case]) if x.startswith("OptHyd or OptTem Only"))
        self.assertRegex(line, r"^OptHyd or OptTem Only +0  runs that read no compound keyword "
                               r"and none of: TargetPercentile .*ConSus")

    def test_weather_inputs_count_where_a_phase_reads_them(self):
        # One day, 01-Jan-2001: an hourly run reads the records of hour 24 of 31 Dec to hour
        # 23 of 1 Jan, a daily one the record of 1 Jan. A missing radiation (-99.9) in a
        # record read is computed from the place, the clock and the radiation's factors; the
        # heat balance (OptTem OnLine or Only, hourly or daily weather) reads the place and
        # the clock for the sun's height and FacCldC2; OffLine replays the temperature, but
        # its substance phase reads the wind's heights and TemWatIni; monthly weather has
        # nothing but the air's temperature.
        place = {"TimZone", "LocLat", "LocLong"}
        factors = {"FacWatTur1", "FacWatTur2", "FacCldB1", "FacCldB2"}
        heat = {"FacCldC2"}
        records = {"MetLvlRef", "MetLvlObs", "TemWatIni"}
        weather = place | factors | heat | records
        hours = [(2000, 12, 31, 24)] + [(2001, 1, 1, h) for h in range(1, 25)] + [
            (2001, 1, 2, 1)]
        days = [(2000, 12, 31), (2001, 1, 1), (2001, 1, 2)]
        for form, tem, missing, expected in (
                ("Hourly", "OnLine", None, place | heat | records),
                ("Hourly", "Only", None, place | heat | records),
                ("Hourly", "OffLine", None, records),
                ("Hourly", "OffLine", (2000, 12, 31, 24), place | factors | records),
                ("Hourly", "OnLine", (2001, 1, 1, 23), weather),
                ("Hourly", "OffLine", (2001, 1, 1, 24), records),
                ("Hourly", "OffLine", (2001, 1, 2, 1), records),
                ("Daily", "OffLine", (2001, 1, 1), place | factors | records),
                ("Daily", "OffLine", (2000, 12, 31), records),
                ("Daily", "OffLine", (2001, 1, 2), records),
                ("Daily", "OnLine", None, place | heat | records),
                ("Monthly", "OnLine", None, set())):
            moments = hours if form == "Hourly" else days
            rows = ["Westland " + " ".join(map(str, m)) + " %s 5.0 0.8 0.5 3.0 101.3 0.0 0.1" % (
                "-99.9" if m == missing else "100.0") for m in moments]
            if form == "Monthly":
                rows = ["2000 12 3.0", "2001 1 4.0"]
            text = "".join("%s %s\n" % pair for pair in (
                ("01-Jan-2001", "TimStart"), ("01-Jan-2001", "TimEnd"),
                ("Westland", "MeteoStation"), (form, "OptMetInp"), ("SORAM", "CallingProgram"),
                ("OnLine", "OptHyd"), (tem, "OptTem"))) + "".join(
                "1 %s\n" % key for key in weather)
            case = {"files": {"run1.lmx": text, "Westland.met": "\n".join(rows) + "\n"}}
            held = set(written(case)[0]) & weather
            self.assertEqual(held, expected, (form, tem, missing))

    def test_compound_keywords_count_where_the_run_reads_them(self):
        # A Marela run transforms nothing in the sediment; FraMetForUps is read by a ZENTRO
        # water course fed from upstream alone, of the compounds the first forms in the water.
        rates = {"DT50SedRef", "TemRefTraSed", "MolEntTraSed"}
        table = ("table compounds\nSub\nMet\nMetB\nMetC\nend_table\n"
                 "table FraPrtDauWat\n0.5 Sub -> Met\n0 Sub -> MetB\n0.3 Met -> MetC\n"
                 "end_table\n")
        for program, system, upstream, formed, sediment in (
                ("ZENTRO", "WaterCourse", "Yes", [0.1], True),
                ("ZENTRO", "WaterCourse", "No", [], True),
                ("ZENTRO", "Pond", "Yes", [], True),
                ("VELMOR", "WaterCourse", "Yes", [], True),
                ("Marela", "Pond", "Yes", [], False),
                ("Marela", "Constant", "No", [], False)):
            text = table + "".join("%s %s\n" % pair for pair in (
                (program, "CallingProgram"), (system, "OptWaterSystemType"),
                (upstream, "OptUpsInp"), ("OnLine", "OptHyd"), ("OnLine", "OptTem"))) + "".join(
                "%s %s_%s\n" % (value, key, name) for name, value in (
                    ("Sub", 0.4), ("Met", 0.1), ("MetB", 0.2), ("MetC", 0.3))
                for key in ("FraMetForUps",) + tuple(rates))
            held = written({"files": {"run1.lmx": text}})[0]
            self.assertEqual(held.get("FraMetForUps", []), formed, program)
            self.assertEqual(rates <= set(held), sediment, program)
            self.assertEqual(held.get("DT50SedRef"), [0.4, 0.1, 0.2, 0.3] if sediment else None)

    def test_reach_counts_what_the_runs_reached(self):
        # A completed run reaches what it reads, a refused one only the inputs its refusal
        # names, any other run nothing; the shares of the outcomes close the table.
        refused = next(c for c in self.cases if c["refusal"] == REFUSED_POND_EROSION)
        held, options, files = written(refused, "refused")
        self.assertEqual(set(held), {"AreaErsSurPndInp", "AreaSurPndInp"})
        self.assertEqual(options, {})
        self.assertEqual(files, set())
        self.assertEqual(shapes(refused, "refused"), set())
        self.assertEqual(written(refused), written(dict(refused), None))
        self.assertIn("MolMas", written(refused)[0])
        done = next(c for c in self.cases if c["base"] == "zentro pond" and not c["refusal"])
        self.assertEqual(written(done, "other"), ({}, {}, set()))
        self.assertEqual(written(done, "completed"), written(done))
        self.assertIn("pond of ZENTRO", shapes(done, "completed"))
        other = self.cases[0]
        ended = {refused["number"]: "refused", done["number"]: "completed",
                 other["number"]: "other", self.cases[1]["number"]: "completed"}
        table = reach_table([refused, done, other, self.cases[1]], ended)
        self.assertIn("outcome completed                     2  cases (50 %) ran to "
                      "limnex.ok", table)
        self.assertIn("outcome refused                       1  cases (25 %) ended on a "
                      "documented refusal", table)
        self.assertIn("outcome other                         1  cases (25 %) ended otherwise "
                      "(stopped, time-out or finding)", table)
        line = next(x for x in table if x.startswith("AreaErsSurPndInp "))
        self.assertEqual(line.split()[1], "2")
        # Of a run that ended otherwise nothing is reached.
        table = reach_table([done], {done["number"]: "other"})
        self.assertRegex(next(x for x in table if x.startswith("MolMas ")), r" 0  .*NEVER REACHED$")
        self.assertIn("pond of ZENTRO", unreached([done], outcomes={done["number"]: "other"}))
        # A refused flow names both options, and the calling program where it is Marela's.
        for case in self.cases:
            if case["refusal"] in REFUSED_FLOWS.values():
                marela = keyword_value(case["files"]["run1.lmx"], "CallingProgram") == "Marela"
                self.assertEqual(set(written(case, "refused")[1]), {
                    "OptWaterSystemType", "OptFloWat"} | ({"CallingProgram"} if marela else set()))
        # How the outcomes are told from a run's verdict and note.
        for verdict, note, expected in (
                (None, "completed after TimStpSed 240", "completed"),
                (None, "refused as documented: Area contributing ...", "refused"),
                (None, "stopped as documented (docs/limnex.md): Date of loading is not in "
                       "simulation period", "other"),
                ("own check: run1.sum: ...", "completed", "other")):
            self.assertEqual(outcome(done, verdict, note), expected)

    def test_reach_counts_the_input_the_run_ended_with(self):
        # A run that followed step advice ran with the advised steps: those count, not the
        # steps drawn (seed 31001 case 29 drew TimStpWat 3600 s and ran at 0.02 s).
        case = next(c for c in self.cases if keyword_value(c["files"]["run1.lmx"], "OptTimStp")
                    == "Input" and "substance" in phases(c["files"]["run1.lmx"]) and
                    not c["refusal"])
        case = dict(case, files=dict(case["files"], **{"run1.lmx": set_keyword(
            case["files"]["run1.lmx"], "TimStpWat", "3600")}))
        ran = set_keyword(set_keyword(case["files"]["run1.lmx"], "TimStpWat", "0.02"),
                          "TimStpHyd", "0.5")
        ended = {case["number"]: "completed"}
        for cases, span in (([case], "3600 to 3600"), ([as_run(case, ran)], "0.02 to 0.02")):
            line = next(x for x in reach_table(cases, ended) if x.startswith("TimStpWat "))
            self.assertTrue(line.endswith(span), line)
        self.assertEqual(written(as_run(case, ran), "completed")[0]["TimStpHyd"], [0.5])
        # A run that left no input (none was written) counts the case as drawn.
        self.assertIs(as_run(case, None), case)
        self.assertEqual(keyword_value(case["files"]["run1.lmx"], "TimStpWat"), "3600")

    def test_kinds_of_run_are_counted(self):
        table = reach_table(self.cases)
        counts = {kind: int(line[32:39]) for line in table for kind in (
            "Soil with two rows or more", "three compounds or more", "a daughter's daughter",
            "a parent of two daughters", "pond of ZENTRO", "constant flow of Marela")
            if line.startswith(kind + " ")}
        self.assertEqual(len(counts), 6)
        self.assertTrue(all(counts.values()), counts)
        # Drawn, not run: the refused ponds count too.
        ponds = sum(keyword_value(c["files"]["run1.lmx"], "CallingProgram") == "ZENTRO" and
                    keyword_value(c["files"]["run1.lmx"], "OptWaterSystemType") == "Pond"
                    for c in self.cases)
        self.assertEqual(counts["pond of ZENTRO"], ponds)
        self.assertGreater(ponds, 10)


if __name__ == "__main__":
    unittest.main()
