#!/usr/bin/env python3
"""Tests of the judgement of scripts/sweep_inputs.py against a stand-in for LIMNEX_M, and of
its reach.

The stand-in reads the word after 'Scenario' in run1.lmx and leaves the files a run of that
kind leaves: by default a complete run whose balances close and whose TWAs are the means of
its concentrations; a scenario plants one fault in them. Each case says whether the sweep
must report it.
"""

import math
import stat
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import sweep_inputs  # noqa: E402

STAND_IN = textwrap.dedent("""\
    #!/usr/bin/env python3
    import math, os, re, sys, time
    text = open("run1.lmx").read()
    def value(key):
        m = re.search(r"^(\\S+)\\s+%s\\b" % key, text, re.M)
        return m.group(1) if m else None
    scenario = value("Scenario")
    step = float(value("TimStpWat"))
    hyd = float(value("TimStpHyd") or 60)
    calc = value("OptTimStp") == "Calc"
    scale = float(value("ConSysWatIni") or 0.01) / 0.01
    if scenario == "scaled_not_linear":  # concentrations that go with the square of the load
        scale = scale ** 2
    split = re.search(r"^0.05 4$", text, re.M) is not None
    daily = value("OptInp") == "Daily"

    # A complete run of 48 hours from 01-Jan-2000: the water's concentration (ug/L) decays
    # from 10, and two targets: T1 of 1 day all year, T2 of half a day from 01-Dec to 28-Feb.
    hours = 48
    c0 = 10.0 * scale
    conc = [c0 * math.exp(-(k + 1) / 10.0) for k in range(hours)]
    targets = [(1.0, "T1"), (0.5, "T2")]
    # A drift at the start lifts the water above ConSysWatIni before the first step.
    lifted = 1.5 * c0 if scenario.startswith("loaded_at_start") else c0
    def twa(k, p):
        # k: hours since the start; the trapezoids of the hours inside the period
        total, n = 0.0, int(round(24 * p))
        for j in range(max(0, k - n), k):
            a = lifted if j == 0 else conc[j - 1]
            if scenario.startswith("loaded_within") and j == 12:
                a = 50 * c0  # a drift at 12h00, washed out within the hour
            total += 0.5 * (a + conc[j]) / 24
        return total / p
    def stamp(k):
        day, hour = divmod(k, 24)
        return "%02d-Jan-2000-%02dh00" % (1 + day, hour)
    rows = []
    for k in range(1, hours + 1):
        values = [conc[k - 1]] + [twa(k, p) for p, _ in targets]
        if (scenario.endswith("twa_never_falls") or scenario == "daily_twa_stuck" and daily) \
                and k > 24:
            values[1] = max(rows[-1][2][1], values[1])
        rows.append(((k) / 24, stamp(k), values))

    def ok():
        open("limnex.ok", "w").write("")

    def write_xpo():
        lines = ["* Table: Exposure concentrations of substance Sub in the water layer in "
                 "the target year 2000", "*Time     Date              ConWatTgt       TWA-1d"
                 "       TWA-1d"]
        for t, date, values in rows:
            lines.append("%9.3f %s " % (t, date) + " ".join("%12.4E" % v for v in values))
        open("run1_1.xpo", "w").write("\\n".join(lines) + "\\n")

    def write_sum(water=None, sediment=None, maxima=None, year_rows=True):
        # The balances: 0.2 g in at the upstream end, 0.1 g out downstream, 0.03 g into the
        # sediment, 0.01 g transformed: the water gains 0.06 g, the sediment 0.025 g.
        water = water or [0.06, 0.0, 0, 0, 0, 0, -0.03, 0, -0.1, 0.2, -0.01, 0, 0]
        sediment = sediment or [0.025, 0.0, 0, 0, 0.03, 0, -0.005, 0]
        best = []
        for t, (p, name) in enumerate(targets):
            window = [(v[t + 1], tm) for tm, date, v in rows if t == 0 or date[:2] in ("01",
                                                                                      "02")]
            top = max(window)
            best.append("%-11s  %7.2f    %s %12s" % (name, p, stamp(int(round(
                (top[1] - p) * 24)))[:17], "%.3f" % top[0]))
        if maxima:
            best = maxima
        lines = ["* Annual mass balance terms (g) in water system of     100.00 m for "
                 "compound:   Sub",
                 "* Year      DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra      "
                 "AmaRnO    AmaSedIn   AmaSedOut      AmaDwn      AmaUps      AmaTra      "
                 "AmaFor      AmaVol ", "* ----",
                 "  2000" + "".join("%12.4f" % v for v in water) if year_rows else "* ----", "",
                 "* Annual mass balance terms (g) in sediment system of     100.00 m for "
                 "compound:   Sub",
                 "* Year      DelAmaSed   AmaIniSed   AmaErs    AmaWatIn   AmaWatOut      "
                 "AmaDwnSed   AmaTraSed   AmaForSed", "* ----",
                 "  2000" + "".join("%12.4f" % v for v in sediment) if year_rows else "* ----",
                 "",
                 "* LIMNEX REPORT: Time weighted average exposure concentrations (TWA) water "
                 "layer selected year", "* Results for substance: Sub"] + best + [
                 "* End of LIMNEX REPORT: Time weighted average exposure concentrations (TWA) "
                 "water layer selected year"]
        open("run1.sum", "w").write("\\n".join(lines) + "\\n")

    def write_out(extra="", break_balance=False, calc_step=None, sediment_lags=False):
        # Per hour: the water holds 1 g less 0.001 g an hour, of which 0.0006 g flow out
        # downstream and 0.0004 g go into the sediment, which gains them. A row holds the
        # mean over its print interval, dated at its middle: an hour's at its half hour, a
        # day's (daily input) at noon.
        lines, kept = ["* header"], {}
        for k in range(hours + 1):
            t = "%.3f" % (k / 24)
            date = "%02d-Jan-2000-%02dh30" % (1 + (k - 1) // 24, (k - 1) % 24) if k else stamp(0)
            # A sediment step across the hour's end: the sediment books it when it ends, a
            # third of it in the hour after.
            lag = 0.0002 * (k % 2) if sediment_lags else 0.0
            row = {"AmaWatLay_Sub": (1 - 0.001 * k) * scale,
                   "AmaSed_Sub": (0.0004 * k + lag) * scale,
                   "ConLiqWatLay_Sub": [v * 1e-3 for v in (conc[k - 1], conc[k - 1] / 2)]
                   if k else [c0 * 1e-3, c0 * 5e-4]}
            if float(value("VelWatFlwBas")) < 0:  # a flow mirrored: its segments too
                row["ConLiqWatLay_Sub"] = row["ConLiqWatLay_Sub"][::-1]
            if k:
                for name in ("AmaTraWatLay", "AmaVolWatLay", "AmaForWatLay", "AmaSedOutWatLay",
                             "AmaUpsWatLay", "AmaDrfWatLay", "AmaAtmDepWatLay", "AmaDraWatLay",
                             "AmaRnoWatLay", "AmaTraSed", "AmaForSed", "AmaWatLayOutSed",
                             "AmaDwnSed", "AmaErsSed"):
                    row[name + "_Sub"] = 0.0
                row.update({"AmaDwnWatLay_Sub": -0.0006 * scale,
                            "AmaSedInWatLay_Sub": -0.0004 * scale,
                            "AmaWatLayInSed_Sub": 0.0004 * scale})
                if sediment_lags:
                    row["AmaWatLayInSed_Sub"] = (0.0006 if k % 2 else 0.0002) * scale
                if break_balance and k == 30:
                    row["AmaWatLayInSed_Sub"] = 0.0001 * scale
            for name, v in row.items():
                values = v if isinstance(v, list) else [v]
                if split and name.startswith("Con"):
                    values = [x * (1.2 if scenario == "split_differs" else 1.0) for x in values]
                if daily and name == "ConLiqWatLay_Sub":
                    values = [x * {"daily_differs": 1.07, "daily_close": 1.03}.get(scenario, 1.0)
                              for x in values]
                if daily and k:
                    kept.setdefault(((k - 1) // 24, name), []).append(values)
                    continue
                lines.append("  %s %s %s %s" % (t, date, name, " ".join("%.6E" % x
                                                                          for x in values)))
            if calc_step:
                lines.append("  %s %s DelTimWat %.6E" % (t, date, calc_step))
        for (day, name), rows in kept.items():
            lines.append("  %.3f %02d-Jan-2000-12h00 %s %s" % (day + 0.5, day + 1, name, " ".join(
                "%.6E" % (sum(c) / 24) for c in zip(*rows))))
        open("run1.out", "w").write("\\n".join(lines) + extra + "\\n")

    def complete(**kwargs):
        write_xpo()
        write_sum()
        write_out(**kwargs)
        ok()

    def err(text):
        open("run1.ERR", "w").write(text + "\\n")
    advice = (" Time step of  600.000 s is too large for segment   1 (rdd < 0): set TimStpWat to "
              "at most   75 s")
    stored = value("OptHyd") in ("OffLine", "Stationary")
    if stored and not os.path.exists("run1.hyd"):
        err("Cannot open hydrology file run1.hyd\\nRun the hydrology first (OptHyd OnLine or Only)")
    elif scenario in ("clean", "split_differs", "daily_differs", "daily_close", "daily_twa_stuck",
                      "loaded_at_start", "loaded_at_start_twa_never_falls", "loaded_within",
                      "loaded_within_twa_never_falls"):
        if value("OptHyd") == "OnLine":
            open("run1.hyd", "w").write("")
        complete()
    elif scenario == "split_needs_step":
        if split and step > 75:
            err("Negative concentration of compound encountered in sediment layer   1\\n" + advice)
        else:
            complete()
    elif scenario == "split_too_thin":
        if split:
            err("Negative concentration of compound encountered in sediment layer   1\\n"
                "Time step of  600.000 s is too large for sediment layer   1 (rdd < 0); the "
                "sediment step of daily input is fixed: use thicker layers in table "
                "SedimentProfile")
        else:
            complete()
    elif scenario == "busy" or scenario == "busy_split" and split:
        while True:  # computes without end: only its processor time stops it
            pass
    elif scenario in ("waits", "busy_split"):
        time.sleep(3.0)  # three seconds of the wall clock, next to none of the processor
        complete()
    elif scenario in ("split_step", "split_should"):
        # The split twin's thinner layers stop under the case's steps.
        if not split:
            complete()
        elif scenario == "split_step":
            err("Negative concentration of compound encountered in sediment layer   8\\n"
                " Time step of  600.000 s is too large for sediment layer   8 (rdd < 0): set "
                "TimStpSed to at most  125 s, or use thicker layers in table SedimentProfile")
        else:
            err("Negative concentration of compound encountered in sediment layer   8\\n"
                " This error should not occur - please report")
    elif scenario == "split_warns":
        complete()
        if split:
            open("run1.WRN", "w").write("Mass fluxes between water and sediment not consistent\\n"
                                        "Positivity condition 5 (rdd >= 0) not fulfilled\\n")
    elif scenario in ("scaled_not_linear", "twa_never_falls"):
        complete()
    elif scenario == "twa_max_missed":
        write_xpo(); write_out(); ok()
        write_sum(maxima=["T1                1.00    01-Jan-2000-00h00       5.000",
                          "T2                0.50    31-Dec-1999-12h00      < 1e-6"])
    elif scenario == "twa_above_zero_missed":
        write_xpo(); write_out(); ok()
        write_sum(maxima=["T1                1.00    no TWA above zero in its time window"])
    elif scenario == "water_balance":
        write_xpo(); write_out(); ok()
        write_sum(water=[0.08, 0.0, 0, 0, 0, 0, -0.03, 0, -0.1, 0.2, -0.01, 0, 0])
    elif scenario == "exchange":
        write_xpo(); write_out(); ok()
        write_sum(sediment=[0.005, 0.0, 0, 0, 0.01, 0, -0.005, 0])
    elif scenario == "no_year_rows":
        write_xpo(); write_out(); ok()
        write_sum(year_rows=False)
    elif scenario == "sediment_lags":
        write_xpo(); write_sum(); write_out(sediment_lags=True); ok()
    elif scenario == "out_balance":
        write_xpo(); write_sum(); write_out(break_balance=True); ok()
    elif scenario == "balance":
        complete()
        open("run1.WRN", "w").write("Mass balance error of substance: Sub in water layer > 0.1%\\n")
    elif scenario == "negative":
        complete(extra="\\n  0.5 01-Jan-2000-12h00 ConLiqWatLay_Sub  0.1E-03 -0.2E-16")
    elif scenario == "negative_three_digits":
        complete(extra="\\n  0.5 01-Jan-2000-12h00 ConLiqWatLay_Sub  0.1E-03 -0.123456-120")
    elif scenario == "signed_flux":
        complete(extra="\\n  0.5 01-Jan-2000-12h00 AmaDwnWatLay_Sub  -0.1E-03 -0.2E-03")
    elif scenario == "nan":
        complete(extra="\\n  0.5 01-Jan-2000-12h00 ConLiqWatLay_Sub  nan 0.2E-03")
    elif scenario == "should":
        err("Negative concentration of compound encountered in layer\\n This error should not occur - please report")
    elif scenario == "no_name":
        err("Thickness of target layer in sediment\\ncannot be greater than the total thickness of the sediment")
    elif scenario == "loose_words":
        err("End of stretch in table Events beyond the Start\\nOptions of the OptFoo kind")
    elif scenario == "named":
        err("Error in the input file\\nValue 20 of DepWat is out of range")
    elif scenario == "named_column":
        err("End of stretch of loadings in table Loadings 100.5 m  > length of waterbody")
    elif scenario == "in_range":
        err("ConSus must be 0 to 100000 (g.m-3); it is 15")
    elif scenario == "column_in_range":
        err("Len in table WaterBody must be 0 to 5000 (m); it is 100.00\\nLine 3 of file run1.lmx")
    elif scenario == "column_out_of_range":
        err("Len in table WaterBody must be 0 to 5000 (m); it is 6000.0\\nLine 3 of file run1.lmx")
    elif scenario == "non_finite_state":
        err("Concentration in the pore water ConLiqSed of Sub is not a finite number (NaN)\\n"
            "in layer 1 of segment 1 at 05-Oct-2003")
    elif scenario == "advice":
        if step > 75:
            err("Negative concentration of compound encountered in layer\\n" + advice)
        else:
            complete()
    elif scenario == "advice_thousandths":
        if step != 1143.024:
            err("Negative concentration\\n Time step of 3600.000 s is too large for segment   1 "
                "(rdd < 0): set TimStpWat to at most 1143.024 s")
        else:
            complete()
    elif scenario == "advice_again":
        err("Negative concentration of compound encountered in layer\\n" + advice)
    elif scenario == "hyd_advice_step":
        if hyd > 0.02:
            err(" Calculated water depth lower then height of weir\\n Numerical solution "
                "becomes unstable, take smaller time step for hydrology (TimStpHyd)\\n The reach "
                "takes an inflow over WidCreWatCrs 1.785 m: set TimStpHyd to at most 0.02 s")
        else:
            complete()
    elif scenario in ("hyd_advice", "hyd_advice_useless", "hyd_advice_thrice"):
        stable = 0.1 if scenario == "hyd_advice_thrice" else 1
        if hyd > stable or scenario == "hyd_advice_useless":
            err(" Calculated water depth lower then height of weir\\n Numerical solution "
                "becomes unstable, take smaller time step for hydrology (TimStpHyd)")
        else:
            complete()
    elif scenario == "many_steps":
        # Calc takes steps of 0.6 s where the input's are 60 s; no time is spent.
        if calc:
            write_xpo(); write_sum(); write_out(calc_step=0.6 / 86400); ok()
        else:
            complete()
    elif scenario == "slow_but_few_steps":
        if calc:
            time.sleep(2.0)
            write_xpo(); write_sum(); write_out(calc_step=30 / 86400); ok()
        else:
            complete()
    """)

LMX = textwrap.dedent("""\
    {scenario} Scenario
    {step} TimStpWat
    {sed} TimStpSed
    {step} MaxTimStpWat
    600 MaxTimStpSed
    {hyd} TimStpHyd
    {opt} OptTimStp
    15 ConSus
    01-Jan-2000 TimStart
    02-Jan-2000 TimEnd
    e14.6 RealFormat
    0.01 ConSysWatIni
    1 ExpFreSusSol_Sub
    1 ExpFreSed_Sub
    Constant OptFloWat
    100 VelWatFlwBas
    table WaterBody
    Len NumSeg WidWatSys SloSidWatSys DepWatDefPer
    (m) (-) (m) (-) (m)
    100 2 1 1 0.1
    end_table
    table SedimentProfile
    ThiHor NumLay
    (m)
    0.05 2
    end_table
    table Loadings
    {loadings}end_table
    table CntSysSedIni
    0 0
    end_table
    table Targets
    T1 1 01-Jan 31-Dec
    T2 0.5 01-Dec 28-Feb
    end_table
    """)


class SweepJudgement(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.exe = Path(self.tmp.name) / "stand_in"
        self.exe.write_text(STAND_IN)
        self.exe.chmod(self.exe.stat().st_mode | stat.S_IEXEC)

    def tearDown(self):
        self.tmp.cleanup()

    def run_scenario(self, scenario, step=600, calc=False, hyd=60, twins=(), loadings="",
                     timeout=30, extra="", sed=600):
        lmx = LMX.format(scenario=scenario, step=step, hyd=hyd, opt="Calc" if calc else "Input",
                         loadings=loadings, sed=sed) + extra
        case = {"seed": 0, "number": 0, "base": "test", "calc": calc, "twins": list(twins),
                "files": {"run1.lmx": lmx}}
        findings = Path(self.tmp.name) / ("findings_" + scenario + ("_calc" if calc else ""))
        verdict, note, _ = sweep_inputs.run_case(self.exe, case, timeout, str(findings))
        return verdict, note, findings / "seed0_case00000"

    def test_verdicts(self):
        cases = [
            ("clean", None),
            ("balance", "limnex.ok beside a balance warning"),
            ("negative", "limnex.ok beside a negative value: run1.out"),
            ("negative_three_digits", "limnex.ok beside a negative value: run1.out"),
            ("signed_flux", None),
            ("nan", "limnex.ok beside a non-finite number"),
            ("should", "should not occur"),
            ("no_name", "message names no input: Thickness of target layer"),
            ("loose_words", "message names no input: End of stretch in table Events"),
            ("named", None),
            ("named_column", None),
            ("in_range", "message blames a value in range: ConSus must be 0 to 100000"),
            ("column_in_range", "message blames a value in range: Len in table WaterBody"),
            ("column_out_of_range", None),
            ("non_finite_state", "valid input ends in a non-finite state"),
            ("advice", None),
            ("advice_again", "step advice no shorter than the step: TimStpWat 75"),
            ("hyd_advice", None),
            ("hyd_advice_useless", "TimStpHyd advice does not help"),
            # Planted faults in the numbers of a finished run, found by the sweep's own checks.
            ("water_balance", "own check: run1.sum: water balance of Sub in #"),
            ("exchange", "own check: run1.sum: exchange of Sub"),
            ("no_year_rows", "own check: run1.sum: the annual sediment balance of Sub has no rows"),
            ("out_balance", "own check: run1.out: AmaSed of Sub changes by"),
            ("twa_never_falls", "own check: run1_1.xpo: TWA-1d of T1"),
            ("twa_max_missed", "own check: run1.sum: maximum TWA of T1"),
            ("twa_above_zero_missed",
             "own check: run1.sum: target T1 prints no TWA above zero in its window"),
        ]
        for scenario, expected in cases:
            with self.subTest(scenario=scenario):
                verdict, note, folder = self.run_scenario(scenario)
                if expected is None:
                    self.assertIsNone(verdict, note)
                    self.assertFalse(folder.exists())
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)
                    # The finding keeps the inputs as last run, and how to repeat it.
                    self.assertIn(scenario + " Scenario", (folder / "run1.lmx").read_text())
                    self.assertIn("--seed 0 --case 0", (folder / "verdict.txt").read_text())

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

    def assert_twa_verdicts(self, cases):
        """(scenario, rows of table Loadings, verdict it starts with or None) per case."""
        for scenario, loadings, expected in cases:
            with self.subTest(scenario=scenario, loadings=loadings):
                verdict, note, _ = self.run_scenario(scenario, loadings=loadings)
                if expected is None:
                    self.assertIsNone(verdict, note)
                else:
                    self.assertTrue(verdict and verdict.startswith(expected), verdict)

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

    def test_stored_hydrology_is_made_first(self):
        # OffLine and Stationary replay the .hyd of the same run OnLine.
        for option in ("OffLine", "Stationary"):
            with self.subTest(option=option):
                verdict, note, _ = self.run_scenario("clean", extra=option + " OptHyd\n")
                self.assertIsNone(verdict, note)
                self.assertEqual(note, "completed")

    def test_time_outs_count_processor_time_and_name_the_run(self):
        # A run that computes without end is cut, and the note names its steps and size.
        verdict, note, _ = self.run_scenario("busy", timeout=1)
        self.assertIsNone(verdict)
        self.assertEqual(note, "time-out with steps of the input (OptTimStp Input, TimStpWat "
                               "600 s, TimStpSed 600 s, TimStpHyd 60 s, 2 days, 2 segments, "
                               "2 layers)")
        # Three seconds of the wall clock that use no processor time are no time-out.
        verdict, note, _ = self.run_scenario("waits", timeout=1)
        self.assertIsNone(verdict, note)
        self.assertEqual(note, "completed")
        # A twin cut by the time-out says nothing of the case: it is not taken as agreeing.
        verdict, note, _ = self.run_scenario("busy_split", timeout=1, twins=["split"])
        self.assertIsNone(verdict, note)
        self.assertEqual(note, "completed; twin split not judged: time-out")

    def test_time_out_fails_a_fixed_set_when_asked(self):
        cases = [(None, "completed", False, None),
                 (None, "time-out with steps of the input (...)", False, None),
                 (None, "time-out with steps of the input (...)", True,
                  "time-out, not judged whole"),
                 (None, "completed; twin split not judged: time-out", True,
                  "time-out, not judged whole"),
                 ("should not occur: x", "time-out with Calc", True, "should not occur: x")]
        for verdict, note, fail, expected in cases:
            with self.subTest(note=note, fail=fail):
                self.assertEqual(sweep_inputs.time_out_verdict(verdict, note, fail), expected)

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
                found = sweep_inputs.check_files_read(folder)
                if expected is None:
                    self.assertIsNone(found)
                else:
                    self.assertTrue(found and found.startswith(expected), found)

    def test_advice_is_followed_as_printed(self):
        self.assertEqual(self.run_scenario("advice")[1], "completed after TimStpWat 75")
        # Not rounded to six digits: 1143.024 is set as 1143.024.
        self.assertEqual(self.run_scenario("advice_thousandths", step=3600)[1],
                         "completed after TimStpWat 1143.024")
        # The hydrology's advice names no step: a tenth of it, then a tenth again.
        self.assertEqual(self.run_scenario("hyd_advice")[1],
                         "completed after TimStpHyd 6 / TimStpHyd 0.6")
        # A small weir course may need a thousandth of the step: followed up to four times.
        self.assertEqual(self.run_scenario("hyd_advice_thrice")[1],
                         "completed after TimStpHyd 6 / TimStpHyd 0.6 / TimStpHyd 0.06")
        # A step the hydrology names is set as printed, not a tenth of the one it has.
        self.assertEqual(self.run_scenario("hyd_advice_step")[1],
                         "completed after TimStpHyd 0.02")

    def test_calc_judged_by_its_steps_not_its_time(self):
        self.assertEqual(self.run_scenario("many_steps", step=60, calc=True)[0],
                         "Calc takes far more steps than the input steps")
        self.assertIsNone(self.run_scenario("many_steps", step=60, calc=False)[0])
        # Two seconds of wall time with steps half as long as the input's: not a finding.
        self.assertIsNone(self.run_scenario("slow_but_few_steps", step=60, calc=True)[0])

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
        self.assertAlmostEqual(sweep_inputs.reach_in_sediment(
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

    def test_daily_twin_holds_the_same_rates(self):
        q2l = ("* Emission\n*  Substance name:  Sub\n" + "".join(
            "%.4f %02d-Jan-2000-%02dh00 0.002 0.05\n" % ((h + 1) / 24, 1 + (h + 1) // 24,
                                                        (h + 1) % 24) for h in range(48)))
        lmx = LMX.format(scenario="clean", step=600, hyd=60, opt="Input", loadings="", sed=600) + (
            "Hourly OptInp\nHour OptDelTimPrn\n")
        lmx = lmx.replace("T2 0.5 01-Dec", "T2 0.25 01-Dec")
        twin = sweep_inputs.daily_files({"run1.lmx": lmx, "run1.q2l": q2l})
        # One record a day, dated at its end, with the rates of the hourly records.
        self.assertEqual(twin["run1.q2l"].split("\n")[2:], [
            "1.0000 02-Jan-2000-00h00 0.002 0.05", "2.0000 03-Jan-2000-00h00 0.002 0.05", ""])
        self.assertEqual(sweep_inputs.keyword_value(twin["run1.lmx"], "OptInp"), "Daily")
        self.assertEqual(sweep_inputs.keyword_value(twin["run1.lmx"], "OptDelTimPrn"), "Day")
        # A TWA period shorter than the daily step becomes a day.
        self.assertEqual(sweep_inputs.table_rows(twin["run1.lmx"], "Targets"),
                         ["T1 1 01-Jan 31-Dec", "T2 1 01-Dec 28-Feb"])
        # And back: the hourly twin of the daily case holds 48 hourly records again.
        back = sweep_inputs.daily_files(twin)
        self.assertEqual(back["run1.q2l"].split("\n")[2:4], [
            "0.0417 01-Jan-2000-01h00 0.002 0.05", "0.0833 01-Jan-2000-02h00 0.002 0.05"])
        self.assertEqual(len(back["run1.q2l"].strip().split("\n")), 50)
        # No twin where a rate changes, a loading event falls in the run or the weather is
        # hourly.
        changing = q2l.replace("01-Jan-2000-05h00 0.002 0.05", "01-Jan-2000-05h00 0.002 0.06")
        drift = lmx.replace("table Loadings\n", "table Loadings\n01-Jan-2000 Drift 1 0 100\n")
        # Nor where the water takes up substance from the air (ConAir above 0).
        air = sweep_inputs.set_keyword(lmx, "ConAir", "4.9e-07")
        self.assertIsNotNone(sweep_inputs.daily_files(
            {"run1.lmx": sweep_inputs.set_keyword(lmx, "ConAir", "0"), "run1.q2l": q2l}))
        for files in ({"run1.lmx": lmx, "run1.q2l": changing},
                      {"run1.lmx": drift, "run1.q2l": q2l},
                      {"run1.lmx": air, "run1.q2l": q2l},
                      {"run1.lmx": lmx + "Hourly OptMetInp\n", "run1.q2l": q2l}):
            self.assertIsNone(sweep_inputs.daily_files(files))

    def test_day_means_of_hourly_rows(self):
        # Hour h of 01-Jan holds h and 2h (mean 11.5 and 23); 02-Jan only half a day (left out);
        # 03-Jan is printed per day, at noon.
        rows = ["  %.3f 01-Jan-2000-%02dh30 ConLiqWatLay_Sub %d %d" % ((h + 0.5) / 24, h, h, 2 * h)
                for h in range(24)]
        rows += ["  1.5 02-Jan-2000-%02dh30 ConLiqWatLay_Sub 1 1" % h for h in range(12)]
        rows += ["  2.5 03-Jan-2000-12h00 ConLiqWatLay_Sub 7 8"]
        folder = Path(self.tmp.name)
        (folder / "run1.out").write_text("\n".join(rows) + "\n")
        self.assertEqual(sweep_inputs.day_means(folder), {
            ("01-Jan-2000", "ConLiqWatLay_Sub"): [11.5, 23.0],
            ("03-Jan-2000", "ConLiqWatLay_Sub"): [7.0, 8.0]})

    def test_numbers_as_the_model_prints_them(self):
        for word, expected in (("-0.123456-120", -0.123456e-120), ("0.1E-03", 1e-4),
                               ("0.25D+02", 25.0), ("+0.5+100", 0.5e100), ("-7", -7.0),
                               ("abc", None), ("01-Jan-2000", None)):
            with self.subTest(word=word):
                self.assertEqual(sweep_inputs.to_float(word), expected)

    def test_windows_across_the_year_end(self):
        day = sweep_inputs.parse_day
        cases = [("15-Jan-2000", "01-Dec", "28-Feb", True), ("28-Feb-2001", "01-Dec", "28-Feb",
                                                                True),
                 ("01-Mar-2000", "01-Dec", "28-Feb", False), ("31-Dec-2000", "01-Jan", "31-Dec",
                                                                 True),
                 ("15-Jan-2000", "15-Jan", "15-Jan", True), ("16-Jan-2000", "15-Jan", "15-Jan",
                                                             False)]
        for moment, first, last, inside in cases:
            with self.subTest(moment=moment, window=(first, last)):
                self.assertEqual(sweep_inputs.in_window(day(moment), first, last), inside)

    def test_same_seed_same_cases(self):
        first = [sweep_inputs.draw_case(5, n)["files"] for n in (0, 7)]
        again = [sweep_inputs.draw_case(5, n)["files"] for n in (0, 7)]
        self.assertEqual(first, again)
        self.assertNotEqual(first[0], sweep_inputs.draw_case(6, 0)["files"])


class SweepReach(unittest.TestCase):
    """What the cases draw: every documented input, across its range."""

    @classmethod
    def setUpClass(cls):
        cls.cases = [sweep_inputs.draw_case(1, n) for n in range(1000)]

    def test_the_range_table_is_read_whole(self):
        # Every entry of the range table, counted in its source independently of the parser.
        source = sweep_inputs.RANGES_SOURCE.read_text()
        entries = source.count("{{}, {\"") + source.count("\", {\"")
        self.assertEqual(len(sweep_inputs.RANGES), entries)
        self.assertEqual(sweep_inputs.RANGES["ConSus"][3:6], ("g.m-3", 0.0, 100000.0))
        self.assertEqual(sweep_inputs.RANGES["Targets.TWA period"].exclusive, True)
        self.assertEqual(sweep_inputs.RANGES["MolMas"].per_compound, True)

    def test_every_documented_input_is_drawn_across_its_range(self):
        self.assertEqual(sweep_inputs.unreached(self.cases), [])

    def test_every_draw_lies_in_its_documented_range(self):
        for case in self.cases:
            for key, values in case["draws"].values.items():
                r = sweep_inputs.RANGES[key]
                for v in values:
                    self.assertTrue(r.low <= v <= r.high and not (r.exclusive and v == r.low),
                                    "%s %s of case %d" % (key, v, case["number"]))

    def test_output_tables_as_the_model_reads_them(self):
        import re
        drawn = 0
        for case in self.cases[:200]:
            text = case["files"]["run1.lmx"]
            length = float(sweep_inputs.table_rows(text, "WaterBody", 2)[0].split()[0])
            if sweep_inputs.keyword_value(text, "OptOutputDistances") == "table":
                drawn += 1
                rows = [float(r) for r in sweep_inputs.table_rows(text, "OutputDistances")]
                self.assertTrue(rows and all(0 <= r <= length for r in rows), rows)
                self.assertIn("\ntable OutputDistances (m)\n", text)
            # Table OutputDepths is its own option: one record, its head.
            heads = re.findall(r"^table\s+OutputDepths.*$", text, re.MULTILINE)
            if sweep_inputs.keyword_value(text, "OutputDepths") == "table":
                drawn += 1
                self.assertEqual(heads, ["table OutputDepths (m)"])
                self.assertTrue(sweep_inputs.table_rows(text, "OutputDepths"))
            else:
                self.assertEqual(heads, [])
        self.assertGreater(drawn, 50)

    def test_a_never_drawn_input_is_named(self):
        cases = [sweep_inputs.draw_case(1, n) for n in range(3)]
        missing = sweep_inputs.unreached(cases)
        # A keyword, an option value and a file form that three cases do not draw.
        for name in ("DelTimPrn", "OptLoa PRZM", "met/monthly"):
            self.assertIn(name, missing)
        self.assertTrue(any(m.startswith("WaterBody.Len (drawn") for m in missing), missing)

    def test_range_log_uniform_across_decades(self):
        import random
        rng = random.Random(3)
        values = [sweep_inputs.draw_in(rng, 1e-3, 1e3) for _ in range(4000)]
        # A sixth of the decades each: about a sixth of the draws below 1e-2.
        below = sum(v < 1e-2 for v in values) / len(values)
        self.assertAlmostEqual(below, 1 / 6, delta=0.03)
        self.assertTrue(all(1e-3 <= v <= 1e3 for v in values))
        self.assertAlmostEqual(math.log10(min(values)), -3, delta=0.1)


if __name__ == "__main__":
    unittest.main()
