"""The judge against planted faults: cases the sweep draws from a seed, run by the built
LIMNEX_M (its path in the environment variable LIMNEX_M, set by scripts/sweep_planted_test.py)
as the sweep runs them, and changes planted in their outputs at positions drawn from the seed
(sweep/tests/planting.py). Every family planted must be caught at every plant, or stand in
KNOWN_GAPS with the reason the judge misses it today."""

import concurrent.futures
import os
import random
import tempfile
import time
import unittest
from pathlib import Path

from sweep.draw import draw_case
from sweep.run import judge_outputs, run_case
from sweep.tests.planting import draw_plants, judge_plant, plant, positions

EXE = os.environ.get("LIMNEX_M")
# The hosts (cases the sweep draws, "seed:cases" groups), the seed of the plants and how many
# plants a family takes, within a few minutes on two cores. From seed 32000 on a share of the
# cases prints what judges every family (sweep/draw.py, judgeable_prints); besides a range of
# one seed the hosts hold the cases of a few more that print what a range seldom does: ZENTRO
# exposure blocks with .out printing the exposure segment every hour, a pond's percentile block
# over two years with its result above 1e-6 ug/L.
HOSTS = "32001:0-29 32002:64,95 32004:26 32005:30,52 32007:1 32008:4 35021:30 35022:14,36"
SEED = int(os.environ.get("PLANTED_SEED", "32001"))
CASES = os.environ.get("PLANTED_CASES")
if CASES:
    HOSTS = CASES if ":" in CASES else "%d:%s" % (SEED, CASES)
PER_FAMILY = int(os.environ.get("PLANTED_PER_FAMILY", "4"))
JOBS = int(os.environ.get("PLANTED_JOBS", "2"))
# Processor seconds a case's run may take, and the size of .out past which a case takes too
# long to judge at every plant: such cases are no hosts.
TIMEOUT = 5
LARGEST_OUT = 4e6

# The families the judge does not judge (or judges in part) today, each with the reason: a
# plant there that is missed is listed, not failed (the examples name plants that were missed,
# of seed 10100 where no seed is named; --table marks a gap caught at every plant of a draw).


# The hosts where the sediment's and the target layer's families are caught at every plant.
ONE_STEP_HOSTS = ("Where .out prints every layer with its parts every hour under one sediment "
                  "step an hour (drawn from seed 35000 on: seed 35021 case 30, 35022 case 36) "
                  "every plant is caught")


KNOWN_GAPS = {
    "out ConLiqWatLay": "tied to ConSysWatLay, the sorbed contents and AmaLiqWatLay where .out "
                        "prints them, to ConLiqWatLayCur at the interval's end where an interval "
                        "is one water step, else only to ConLiqWatLayCur at its hour's ends: "
                        "where the water moves more than 5 % within the hour a 5 % change stays "
                        "between them (seed 32001 case 5, 30-Jul-1993-07h30, segment 2: a mean "
                        "of 1.14769e-10 between 1.05567e-10 and 1.23963e-10 g.m-3; seed 32002 "
                        "case 95, 19-Oct-1995-02h30, segment 2: 3.38444e-7 between 2.78414e-7 "
                        "and 3.35888e-7 under a variable flow), and neither prints the others. "
                        "Where .out prints means alone (seed 32001 case 16: ConLiqWatLay of all "
                        "22 segments, no ConLiqWatLayCur, ConSysWatLay or AmaLiqWatLay, steps "
                        "of 60 s) no state ties a mean: the whole amount at the hour's ends "
                        "(AmaWatLay 2.21519e8 and 1.67783e8 g at 01h00 and 02h00 of "
                        "21-Aug-2012, Freundlich 1.5 on suspended solids) bounds only the sum of "
                        "the hour's means, 44.44 g.m-3, in which segment 6's 5 % of 1.83951 is "
                        "0.2 %; likewise a variable flow with 3 of 10 segments printed (seed "
                        "32001 case 21, 10-Sep-2002-22h30, segment 10: 1.27243e-2)",
    "out CntSorSusSol": "under Freundlich sorption a mean lies only on one side of the isotherm "
                        "of the dissolved mean (below it under a concave one), and its share in "
                        "ConSysWatLay may lie below that's last digit: seed 32002 case 64, "
                        "12-Apr-2015-18h30, segment 11, exponent 0.7096: 8.53147e-4 g.kg-1 on "
                        "8.61 g.m-3 of solids is 7.3e-6 g.m-3 of a ConSysWatLay of 33925.1 "
                        "(macrophytes), so x0.95 passes both",
    "out ConLiqWatLayCur": "a segment's current concentration is tied to AmaLiqWatLay (or, "
                           "where .out lacks it, to AmaWatLay with the sorbed parts) only "
                           "where every segment is printed, to ConLiqWatNLAvg only where every "
                           "segment of the target stretch is, to the interval's mean where an "
                           "interval is one water step, and to a profile of the same moment: "
                           "none of them at seed 32001 cases 5 and 21 and seed 35022 case 14 "
                           "(table OutputDistances: 3 of 40, 3 of 10 and 2 of 15 segments, a "
                           "variable flow, steps of 0.25, 0.064 and 1 s), 32002 case 95 "
                           "(segments 1 and 34 of 34, AmaWatLay only); where every segment is "
                           "printed a segment far below the others holds less than the amount's "
                           "last digit (seed 32007 case 1, 29-Dec-1993, segment 3: 1.1e-4 g of "
                           "AmaWatLay 54728.3 g); else the hour's means bound it only loosely "
                           "under a constant flow (32001 case 6, 01-Mar-2000-08h00, value 1: "
                           "2.44744e-15 x0.95 still above the hour's mean after it, 1.99788e-15, "
                           "and below the one before, 2.85932e-15)",
    "out ConSysSed": "a layer printed without its ConLiqSed and CntSorSed is tied only to the "
                     "target layer's CntSedTgt, where it is a share below the last digit (seed "
                     "32001 case 5: layer 2 at 1.7e-30 g.m-3 beside layer 1 at 1.5e-14) or one "
                     "of many target layers .out does not print (case 21: layer 1 of 22); "
                     "under several sediment steps a print interval (case 5: six an hour) the "
                     "target's means tie the layers only through states not below zero. " +
                     ONE_STEP_HOSTS,
    "out ConLiqSed": "under Freundlich sorption with more than one sediment step a print "
                     "interval a mean lies only on one side of the isotherm of CntSorSed: a "
                     "raised ConLiqSed under a concave isotherm passes (seed 32001 case 3, "
                     "exponent 0.374, calculated steps: segment 2, layer 1 x1.05; segment 1, "
                     "layer 2 at 1.1e-29 g.m-3 x1.05). " + ONE_STEP_HOSTS,
    "out CntSedTgt": "printed alone beside AmaSed, the mass of every layer, which does not "
                     "give the target layer's content (seed 32001 case 16: OutputDepths a "
                     "table, no ConLiqSedTgt or CntSorSedTgt); under several sediment steps a "
                     "print interval the target's means tie its layers' only through states "
                     "not below zero, as the state may turn within the interval (seed 34007 "
                     "case 3: a sediment filled and emptied within the first hour). " +
                     ONE_STEP_HOSTS,
    "out CntSorSedTgt": "tied to CntSedTgt only within the spread of the target layers' bulk "
                        "densities, and to ConLiqSedTgt by the isotherm only where the target's "
                        "layers share their properties: seed 32001 case 21 interpolates organic "
                        "matter 0.3 to 0.0963 and bulk density 1435 to 462.6 kg.m-3 over them, "
                        "32005 case 30 likewise (Freundlich 0.707); to the layers' CntSorSed "
                        "only where .out prints them all under one sediment step an interval "
                        "(case 21: OutputDepths a table; 32005 case 30: OutputDepths None). " +
                        ONE_STEP_HOSTS,
    "out ConLiqSedTgt": "its share in CntSedTgt lies below CntSorSedTgt's last digit under "
                        "strong sorption (seed 32001 case 5: 1.8e-25 g.m-3); the isotherm ties "
                        "it to CntSorSedTgt only where the target's layers share their "
                        "properties (not in seed 32001 cases 5 and 21, 32004 case 26, 32005 "
                        "case 30: interpolated organic matter and bulk density), and the "
                        "layers' ConLiqSed only where .out prints them all under one sediment "
                        "step an interval (32001 case 5 prints only their ConSysSed, under six "
                        "steps an hour; the others print no target layer's ConLiqSed). " +
                        ONE_STEP_HOSTS,
    "out AmaUpsWatLay": "where .out does not print AmaErrWatLay the balance alone closes only "
                        "to the doubles' rounding of the cumulative terms: seed 32008 case 4 "
                        "washes 4.5e11 g out across the upstream boundary in its first hour; "
                        "the cumulative term then gains up to half a unit of its last double "
                        "digit (3e-5 g) at each of its 300 water steps an hour, 0.01 to 0.04 g "
                        "an hour, as much as the plants change (0.019 g at 28-Jan-2029-01h30, "
                        "0.047 g at 30-Dec-2028-02h30)",
    "out XProfile": "a segment's concentration is tied to ConLiqWatLayCur where .out prints "
                    "that segment, to the interval's mean where an interval is one water step, "
                    "and to AmaLiqWatLay (or AmaWatLay with the sorbed parts) over the "
                    "segments' water, at a loading to AmaWatLay before it with the loading's "
                    "AmaDrfWatLay: seed 32001 case 6, a drift at 29-Feb-2000 00h00 whose own "
                    "218985 g (half a unit 0.5 g) lie far above segment 10's 5 % (2.12202e-7 "
                    "g.m-3 in 35654 m3: 3.8e-4 g)",
    "out ZProfile": "a layer's total is tied to its pore water by the isotherm, and .out "
                    "prints a pore water below 1e-50 g.m-3 as 0: the isotherm then admits any "
                    "total from 0 to the layer's ratio of total to pore water times 1e-50, and "
                    "no other number of the moment holds the layer (seed 32005 case 30, "
                    "22-Feb-1993-16h30, segment 1, layer 6 of Met: 0.208181E-46 beside a pore "
                    "water of 0, a ratio of 5.684e5 under KomSed 4.041e6 L.kg-1, organic "
                    "matter 0.257 and bulk density 1360.2 kg.m-3, so up to 5.7e-45; layer 5 "
                    "prints 0.503267E-39 over 0.863107E-45, the same ratio of 5.831e5 the "
                    "isotherm gives it); its share of the segment's AmaSed (layer 1 holds "
                    "0.141302E-10) lies some 30 orders below that's last digit, and nothing "
                    "ties a layer's total to its neighbours' at one moment",
    "sum maximum TWAs dates": "a maximum TWA's start an hour later where the TWAs of the two "
                              "rows are equal to the digits every number of the run prints: "
                              "seed 32001 case 24, T4 (0.1706 d) ends at 04-Jan-2000-21h00 and "
                              "22h00 at 0.1793 ug/L both; the hour that comes (0.1793 at both "
                              "ends: 0.17925 to 0.17935) and the span of 16h54 to 17h54 that "
                              "leaves (0.1794 at 17h00 and 18h00, its first minutes pinned by "
                              "T3: 0.17934 to 0.17945) may be equal, so the later TWA may be "
                              "the larger by the printed numbers",
    "out AmaTraWatLay": "a term of an hourly print missed (case 46, 30-Dec-2030-11h30)",
    "xpo hourly concentration": "the water within a step is tied to the means the TWAs give of "
                                "the steps about it, to a quarter where the scheme is not "
                                "positive, and not in the first hours after the flow starts "
                                "from none: seed 32001 case 16 (rbd -650 at segment 1; the "
                                "upstream discharge 0 to 0.371 m3.s-1 in the first hour) "
                                "washes a front through the stretch in three hours, the hours' "
                                "means 2542, 2501, 1424 and 62 ug/L: 2541 at 01h00 x1.5 (3812) "
                                "keeps the second hour's mean between its ends, the first hour "
                                "(the flow starting) not judged; 2343 at 02h00 /2 (1172) within a "
                                "quarter of the hour after it (1424), x1.5 (3514) within the "
                                "means moved about it (2501 + 1118), and 428.5 at 03h00 /2 "
                                "(214.2) or x1.5 (642.8) between the hours about it (62 and "
                                "1424)",
}

# Misses of the .out judge (sweep/judge_out.py) that the hosts from seed 32000 on show, listed
# here until its own mending: reasons as measured.
KNOWN_GAPS.update({
    "sum lateral entries dates": "a maximum is dated at the end of the water step that gives "
                                 "it; where the water steps are calculated (seed 32005 case 8, "
                                 "OptTimStp Calc: the water's 01-Feb-2008-00h00 moved to 01h00, "
                                 "the end of the same shell step) or the input's TimStpWat does "
                                 "not divide the hour (case 31: 85.28 s, 43 steps of 83.72 s: "
                                 "Sub's 0.003561 mg.m-2.hr-1 at 01h00 moved to 00h00, the start "
                                 "of the shell step that ramps to it, or to 02h00, the end of "
                                 "the plateau's first shell step) the judge does not know which "
                                 "water step of a shell step reaches the value, nor do the water "
                                 "steps of a shell step all hold its record (seed 501 case 32, "
                                 "daily input: the day's water reached at 00h30), so a date "
                                 "moved within the shell steps that reach it passes (a later "
                                 "shell step of a plateau is caught: seed 32001 cases 8, 23)",
})


# The values of the exposure block whose judging prints .out lacks (planting.UNPRINTED): no
# state of the exposure segment printed at the moment a peak's row is dated, or no mean of it
# (or of the target layer under it) at every shell step for the moving windows and the
# sediment's peaks.
UNPRINTED_REASON = (".out prints no %s of the exposure segment %s: nothing printed tells a "
                    "5 %% change of the value (only a printed state above a peak, the block's "
                    "own order of its rows and the total with suspended solids tie it)")
KNOWN_GAPS.update({
    "sum exposure annual maxima (unprinted)": UNPRINTED_REASON % (
        "state (ConLiqWatLayCur)", "at the moment the year's maximum is dated"),
    "sum exposure PECsw (unprinted)": UNPRINTED_REASON % (
        "state (ConLiqWatLayCur)", "at the moment the row is dated"),
    "sum exposure TWAECsw (unprinted)": UNPRINTED_REASON % (
        "hourly mean (ConLiqWatLay)", "at every shell step"),
    "sum exposure PECsed (unprinted)": UNPRINTED_REASON % (
        "target layer's hourly mean (CntSedTgt)", "at every shell step"),
    "sum exposure TWAECsed (unprinted)": UNPRINTED_REASON % (
        "target layer's hourly mean (CntSedTgt)", "at every shell step"),
})
VOLUMES_UNPRINTED = (
    "a term of the water balance (m3) that nothing printed ties: VolDra and VolRun (the "
    "drainage and run-off water the loading files bring over each segment's strip of field, "
    "through the files' ramp: no file prints it; seed 32005 case 30, VolRun 2.4249 of two "
    "run-off files), VolPrc under daily input or monthly weather, and a variable flow's "
    "VolUps, VolDwn and DelSto where neither .out's prints nor the hydrology file's records "
    "tile the row (Marela's table has no rows)")
KNOWN_GAPS.update({"sum %s water volumes (unprinted)" % period: VOLUMES_UNPRINTED
                   for period in ("monthly", "annual")})
FIRST_MASS = ("the first row's start mass of the first compound where .out is not written "
              "(OptDelOutFiles Yes) and no row of the other table starts the year: the mass the "
              "input starts with needs the start-up volume of every segment (the hydrology's "
              "depths) and the sorption in it, which no file of the run prints")
KNOWN_GAPS.update({"sum %s %s balance (unprinted)" % (period, kind): FIRST_MASS
                   for period in ("monthly", "annual") for kind in ("water", "sediment")})
KNOWN_GAPS["sum percentile pond totals"] = (
    "a pond's total concentration at its yearly peak (Marela, the periods' last column) is "
    "judged only where .out prints segment 1's total and dissolved means at one ratio (linear "
    "sorption, one depth; none of the Marela runs over two years of seeds 32000-32010 does); "
    "else no print holds the total at that moment (ConSysWatLay is a mean over the print "
    "interval, the peak's date has no hour), 32008 case 4 prints no segment")
KNOWN_GAPS["sum percentile pond dates"] = (
    "a pond's yearly peak (Marela) is its largest state at a step's end, dated by its day; "
    ".out prints no state of segment 1 but means over the print interval (ConLiqWatLay), "
    "whose largest may lie the day before or after the peak's, and a peak printed 0.000 may "
    "have been recorded at any moment (above 1e-6 ug/L): its date is judged within its year "
    "only")
KNOWN_GAPS.update({family.replace(" (", " dates ("): reason
                   for family, reason in list(KNOWN_GAPS.items())
                   if family.startswith("sum exposure") and family.endswith("(unprinted)")})


def case_numbers(text):
    numbers = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        numbers += range(int(first), int(last or first) + 1)
    return numbers


def host_cases(spec):
    """The cases of a host spec ("32001:0-29 32005:30,52"): [(seed, case)]."""
    found = []
    for group in spec.split():
        seed, _, cases = group.partition(":")
        found += [(int(seed), n) for n in case_numbers(cases)]
    return found


def run_host(exe, seed, number, where):
    """Run case number of seed as the sweep does (no twins): its folder where it completes
    with outputs judged sound, else None."""
    case = dict(draw_case(seed, number), twins=[])
    ran = {"keep": where}
    verdict, note, _ = run_case(exe, case, TIMEOUT, "", ran)
    if verdict or not note.startswith("completed") or not where.exists():
        return None
    out = where / "run1.out"
    if out.exists() and out.stat().st_size > LARGEST_OUT:
        return None
    return where


@unittest.skipUnless(EXE, "needs the built LIMNEX_M (scripts/sweep_planted_test.py --exe)")
class PlantedFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="limnex_planted_")
        root = Path(cls.tmp.name)
        exe = Path(EXE).resolve()
        cases = host_cases(HOSTS)
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
            folders = list(pool.map(lambda c: run_host(exe, c[0], c[1], root / (
                "seed%d_case%d" % c)), cases))
        cls.hosts = {"seed %d case %d" % c: f for c, f in zip(cases, folders) if f is not None}
        ran = time.monotonic()
        cls.offered, plants = draw_plants(cls.hosts, SEED, PER_FAMILY)
        jobs = [(str(cls.hosts[name]), str(root / ("plant%d" % k)), position, draw)
                for k, (family, name, position, draw) in enumerate(plants)]
        with concurrent.futures.ProcessPoolExecutor(max_workers=JOBS) as pool:
            judged = list(pool.map(judge_plant, jobs, chunksize=8))
        cls.results = [(family, name, position, caught, verdict, planted)
                       for (family, name, position, _), (caught, verdict, planted)
                       in zip(plants, judged)]
        cls.seconds = (ran - began, time.monotonic() - ran)

    @classmethod
    def tearDownClass(cls):
        if os.environ.get("PLANTED_TABLE"):
            print("\nhosts %s: %d hosts, run in %.0f s; %d plants drawn (seed %d) and judged in "
                  "%.0f s" % (HOSTS, len(cls.hosts), cls.seconds[0], len(cls.results), SEED,
                              cls.seconds[1]))
            print("| family | planted | caught |\n|---|---|---|")
            for family in sorted({r[0] for r in cls.results}):
                got = [r for r in cls.results if r[0] == family]
                caught = sum(bool(r[3]) for r in got)
                print("| %s | %d | %d%s |" % (family, len(got), caught, (
                    " (known gap%s)" % (", caught at every plant here" if caught == len(got)
                                        else "")) if family in KNOWN_GAPS else ""))
            for family, name, position, caught, verdict, planted in cls.results:
                if not caught:
                    print("MISSED %s: %r -> %s" % (name, position, planted))
        cls.tmp.cleanup()

    def test_hosts_are_drawn_cases_judged_sound(self):
        self.assertGreater(len(self.hosts), 10)
        for name, folder in self.hosts.items():
            with self.subTest(case=name):
                self.assertEqual(judge_outputs(folder), (None, None))

    def test_every_family_is_planted(self):
        # The families the hosts print, the output files and the two checks no other plant
        # reaches among them; each takes a plant.
        planted = {r[0] for r in self.results}
        self.assertEqual(sorted(set(self.offered) - planted), [])
        for family in ("out ConLiqWatLay", "out AmaWatLay", "xpo hourly concentration",
                       "xpo TWA", "sum monthly water balance", "sum annual sediment balance",
                       "sum exposure PECsw", "sum exposure PECsed", "sum exposure annual maxima",
                       "sum exposure TWAECsw", "sum exposure TWAECsed",
                       "sum exposure PECsw dates", "sum exposure TWAECsed dates",
                       "sum ranking", "sum percentile peaks", "sum project summary",
                       "sum annual water volumes", "sum lateral entries",
                       "sum balance start mass", "sum year against its months",
                       "sum maximum TWAs", "sum substance properties", "log events"):
            self.assertIn(family, planted)

    def test_every_plant_is_caught_or_a_known_gap(self):
        missed = sorted({r[0] for r in self.results if not r[3]})
        self.assertEqual([f for f in missed if f not in KNOWN_GAPS], [],
                         "\n".join("%s: %r -> %s" % (r[1], r[2], r[5]) for r in self.results
                                   if not r[3] and r[0] not in KNOWN_GAPS))


    def test_a_plant_changes_one_number_beyond_its_resolution(self):
        # The rule that skips a position: a 5 % change of 0 prints the same and is no plant.
        name = sorted(self.hosts)[0]
        for position in positions(self.hosts[name])[:200]:
            if position.kind == "number" and position.text.strip("0.E+-") == "":
                target = Path(self.tmp.name) / "zero"
                self.assertIsNone(plant(self.hosts[name], target, position, random.Random(1)))
                self.assertFalse(target.exists())
                break


if __name__ == "__main__":
    unittest.main()
