#!/usr/bin/env python3
"""Seeded sweep of valid LIMNEX_M inputs (standard library only).

Where fuzz_inputs.py breaks inputs, this draws VALID ones: each case starts from a checked-in
example or fixture (the greenhouse chain with its discharge and emission files, the drift on a
ditch, the ZENTRO ditch, and that ditch fed by drainage or by run-off and erosion files) and
draws its inputs across their documented ranges (model/shell/lmx_ranges.cpp): the water body
and its segments, constant flow (zero and negative velocities too) or hourly discharges
(with gaps and backflow), water depths, dispersion, diffusion, linear and Freundlich sorption,
suspended solids, half-lives, drifts and their stretches, pulses and gaps of the greenhouse
emission, drainage and run-off records, sediment profiles and target layers, steps (Input and
Calc), hourly or daily input, daily or hourly weather, target stretches. A case's draws
depend on the seed and its number only: --seed S gives the same case N at every --count.

Each case runs in a folder of its own. Where the run stops with step advice ("set TimStpWat
to at most 75 s"), the advised step is set and the case run again, at most twice, as a user
would. A case fails when
  - its .ERR says "should not occur",
  - it writes limnex.ok beside a mass balance warning in .WRN, a NaN or asterisks
    (fuzz_inputs.judge), or a negative concentration, content, mass or depth in .out, .sum
    or .xpo,
  - it stops with a message that names no input (no keyword, option, table or file of the
    run), or says of a keyword that it must lie in a range its value lies in, or advises a
    step no shorter than the one it has,
  - with OptTimStp Calc it runs far longer (or out of time) where the same case with steps
    of the input completes,
  - it crashes or exits with another status.
Asterisks in a balance row of .sum are the layout's (docs/limnex.md), and a run out of time
with steps of the input (or advised ones) is slow, not wrong: both are listed, not failed.
Each finding is copied to the findings folder (default sweep-findings/) with the inputs as
last run, so that `LIMNEX_M run1.lmx` there repeats it; a line per class of finding closes
the report. The exit status is 1 when anything was found.

    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --count 200 --seed 1
    python3 scripts/sweep_inputs.py --exe /path/LIMNEX_M --count 3000 --jobs 4 --seed 7
    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --seed 7 --case 123
"""

import argparse
import concurrent.futures
import datetime
import math
import random
import re
import shutil
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import fuzz_inputs  # noqa: E402  (the checks of a finished run are shared)

ROOT = fuzz_inputs.ROOT
RANGES_SOURCE = ROOT / "model" / "shell" / "lmx_ranges.cpp"
EXAMPLES = ROOT / "model" / "examples"
E2E = ROOT / "model" / "tests" / "e2e" / "fixtures"
EXPOSURE = ROOT / "model" / "tests" / "exposure" / "fixtures"

RUN_ID = "run1"
START = datetime.datetime(2000, 1, 1)
ADVICE = re.compile(r"set ((?:Max)?TimStp(?:Wat|Sed))(?: and (TimStpSed))? to at most\s+"
                    r"([0-9]*\.?[0-9]+) s")
MUST_BE = re.compile(r"\b(\w+) must be\s+(\S+) to (\S+)")
# Quantities of .out that are never below zero: concentrations, contents, masses held and
# depths (fluxes and balance terms carry a sign).
NON_NEGATIVE_OUT = re.compile(r"^(Con|Cnt|DepWat$|AmaWatLay|AmaSedLay|AmaSed$)")
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eEdD][-+]?\d+)?")
TABLES = ("WaterBody", "SedimentProfile", "SedimentProperties", "DispersionLength",
          "CntSysSedIni", "Loadings", "Targets", "compounds", "Soil", "HorizontalProfiles")
STEPS_SED = (300, 600, 900, 1200, 1800, 3600)
STEPS_HYD = (60, 120, 300, 600, 900, 1200, 3600)
# A Calc run is far slower than its input-step twin beyond this factor and this margin (s).
SLOWER_FACTOR = 10
SLOWER_MARGIN = 5.0


def range_keywords():
    """The keywords and table columns of the range table, with their ranges."""
    found = {}
    for m in re.finditer(r'\{"(\w+)", "[^"]*", ([-\de.+]+), ([-\de.+]+)',
                         RANGES_SOURCE.read_text()):
        found[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return found


KEYWORDS = range_keywords()


# ---- drawing -------------------------------------------------------------------------------

def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def either(rng, chance, value, otherwise):
    return value if rng.random() < chance else otherwise()


def fmt(value):
    return "%.6g" % value


def set_keyword(text, keyword, value):
    """The .lmx text with the value of keyword set (the line added where it is missing)."""
    line = re.compile(r"^(\S+)([ \t]+%s)(?=\s|$)" % re.escape(keyword), re.MULTILINE)
    if line.search(text):
        return line.sub(lambda m: str(value) + m.group(2), text, count=1)
    return text.rstrip("\n") + "\n%s %s\n" % (value, keyword)


def keyword_value(text, keyword):
    m = re.search(r"^(\S+)[ \t]+%s(?=\s|$)" % re.escape(keyword), text, re.MULTILINE)
    return m.group(1) if m else None


def set_table(text, name, rows, header_lines=0):
    """The .lmx text with the rows of table name replaced (its first header_lines kept)."""
    pattern = re.compile(r"^(table (?:interpolate )?%s\b[^\n]*\n)(.*?)(^end_table)" % name,
                         re.MULTILINE | re.DOTALL)
    m = pattern.search(text)
    if not m:
        return text.rstrip("\n") + "\ntable %s\n%send_table\n" % (name, "".join(
            r + "\n" for r in rows))
    kept = m.group(2).split("\n")[:header_lines]
    body = "".join(line + "\n" for line in kept) + "".join(r + "\n" for r in rows)
    return text[:m.start(2)] + body + text[m.end(2):]


def hour_stamp(t):
    return t.strftime("%d-%b-%Y-%Hh00")


def day_stamp(t):
    return t.strftime("%d-%b-%Y")


def series(rng, hours, level, kind):
    """Hourly values around level: constant, a ramp, a daily wave, a pulse of an hour or two,
    or gaps of zero."""
    values = [level] * hours
    if kind == "ramp":
        values = [level * (0.2 + 1.6 * h / max(hours - 1, 1)) for h in range(hours)]
    elif kind == "wave":
        values = [level * (1 + 0.8 * math.sin(2 * math.pi * h / 24)) for h in range(hours)]
    elif kind == "pulse":
        values = [0.0] * hours
        at = rng.randrange(hours)
        for h in range(at, min(hours, at + rng.choice((1, 1, 2)))):
            values[h] = level
    elif kind == "gaps":
        for _ in range(rng.randint(1, 4)):
            at = rng.randrange(hours)
            for h in range(at, min(hours, at + rng.randint(1, 12))):
                values[h] = 0.0
    elif kind == "zero":
        values = [0.0] * hours
    return values


def weather_file(rng, station, days, hourly):
    """Daily or hourly weather from the day (hour 24) before the start to the day after the end.
    Air temperatures mostly of a temperate winter and now and then near the ends of the range."""
    mean = either(rng, 0.05, rng.uniform(-60, 60), lambda: rng.uniform(-10, 25))
    rows = ["* Weather drawn by sweep_inputs.py"]
    if hourly:
        first = START - datetime.timedelta(hours=0)
        for h in range(0, 24 * (days + 1) + 1):
            t = first + datetime.timedelta(hours=h)
            year, month, day, hour = t.year, t.month, t.day, t.hour
            if hour == 0:
                t1 = t - datetime.timedelta(days=1)
                year, month, day, hour = t1.year, t1.month, t1.day, 24
            sun = max(0.0, math.sin(math.pi * (hour - 6) / 12))
            rows.append("%s %d %d %d %d %.1f %.1f %.2f %.2f %.1f 101.3 %.2f %.2f" % (
                station, year, month, day, hour, rng.uniform(0, 1500) * sun,
                mean + rng.uniform(-3, 3), rng.uniform(0.4, 1.0), rng.uniform(0, 1),
                rng.uniform(0, 12), either(rng, 0.8, 0.0, lambda: rng.uniform(0, 8)),
                rng.uniform(0, 0.3)))
    else:
        for d in range(-1, days + 2):
            t = START + datetime.timedelta(days=d)
            rows.append("%s %d %d %d %.0f %.1f %.2f %.2f %.1f 101.3 %.1f %.1f" % (
                station, t.year, t.month, t.day, rng.uniform(0, 20000),
                mean + rng.uniform(-4, 4), rng.uniform(0.4, 1.0), rng.uniform(0, 1),
                rng.uniform(0, 15), either(rng, 0.5, 0.0, lambda: rng.uniform(0, 30)),
                rng.uniform(0, 3)))
    return "\n".join(rows) + "\n"


def hourly_records(header, days, columns, time_column=False):
    """One record an hour, dated at its end; the discharge and greenhouse files lead with the
    time in days."""
    rows = list(header)
    for h in range(24 * days):
        t = START + datetime.timedelta(hours=h + 1)
        rows.append("%s%s %s" % ("%.4f " % ((h + 1) / 24) if time_column else "", hour_stamp(t),
                                 " ".join(fmt(c[h]) for c in columns)))
    return "\n".join(rows) + "\n"


def draw_profile(rng):
    """Sediment horizons and the boundaries of their layers."""
    rows, bounds, depth = [], [], 0.0
    for _ in range(rng.choice((1, 2, 2, 3))):
        thickness = round(log_uniform(rng, 0.001, 0.2), 4)
        layers = rng.choice((2, 2, 3, 4, 5, 10, 20))
        rows.append("%s %d" % (fmt(thickness), layers))
        for k in range(1, layers + 1):
            bounds.append(depth + thickness * k / layers)
        depth += thickness
    return rows, bounds


def draw_stretch(rng, length):
    if rng.random() < 0.5:
        return 0.0, length
    a, b = sorted(round(rng.uniform(0, length), 1) for _ in range(2))
    return a, b


def draw_case(seed, number):
    """The files of case number of seed: a dict of file names and texts, and a description."""
    rng = random.Random("%d:%d" % (seed, number))
    base = rng.choice(("greenhouse", "greenhouse", "drift", "zentro", "macro", "przm"))
    days = rng.choice((1, 2, 2, 3, 4))
    end = START + datetime.timedelta(days=days - 1)
    files = {}
    if base == "greenhouse":
        text = (EXAMPLES / "greenhouse.lmx").read_text()
    elif base == "drift":
        text = (E2E / "drift_on_ditch.lmx").read_text()
    else:
        text = (EXPOSURE / "zentro.lmx").read_text()
    text = set_keyword(text, "TimStart", day_stamp(START))
    text = set_keyword(text, "TimEnd", day_stamp(end))
    text = set_keyword(text, "OptDelTimPrn", "Hour")
    text = set_keyword(text, "RealFormat", "e14.6")
    for name in ("print_ConLiqWatLay", "print_DepWat", "print_CntSedTgt"):
        text = set_keyword(text, name, "Yes")

    # The water body.
    length = either(rng, 0.5, 100.0, lambda: round(log_uniform(rng, 5, 2000), 1))
    segments = rng.choice((1, 2, 3, 4, 4, 5, 8, 10, 13, 20, 40, 100))
    width = round(log_uniform(rng, 0.2, 10), 2)
    slope = round(rng.uniform(0, 3), 2)
    # Up to which height the sediment lines the banks: a weir course's water is shallow.
    defper = round(either(rng, 0.8, rng.uniform(0, 0.05), lambda: rng.uniform(0, 1)), 3)
    row = "%s %d %s %s %s" % (fmt(length), segments, fmt(width), fmt(slope), fmt(defper))
    if base in ("greenhouse", "drift"):
        row += " 0.1"
    text = set_table(text, "WaterBody", [row], header_lines=2)

    hourly_input = base == "greenhouse" or rng.random() < 0.8
    text = set_keyword(text, "OptInp", "Hourly" if hourly_input else "Daily")

    if base in ("macro", "przm"):
        days = max(days, 2)
        text = set_keyword(text, "TimEnd", day_stamp(START + datetime.timedelta(days=days - 1)))
    hours = 24 * days

    # The flow: hourly discharges for the greenhouse chain, else a constant flow.
    if base == "greenhouse":
        level = log_uniform(rng, 1e-4, 1)
        kind = rng.choice(("constant", "ramp", "wave", "gaps", "gaps"))
        discharge = series(rng, hours, level, kind)
        if rng.random() < 0.1:  # backflow for a few hours
            at = rng.randrange(hours)
            for h in range(at, min(hours, at + rng.randint(1, 6))):
                discharge[h] = -level * rng.uniform(0.1, 1)
        files["Flow.s2l"] = hourly_records(
            ["* Discharge at the upstream end of the water course", "* Time Date Q (m3.s-1)"],
            days, [discharge], time_column=True)
        text = set_keyword(text, "FilSOBEK", "Flow")
        text = set_keyword(text, "QBasWatCrsInp", fmt(either(rng, 0.3, 0.0,
                                                               lambda: log_uniform(rng, 1, 1e4))))
        text = set_keyword(text, "AreaPntInp", fmt(round(log_uniform(rng, 0.01, 50), 3)))
        text = set_keyword(text, "HgtCreWatCrs", fmt(round(rng.uniform(0.05, 1), 2)))
        text = set_keyword(text, "SloBotWatCrs", fmt(either(rng, 0.5, 0.0,
                                                              lambda: rng.uniform(0, 0.001))))
        water = series(rng, hours, log_uniform(rng, 1e-5, 5e-3), rng.choice(
            ("constant", "wave", "gaps", "zero")))
        load = series(rng, hours, log_uniform(rng, 1e-7, 1e-1), rng.choice(
            ("constant", "pulse", "pulse", "gaps", "zero")))
        files[RUN_ID + ".q2l"] = hourly_records(
            ["* Emission of the greenhouse", "*  Number of substances:   1",
             "*  Substance name:  Sub", "* Time Date  Water (m3.m-2.h-1)  Sub (g.m-2.h-1)"],
            days, [water, load], time_column=True)
    else:
        velocity = rng.random()
        if velocity < 0.1:
            velocity = 0.0
        elif velocity < 0.25:
            velocity = -round(log_uniform(rng, 0.1, 1e5), 3)
        else:
            velocity = round(log_uniform(rng, 0.1, 1e5), 3)
        text = set_keyword(text, "VelWatFlwBas", fmt(velocity))
        text = set_keyword(text, "DepWat", fmt(either(rng, 0.1, round(log_uniform(rng, 0.001, 0.05), 4),
                                                      lambda: round(log_uniform(rng, 0.05, 10), 3))))

    # Loadings of each kind.
    if base in ("drift", "zentro"):
        drifts = []
        for _ in range(rng.choice((0, 1, 1, 2, 3))):
            day = START + datetime.timedelta(days=rng.randrange(days))
            a, b = draw_stretch(rng, length)
            drifts.append("%s Drift %s %s %s" % (day_stamp(day), fmt(either(
                rng, 0.05, round(rng.uniform(1000, 50000)), lambda: round(
                    log_uniform(rng, 0.01, 100), 3))), fmt(a), fmt(b)))
        text = set_table(text, "Loadings", drifts)
    elif base in ("macro", "przm"):
        suffix = "m2l" if base == "macro" else "r2l"
        text = set_keyword(text, "OptLoa", "MACRO" if base == "macro" else "PRZM")
        # An application of these files falls at 09:00 and is taken up to the day before
        # the last simulated day (the loading period of the event table).
        apps = sorted(rng.sample(range(days - 1), min(days - 1, rng.choice((1, 1, 2)))))
        a, b = draw_stretch(rng, length)
        text = set_table(text, "Loadings", ["%s L %s %s %s" % (
            day_stamp(START + datetime.timedelta(days=d)), fmt(round(log_uniform(
                rng, 0.01, 10), 3)), fmt(a), fmt(b)) for d in apps])
        text = set_table(text, "Soil", ["soil_a." + suffix])
        header = ["* Loading file", "*   Compound : Sub", "#NumApp  %d" % len(apps),
                  "* No  Date  Mass"] + ["#App %d %s %s" % (
                      k + 1, day_stamp(START + datetime.timedelta(days=d)), fmt(0.8))
                      for k, d in enumerate(apps)]
        water = series(rng, hours, log_uniform(rng, 0.01, 50), rng.choice(
            ("constant", "wave", "gaps", "pulse")))
        mass = series(rng, hours, log_uniform(rng, 1e-4, 100), rng.choice(
            ("constant", "pulse", "pulse", "gaps", "zero")))
        columns = [water, mass]
        if base == "przm":
            soil = series(rng, hours, rng.uniform(0, 10), "gaps")
            eroded = series(rng, hours, log_uniform(rng, 1e-4, 10), rng.choice(
                ("pulse", "gaps", "zero")))
            columns = [water, mass, soil, eroded, [w * 2 for w in water]]
        files["soil_a." + suffix] = hourly_records(header, days, columns)
        text = set_keyword(text, "WidFldDra", fmt(round(rng.uniform(0, 100), 1)))
        text = set_keyword(text, "WidFldRnf", fmt(round(rng.uniform(20, 100), 1)))
        text = set_keyword(text, "WidFldErs", fmt(round(rng.uniform(0, 20), 1)))
        text = set_keyword(text, "RatInfDir", fmt(round(rng.random(), 2)))

    # The water layer and the substance.
    text = set_keyword(text, "CofDisPhsInp", fmt(either(rng, 0.15, 0.0,
                                                        lambda: log_uniform(rng, 0.01, 1e5))))
    text = set_keyword(text, "ConSus", fmt(either(rng, 0.1, 0.0,
                                                  lambda: log_uniform(rng, 0.1, 1e4))))
    text = set_keyword(text, "CntOmSusSol", fmt(round(rng.uniform(0, 1), 3)))
    text = set_keyword(text, "AmaMphWatLay", fmt(either(rng, 0.7, 0.0,
                                                        lambda: log_uniform(rng, 1, 1000))))
    text = set_keyword(text, "CofDifWatRef_Sub", fmt(either(rng, 0.25, 0.0,
                                                            lambda: log_uniform(rng, 1e-7, 2e-3))))
    text = set_keyword(text, "DT50WatRef_Sub", fmt(log_uniform(rng, 0.01, 1e6)))
    text = set_keyword(text, "DT50SedRef_Sub", fmt(log_uniform(rng, 0.01, 1e6)))
    for keyword, exponent in (("KomSusSol_Sub", "ExpFreSusSol_Sub"), ("KomSed_Sub", "ExpFreSed_Sub")):
        text = set_keyword(text, keyword, fmt(either(rng, 0.1, 0.0,
                                                     lambda: log_uniform(rng, 1, 1e6))))
        text = set_keyword(text, exponent, fmt(either(rng, 0.3, 1.0,
                                                      lambda: round(rng.uniform(0.1, 1.5), 2))))
    text = set_keyword(text, "CofSorMph_Sub", fmt(either(rng, 0.7, 0.0,
                                                         lambda: log_uniform(rng, 1, 1e5))))
    text = set_keyword(text, "ConSysWatIni", fmt(either(rng, 0.7, 0.0,
                                                        lambda: log_uniform(rng, 1e-4, 10))))

    # The sediment.
    rows, bounds = draw_profile(rng)
    text = set_table(text, "SedimentProfile", rows, header_lines=2)
    total = bounds[-1]
    # Mostly a layer boundary (written with the digits that keep it one), else anywhere.
    for keyword in ("ThiLayTgt", "ThiLayErs"):
        value = either(rng, 0.8, rng.choice(bounds), lambda: rng.uniform(1e-5, total))
        text = set_keyword(text, keyword, "%.12g" % max(value, 1e-5))

    # The target stretch.
    a, b = draw_stretch(rng, length)
    text = set_keyword(text, "StaDstTgtCon", fmt(a))
    text = set_keyword(text, "EndDstTgtCon", fmt(b))

    # Steps.
    sed = rng.choice(STEPS_SED)
    wat = sed / rng.choice((1, 2, 5, 10, 20))
    text = set_keyword(text, "TimStpHyd", fmt(rng.choice(STEPS_HYD)))
    calc = rng.random() < 0.35
    text = set_keyword(text, "OptTimStp", "Calc" if calc else "Input")
    for keyword, value in (("TimStpWat", wat), ("TimStpSed", sed), ("MaxTimStpWat", wat),
                           ("MaxTimStpSed", sed)):
        text = set_keyword(text, keyword, fmt(value))

    # The weather.
    station = keyword_value(text, "MeteoStation") or "Westland"
    hourly_weather = hourly_input and rng.random() < 0.3
    text = set_keyword(text, "OptMetInp", "Hourly" if hourly_weather else "Daily")
    files[station + ".met"] = weather_file(rng, station, days, hourly_weather)
    text = set_keyword(text, "TemWatIni", fmt(round(rng.uniform(0, 30), 1)))

    files[RUN_ID + ".lmx"] = text
    return {"seed": seed, "number": number, "base": base, "calc": calc, "files": files}


# ---- running and judging -------------------------------------------------------------------

def run_folder(exe, folder, timeout):
    """Run the case in folder; (completed process or None on time-out, output, seconds)."""
    for stale in list(folder.iterdir()):
        if stale.suffix in (".ERR", ".WRN") or stale.name == "limnex.ok":
            stale.unlink()
    began = time.monotonic()
    completed, output = fuzz_inputs.run_limnex(exe, folder, timeout, RUN_ID + ".lmx")
    return completed, output, time.monotonic() - began


def read(path):
    return path.read_text(errors="replace") if path.exists() else ""


def negative_in_results(folder):
    """The first negative concentration, content, mass held or depth of .out, .sum or .xpo."""
    out = folder / (RUN_ID + ".out")
    for line in read(out).split("\n"):
        if line.startswith("*"):
            continue
        words = line.split()
        for k, word in enumerate(words):
            if re.match(r"[A-Za-z]", word) and NON_NEGATIVE_OUT.match(word):
                for value in words[k + 1:]:
                    if NUMBER.fullmatch(value) and float(value.replace("D", "E")) < 0:
                        return "%s: %s" % (out.name, line.strip())
    for xpo in sorted(folder.glob(RUN_ID + "_*.xpo")):
        for line in read(xpo).split("\n"):
            if line.startswith("*"):
                continue
            for value in line.split()[2:]:
                if NUMBER.fullmatch(value) and float(value.replace("D", "E")) < 0:
                    return "%s: %s" % (xpo.name, line.strip())
    # The TWA table of .sum: name, period, date, concentration.
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        words = line.split()
        if len(words) == 4 and re.match(r"\d\d-\w\w\w-\d{4}", words[2]) and NUMBER.fullmatch(
                words[3]) and float(words[3]) < 0:
            return "%s.sum: %s" % (RUN_ID, line.strip())
    return None


def balance_row_asterisks(folder, verdict):
    """Whether the asterisks of the verdict fill a field of a yearly or monthly balance row of
    .sum: its layout prints masses and volumes in f10.4 (docs/limnex.md), so a loss of 10000 g
    or more shows asterisks there too."""
    m = re.match(r"limnex.ok beside asterisks in %s\.sum, line (\d+)" % RUN_ID, verdict)
    if not m:
        return False
    lines = read(folder / (RUN_ID + ".sum")).split("\n")
    return bool(re.match(r"\s+\d{4}\s", lines[int(m.group(1)) - 1]))


def names_an_input(message, folder):
    words = set(re.findall(r"[A-Za-z_][\w.]*", message))
    files = {p.name for p in folder.iterdir()} | {p.stem for p in folder.iterdir()}
    for word in words:
        base = word.split("_")[0]
        if (word in KEYWORDS or base in KEYWORDS or word.startswith("Opt") or word in TABLES
                or word in files or word.rstrip(".") in files or word in (
                    "TimStart", "TimEnd", "MeteoStation", "FilSOBEK", "table")) or (
                    "daily input" in message):
            return True
    return False


def wrong_range(message, text):
    """A 'KEYWORD must be LO to HI' of a keyword whose value in the input lies in that range."""
    for m in MUST_BE.finditer(message):
        value = keyword_value(text, m.group(1))
        try:
            low, high, value = float(m.group(2)), float(m.group(3)), float(value)
        except (TypeError, ValueError):
            continue
        if low <= value <= high:
            return m.group(0)
    return None


def classify(message):
    """The message reduced to its kind: the first two lines, numbers replaced."""
    lines = [line.strip() for line in message.split("\n") if line.strip()
             and "TimLmx" not in line and not re.match(r"\s*\d\d-\w\w\w-\d{4}", line)][:2]
    return re.sub(r"[-+]?\d[\d.]*(?:[eE][-+]?\d+)?", "#", " / ".join(lines))[:160]


def judge(exe, case, folder, timeout):
    """Run the case (following step advice at most twice); (verdict or None, note, seconds)."""
    follows = []
    for attempt in range(3):
        completed, output, seconds = run_folder(exe, folder, timeout)
        verdict = fuzz_inputs.judge(folder, completed, output)
        if verdict and balance_row_asterisks(folder, verdict):
            verdict = None
        if verdict:
            return verdict, " / ".join(follows), seconds
        error = read(folder / (RUN_ID + ".ERR"))
        text = read(folder / (RUN_ID + ".lmx"))
        if not error:
            break
        if "should not occur" in error:
            return "should not occur: " + classify(error), " / ".join(follows), seconds
        advice = ADVICE.search(error)
        if not advice:
            if not names_an_input(error, folder):
                return "message names no input: " + classify(error), " / ".join(follows), seconds
            wrong = wrong_range(error, text)
            if wrong:
                return "message blames a value in range: " + wrong, " / ".join(follows), seconds
            return None, "stopped: " + classify(error), seconds
        step = float(advice.group(3))
        advised = [advice.group(1)] + ([advice.group(2)] if advice.group(2) else [])
        for keyword in advised:
            current = keyword_value(text, keyword)
            if current is not None and float(current) <= step:
                return ("step advice no shorter than the step: %s %s" % (keyword, fmt(step)),
                        " / ".join(follows), seconds)
            text = set_keyword(text, keyword, fmt(step))
            follows.append("%s %s" % (keyword, fmt(step)))
        if attempt == 2:
            return None, "advice followed twice: " + classify(error), seconds
        (folder / (RUN_ID + ".lmx")).write_text(text)
    warnings = read(folder / (RUN_ID + ".WRN"))
    if "Mass balance error" in warnings:
        first = next(line for line in warnings.split("\n") if "Mass balance error" in line)
        return "limnex.ok beside a balance warning: " + classify(first), " / ".join(follows), seconds
    negative = negative_in_results(folder)
    if negative:
        return "limnex.ok beside a negative value: " + negative.split(":")[0], negative, seconds
    return None, "completed" + (" after " + " / ".join(follows) if follows else ""), seconds


def input_twin(text):
    """The case with steps of the input: the largest steps Calc may take."""
    text = set_keyword(text, "OptTimStp", "Input")
    text = set_keyword(text, "TimStpWat", keyword_value(text, "MaxTimStpWat"))
    return set_keyword(text, "TimStpSed", keyword_value(text, "MaxTimStpSed"))


def run_case(exe, case, timeout, findings):
    with tempfile.TemporaryDirectory(prefix="limnex_sweep_") as tmp:
        folder = Path(tmp)
        for name, text in case["files"].items():
            (folder / name).write_text(text)
        verdict, note, seconds = judge(exe, case, folder, timeout)
        if verdict == "time-out" and not case["calc"]:
            # Steps of the input (or those advised) may be short and runs long: only a Calc
            # run is judged by its time, against its twin.
            verdict, note = None, "time-out with steps of the input"
        if verdict in (None, "time-out") and case["calc"]:
            twin = Path(tmp + "_input")
            shutil.copytree(folder, twin)
            (twin / (RUN_ID + ".lmx")).write_text(input_twin(read(folder / (RUN_ID + ".lmx"))))
            _, _, twin_seconds = run_folder(exe, twin, timeout)
            twin_completed = (twin / "limnex.ok").exists()
            shutil.rmtree(twin, ignore_errors=True)
            # Only a twin that runs to its end is a measure; a time-out counts with the time
            # it had.
            if twin_completed and seconds > max(SLOWER_FACTOR * twin_seconds,
                                                twin_seconds + SLOWER_MARGIN):
                verdict = "Calc far slower than the input steps"
                note += " (Calc %.1f s, Input %.1f s)" % (seconds, twin_seconds)
            elif verdict:
                verdict, note = None, "time-out with Calc; its twin with steps of the input %s" % (
                    "completed" if twin_completed else "did not complete")
        if verdict and findings:
            where = Path(findings) / ("seed%d_case%05d" % (case["seed"], case["number"]))
            if where.exists():
                shutil.rmtree(where)
            where.mkdir(parents=True)
            for path in folder.iterdir():
                if path.is_file():
                    shutil.copy(path, where / path.name)
            (where / "verdict.txt").write_text(
                "%s\nbase: %s\nnote: %s\nrepeat: LIMNEX_M %s.lmx in this folder, or "
                "scripts/sweep_inputs.py --seed %d --case %d\n" % (
                    verdict, case["base"], note, RUN_ID, case["seed"], case["number"]))
        return verdict, note, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True, help="LIMNEX_M to run")
    parser.add_argument("--count", type=int, default=100, help="number of cases")
    parser.add_argument("--seed", type=int, default=1, help="seed of the draws")
    parser.add_argument("--first", type=int, default=0, help="number of the first case")
    parser.add_argument("--case", type=int, help="run this case only, and say what it did")
    parser.add_argument("--jobs", type=int, default=2, help="runs at the same time")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds per run")
    parser.add_argument("--findings", default=str(ROOT / "sweep-findings"),
                        help="folder for the cases that were found ('' for none)")
    args = parser.parse_args()
    exe = Path(args.exe).resolve()
    numbers = [args.case] if args.case is not None else range(args.first, args.first + args.count)
    cases = (draw_case(args.seed, n) for n in numbers)
    classes, outcomes = {}, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda c: (c, run_case(exe, c, args.timeout, args.findings)), cases)
        for case, (verdict, note, seconds) in results:
            if args.case is not None:
                print("case %d (%s): %s; %s (%.1f s)" % (case["number"], case["base"],
                                                         verdict or "passed", note, seconds))
            if not verdict:
                outcome = "completed" if note.startswith("completed") else note
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
            if verdict:
                classes.setdefault(verdict, []).append(case["number"])
                print("FINDING seed %d case %d (%s): %s; %s" % (args.seed, case["number"],
                                                             case["base"], verdict, note),
                      flush=True)
    total = sum(len(v) for v in classes.values())
    for outcome, count in sorted(outcomes.items(), key=lambda item: -item[1]):
        print("passed: %d x %s" % (count, outcome))
    for verdict, found in sorted(classes.items(), key=lambda item: -len(item[1])):
        print("class: %d x %s (cases %s)" % (len(found), verdict,
                                             " ".join(map(str, found[:8]))))
    print("%d cases of seed %d, %d findings in %d classes" % (len(numbers), args.seed, total,
                                                              len(classes)))
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
