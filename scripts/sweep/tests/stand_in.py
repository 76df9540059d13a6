"""A stand-in for LIMNEX_M and the case it runs, for the tests of the sweep.

The stand-in reads the word after 'Scenario' in run1.lmx and leaves the files a run of that
kind leaves: by default a complete run whose balances close and whose TWAs are the means of
its concentrations; a scenario plants one fault in them. Each case says whether the sweep
must report it.
"""

import stat
import tempfile
import textwrap
import unittest
from pathlib import Path

from sweep.lmx import set_keyword
from sweep.run import run_case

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
                if scenario in ("step_matters", "step_matters_split_differs") and \
                        name.startswith("Con") and step <= 75:
                    # The hour after a drift prints more at shorter steps, split or not.
                    values = [x * 1.2 for x in values]
                if split and name.startswith("Con"):
                    values = [x * (1.2 if scenario in ("split_differs",
                                                       "step_matters_split_differs") or
                                    scenario == "split_differs_first_day" and k <= 24
                                    else 1.19 if scenario == "split_differs_once" and k == 9
                                    else 1.0) for x in values]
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
    elif scenario in ("clean", "split_differs", "split_differs_first_day", "split_differs_once",
                      "daily_differs", "daily_close", "daily_twa_stuck",
                      "loaded_at_start", "loaded_at_start_twa_never_falls", "loaded_within",
                      "loaded_within_twa_never_falls"):
        if value("OptHyd") == "OnLine":
            open("run1.hyd", "w").write("")
        complete()
    elif scenario in ("split_needs_step", "step_matters", "step_matters_split_differs"):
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
    elif scenario == "refuses_flow":
        err("OptWaterSystemType Constant needs OptFloWat Constant;\\n  OptFloWat is Variable")
    elif scenario == "refuses_substance":  # after the hydrology, which it stores OnLine
        if value("OptHyd") == "OnLine":
            open("run1.hyd", "w").write("")
        err("OptLoa PRZM needs OptFloWat Variable\\nits run-off files")
    elif scenario == "documented":
        err("Date of loading is not in simulation period\\nThe loading of row 1 of table Loadings "
            "is dated 03-Jan-2000-13h00")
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


class StandInCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.exe = Path(self.tmp.name) / "stand_in"
        self.exe.write_text(STAND_IN)
        self.exe.chmod(self.exe.stat().st_mode | stat.S_IEXEC)

    def tearDown(self):
        self.tmp.cleanup()

    def run_scenario(self, scenario, step=600, calc=False, hyd=60, twins=(), loadings="",
                     timeout=30, extra="", sed=600, known=(), refusal=None, keywords=None,
                     ran=None):
        lmx = LMX.format(scenario=scenario, step=step, hyd=hyd, opt="Calc" if calc else "Input",
                         loadings=loadings, sed=sed) + extra
        for keyword, value in (keywords or {}).items():
            lmx = set_keyword(lmx, keyword, value)
        case = {"seed": 0, "number": 0, "base": "test", "calc": calc, "twins": list(twins),
                "files": {"run1.lmx": lmx}, "known": list(known),
                "refusal": refusal}
        findings = Path(self.tmp.name) / ("findings_" + scenario + ("_calc" if calc else ""))
        verdict, note, _ = run_case(self.exe, case, timeout, str(findings), ran)
        return verdict, note, findings / "seed0_case00000"
