#!/usr/bin/env python3
"""Seeded sweep of valid LIMNEX_M inputs (standard library only).

Where fuzz_inputs.py breaks inputs, this draws VALID ones. Each case starts from the example
(model/examples/greenhouse.lmx) and makes of it one of the kinds of run: a weir course fed by
a discharge file and a greenhouse (SORAM, hourly or daily records, soil-bound with a soil
leaching file), a weir course of VELMOR, the representative channel of ZENTRO fed by drainage
(.m2l), run-off and erosion (.r2l) or soil leaching (.k2l) files under variable flow (so that
the files are read), a constant flow of any calling program, or a pond (Marela). Every number
of the range table (model/shell/lmx_ranges.cpp, docs/lmx_input_reference.md), keywords and
table columns, is drawn across its documented range, log-uniform where the range spans
decades; every option value the model's readers know is drawn (those a kind of run cannot
use excepted); every loading and weather file is written in each of its forms. A case's
draws depend on the seed and its number only: --seed S gives the same case N at every
--count. The report closes with the table of what was drawn, over which span.

Each case runs in a folder of its own. Where the run stops with step advice ("set TimStpWat
to at most 75 s", "take smaller time step for hydrology (TimStpHyd)"), the advice is followed
as a user would: the advised step as printed (at most twice, TimStpHyd's among the
hydrology's four), or where the hydrology names no step a tenth of TimStpHyd (at most four
times). A case fails when
  - its .ERR says "should not occur",
  - it writes limnex.ok beside a mass balance warning in .WRN, a NaN or asterisks
    (fuzz_inputs.judge), or a negative concentration, content, mass or depth in .out, .sum
    or .xpo (the model's three-digit exponents, -0.123456-120, too),
  - its own numbers disagree or are missing, recomputed here: the water and sediment balances
    of .sum (a table without rows, the terms against the change of mass, and the exchange
    between them booked alike on both sides), every TWA of the .xpo files against the mean
    of their concentration column over its period (past the first step and the steps after
    loadings of table Loadings, whose paths the files do not hold), and the maximum TWA of
    every target in .sum against the largest TWA of the .xpo within the target's window
    (both ends inside, across the year end too),
  - a twin that must agree does not (a twin follows step advice as the case does): the same
    case with every sediment layer split in two (no new warning, nearly the same water
    concentrations where the substance reaches deeper over the run than the top layer is
    thick: else that layer is a box whose uptake goes with its thinness), with every load scaled by 10
    under linear sorption (concentrations times 10), with a constant flow mirrored end to
    end (the segments' concentrations mirrored), or under the other input step (daily for
    hourly and back) where every discharge and load is constant and no loading event falls
    in the run (the files hold the same rates; the day means of .out and the whole-day TWAs
    of .xpo at the ends of days within 5 %; a twin whose longer fixed
    daily steps end in a negative concentration is noted, not judged, and so is a split twin
    whose thinner layers stop with step advice under the case's steps),
  - it stops with a message that names no input of the run (a keyword or table of its .lmx,
    or one of its files), or says of a keyword or table column that it must lie in a range
    its value lies in, or advises a step no shorter than the one it has, or advice that
    followed twice leaves the same stop,
  - with OptTimStp Calc it takes far more water steps (print_DelTimWat) than the steps of
    the input would, where the same case with steps of the input completes,
  - it crashes or exits with another status.
Asterisks in a balance row of .sum are the layout's (docs/limnex.md), and a run out of time
with steps of the input (or advised ones) is slow, not wrong: both are listed, not failed (a
time-out names the case, its steps, days, segments and layers; --fail-time-outs fails it, for
fixed sets of cases that must be judged whole). The time-out counts the run's own processor
time, so that a loaded machine cuts no run that an idle one completes.
Each finding is copied to the findings folder (default sweep-findings/) with the inputs as
last run, so that `LIMNEX_M run1.lmx` there repeats it; a line per class of finding closes
the report. The exit status is 1 when anything was found.

    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --count 200 --seed 1
    python3 scripts/sweep_inputs.py --exe /path/LIMNEX_M --count 3000 --jobs 3 --seed 7
    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --seed 7 --case 123
    python3 scripts/sweep_inputs.py --reach --count 500 --seed 1   (draws only, no runs)
    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --seed 1 --count 50 \
        --twin daily   (that twin beside every case it applies to)
"""

import argparse
import bisect
import collections
import concurrent.futures
import datetime
import math
import random
import re
import resource
import shutil
import signal
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import fuzz_inputs  # noqa: E402  (the checks of a finished run are shared)

ROOT = fuzz_inputs.ROOT
RANGES_SOURCE = ROOT / "model" / "shell" / "lmx_ranges.cpp"
EXAMPLES = ROOT / "model" / "examples"

RUN_ID = "run1"
STEP_ADVICE = re.compile(r"set ((?:Max)?TimStp(?:Wat|Sed|Hyd))(?: and (TimStpSed))? "
                         r"to at most\s+([0-9]*\.?[0-9]+) s")
HYD_ADVICE = re.compile(r"take smaller time step for hydrology \(TimStpHyd\)")
MUST_BE = re.compile(r"\b(\w+)(?: in table (\w+))? must be\s+(\S+) to ([^\s;,(]+)"
                     r"(?:[^;\n]*; it is\s+(\S+))?")
# Quantities of .out that are never below zero: concentrations, contents, masses held and
# depths (fluxes and balance terms carry a sign).
NON_NEGATIVE_OUT = re.compile(r"^(Con|Cnt|DepWat$|AmaWatLay_|AmaSed_|AmaLiq|AmaSor)")
# A number as printed: a mantissa and an exponent, E or D, or a sign alone where the
# exponent has three digits (-0.123456-120).
NUMBER = re.compile(r"([-+]?(?:\d+\.?\d*|\.\d+))([eEdD][-+]?\d+|[-+]\d{3})?")
# An entry of the range table: its table ({} for a keyword), name, unit, range, whether
# the range excludes its bottom, and whether the keyword is per compound.
RANGE_ENTRY = re.compile(r'\{(\{\}|"(\w+)"), \{"([^"]+)", "([^"]*)", ([-\de.+]+), ([-\de.+]+)'
                         r'(, true)?\}, "[^"]*"(?:, (?:\{\}|k\w+|"[^"]*"))?(, true)?\}')
OPTION_READ = re.compile(r'(?:RDOPTION|readOption|rdOption)\((?:[^,()]*, )?"(\w+)",\s*"([^"]+)"')
Range = collections.namedtuple("Range", "key table name unit low high exclusive per_compound")
# Option values no case draws, and why (none today).
OPTIONS_NOT_DRAWN = {}
# A case selects the segments and layers to print by a table of distances and depths this
# often (drawn from a stream of its own: the case's other draws stay as they were).
OUTPUT_TABLE_CHANCE = 0.3
STEPS_SED = (300, 600, 900, 1200, 1800, 3600)
# Most cases draw these inputs within the spans of common water bodies, sediments and
# weather, so that most runs complete and their numbers can be judged; a wide case (a
# fifth of them) draws them across their whole documented range like every other input.
WIDE_CHANCE = 0.2
TAME = {
    "SedimentProperties.Rho": (300, 1500), "SedimentProperties.CntOm": (0.01, 0.3),
    "WaterBody.DepWatDefPer": (0, 0.02), "WaterBody.SloSidWatSys": (0, 2),
    "WaterBody.DepWatSysBot": (0.05, 1), "TemWatIni": (2, 25), "DepWat": (0.1, 2),
    "HgtCreWatCrs": (0.1, 1), "DstWeiWatCrs": (0, 200), "WidCreWatCrs": (0.2, 2),
    "QBasWatCrsInp": (0, 1000), "LocLat": (-60, 70), "FacWatTur1": (0, 1000),
    "FacWatTur2": (-200, 200), "FacCldB1": (0, 1), "FacCldB2": (0, 3), "FacCldC2": (0, 200),
    "MetLvlRef": (2, 20), "MetLvlObs": (2, 20), "ConSus": (0, 1000), "ConAir": (0, 1e-6),
    "DepWatIni": (0.3, 3), "HgtCrePnd": (0.2, 2), "DepWatSpgMin": (0, 0.3),
    "WidBotRepCha": (1, 10), "QBasRepCha": (10, 5000), "CofRghRef": (10, 60),
    "HgtCreRepCha": (0.1, 1), "SloBotRepCha": (0, 0.002), "AreaUpStrRepCha": (0, 1000),
    "DT50WatRef": (1, 1e6), "DT50SedRef": (1, 1e6), "MolEntTraWat": (0, 100),
    "MolEntTraSed": (0, 100), "ConSysWatIni": (0, 10),
}
# Step advice is followed at most twice; where the hydrology's advice names no step, each
# follow takes a tenth of TimStpHyd: a small weir course may need a thousandth of the step
# drawn. A TimStpHyd the hydrology names is set as printed, and counts among its follows.
STEP_FOLLOWS = 2
HYD_FOLLOWS = 4
# A Calc run takes far more water steps than the steps of the input beyond this factor.
SLOWER_FACTOR = 10
TWIN_CHANCE = 0.3
# What the same case under daily and hourly input must hold alike at the ends of days, and how
# closely (against the largest of each variable): the depth, the concentrations of the water.
DAILY_AGREE = ("DepWat", "ConLiqWatLay", "ConLiqWatNLAvg")
DAILY_RELATIVE = 0.05
# A run that has not used up its processor time after this many times as much wall time waits
# for something other than the processor: it is cut all the same.
WALL_GUARD = 10


def parse_ranges(text):
    """The entries of the range table: key ("Keyword", or "Table.Column") -> Range."""
    found = {}
    for m in RANGE_ENTRY.finditer(text):
        table, name = m.group(2) or "", m.group(3)
        key = "%s.%s" % (table, name) if table else name
        found[key] = Range(key, table, name, m.group(4), float(m.group(5)), float(m.group(6)),
                           bool(m.group(7)), bool(m.group(8)))
    return found


def parse_options(sources):
    """The options of the model's readers: name -> their values, from the sources."""
    found = {}
    for path in sources:
        text = path.read_text(errors="replace")
        for m in OPTION_READ.finditer(text):
            found[m.group(1)] = m.group(2).split()
        m = re.search(r'kCallingPrograms = "([^"]+)"', text)
        if m:
            found["CallingProgram"] = m.group(1).split()
    return found


RANGES = parse_ranges(RANGES_SOURCE.read_text())
KEYWORDS = {key: (r.low, r.high) for key, r in RANGES.items() if not r.table}
OPTIONS = parse_options(sorted((ROOT / "model").glob("*/*.cpp")))
# Per-substance keywords ("<keyword>_<compound>") of the range table.
PER_COMPOUND = [key for key, r in RANGES.items() if r.per_compound]
# The file kinds a run reads, in each of their forms.
FILE_KINDS = [kind + "/" + form for kind in ("met", "s2l", "q2l", "m2l", "r2l", "k2l")
              for form in (("hourly", "daily", "monthly") if kind == "met" else
                           ("hourly", "daily"))]


# ---- drawing -------------------------------------------------------------------------------

def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def either(rng, chance, value, otherwise):
    return value if rng.random() < chance else otherwise()


def fmt(value):
    return "%.6g" % value


def spans_decades(low, high):
    return low > 0 and high / low >= 100


def draw_in(rng, low, high, exclusive=False):
    """A value of [low, high]: log-uniform where the span holds decades, from the bottom end
    (0 itself now and then, when allowed) to the top; a range across zero takes either sign."""
    if spans_decades(low, high):
        return log_uniform(rng, low, high)
    if low < 0 < high and max(-low, high) >= 100:
        side = high if rng.random() < high / (high - low) else low
        return math.copysign(draw_in(rng, 0, abs(side)), side)
    if low == 0 and high > 0:
        pick = rng.random()
        if pick < 0.1 and not exclusive:
            return 0.0
        if pick < 0.55:
            return rng.uniform(high * 1e-9, high)
        return log_uniform(rng, high * 1e-6, high)
    return rng.uniform(low, high)


class Draws:
    """The draws of one case: each documented input drawn, with the value it took."""

    def __init__(self, rng):
        self.rng = rng
        self.values = {}    # range key -> values drawn
        self.options = {}   # option -> values drawn
        self.files = set()  # file kind/form written for the run to read
        self.pairs = []
        self.wide = rng.random() < WIDE_CHANCE

    def number(self, key, low=None, high=None, digits=6, integer=False, chance_edge=0.05):
        """A value of the documented range of key, within [low, high] where given (a
        narrower span that the case needs); the range's own ends now and then."""
        r = RANGES[key]
        lo = r.low if low is None else max(low, r.low)
        hi = r.high if high is None else min(high, r.high)
        if key in TAME and not self.wide:
            lo, hi = max(lo, TAME[key][0]), min(hi, TAME[key][1])
        if lo > hi:
            lo = hi
        if self.wide:
            chance_edge = max(chance_edge, 0.3)
        if chance_edge and self.rng.random() < chance_edge:
            value = self.rng.choice((lo if not (r.exclusive and lo == r.low) else hi, hi))
        else:
            value = draw_in(self.rng, lo, hi, r.exclusive and lo == r.low)
        value = float(round(value)) if integer else float("%.*g" % (digits, value))
        value = min(max(value, lo), hi)
        if r.exclusive and value <= r.low:
            value = hi
        self.values.setdefault(key, []).append(value)
        return value

    def text(self, key, *args, **kwargs):
        value = self.number(key, *args, **kwargs)
        return "%d" % value if kwargs.get("integer") else fmt(value)

    def option(self, name, values=None, weights=None):
        values = values or OPTIONS[name]
        value = self.rng.choices(values, weights)[0] if weights else self.rng.choice(values)
        self.options.setdefault(name, set()).add(value)
        return value

    def note(self, name, value):
        """An option the case sets without a choice (the base's own)."""
        self.options.setdefault(name, set()).add(value)
        return value


def set_keyword(text, keyword, value):
    """The .lmx text with the value of keyword set (the line added where it is missing)."""
    line = re.compile(r"^(\S+)([ \t]+%s)(?=\s|$)" % re.escape(keyword), re.MULTILINE)
    if line.search(text):
        return line.sub(lambda m: str(value) + m.group(2), text, count=1)
    entry = RANGES.get(keyword) or RANGES.get(keyword.split("_")[0])
    unit = " (%s)" % entry.unit if entry else ""
    return text.rstrip("\n") + "\n%s %s%s\n" % (value, keyword, unit)


def keyword_value(text, keyword):
    m = re.search(r"^(\S+)[ \t]+%s(?=\s|$)" % re.escape(keyword), text, re.MULTILINE)
    return m.group(1) if m else None


def lmx_keywords(text):
    """The keywords of the .lmx text (the second word of each record)."""
    return set(re.findall(r"^\S+[ \t]+([A-Za-z]\w*)", text, re.MULTILINE))


def set_table(text, name, rows, header_lines=0, head=""):
    """The .lmx text with the rows of table name replaced (its first header_lines kept)."""
    pattern = re.compile(r"^(table (?:interpolate )?%s\b[^\n]*\n)(.*?)(^end_table)" % name,
                         re.MULTILINE | re.DOTALL)
    m = pattern.search(text)
    if not m:
        return text.rstrip("\n") + "\ntable %s%s\n%send_table\n" % (name, head, "".join(
            r + "\n" for r in rows))
    kept = m.group(2).split("\n")[:header_lines]
    body = "".join(line + "\n" for line in kept) + "".join(r + "\n" for r in rows)
    return text[:m.start(2)] + body + text[m.end(2):]


def table_rows(text, name, header_lines=0):
    m = re.search(r"^table (?:interpolate )?%s\b[^\n]*\n(.*?)^end_table" % name, text,
                  re.MULTILINE | re.DOTALL)
    if not m:
        return []
    return [line for line in m.group(1).split("\n")[header_lines:] if line.strip()]


def hour_stamp(t):
    return t.strftime("%d-%b-%Y-%Hh00")


def day_stamp(t):
    return t.strftime("%d-%b-%Y")


def series(rng, steps, level, kind):
    """Values around level, one per step: constant, a ramp, a daily wave, a pulse of a step or
    two, or gaps of zero."""
    values = [level] * steps
    if kind == "ramp":
        values = [level * (0.2 + 1.6 * h / max(steps - 1, 1)) for h in range(steps)]
    elif kind == "wave":
        values = [level * (1 + 0.8 * math.sin(2 * math.pi * h / 24)) for h in range(steps)]
    elif kind == "pulse":
        values = [0.0] * steps
        at = rng.randrange(steps)
        for h in range(at, min(steps, at + rng.choice((1, 1, 2)))):
            values[h] = level
    elif kind == "gaps":
        for _ in range(rng.randint(1, 4)):
            at = rng.randrange(steps)
            for h in range(at, min(steps, at + rng.randint(1, 12))):
                values[h] = 0.0
    elif kind == "zero":
        values = [0.0] * steps
    return values


class Period:
    """The simulated period: from the start of day start to the end of day end."""

    def __init__(self, start, days, daily):
        self.start, self.days, self.daily = start, days, daily
        self.end = start + datetime.timedelta(days=days - 1)
        self.steps = days if daily else 24 * days
        self.step = datetime.timedelta(days=1 if daily else 0, hours=0 if daily else 1)

    def stamps(self):
        """The end of every shell step, as the records of the loading files carry it."""
        return [self.start + self.step * (k + 1) for k in range(self.steps)]


def records(header, period, columns, time_column=False, dash_hour=True):
    """One record per shell step, dated at its end; some files lead with the time in days."""
    rows = list(header)
    for k, t in enumerate(period.stamps()):
        days = (t - period.start).total_seconds() / 86400
        rows.append("%s%s %s" % ("%.4f " % days if time_column else "", hour_stamp(t),
                                 " ".join(fmt(c[k]) for c in columns)))
    return "\n".join(rows) + "\n"


def weather_file(d, station, period, form):
    """Weather over the period and a day (or month) around it. Air temperatures mostly of a
    temperate winter and now and then near the ends of the range; -99.9 where the quantity
    has a replacement, now and then."""
    rng = d.rng
    d.files.add("met/" + form)
    mean = either(rng, 0.25 if d.wide else 0, rng.uniform(-60, 60), lambda: rng.uniform(-2, 22))
    missing = rng.random() < 0.2

    def maybe(value):
        return -99.9 if missing and rng.random() < 0.15 else value

    rows = ["* Weather drawn by sweep_inputs.py"]
    first = period.start - datetime.timedelta(days=1)
    last = period.end + datetime.timedelta(days=1)
    if form == "hourly":
        t = period.start
        while t <= last + datetime.timedelta(days=1):
            shown = t - datetime.timedelta(hours=1) if t.hour == 0 else t
            hour = 24 if t.hour == 0 else t.hour
            sun = max(0.0, math.sin(math.pi * (hour - 6) / 12))
            rows.append("%s %d %d %d %d %.1f %.1f %.2f %.2f %.1f %.1f %.2f %.2f" % (
                station, shown.year, shown.month, shown.day, hour,
                maybe(rng.uniform(0, 1500) * sun), mean + rng.uniform(-3, 3),
                rng.uniform(0.4, 1.0), maybe(rng.uniform(0, 1)), rng.uniform(0, 12),
                maybe(101.3), maybe(either(rng, 0.8, 0.0, lambda: rng.uniform(0, 8))),
                maybe(rng.uniform(0, 0.3))))
            t += datetime.timedelta(hours=1)
    elif form == "daily":
        t = first
        while t <= last:
            rows.append("%s %d %d %d %.1f %.1f %.2f %.2f %.1f %.1f %.1f %.1f" % (
                station, t.year, t.month, t.day, maybe(rng.uniform(0, 20000)),
                mean + rng.uniform(-4, 4), rng.uniform(0.4, 1.0), maybe(rng.uniform(0, 1)),
                rng.uniform(0, 15), maybe(101.3),
                maybe(either(rng, 0.5, 0.0, lambda: rng.uniform(0, 30))),
                maybe(rng.uniform(0, 3))))
            t += datetime.timedelta(days=1)
    else:
        year, month = first.year, first.month
        while (year, month) <= (last.year, last.month):
            rows.append("%d %d %.1f" % (year, month, mean + rng.uniform(-4, 4)))
            year, month = (year + 1, 1) if month == 12 else (year, month + 1)
    return "\n".join(rows) + "\n"


def draw_profile(d):
    """Sediment horizons and the boundaries of their layers (equal top layers or not)."""
    rng = d.rng
    rows, bounds, depth, count = [], [], 0.0, 0
    horizons = rng.choice((1, 2, 2, 3, 4))
    for k in range(horizons):
        wide = rng.random() < 0.1
        thickness = d.number("SedimentProfile.ThiHor", None if wide else 1e-3,
                             (100 - depth) / (horizons - k) if wide else 0.2, digits=4)
        layers = int(d.number("SedimentProfile.NumLay", 1,
                              max(1, min(500 - count - (horizons - k - 1), 60 if not wide
                                         else 500)), integer=True))
        count += layers
        rows.append("%s %d" % (fmt(thickness), layers))
        for j in range(1, layers + 1):
            bounds.append(depth + thickness * j / layers)
        depth += thickness
    return rows, bounds


def draw_stretch(d, keys, length):
    """A stretch within the water body: the whole of it, or two points inside."""
    pick = d.rng.random()
    if pick < 0.4:
        a, b = 0.0, length
    elif pick < 0.5:
        a = b = length
    else:
        a, b = sorted(d.rng.uniform(0, length) for _ in range(2))
        a, b = float("%.6g" % a), float("%.6g" % b)
    for key, value in zip(keys, (a, b)):
        d.values.setdefault(key, []).append(value)
    return a, b


def draw_period(d):
    """The start (any day of 1990-2030, with leap days and year ends now and then) and the
    number of days: mostly a few, now and then weeks or a year and more."""
    rng = d.rng
    year = rng.randint(1990, 2030)
    kind = rng.random()
    if kind < 0.1:
        start = datetime.datetime(year, 12, rng.randint(20, 31))
    elif kind < 0.2:
        year = rng.choice((1992, 1996, 2000, 2004, 2008, 2012, 2016, 2020, 2024, 2028))
        start = datetime.datetime(year, 2, rng.randint(20, 29))
    elif kind < 0.4:
        start = datetime.datetime(2000, 1, 1)
    else:
        start = datetime.datetime(year, 1, 1) + datetime.timedelta(days=rng.randrange(365))
    length = rng.random()
    days = (rng.randint(1, 4) if length < 0.85 else rng.randint(5, 40) if length < 0.97
            else rng.randint(300, 800))
    return start, days
BASES = ("greenhouse", "greenhouse", "velmor", "zentro", "lateral", "lateral", "constant",
         "constant", "pond")


def draw_water_body(d, text, program, base):
    """Table WaterBody (the bank's column only where the calling program reads it)."""
    rng = d.rng
    longest = 2000 if program == "ZENTRO" and base != "constant" and rng.random() < 0.9 else 5000
    length = d.number("WaterBody.Len", *((1, longest) if rng.random() < 0.9 else (None, None)),
                      chance_edge=0.1)
    if rng.random() < 0.5:  # the common lengths too
        length = d.values["WaterBody.Len"][-1] = rng.choice((100.0, 100.0, 300.0, 1000.0))
    if base == "pond":
        segments = 1
        d.values.setdefault("WaterBody.NumSeg", []).append(1)
    else:
        segments = int(d.number("WaterBody.NumSeg", 1, 1000 if rng.random() < 0.15 else 40,
                                integer=True))
    width = d.number("WaterBody.WidWatSys", 0.05 if rng.random() < 0.9 else None, digits=4)
    slope = d.number("WaterBody.SloSidWatSys", digits=3)
    defper = d.number("WaterBody.DepWatDefPer", None, 0.001 if rng.random() < 0.8 else None,
                      digits=3)
    row = "%s %d %s %s %s" % (fmt(length), segments, fmt(width), fmt(slope), fmt(defper))
    head = ["Len NumSeg WidWatSys SloSidWatSys DepWatDefPer", "(m) (-) (m) (-) (m)"]
    if program in ("VELMOR", "SORAM"):
        row += " " + d.text("WaterBody.DepWatSysBot", digits=3)
        head = [head[0] + " DepWatSysBot", head[1] + " (m)"]
    text = set_table(text, "WaterBody", head + [row])
    return text, length, segments


def loading_file(d, kind, period, apps, compounds):
    """A drainage (.m2l), run-off (.r2l) or soil leaching (.k2l) file: hourly or daily, as the
    run steps."""
    rng = d.rng
    d.files.add("%s/%s" % (kind, "daily" if period.daily else "hourly"))
    n = period.steps
    header = ["* Loading file drawn by sweep_inputs.py"]
    if kind == "k2l":
        header += ["*  Number of substances:   1", "*  NumApp    0",
                   "* No   Date         Mass (kg.ha-1)  Crop cover (-)",
                   "* Drain flux and concentration data for substance %s" % compounds[0],
                   "* Time Date Q1 Q2 Q3 (m.d-1) ConRun ConMic ConByp (kg.m-3)"]
        top = 12 if rng.random() < 0.05 else 0.2
        columns = [[min(q, 12.0) for q in series(rng, n, draw_in(rng, 0, top), rng.choice(
            ("constant", "wave", "gaps")))] for _ in range(3)]
        columns += [series(rng, n, draw_in(rng, 0, 1000 if rng.random() < 0.05 else 0.01),
                           rng.choice(("constant", "pulse", "gaps", "zero"))) for _ in range(3)]
        return records(header, period, columns, time_column=True)
    header += ["*   Compound : %s" % compounds[0] if kind == "m2l" else
               "*  Chemical: %s" % compounds[0], "#NumApp  %d" % len(apps), "* No  Date  Mass"]
    header += ["#App %d %s %s" % (k + 1, day_stamp(t), fmt(0.8)) for k, t in enumerate(apps)]
    top_water = 500 if rng.random() < 0.05 else 5
    top_mass = 1e5 if rng.random() < 0.05 else 10
    water = [min(w, 500.0) for w in series(rng, n, draw_in(rng, 0, top_water),
                                             rng.choice(("constant", "wave", "gaps", "pulse")))]
    mass = series(rng, n, draw_in(rng, 0, top_mass),
                  rng.choice(("constant", "pulse", "pulse", "gaps", "zero")))
    columns = [water, mass]
    if kind == "r2l":
        soil = series(rng, n, rng.uniform(0, 10), "gaps")
        eroded = series(rng, n, draw_in(rng, 0, 10), rng.choice(("pulse", "gaps", "zero")))
        columns = [water, mass, soil, eroded, [min(500.0, w * rng.uniform(0, 2)) for w in water]]
    return records(header, period, columns)


def draw_targets(d, period):
    rng = d.rng
    rows = []
    for k in range(rng.choice((1, 2, 3, 3, 4))):
        low = 1.0 if period.daily else 1 / 24
        p = d.number("Targets.TWA period", low, 999 if rng.random() < 0.1 else 30, digits=4)
        if rng.random() < 0.6:
            p = max(low, rng.choice((1.0, 2.0, 4.0, 7.0, 14.0, 21.0, 28.0)))
            d.values["Targets.TWA period"][-1] = p
        day = datetime.datetime(2001, 1, 1)
        if rng.random() < 0.5:
            a, b = "01-Jan", "31-Dec"
        else:
            a = (day + datetime.timedelta(days=rng.randrange(365))).strftime("%d-%b")
            b = (day + datetime.timedelta(days=rng.randrange(365))).strftime("%d-%b")
        rows.append("T%d %s %s %s" % (k + 1, fmt(p), a, b))
    return rows


def output_selection(d, name, seed, number):
    """The segments or layers to print: All, None or table (the table now and then)."""
    value = d.option(name, ["All", "None"])
    if random.Random("%s %d:%d" % (name, seed, number)).random() < OUTPUT_TABLE_CHANCE:
        d.options[name] = {"table"}
        return "table"
    return value


def output_tables(text, printed, points, rng):
    """Tables OutputDistances and OutputDepths where the case selects by table: a few
    distances within the water body and depths within the sediment, its ends and the ends of
    a segment or layer now and then. points: per keyword those ends, the last the far end.
    Table OutputDepths is its own option (its head "table OutputDepths (m)" chooses it): it
    takes the place of the option's record."""
    for name, keyword in (("OutputDistances", "OptOutputDistances"),
                          ("OutputDepths", "OutputDepths")):
        if printed[keyword] != "table":
            continue
        if name == keyword:
            text = re.sub(r"^table[ \t]+%s[ \t]*\n" % name, "", text, flags=re.MULTILINE)
        ends = points[keyword]
        rows = {float("%.6g" % (rng.choice(ends) if rng.random() < 0.3 else
                                rng.uniform(0, ends[-1]))) for _ in range(rng.randint(1, 4))}
        text = set_table(text, name, [fmt(v) for v in sorted(rows)], head=" (m)")
    return text


def draw_case(seed, number):
    """The files of case number of seed: a dict of file names and texts, what was drawn."""
    rng = random.Random("%d:%d" % (seed, number))
    d = Draws(rng)
    base = rng.choice(BASES)
    text = (EXAMPLES / "greenhouse.lmx").read_text()
    files = {}
    program = {"greenhouse": "SORAM", "velmor": "VELMOR", "zentro": "ZENTRO",
               "lateral": rng.choice(("ZENTRO", "VELMOR", "SORAM")), "pond": "Marela",
               "constant": rng.choice(("SORAM", "VELMOR", "ZENTRO"))}[base]
    text = set_keyword(text, "CallingProgram", d.note("CallingProgram", program))
    # Now and then drainage or run-off files beside a constant flow, which does not read them:
    # such a run must refuse them or say so.
    flow = "Constant" if base == "constant" or (base == "lateral" and rng.random() < 0.15) \
        else "Variable"
    text = set_keyword(text, "OptFloWat", d.note("OptFloWat", flow))
    text = set_keyword(text, "OptWaterSystemType", d.note(
        "OptWaterSystemType", "Pond" if base == "pond" else rng.choice(
            ("WaterCourse", "Constant")) if base == "constant" else "WaterCourse"))

    # The period, the steps of the shell and the weather.
    start, days = draw_period(d)
    hourly_weather = rng.random() < 0.3
    daily = not hourly_weather and rng.random() < 0.3
    if days > 40 and not daily:
        days = min(days, 400)
    period = Period(start, days, daily)
    text = set_keyword(text, "OptInp", d.option("OptInp", ["Daily" if daily else "Hourly"]))
    text = set_keyword(text, "TimStart", day_stamp(period.start))
    text = set_keyword(text, "TimEnd", day_stamp(period.end))
    met_form = "hourly" if hourly_weather else rng.choice(("daily",) * 6 + ("monthly",))
    text = set_keyword(text, "OptMetInp", d.option("OptMetInp", [met_form.capitalize()]))
    station = "Westland"
    files[station + ".met"] = weather_file(d, station, period, met_form)
    for key in ("TimZone", "LocLat", "LocLong", "MetLvlRef", "MetLvlObs", "FacWatTur1",
                "FacWatTur2", "FacCldB1", "FacCldB2", "FacCldC2"):
        text = set_keyword(text, key, d.text(key, digits=4) if rng.random() < 0.5 else
                           keyword_value(text, key) or d.text(key, digits=4))
    text = set_keyword(text, "TemWatIni", d.text("TemWatIni", digits=3))

    # Output and reports.
    text = set_keyword(text, "OptDelTimPrn", d.option("OptDelTimPrn", None,
                                                      [40, 8, 2, 2, 2, 2, 4]))
    every = keyword_value(text, "OptDelTimPrn")
    if every in ("Month", "Year", "Decade") and rng.random() < 0.9:
        first = period.start.replace(day=1, month=1 if every == "Year" else period.start.month)
        period = Period(first, days, daily)
        text = set_keyword(text, "TimStart", day_stamp(period.start))
        text = set_keyword(text, "TimEnd", day_stamp(period.end))
        files[station + ".met"] = weather_file(d, station, period, met_form)
    if every == "Other":
        text = set_keyword(text, "DelTimPrn", d.text("DelTimPrn", 1, 40 if rng.random() < 0.7
                                                     else None, digits=4,
                                                     integer=rng.random() < 0.8))
    text = set_keyword(text, "DateFormat", d.option("DateFormat", None, [6, 1, 1]))
    text = set_keyword(text, "RealFormat", rng.choice(("e14.6", "e14.6", "e12.4", "g14.6")))
    for name in ("print_ConLiqWatLay", "print_DepWat", "print_CntSedTgt", "print_ConLiqWatNLAvg"):
        text = set_keyword(text, name, d.option("print_", ["Yes"] * 5 + ["No"]))
    text = set_keyword(text, "PrintCumulatives", d.option("PrintCumulatives"))
    for name in (WATER_MASS, SEDIMENT_MASS) + WATER_OUT_TERMS + SEDIMENT_OUT_TERMS:
        text = set_keyword(text, "print_" + name, "Yes")
    text = set_keyword(text, "OptDelOutFiles", d.option("OptDelOutFiles", None, [1, 6]))
    printed = {name: output_selection(d, name, seed, number)
               for name in ("OptOutputDistances", "OutputDepths")}
    for name, value in printed.items():
        text = set_keyword(text, name, value)
    text = set_keyword(text, "PercentileReport", d.option("PercentileReport"))
    text = set_keyword(text, "ExposureReport", d.option("ExposureReport", None, [4, 1]))
    text = set_keyword(text, "TargetPercentile", d.text("TargetPercentile", digits=4))
    text = set_table(text, "Targets", draw_targets(d, period))
    text = set_keyword(text, "OptHyd", d.option("OptHyd", None, [12, 2, 1, 1, 3]))
    text = set_keyword(text, "OptTem", d.option("OptTem", None, [12, 2, 1, 3]))

    # The water body.
    text, length, segments = draw_water_body(d, text, program, base)
    text = set_keyword(text, "OptSys", d.option("OptSys", None, [4, 1]))
    text = set_keyword(text, "OptUpsInp", d.option("OptUpsInp"))
    text = set_keyword(text, "FlwWatSpg", d.text("FlwWatSpg", digits=4))
    text = set_keyword(text, "ConWatSpg", d.text("ConWatSpg", digits=4))
    hours = period.steps
    if flow == "Constant":
        velocity = d.number("VelWatFlwBas", digits=5)
        if segments == 1 and velocity < 0 and rng.random() < 0.8:
            velocity = d.values["VelWatFlwBas"][-1] = -velocity
        text = set_keyword(text, "VelWatFlwBas", fmt(velocity))
        text = set_keyword(text, "DepWat", d.text("DepWat", None if rng.random() < 0.1 else 0.05,
                                                  digits=4))
    elif base == "pond":
        for key in ("AreaSurPndInp", "QBasPndInp", "HgtCrePnd", "WidCrePnd", "AreaErsSurPndInp",
                    "DepWatIni", "DepPnd", "CofRatSpgInp", "DepWatSpgMin"):
            text = set_keyword(text, key, d.text(key, digits=4))
    elif program == "ZENTRO":
        text = set_keyword(text, "LenRepCha", d.text("LenRepCha", max(10, length), digits=5))
        for key in ("QBasRepCha", "AreaUpStrRepCha", "HgtCreRepCha", "WidBotRepCha",
                    "SloSidRepCha", "SloBotRepCha", "CofRghRef", "CofVelHea"):
            text = set_keyword(text, key, d.text(key, digits=4))
        # A crest wider than the channel is refused: mostly one that fits.
        fits = max(0.01, to_float(keyword_value(text, "WidBotRepCha")) - 0.51) if \
            rng.random() < 0.9 else None
        text = set_keyword(text, "WidCreRepCha", d.text("WidCreRepCha", None, fits, digits=4))
    else:
        for key in ("QBasWatCrsInp", "AreaUpsWatCrsInp", "RatAreaUpsApp", "XCrpWatSysTop",
                    "DstWeiWatCrs", "WidCreWatCrs"):
            text = set_keyword(text, key, d.text(key, digits=4))
        crest = d.number("HgtCreWatCrs", digits=3)
        text = set_keyword(text, "HgtCreWatCrs", fmt(crest))
        # A bottom that rises above the crest upstream lies dry: mostly one that does not.
        reach = to_float(keyword_value(text, "DstWeiWatCrs")) + length
        text = set_keyword(text, "SloBotWatCrs", d.text("SloBotWatCrs", None, 0.8 * crest / reach
                                                        if rng.random() < 0.85 else None,
                                                        digits=4))
        text = set_keyword(text, "TimStpHyd", d.text("TimStpHyd", 1 if rng.random() < 0.9
                                                     else None, digits=4))
    if program == "SORAM" and flow == "Variable":
        level = draw_in(rng, 0, 1000 if rng.random() < 0.05 else 1)
        discharge = [min(q, 1000.0) for q in series(rng, hours, level, rng.choice(
            ("constant", "ramp", "wave", "gaps")))]
        if rng.random() < 0.1 and not period.daily:  # backflow for a few hours
            at = rng.randrange(hours)
            for h in range(at, min(hours, at + rng.randint(1, 6))):
                discharge[h] = -level * rng.uniform(0.1, 1)
        d.files.add("s2l/" + ("daily" if period.daily else "hourly"))
        files["Flow.s2l"] = records(["* Discharge at the upstream end of the water course",
                                     "* Time Date Q (m3.s-1)"], period, [discharge], True)
        text = set_keyword(text, "FilSOBEK", "Flow")
        text = set_keyword(text, "AreaPntInp", d.text("AreaPntInp", digits=4))

    # The compounds: a substance and now and then its transformation product.
    compounds = ["Sub"] + (["Met"] if rng.random() < 0.25 and base != "greenhouse" else [])
    text = set_table(text, "compounds", compounds)
    for key in PER_COMPOUND:
        base_value = keyword_value(text, key + "_Sub")
        for name in compounds:
            if key in ("MolEntVap", "MolEntSlb", "SlbWatRef", "PreVapRef") and rng.random() < 0.4:
                value = base_value or d.text(key, digits=4)
            elif key in ("ExpFreSusSol", "ExpFreSed") and rng.random() < 0.4:
                value = "1"
            elif key in ("DT50WatRef", "DT50SedRef") and rng.random() < 0.3:
                value = "1e+06"
            else:
                value = d.text(key, digits=4)
            text = set_keyword(text, "%s_%s" % (key, name), value)
    if len(compounds) > 1:
        for table in ("FraPrtDauWat", "FraPrtDauSed"):
            text = set_table(text, table, ["%s Sub -> Met" % d.text(table + ".Fraction",
                                                                       digits=4)])
    else:
        for table in ("FraPrtDauWat", "FraPrtDauSed"):
            text = set_table(text, table, [])

    # Loadings of each kind.
    loa = {"greenhouse": "SORAM", "velmor": "DriftOnly", "zentro": "DriftOnly", "pond": "KORVA",
           "constant": "DriftOnly", "lateral": rng.choice(("MACRO", "PRZM", "KORVA"))}[base]
    text = set_keyword(text, "OptLoa", d.option("OptLoa", [loa]))
    drifts = []
    for _ in range(rng.choice((0, 1, 1, 2, 3)) if loa != "SORAM" else rng.choice((0, 0, 1))):
        day = period.start + datetime.timedelta(days=rng.randrange(days),
                                                hours=rng.choice((0, 0, rng.randrange(24))))
        a, b = draw_stretch(d, ("Loadings.Start", "Loadings.End"), length)
        stamp = day_stamp(day) if day.hour == 0 else hour_stamp(day)
        drifts.append("%s Drift %s %s %s" % (stamp, d.text("Loadings.Deposition", digits=4),
                                             fmt(a), fmt(b)))
    if loa == "SORAM":
        water = [min(w, 0.5) for w in series(rng, hours, draw_in(
            rng, 0, 0.5 if rng.random() < 0.05 else 5e-3), rng.choice(("constant", "wave", "gaps",
                                                                      "zero")))]
        load = series(rng, hours, draw_in(rng, 0, 100 if rng.random() < 0.05 else 0.1),
                      rng.choice(("constant", "pulse", "pulse", "gaps", "zero")))
        d.files.add("q2l/" + ("daily" if period.daily else "hourly"))
        files[RUN_ID + ".q2l"] = records(
            ["* Emission of the greenhouse", "*  Number of substances:   %d" % len(compounds),
             "*  Substance name:  Sub", "* Time Date  Water (m3.m-2.h-1)  Sub (g.m-2.h-1)"],
            period, [water, load] + ([[0.0] * hours] if len(compounds) > 1 else []), True)
        if keyword_value(text, "OptSys") == "Soil_bound":
            for k, name in enumerate(compounds):
                files["%s_%d.k2l" % (RUN_ID, k + 1)] = loading_file(d, "k2l", period, [], [name])
    elif loa in ("MACRO", "PRZM"):
        kind = "m2l" if loa == "MACRO" else "r2l"
        apps = sorted(rng.sample(range(days), min(days, rng.choice((0, 1, 1, 2)))))
        apps = [period.start + datetime.timedelta(days=k) for k in apps]
        files["soil_a." + kind] = loading_file(d, kind, period, apps, compounds)
        text = set_table(text, "Soil", ["soil_a." + kind])
        for t in apps:
            a, b = draw_stretch(d, ("Loadings.Start", "Loadings.End"), length)
            drifts.append("%s L %s %s %s" % (day_stamp(t), d.text("Loadings.Deposition",
                                                                   digits=4), fmt(a), fmt(b)))
        if loa == "MACRO":
            text = set_keyword(text, "WidFldDra", d.text("WidFldDra", digits=4))
        else:
            runoff = d.number("WidFldRnf", digits=4, chance_edge=0.4)
            text = set_keyword(text, "WidFldRnf", fmt(runoff))
            text = set_keyword(text, "WidFldErs", d.text("WidFldErs", None, runoff, digits=4,
                                                         chance_edge=0.6))
        text = set_keyword(text, "RatInfDir", d.text("RatInfDir", digits=3))
    elif loa == "KORVA":
        for k, name in enumerate(compounds):
            files["%s_%d.k2l" % (RUN_ID, k + 1)] = loading_file(d, "k2l", period, [], [name])
        text = set_keyword(text, "WidFldDra", d.text("WidFldDra", digits=4))
    text = set_table(text, "Loadings", drifts)

    # The water layer.
    text = set_keyword(text, "OptDis", d.option("OptDis", None, [1, 4]))
    text = set_keyword(text, "CofDisPhsInp", d.text("CofDisPhsInp", digits=4))
    for key in ("ConSus", "CntOmSusSol", "AmaMphWatLay", "ConSysWatIni", "FraAtmDepCum24h"):
        text = set_keyword(text, key, d.text(key, digits=4))
    text = set_keyword(text, "ConAir", d.text("ConAir", None, 1e-3 if rng.random() < 0.9
                                              else None, digits=4))

    # The sediment.
    rows, bounds = draw_profile(d)
    text = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + rows)
    total = bounds[-1]
    for keyword in ("ThiLayTgt", "ThiLayErs"):
        inside = [b for b in bounds if 1e-5 <= b <= 1]
        if inside and rng.random() < 0.95:
            value = rng.choice(inside)
            d.values.setdefault(keyword, []).append(value)
        else:
            value = d.number(keyword, None, min(1.0, total))
        text = set_keyword(text, keyword, "%.12g" % value)
    props = d.option("OptSedProperties", None, [4, 1])
    text = set_keyword(text, "OptSedProperties", props)
    depths = sorted({0.0} | {round(rng.uniform(0, total), 4) for _ in range(rng.randint(0, 2))})
    prop_rows = []
    for z in depths:
        rho = d.number("SedimentProperties.Rho", digits=4)
        om = d.number("SedimentProperties.CntOm", None, 0.3 if rng.random() < 0.8 else None,
                      digits=3)
        row = "%s %s %s" % (fmt(z), fmt(rho), fmt(om))
        if props == "Input":
            row += " %s %s" % (fmt(rng.uniform(0.2, 0.95)), fmt(rng.uniform(0, 1)))
        prop_rows.append(row)
    text = set_table(text, "SedimentProperties", (["z Rho CntOm ThetaSat CofDifRel"]
                                                  if props == "Input" else ["z Rho CntOm"]) +
                     ["(kg.m-3) (kg.kg-1)" + (" (m3.m-3) (-)" if props == "Input" else "")] +
                     prop_rows)
    text = set_table(text, "DispersionLength", ["z LenDisSedLiq", "(m)"] + [
        "%s %s" % (fmt(z), d.text("DispersionLength.LenDisSedLiq", digits=3)) for z in depths])
    text = set_table(text, "CntSysSedIni", ["%s %s" % (fmt(z), d.text(
        "CntSysSedIni.CntSysSedIni", None, 10 if rng.random() < 0.8 else None, digits=4))
        if rng.random() < 0.4 else "%s 0" % fmt(z) for z in depths])

    text = output_tables(text, printed, {
        "OptOutputDistances": [0.0] + [length * k / segments for k in range(1, segments + 1)],
        "OutputDepths": [0.0] + bounds}, random.Random("outputs %d:%d" % (seed, number)))

    # The target stretch.
    draw_stretch(d, ("StaDstTgtCon", "EndDstTgtCon"), length)
    text = set_keyword(text, "StaDstTgtCon", fmt(d.values["StaDstTgtCon"][-1]))
    text = set_keyword(text, "EndDstTgtCon", fmt(d.values["EndDstTgtCon"][-1]))

    # Steps.
    calc = d.option("OptTimStp", None, [2, 1]) == "Calc"
    text = set_keyword(text, "OptTimStp", "Calc" if calc else "Input")
    if rng.random() < 0.85:
        sed = rng.choice(STEPS_SED)
        wat = sed / rng.choice((1, 2, 5, 10, 20))
    else:
        wat = d.number("TimStpWat", digits=3)
        sed = min(3600, wat * rng.choice((1, 2, 3, 10)))
    for keyword, value in (("TimStpWat", wat), ("TimStpSed", sed), ("MaxTimStpWat", wat),
                           ("MaxTimStpSed", sed)):
        d.values.setdefault(keyword, []).append(value)
        text = set_keyword(text, keyword, "%.12g" % value)
    if "TimStpHyd" not in d.values:
        text = set_keyword(text, "TimStpHyd", d.text("TimStpHyd", 1 if rng.random() < 0.9
                                                     else None, digits=4))

    files[RUN_ID + ".lmx"] = text
    return {"seed": seed, "number": number, "base": base, "calc": calc, "files": files,
            "draws": d, "period": period}
# ---- checks of a finished run's numbers, made without the model -------------------------------

def to_float(word):
    """A number as the model prints it, the Fortran forms too: 0.12E-03, 0.12D-03 and, where
    the exponent has three digits, -0.123456-120."""
    m = NUMBER.fullmatch(word)
    if not m:
        return None
    if m.group(2) and m.group(2)[0] in "+-":
        return float(m.group(1) + "e" + m.group(2))
    return float(word.replace("D", "E").replace("d", "e"))


def parse_day(text):
    """A date of the model's texts (dd-Mon-yyyy, with -HHhMM where given) as a datetime."""
    m = re.match(r"(\d\d?)-(\w\w\w)-(\d{4})(?:-(\d\d)h(\d\d))?$", text)
    if not m:
        return None
    day = datetime.datetime.strptime("%s-%s-%s" % m.group(1, 2, 3), "%d-%b-%Y")
    return day + datetime.timedelta(hours=int(m.group(4) or 0), minutes=int(m.group(5) or 0))


def read_xpo(path):
    """(periods of the targets from the head line, rows of (time, date, values))."""
    heads, rows = [], []
    for line in read(path).split("\n"):
        words = line.split()
        if line.startswith("*Time"):
            heads = words[3:]
        elif words and not line.startswith("*") and to_float(words[0]) is not None:
            rows.append((to_float(words[0]), words[1], [to_float(w) for w in words[2:]]))
    return heads, rows


def read_targets(text):
    """The rows of table Targets: (name, period in days, start dd-Mon, end dd-Mon)."""
    found = []
    for row in table_rows(text, "Targets"):
        words = row.split()
        if len(words) >= 4 and to_float(words[1]) is not None:
            found.append((words[0], to_float(words[1]), words[2], words[3]))
    return found


def cumulative(times, values, start_value):
    """The time integral of the concentration from the start (time 0), by trapezoids between
    the rows (the row before the first holds start_value at time 0); a function of time that
    is 0 before the start."""
    ts, cs = [0.0] + times, [start_value] + values
    integral = [0.0]
    for k in range(1, len(ts)):
        integral.append(integral[-1] + 0.5 * (cs[k] + cs[k - 1]) * (ts[k] - ts[k - 1]))

    def at(t):
        if t <= 0:
            return 0.0
        k = bisect.bisect_left(ts, t)
        if k >= len(ts):
            return integral[-1]
        if ts[k] == t:
            return integral[k]
        f = (t - ts[k - 1]) / (ts[k] - ts[k - 1])
        c = cs[k - 1] + f * (cs[k] - cs[k - 1])
        return integral[k - 1] + 0.5 * (cs[k - 1] + c) * (t - ts[k - 1])

    def slack(a, b):
        """How far a time integral over (a, b] may lie from the trapezoids when the
        concentration moves monotonically within each row's step."""
        total = 0.0
        for k in range(max(1, bisect.bisect_right(ts, a)), len(ts)):
            if ts[k - 1] >= b:
                break
            total += 0.5 * abs(cs[k] - cs[k - 1]) * (ts[k] - ts[k - 1])
        return total

    return at, slack


def check_twa(folder, text):
    """Every TWA of the .xpo files recomputed from their concentration column over its period,
    and the maximum TWA of every target in the .sum within its window and the run."""
    targets = read_targets(text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if not targets or start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    initial = 1000 * (to_float(keyword_value(text, "ConSysWatIni") or "0") or 0.0)
    # Within the first step the water moves from ConSysWatIni (or more, where a loading falls
    # at the very start) to the first row by a path no file prints, and not monotonically
    # where a discharge or loading starts with the run (it may peak and fall back within the
    # hour): a TWA whose period reaches into the first step is not judged.
    # A loading of table Loadings enters at once: within the step after it the water may rise
    # far above both rows around it and be washed out again, by a path no file prints either.
    # A TWA whose period holds such a step is not judged.
    loads = [parse_day(row.split()[0]) for row in table_rows(text, "Loadings")]
    loads = [(m - start).total_seconds() / 86400 for m in loads if m is not None]
    # The model's TWA is the change of its time integral since the start over the period: each
    # water step adds to an integral that a peak may have made large, and what a step adds
    # below half of its last digit is lost (a tiny concentration after a large peak reads 0).
    # The integral is at least the largest TWA times its period printed so far.
    per_day = water_steps(folder) or steps_per_day_at_most(text)
    maxima = {}
    for n, path in enumerate(sorted(folder.glob(RUN_ID + "_*.xpo")), 1):
        _, rows = read_xpo(path)
        if not rows:
            continue
        # The times of the rows from their dates: the time column holds three decimals only.
        moments = [parse_day(r[1]) for r in rows]
        if None in moments:
            continue
        times = [(m - start).total_seconds() / 86400 for m in moments]
        step = times[1] - times[0] if len(times) > 1 else times[0]
        # Only a table that starts with the run holds every concentration a TWA needs.
        from_start = abs(times[0] - step) < 1e-9
        at, slack = cumulative(times, [r[2][0] for r in rows], initial if n == 1 else 0.0)
        peaks, peak = [], 0.0
        for _, _, values in rows:
            peak = max([peak] + [abs(v) * tp for v, (_, tp, _, _) in zip(values[1:], targets)])
            peaks.append(peak)
        for t, (name, p, first, last) in enumerate(targets):
            best, best_row = None, None
            for time, peak, (_, date, values) in zip(times, peaks, rows):
                if len(values) <= t + 1:
                    return "%s: row at %s lacks the TWA of target %s" % (path.name, date, name)
                twa = values[t + 1]
                after_load = any(e < time - 1e-9 and e + step > time - p + 1e-9 for e in loads)
                if from_start and n == 1 and time - p >= times[0] - 1e-9 and not after_load:
                    expected = (at(time) - at(time - p)) / p
                    window = [r[2][0] for tm, r in zip(times, rows) if time - p - step < tm <= time]
                    top = max([abs(c) for c in window] + [abs(expected)])
                    allowed = (0.01 * max(abs(expected), abs(twa)) + slack(time - p, time) / p
                               + 1e-3 * top + 1e-9 + 2.3e-16 * peak * per_day)
                    if abs(twa - expected) > allowed:
                        return ("%s: TWA-%sd of %s at %s is %.4g; the concentrations of the file "
                                "give %.4g" % (path.name, fmt(p), name, date, twa, expected))
                day = parse_day(date)
                if in_window(day, first, last) and (best is None or twa > best + 1e-6):
                    best, best_row = twa, (time, date)
            maxima[(n, name)] = (best, best_row, p)
    return check_twa_maxima(folder, maxima, start, run_end)


def in_window(moment, first, last):
    """Whether the day of the moment (the day a row's date text names) lies in the window of
    dd-Mon dates, both ends inside, across the year end where the end comes first."""
    if moment is None:
        return False
    key = (moment.month, moment.day)
    a = datetime.datetime.strptime(first + "-2000", "%d-%b-%Y")
    b = datetime.datetime.strptime(last + "-2000", "%d-%b-%Y")
    a, b = (a.month, a.day), (b.month, b.day)
    return a <= key <= b if a <= b else key >= a or key <= b


def sum_twa_rows(folder):
    """The rows of the block of maximum TWAs in .sum: per compound its (name, period, date,
    value text) rows."""
    block, compound, found = False, 0, {}
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        if "LIMNEX REPORT: Time weighted average exposure" in line:
            block = not line.startswith("* End")
            continue
        if not block:
            continue
        if line.startswith("* Results for substance"):
            compound += 1
            continue
        words = line.split()
        if compound and len(words) >= 4 and to_float(words[1]) is not None and not \
                line.startswith("*"):
            found.setdefault(compound, []).append((words[0], words[1], words[2],
                                                   " ".join(words[3:])))
    return found


def check_twa_maxima(folder, maxima, start, run_end):
    rows = sum_twa_rows(folder)
    for (n, name), (best, best_row, p) in sorted(maxima.items()):
        found = [r for r in rows.get(n, []) if r[0] == name[:11]]
        if not found:
            continue
        _, _, date, value = found[0]
        if (date, value) == ("no", "TWA above zero in its time window"):
            if best is None or best > 0.0:
                return ("%s.sum: target %s prints no TWA above zero in its window; the .xpo "
                        "holds %s" % (RUN_ID, name, "no row of it" if best is None else
                                      "%.4g (at %s)" % (best, best_row[1])))
            continue
        printed_start = parse_day(date)
        number = to_float(value) if not value.startswith("<") else 0.0
        if best is None:
            if printed_start is not None and (printed_start < start - datetime.timedelta(
                    days=1e-6) or number is None or value.startswith("<")):
                return ("%s.sum: target %s has no TWA of the run in its window, yet prints "
                        "%s %s" % (RUN_ID, name, date, value))
            continue
        if number is None:
            return "%s.sum: target %s prints %s" % (RUN_ID, name, value)
        if abs(number - best) > 2e-3 * max(abs(best), abs(number)) + 1.1e-6:
            return ("%s.sum: maximum TWA of %s in its window is %s; the .xpo holds %.4g "
                    "(at %s)" % (RUN_ID, name, value, best, best_row[1]))
        if best > 1e-6 and printed_start is not None and (
                printed_start + datetime.timedelta(days=p) > run_end + datetime.timedelta(
                    minutes=1)):  # the date is printed to the minute
            return ("%s.sum: maximum TWA of %s is dated %s, its period ends after the run" % (
                RUN_ID, name, date))
    return None
# ---- running and judging -------------------------------------------------------------------

def run_folder(exe, folder, timeout):
    """Run the case in folder; (completed process or None on time-out, output, seconds).
    The time-out counts the run's own processor time, not the wall clock: a run is cut
    alike on an idle machine and on a loaded one (the wall clock only guards against a run
    that waits without computing)."""
    for stale in list(folder.iterdir()):
        if stale.suffix in (".ERR", ".WRN") or stale.name == "limnex.ok":
            stale.unlink()
    began = time.monotonic()
    limit = max(1, int(math.ceil(timeout)))

    def cpu_limit():
        resource.setrlimit(resource.RLIMIT_CPU, (limit, limit + 5))

    completed, output = fuzz_inputs.run_limnex(exe, folder, WALL_GUARD * limit, RUN_ID + ".lmx",
                                               preexec_fn=cpu_limit)
    if completed is not None and completed.returncode in (-signal.SIGXCPU, -signal.SIGKILL):
        completed, output = None, ""
    return completed, output, time.monotonic() - began


def read(path):
    return path.read_text(errors="replace") if path.exists() else ""


def run_size(text):
    """What makes a run long, as its input has it: the steps, the days, the segments and the
    sediment layers ("OptTimStp Input, TimStpWat 60 s, ..., 3 days, 12 segments, 40 layers")."""
    calc = keyword_value(text, "OptTimStp") == "Calc"
    daily = keyword_value(text, "OptInp") == "Daily"
    parts = ["OptTimStp %s" % keyword_value(text, "OptTimStp")]
    if daily:
        parts.append("OptInp Daily")
    for keyword in (("MaxTimStpWat", "MaxTimStpSed") if calc else ("TimStpWat", "TimStpSed")) \
            + ("TimStpHyd",):
        value = keyword_value(text, keyword)
        if value is not None:
            parts.append("%s %s s" % (keyword, value))
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if start and end:
        parts.append("%d days" % ((end - start).days + 1))
    segments = sum(int(to_float(row.split()[1]) or 0) for row in table_rows(
        text, "WaterBody", 2) if len(row.split()) > 1)
    layers = sum(int(to_float(row.split()[1]) or 0) for row in table_rows(
        text, "SedimentProfile", 2) if len(row.split()) > 1)
    return ", ".join(parts + ["%d segments" % segments, "%d layers" % layers])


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
                    number = to_float(value)
                    if number is not None and number < 0:
                        return "%s: %s" % (out.name, line.strip())
    for xpo in sorted(folder.glob(RUN_ID + "_*.xpo")):
        for line in read(xpo).split("\n"):
            if line.startswith("*"):
                continue
            for value in line.split()[2:]:
                number = to_float(value)
                if number is not None and number < 0:
                    return "%s: %s" % (xpo.name, line.strip())
    # The TWA table of .sum: name, period, date, concentration.
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        words = line.split()
        if len(words) == 4 and re.match(r"\d\d-\w\w\w-\d{4}", words[2]):
            number = to_float(words[3])
            if number is not None and number < 0:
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
    """Whether the message names an input of the run: a keyword of its .lmx or of the range
    table, a table of its .lmx (a column with its table), or one of its files."""
    text = read(folder / (RUN_ID + ".lmx"))
    keywords = lmx_keywords(text) | set(KEYWORDS)
    tables = set(re.findall(r"^table (?:interpolate )?(\w+)", text, re.MULTILINE))
    files = {p.name for p in folder.iterdir()} | {p.stem for p in folder.iterdir()}
    words = set(re.findall(r"[A-Za-z_][\w.]*", message))
    # The water step advice that names the option by its documented words (docs/limnex.md).
    if "the water step of daily input is fixed" in message or \
            "the calculated steps are not shorter than" in message:
        return True
    for word in words:
        if word.rstrip(".") in files or word.rstrip(".") in tables or re.fullmatch(
                r"\w+\.(lmx|met|s2l|q2l|m2l|r2l|k2l|hyd|tem)", word.rstrip(".")):
            return True
        if word in keywords or (word.split("_")[0] in KEYWORDS and "_" in word and
                                word.split("_")[0] in PER_COMPOUND):
            return True
    return False


def wrong_range(message, text, draws=None):
    """A 'NAME must be LO to HI' of a keyword, or of a column 'in table T', whose value lies in
    that range: the value the message gives ('; it is V'), else the keyword's in the input."""
    for m in MUST_BE.finditer(message):
        name, table, low, high, given = m.groups()
        value = given if given is not None else (None if table else keyword_value(text, name))
        low, high, value = to_float(low), to_float(high.rstrip(".")), to_float(value or "")
        if None in (low, high, value):
            continue
        if low <= value <= high:
            return m.group(0)
    return None


def classify(message):
    """The message reduced to its kind: the first two lines, numbers replaced."""
    lines = [line.strip() for line in message.split("\n") if line.strip()
             and "TimLmx" not in line and not re.match(r"\s*\d\d-\w\w\w-\d{4}", line)][:2]
    return re.sub(r"[-+]?\d[\d.]*(?:[eE][-+]?\d+)?", "#", " / ".join(lines))[:160]


def follow_advice(error, text):
    """The input with the advice of the error followed as a user would, and what was set; or
    (None, verdict) where the advice is no shorter than the step it has, or (None, None)."""
    advice = STEP_ADVICE.search(error)
    if advice:
        step = advice.group(3)  # as printed: 1143.024 stays 1143.024
        follows = []
        for keyword in [advice.group(1)] + ([advice.group(2)] if advice.group(2) else []):
            current = keyword_value(text, keyword)
            if current is not None and float(current) <= float(step):
                return None, "step advice no shorter than the step: %s %s" % (keyword, step)
            text = set_keyword(text, keyword, step)
            follows.append("%s %s" % (keyword, step))
        return text, " / ".join(follows)
    if HYD_ADVICE.search(error):
        current = to_float(keyword_value(text, "TimStpHyd") or "") or 3600.0
        if current <= 0.001:
            return None, None
        step = "%.6g" % max(0.001, current / 10)
        return set_keyword(text, "TimStpHyd", step), "TimStpHyd " + step
    return None, None


def judge(exe, case, folder, timeout):
    """Run the case (following step advice at most twice, the hydrology's, which names no
    step, at most HYD_FOLLOWS times); (verdict or None, note, seconds)."""
    follows = []
    error = ""
    for attempt in range(STEP_FOLLOWS + HYD_FOLLOWS + 1):
        completed, output, seconds = run_folder(exe, folder, timeout)
        verdict = fuzz_inputs.judge(folder, completed, output)
        if verdict and balance_row_asterisks(folder, verdict):
            verdict = None
        if verdict:
            return verdict, " / ".join(follows), seconds
        previous, error = error, read(folder / (RUN_ID + ".ERR"))
        text = read(folder / (RUN_ID + ".lmx"))
        if not error:
            break
        if "should not occur" in error:
            return "should not occur: " + classify(error), " / ".join(follows), seconds
        if "not a finite number" in error:
            return "valid input ends in a non-finite state: " + classify(error), " / ".join(
                follows), seconds
        changed, note = follow_advice(error, text)
        if changed is None:
            if note:
                return note, " / ".join(follows), seconds
            if not names_an_input(error, folder):
                return "message names no input: " + classify(error), " / ".join(follows), seconds
            wrong = wrong_range(error, text)
            if wrong:
                return "message blames a value in range: " + wrong, " / ".join(follows), seconds
            return None, "stopped: " + classify(error), seconds
        hydrology = HYD_ADVICE.search(error) is not None
        if sum(f.startswith("TimStpHyd") == hydrology for f in follows) == (
                HYD_FOLLOWS if hydrology else STEP_FOLLOWS):
            if hydrology and classify(error) == classify(previous):
                return ("TimStpHyd advice does not help: " + classify(error),
                        " / ".join(follows), seconds)
            return None, "advice followed %s: %s" % (
                "%d times" % HYD_FOLLOWS if hydrology else "twice", classify(error)), seconds
        follows.append(note)
        (folder / (RUN_ID + ".lmx")).write_text(changed)
    warnings = read(folder / (RUN_ID + ".WRN"))
    if "Mass balance error" in warnings or "not consistent" in warnings:
        first = next(line for line in warnings.split("\n")
                     if "Mass balance error" in line or "not consistent" in line)
        return "limnex.ok beside a balance warning: " + classify(first), " / ".join(follows), seconds
    for check in (negative_in_results, check_balances, check_out_balances, check_files_read,
                  lambda f: check_twa(f, read(f / (RUN_ID + ".lmx")))):
        found = check(folder)
        if found:
            if check is negative_in_results:
                return ("limnex.ok beside a negative value: " + found.split(":")[0], found,
                        seconds)
            return "own check: " + blank_numbers(found)[:120], found, seconds
    return None, "completed" + (" after " + " / ".join(follows) if follows else ""), seconds


def blank_numbers(text):
    """The text with its numbers (not those inside names, such as run1.out) replaced by #."""
    return re.sub(r"(?<![\w.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eEdD][-+]?\d+|[-+]\d{3})?(?![\w.])",
                  "#", text)


def water_steps(folder):
    """The number of water steps of a finished run, from the steps printed (print_DelTimWat)
    at its print times; None where none were printed."""
    steps = []
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if "DelTimWat" in words:
            value = to_float(words[words.index("DelTimWat") + 1])
            if value:
                steps.append(value)
    if not steps:
        return None
    return sum(1 / s for s in steps) / len(steps)  # steps per day, on average


def steps_per_day_at_most(text):
    """The most water steps a day the run can take: those of the input, or under Calc the
    shortest step documented."""
    if keyword_value(text, "OptInp") == "Daily":
        return 144.0
    if keyword_value(text, "OptTimStp") == "Input":
        step = to_float(keyword_value(text, "TimStpWat") or "0")
        if step and step > 0:
            return 86400.0 / step
    return 86400.0 / RANGES["TimStpWat"].low


def input_twin(text):
    """The case with steps of the input: the largest steps Calc may take."""
    text = set_keyword(text, "OptTimStp", "Input")
    text = set_keyword(text, "TimStpWat", keyword_value(text, "MaxTimStpWat"))
    return set_keyword(text, "TimStpSed", keyword_value(text, "MaxTimStpSed"))
# ---- the balances of .sum ------------------------------------------------------------------

WATER_TERMS = ("DelAma", "AmaIni", "AmaDrf", "AmaAtmDep", "AmaDra", "AmaRnO", "AmaSedIn",
               "AmaSedOut", "AmaDwn", "AmaUps", "AmaTra", "AmaFor", "AmaVol")
SEDIMENT_TERMS = ("DelAmaSed", "AmaIniSed", "AmaErs", "AmaWatIn", "AmaWatOut", "AmaDwnSed",
                  "AmaTraSed", "AmaForSed")


def annual_balances(folder):
    """The rows of the annual mass balance tables of .sum: per (kind, compound) the rows of
    (year, {term: value}), kind "water" or "sediment"."""
    found, heads, kind, compound = {}, None, None, None
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        m = re.match(r"\* Annual mass balance terms \(g\) in (water|sediment) system of .* "
                     r"for compound:\s+(\S+)", line)
        if m:
            kind, compound, heads = m.group(1), m.group(2), None
            found.setdefault((kind, compound), [])
            continue
        if kind and line.startswith("* Year"):
            heads = line.split()[2:]
            continue
        words = line.split()
        if kind and heads and words and re.fullmatch(r"\d{4}", words[0]):
            values = [to_float(w) for w in words[1:]]
            if len(values) == len(heads):
                found.setdefault((kind, compound), []).append(
                    (words[0], dict(zip(heads, values))))
        elif kind and heads and line.strip() and not line.startswith("*") and words and \
                not words[0].startswith("-"):
            kind = None
    return found


def check_balances(folder):
    """Each year's change of mass against its booked terms, water and sediment, and the
    exchange between them booked alike on both sides; a table without rows is lost data."""
    tables = annual_balances(folder)
    for (kind, compound), rows in sorted(tables.items()):
        # A finished run writes the rows of its last year, however short its water steps.
        if not rows:
            return "%s.sum: the annual %s balance of %s has no rows" % (RUN_ID, kind, compound)
        for year, terms in rows:
            if None in terms.values():
                continue  # asterisks: the layout's, see balance_row_asterisks
            change = terms.get("DelAma" if kind == "water" else "DelAmaSed")
            booked = [v for k, v in terms.items() if k not in ("DelAma", "DelAmaSed", "AmaIni",
                                                              "AmaIniSed")]
            scale = max([abs(v) for v in terms.values()] + [0.0])
            # f10.4 and the like: half a unit of the last digit per term.
            if abs(change - sum(booked)) > 1e-3 * scale + 6e-4:
                return ("%s.sum: %s balance of %s in %s: change %.4g, terms %.4g" % (
                    RUN_ID, kind, compound, year, change, sum(booked)))
        if kind == "water":
            sediment = dict(tables.get(("sediment", compound), []))
            for year, terms in rows:
                other = sediment.get(year)
                if not other or None in terms.values() or None in other.values():
                    continue
                into = terms["AmaSedIn"] + terms["AmaSedOut"]
                back = other["AmaWatIn"] + other["AmaWatOut"]
                scale = max(abs(terms["AmaSedIn"]), abs(terms["AmaSedOut"]), abs(other["AmaWatIn"]),
                            abs(other["AmaWatOut"]))
                if abs(into + back) > 1e-3 * scale + 3e-4:
                    return ("%s.sum: exchange of %s in %s: the water books %.4g g, the sediment "
                            "%.4g g" % (RUN_ID, compound, year, into, -back))
    return None


# The masses and the terms of their balances in .out, per print interval.
WATER_MASS, SEDIMENT_MASS = "AmaWatLay", "AmaSed"
WATER_OUT_TERMS = ("AmaTraWatLay", "AmaVolWatLay", "AmaForWatLay", "AmaSedInWatLay",
                   "AmaSedOutWatLay", "AmaDwnWatLay", "AmaUpsWatLay", "AmaDrfWatLay",
                   "AmaAtmDepWatLay", "AmaDraWatLay", "AmaRnoWatLay")
SEDIMENT_OUT_TERMS = ("AmaTraSed", "AmaForSed", "AmaWatLayInSed", "AmaWatLayOutSed",
                      "AmaDwnSed", "AmaErsSed")
EXCHANGE = (("AmaSedInWatLay", "AmaSedOutWatLay"), ("AmaWatLayInSed", "AmaWatLayOutSed"))


def check_files_read(folder):
    """A drainage or run-off file that carries substance into a field of some width must add
    to the water layer (.out), or the run must say that it is not read (.WRN)."""
    text = read(folder / (RUN_ID + ".lmx"))
    loa = keyword_value(text, "OptLoa")
    term, width = {"MACRO": ("AmaDraWatLay", "WidFldDra"),
                   "PRZM": ("AmaRnoWatLay", "WidFldRnf")}.get(loa, (None, None))
    if not term or not (to_float(keyword_value(text, width) or "0") or 0) > 0:
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    carried = 0.0
    for name in table_rows(text, "Soil"):
        for line in read(folder / name.strip()).split("\n"):
            w = line.split()
            if len(w) >= 3 and not line.startswith(("*", "#")):
                moment = parse_day(w[0])
                if moment and start and moment > start:
                    carried += abs(to_float(w[2]) or 0.0)
    if carried == 0:
        return None
    rows = [v for (_, name), v in read_out(folder).items() if name.startswith(term)]
    if not rows:
        return None  # no segment printed (OptOutputDistances None), or no print time in the run
    booked = sum(abs(v[0]) for v in rows if v and v[0] is not None)
    warned = read(folder / (RUN_ID + ".WRN"))
    if booked == 0 and not re.search(r"\b(%s|%s)\b" % (loa, "|".join(
            re.escape(n.strip()) for n in table_rows(text, "Soil"))), warned):
        return "%s: the %s file carries substance, %s books none and no warning names it" % (
            RUN_ID + ".out", loa, term)
    return None


def sediment_steps_end_at_prints(text):
    """Whether a sediment step ends at every print time of .out. The sediment books its
    exchange with the water when its step ends; steps of the input (hourly input) that do not
    divide the print interval run across print times, and a row then holds the water's part of
    a step whose sediment part a later row books. Calculated steps and daily input end a
    sediment step at every hour."""
    if keyword_value(text, "OptTimStp") != "Input" or keyword_value(text, "OptInp") == "Daily":
        return True
    option = keyword_value(text, "OptDelTimPrn") or "Hour"
    interval = {"Hour": 3600.0, "Day": 86400.0}.get(option)
    if interval is None:
        interval = (to_float(keyword_value(text, "DelTimPrn") or "1") or 1.0) * 86400.0
    step = to_float(keyword_value(text, "TimStpSed") or "0")
    if not step or step <= 0:
        return True
    steps = interval / step
    return abs(steps - round(steps)) <= 1e-9 * steps


def check_out_balances(folder):
    """Per print interval of .out: the change of the mass in the water layer and in the
    sediment against the terms booked over the interval, and the exchange between them booked
    alike on both sides, to the digits printed (RealFormat)."""
    text = read(folder / (RUN_ID + ".lmx"))
    m = re.search(r"\.(\d+)", keyword_value(text, "RealFormat") or "")
    relative = 10.0 ** (1 - int(m.group(1))) if m else 1e-3
    # Freundlich sorption keeps the mass to the tolerance of its iteration (docs/limnex.md).
    if any(to_float(v) != 1.0 for v in re.findall(r"^(\S+)\s+ExpFre\w+", text, re.MULTILINE)):
        relative = max(relative, 1e-4)
    # Row by row the exchange is judged where both sides have booked the same steps (the
    # model's own check compares them at the end of each sediment step).
    judge_exchange = sediment_steps_end_at_prints(text)
    times = {}
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if len(words) == 4 and not line.startswith("*") and words[2].startswith("Ama"):
            name, _, compound = words[2].partition("_")
            # Keyed by the date: a time of DateFormat Years repeats within a day.
            times.setdefault(words[1], {}).setdefault(compound, {})[name] = to_float(words[3])
    # Each balance is judged against the largest mass or term of its kind in the run: a mass
    # that has washed out keeps the rounding of what passed through it.
    largest = {}
    for compounds in times.values():
        for compound, values in compounds.items():
            for mass, terms in ((WATER_MASS, WATER_OUT_TERMS), (SEDIMENT_MASS,
                                                               SEDIMENT_OUT_TERMS)):
                for k in (mass,) + terms:
                    if values.get(k) is not None:
                        largest[(compound, mass)] = max(largest.get((compound, mass), 0.0),
                                                        abs(values[k]))
    previous = None
    for moment, compounds in times.items():
        for compound, values in compounds.items():
            before = previous.get(compound) if previous else None
            if before is None:
                continue
            for mass, terms in ((WATER_MASS, WATER_OUT_TERMS), (SEDIMENT_MASS,
                                                               SEDIMENT_OUT_TERMS)):
                if mass not in values or mass not in before or any(
                        k not in values or values[k] is None for k in terms):
                    continue
                change = values[mass] - before[mass]
                booked = sum(values[k] for k in terms)
                scale = largest[(compound, mass)]
                if abs(change - booked) > relative * scale + 1e-30:
                    return ("%s.out: %s of %s changes by %.6g g up to %s; its terms book %.6g "
                            "g" % (RUN_ID, mass, compound, change, moment, booked))
            if judge_exchange and all(k in values for pair in EXCHANGE for k in pair):
                water = sum(values[k] for k in EXCHANGE[0])
                sediment = sum(values[k] for k in EXCHANGE[1])
                scale = max(largest.get((compound, WATER_MASS), 0.0),
                            largest.get((compound, SEDIMENT_MASS), 0.0))
                if abs(water + sediment) > relative * scale + 1e-30:
                    return ("%s.out: exchange of %s up to %s: the water books %.6g g, the "
                            "sediment %.6g g" % (RUN_ID, compound, moment, water, -sediment))
        previous = compounds
    return None


# ---- twins that must agree -----------------------------------------------------------------

def read_out(folder):
    """The rows of .out: {(time, name): [values]}."""
    found = {}
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if len(words) >= 4 and not line.startswith("*") and re.match(r"[A-Za-z]", words[2]):
            found[(words[1], words[2])] = [to_float(w) for w in words[3:]]
    return found


def compare_out(a, b, names, factor=1.0, relative=2e-3, mirror=False):
    """The first value of the .out of b that is not factor times that of a (its segments in
    reverse order where mirrored), judged against the largest of its variable."""
    rows_a, rows_b = read_out(a), read_out(b)
    tops = {}
    for (t, name), values in rows_a.items():
        if name.startswith(names):
            tops[name] = max([tops.get(name, 0.0)] + [abs(v) for v in values if v is not None])
    for (t, name), values in sorted(rows_a.items()):
        if not name.startswith(names) or (t, name) not in rows_b:
            continue
        other = rows_b[(t, name)]
        if mirror and name.startswith("ConLiqWatLay"):
            other = other[::-1]
        for k, (x, y) in enumerate(zip(values, other)):
            if x is None or y is None:
                continue
            if abs(y - factor * x) > relative * factor * tops[name] + 1e-12:
                return "%s at %s, value %d: %.6g against %.6g" % (name, t, k + 1, y, factor * x)
    return None


def scaled_files(files, factor):
    """The case's files with every load times factor; None where a scaled value would leave
    its range or sorption is not linear."""
    text = files[RUN_ID + ".lmx"]
    for key in ("ExpFreSusSol", "ExpFreSed"):
        for m in re.finditer(r"^(\S+)\s+%s_" % key, text, re.MULTILINE):
            if float(m.group(1)) != 1.0:
                return None
    out = dict(files)
    for key in ("ConSysWatIni", "ConWatSpg", "ConAir"):
        value = to_float(keyword_value(text, key) or "0") * factor
        if value > RANGES[key].high:
            return None
        text = set_keyword(text, key, fmt(value))
    rows = []
    for row in table_rows(text, "Loadings"):
        w = row.split()
        w[2] = fmt(float(w[2]) * factor)
        if float(w[2]) > RANGES["Loadings.Deposition"].high:
            return None
        rows.append(" ".join(w))
    text = set_table(text, "Loadings", rows)
    rows = []
    for row in table_rows(text, "CntSysSedIni"):
        w = row.split()
        w[1] = fmt(float(w[1]) * factor)
        if float(w[1]) > RANGES["CntSysSedIni.CntSysSedIni"].high:
            return None
        rows.append(" ".join(w))
    text = set_table(text, "CntSysSedIni", rows)
    out[RUN_ID + ".lmx"] = text
    # The load columns of the loading files (after the date): the mass, not the water.
    columns = {".q2l": (1, 2), ".m2l": (1,), ".r2l": (1, 3), ".k2l": (3, 4, 5, 6, 7, 8)}
    limits = {".q2l": 100, ".m2l": 1e5, ".r2l": 1e5, ".k2l": 1000}
    for name, body in files.items():
        suffix = Path(name).suffix
        if suffix not in columns:
            continue
        lines = []
        for line in body.split("\n"):
            w = line.split()
            if line.startswith(("*", "#")) or len(w) < 2:
                lines.append(line)
                continue
            at = next(k for k, word in enumerate(w) if re.search(r"\d-\w\w\w-\d", word))
            for c in columns[suffix]:
                if at + 1 + c < len(w):
                    w[at + 1 + c] = fmt(float(w[at + 1 + c]) * factor)
                    if float(w[at + 1 + c]) > limits[suffix]:
                        return None
            lines.append(" ".join(w))
        out[name] = "\n".join(lines)
    return out


def split_files(files):
    """Every sediment layer split into two equal halves; None where that exceeds 500 layers."""
    text = files[RUN_ID + ".lmx"]
    rows = table_rows(text, "SedimentProfile", 2)
    doubled = ["%s %d" % (r.split()[0], 2 * int(r.split()[1])) for r in rows]
    if sum(2 * int(r.split()[1]) for r in rows) > 500:
        return None
    out = dict(files)
    out[RUN_ID + ".lmx"] = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + doubled)
    return out


def reach_in_sediment(text):
    """The least depth (m) any compound can reach into the sediment by diffusion over the run,
    an upper bound: sqrt(D t / (1 + rho Kd)), with the water's diffusion coefficient
    (CofDifWatRef), the run's days and the linear sorption of the top of the sediment (KomSed
    times CntOm, at the first row of table SedimentProperties); None where the input lacks one
    of them."""
    rows = [row.split() for row in table_rows(text, "SedimentProperties")]
    if not rows or "Rho" not in rows[0] or "CntOm" not in rows[0]:
        return None
    top = next((r for r in rows[1:] if len(r) == len(rows[0]) and to_float(r[0]) is not None),
               None)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if top is None or start is None or end is None:
        return None
    rho, om = to_float(top[rows[0].index("Rho")]), to_float(top[rows[0].index("CntOm")])
    days = (end - start).days + 1
    reach = []
    for compound in (row.split()[0] for row in table_rows(text, "compounds")):
        dif = to_float(keyword_value(text, "CofDifWatRef_" + compound) or "")
        kom = to_float(keyword_value(text, "KomSed_" + compound) or "")
        if None in (dif, kom, rho, om):
            return None
        reach.append(math.sqrt(dif * days / (1 + rho * kom * om / 1000)))
    return min(reach) if reach else None


def unresolved_top_layer(text):
    """Why splitting the sediment's layers must change the water's concentrations, or None:
    the substance reaches less deep over the run than the top layer is thick, so that the
    top layer takes it up as one well-mixed box whose uptake goes with one over its thickness;
    halving it is no refinement the answer converges under."""
    rows = table_rows(text, "SedimentProfile", 2)
    reach = reach_in_sediment(text)
    if not rows or reach is None:
        return None
    top = (to_float(rows[0].split()[0]) or 0.0) / max(1, int(rows[0].split()[1]))
    if reach < top:
        return "the substance reaches %.3g m into the sediment, the top layer is %.3g m" % (
            reach, top)
    return None


def mirrored_files(files):
    """A constant flow mirrored end to end: the velocity, the loadings' and the target
    stretches reversed; None where the run is not one of constant flow over segments."""
    text = files[RUN_ID + ".lmx"]
    if keyword_value(text, "OptFloWat") != "Constant":
        return None
    row = table_rows(text, "WaterBody", 2)[0].split()
    length, segments = float(row[0]), int(row[1])
    velocity = float(keyword_value(text, "VelWatFlwBas"))
    if segments < 2 or velocity == 0 or keyword_value(text, "OptOutputDistances") == "table":
        return None  # (a table of distances selects other segments once mirrored)
    text = set_keyword(text, "VelWatFlwBas", fmt(-velocity))
    rows = []
    for r in table_rows(text, "Loadings"):
        w = r.split()
        w[3], w[4] = fmt(length - float(w[4])), fmt(length - float(w[3]))
        rows.append(" ".join(w))
    text = set_table(text, "Loadings", rows)
    a = float(keyword_value(text, "StaDstTgtCon") or 0)
    b = float(keyword_value(text, "EndDstTgtCon") or length)
    text = set_keyword(text, "StaDstTgtCon", fmt(length - b))
    text = set_keyword(text, "EndDstTgtCon", fmt(length - a))
    out = dict(files)
    out[RUN_ID + ".lmx"] = text
    return out


LOADING_FILES = (".s2l", ".q2l", ".m2l", ".r2l", ".k2l")


def constant_records(body):
    """(header lines, whether records lead with a time, the values of every record) of a
    discharge or loading file whose records all hold the same values; None otherwise."""
    header, values, timed = [], None, False
    for line in body.split("\n"):
        w = line.split()
        if line.startswith(("*", "#")) or not w:
            if values is None and w:
                header.append(line)
            continue
        at = next((k for k, word in enumerate(w) if re.search(r"\d-\w\w\w-\d", word)), None)
        if at is None or (values is not None and [float(x) for x in w[at + 1:]] != values):
            return None
        values, timed = [float(x) for x in w[at + 1:]], at > 0
    return (header, timed, values) if values is not None else None


def daily_files(files):
    """The case under the other input step (daily for hourly, hourly for daily): every
    discharge and loading file holds one record per step of that kind with the same values,
    which are rates (per second, hour or day) whatever the step. None where a rate changes,
    a loading event falls in the run, or the weather is hourly (which daily steps refuse);
    None too for a daily twin of a weir course under variable flow, which daily input refuses,
    and where the water takes up substance from the air: that uptake needs a Henry coefficient
    above a threshold, met or missed by each hour's water temperature and the day's mean alike,
    so the two steps may rightly take up all or nothing on the same day."""
    text = files[RUN_ID + ".lmx"]
    if keyword_value(text, "OptMetInp") == "Hourly" or table_rows(text, "Loadings"):
        return None
    if float(keyword_value(text, "ConAir") or 0) > 0:
        return None
    daily = keyword_value(text, "OptInp") != "Daily"
    if daily and keyword_value(text, "CallingProgram") in ("VELMOR", "SORAM") and \
            keyword_value(text, "OptWaterSystemType") == "WaterCourse" and \
            keyword_value(text, "OptFloWat") == "Variable":
        return None
    start = parse_day(keyword_value(text, "TimStart"))
    end = parse_day(keyword_value(text, "TimEnd"))
    period = Period(start, (end - start).days + 1, daily)
    out = dict(files)
    for name, body in files.items():
        if Path(name).suffix in LOADING_FILES:
            found = constant_records(body)
            if found is None:
                return None
            header, timed, values = found
            out[name] = records(header, period, [[v] * period.steps for v in values], timed)
    text = set_keyword(text, "OptInp", "Daily" if daily else "Hourly")
    if daily:
        if keyword_value(text, "OptDelTimPrn") == "Hour":
            text = set_keyword(text, "OptDelTimPrn", "Day")
        rows = [r.split() for r in table_rows(text, "Targets")]
        text = set_table(text, "Targets", [" ".join([w[0], fmt(max(1.0, float(w[1])))] + w[2:])
                                           for w in rows])
    out[RUN_ID + ".lmx"] = text
    return out


def day_means(folder):
    """The rows of .out as means over whole days: {(day, name): [values]}. A row of .out holds
    the mean over its print interval, dated at its middle: a day's row at 12h00, an hour's at
    its half hour (the 24 of a day averaged here). Days printed otherwise are left out."""
    hours, found = {}, {}
    for (date, name), values in read_out(folder).items():
        moment = parse_day(date)
        if moment is None or None in values:
            continue
        if moment.minute == 30:
            hours.setdefault((date[:11], name), []).append(values)
        elif moment.hour == 12 and moment.minute == 0:
            found[(date[:11], name)] = values
    for key, rows in hours.items():
        if len(rows) == 24 and len({len(r) for r in rows}) == 1:
            found[key] = [sum(column) / 24 for column in zip(*rows)]
    return found


def compare_day_means(a, b, names, relative):
    """The first day mean of .out of b (names) that is not that of a, judged against the
    largest of its variable; (verdict, number of values compared)."""
    means_a, means_b = day_means(a), day_means(b)
    tops, compared = {}, 0
    for (day, name), values in means_a.items():
        tops[name] = max([tops.get(name, 0.0)] + [abs(v) for v in values])
    for (day, name), values in sorted(means_a.items()):
        if not name.startswith(names) or (day, name) not in means_b:
            continue
        for k, (x, y) in enumerate(zip(values, means_b[(day, name)])):
            compared += 1
            if abs(y - x) > relative * tops[name] + 1e-12:
                return "%s, mean of %s, value %d: %.6g against %.6g" % (name, day, k + 1, y,
                                                                         x), compared
    return None, compared


def compare_xpo(a, b, relative):
    """The first TWA of a whole number of days at a time both runs print (the ends of days)
    where the .xpo files of a and b differ beyond relative of the largest of its column. The
    concentration at the moment is left out: where it moves fast it follows the water step,
    which daily input fixes at 600 s; a mean over whole days does not."""
    periods = [p for _, p, _, _ in read_targets(read(a / (RUN_ID + ".lmx")))]
    for path in sorted(a.glob(RUN_ID + "_*.xpo")):
        rows_a = {date: values for _, date, values in read_xpo(path)[1]}
        rows_b = {date: values for _, date, values in read_xpo(b / path.name)[1]}
        columns = [t + 1 for t, p in enumerate(periods) if p >= 1 and p == round(p)]
        for c in columns:
            top = max([abs(v[c]) for v in rows_a.values() if len(v) > c] + [0.0])
            for date in sorted(set(rows_a) & set(rows_b)):
                x, y = rows_a[date], rows_b[date]
                if len(x) > c and len(y) > c and abs(x[c] - y[c]) > relative * top + 1e-9:
                    return "%s at %s, TWA-%sd: %.6g against %.6g" % (
                        path.name, date, fmt(periods[c - 1]), y[c], x[c])
    return None


def warning_kinds(folder):
    """The kinds of balance warnings of a run (a thinner layer may warn of its step, rightly)."""
    return {classify(line) for line in read(folder / (RUN_ID + ".WRN")).split("\n")
            if "Mass balance error" in line or "not consistent" in line}


def twin_not_judged(kind, second):
    """Why the twin says nothing of the case, or None. The twin under the other input step
    steps otherwise (daily input: water steps of 600 s, the hydrology a day): a negative
    concentration there is a step too long for that twin (its advice is the model's to give,
    and judged in cases of their own), not a disagreement. So is a split twin's negative
    concentration that comes with step advice: its thinner layers take the case's steps of the
    input, which may be too long for them."""
    error = read(second / (RUN_ID + ".ERR"))
    # Layers split thinner than a fixed step (daily input) allows: the model asks for
    # thicker ones, rightly.
    if kind == "split" and "use thicker layers" in error and "should not occur" not in error:
        return "stops: " + classify(error)
    if (second / "limnex.ok").exists() or "Negative concentration" not in error or \
            "should not occur" in error:
        return None
    if kind == "daily" or kind == "split" and STEP_ADVICE.search(error):
        return "stops: " + classify(error)
    return None


def twin_verdict(kind, first, second):
    """What the twin of kind says of the case (first its folder, second the twin's)."""
    if not (second / "limnex.ok").exists():
        error = read(second / (RUN_ID + ".ERR"))
        return "twin %s stops: %s" % (kind, classify(error)) if error else None
    if kind == "split":
        new = warning_kinds(second) - warning_kinds(first)
        if new:
            return "twin split: new warning %s" % sorted(new)[0]
        # Thinner layers take up faster at first: a small change, judged on the largest, where
        # the layers resolve what the substance reaches.
        if unresolved_top_layer(read(first / (RUN_ID + ".lmx"))):
            return None
        found = compare_out(first, second, ("ConLiqWatLay", "ConLiqWatNLAvg"), relative=0.15)
        return "twin split: " + found if found else None
    if kind == "scaled":
        found = compare_out(first, second, ("Con", "Cnt"), factor=10.0, relative=3e-3)
        return "twin scaled by 10: " + found if found else None
    if kind == "daily":
        found, _ = compare_day_means(first, second, DAILY_AGREE, DAILY_RELATIVE)
        found = found or compare_xpo(first, second, DAILY_RELATIVE)
        return "twin daily: " + found if found else None
    if kind == "mirrored":
        found = compare_out(first, second, ("ConLiqWatLay", "ConLiqWatNLAvg", "DepWat"),
                            relative=3e-3, mirror=True)
        return "twin mirrored: " + found if found else None
    return None


def stagnant_case(seed, number):
    """A stagnant water of constant concentration, nothing taking or adding substance: every
    TWA equals it once its period lies in the run. Hourly or daily steps, any period."""
    case = draw_case(seed, number)
    text = case["files"][RUN_ID + ".lmx"]
    rng = random.Random("stagnant %d:%d" % (seed, number))
    daily = keyword_value(text, "OptInp") == "Daily"
    text = set_keyword(text, "CallingProgram", rng.choice(("SORAM", "VELMOR")))
    for key, value in (("OptFloWat", "Constant"), ("OptWaterSystemType", "WaterCourse"),
                       ("OptLoa", "DriftOnly"), ("VelWatFlwBas", "0"), ("FlwWatSpg", "0"),
                       ("ConSus", "0"), ("AmaMphWatLay", "0"), ("ConAir", "0"),
                       ("ExposureReport", "Yes"), ("OptHyd", "OnLine"), ("OptTem", "OnLine"),
                       ("OptDis", "Input"), ("CofDisPhsInp", "0"), ("OptDelTimPrn", "Hour"),
                       ("ConSysWatIni", fmt(log_uniform(rng, 1e-3, 100)))):
        text = set_keyword(text, key, value)
    for name in ("Sub", "Met"):
        for key, value in (("DT50WatRef", "1e6"), ("DT50SedRef", "1e6"), ("PreVapRef", "0"),
                           ("CofDifWatRef", "0"), ("KomSed", "0"), ("KomSusSol", "0"),
                           ("CofSorMph", "0")):
            if keyword_value(text, "%s_%s" % (key, name)) is not None:
                text = set_keyword(text, "%s_%s" % (key, name), value)
    row = table_rows(text, "WaterBody", 2)[0].split()
    if len(row) == 5:  # the bank's column that VELMOR and SORAM read
        text = set_table(text, "WaterBody", [
            "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot",
            "(m) (-) (m) (-) (m) (m)", " ".join(row + ["0.1"])])
    example = (EXAMPLES / "greenhouse.lmx").read_text()
    for table in ("SedimentProfile", "SedimentProperties", "DispersionLength"):
        text = set_table(text, table, table_rows(example, table))
    for key in ("OptSedProperties", "ThiLayTgt", "ThiLayErs"):
        text = set_keyword(text, key, keyword_value(example, key))
    days = rng.randint(2, 12)
    start = parse_day(keyword_value(text, "TimStart"))
    text = set_keyword(text, "TimEnd", day_stamp(start + datetime.timedelta(days=days - 1)))
    text = set_table(text, "Loadings", [])
    text = set_table(text, "CntSysSedIni", ["0 0"])
    # Whole days, half days and a period that is no whole number of hours.
    periods = sorted({rng.choice((1, 2, 0.5, 1.5, 3)) for _ in range(2)} |
                     {rng.choice((0.999, 1.02, 0.3))})
    if daily:
        periods = [max(1.0, p) for p in periods]
    text = set_table(text, "Targets", ["S%d %s 01-Jan 31-Dec" % (k + 1, fmt(p))
                                       for k, p in enumerate(periods)])
    files = {name: body for name, body in case["files"].items() if name.endswith((".lmx",
                                                                                 ".met"))}
    files[RUN_ID + ".lmx"] = text
    form = "daily" if daily else rng.choice(("daily", "hourly"))
    files["Westland.met"] = weather_file(Draws(rng), "Westland", Period(start, days, daily), form)
    text = set_keyword(text, "OptMetInp", form.capitalize())
    text = set_keyword(text, "DepWat", fmt(rng.uniform(0.3, 2)))
    files[RUN_ID + ".lmx"] = text
    return dict(case, files=files, base="stagnant", calc=False,
                level=1000 * to_float(keyword_value(text, "ConSysWatIni")))


def check_stagnant(folder, level):
    """Every TWA whose period lies in the run equals the constant concentration."""
    text = read(folder / (RUN_ID + ".lmx"))
    targets = read_targets(text)
    for path in sorted(folder.glob(RUN_ID + "_*.xpo"))[:1]:
        _, rows = read_xpo(path)
        for time_, date, values in rows:
            if abs(values[0] - level) > 1e-3 * level:
                return "stagnant: %s holds ConWatTgt %.4g at %s, not %.4g" % (
                    path.name, values[0], date, level)
            for t, (name, p, _, _) in enumerate(targets):
                if time_ >= p - 1e-9 and abs(values[t + 1] - level) > 2e-3 * level:
                    return "stagnant: TWA-%sd at %s is %.4g, the constant %.4g" % (
                        fmt(p), date, values[t + 1], level)
    return None
# ---- a case from its draws to its verdict ----------------------------------------------------

def twins_of(case):
    """The twins run beside a case that completes: (kind, files) of those that apply."""
    rng = random.Random("twins %d:%d" % (case["seed"], case["number"]))
    if case["base"] == "stagnant" or ("twins" not in case and rng.random() >= TWIN_CHANCE):
        return []
    kinds = [("split", split_files(case["files"])),
             ("scaled", scaled_files(case["files"], 10.0)),
             ("mirrored", mirrored_files(case["files"])),
             ("daily", daily_files(case["files"]))]
    kinds = [(kind, files) for kind, files in kinds if files is not None]
    if "twins" in case:
        return [(kind, files) for kind, files in kinds if kind in case["twins"]]
    return [rng.choice(kinds)] if kinds else []


def keep_finding(findings, case, folder, verdict, note):
    if not findings:
        return
    where = Path(findings) / ("seed%d_case%05d" % (case["seed"], case["number"]))
    if where.exists():
        shutil.rmtree(where)
    where.mkdir(parents=True)
    for path in folder.iterdir():
        if path.is_file():
            shutil.copy(path, where / path.name)
    (where / "verdict.txt").write_text(
        "%s\nbase: %s\nnote: %s\nrepeat: LIMNEX_M %s.lmx in this folder, or "
        "scripts/sweep_inputs.py --seed %d --case %d%s\n" % (
            verdict, case["base"], note, RUN_ID, case["seed"], case["number"],
            " --stagnant" if case["base"] == "stagnant" else ""))


def write_files(folder, files):
    for name, text in files.items():
        (folder / name).write_text(text)


def run_case(exe, case, timeout, findings):
    with tempfile.TemporaryDirectory(prefix="limnex_sweep_") as tmp:
        folder = Path(tmp) / "case"
        folder.mkdir()
        write_files(folder, case["files"])
        text = case["files"][RUN_ID + ".lmx"]
        if case["calc"]:
            text = set_keyword(text, "print_DelTimWat", "Yes")
            (folder / (RUN_ID + ".lmx")).write_text(text)
        if keyword_value(text, "OptHyd") in ("OffLine", "Stationary") or \
                keyword_value(text, "OptTem") == "OffLine":
            # The stored files an OffLine (or Stationary) run replays: made by the same run
            # OnLine first.
            online = set_keyword(set_keyword(text, "OptHyd", "OnLine"), "OptTem", "OnLine")
            online = set_keyword(online, "OptDelOutFiles", "No")
            (folder / (RUN_ID + ".lmx")).write_text(online)
            run_folder(exe, folder, timeout)
            if (folder / "limnex.ok").exists():
                (folder / (RUN_ID + ".lmx")).write_text(text)
            # else the OnLine run, which stored nothing to replay, is the one judged
        verdict, note, seconds = judge(exe, case, folder, timeout)
        if verdict == "time-out":
            note = "(%s%s)" % (run_size(read(folder / (RUN_ID + ".lmx"))),
                               ", after " + note if note else "")
        if verdict == "time-out" and not case["calc"]:
            # Steps of the input (or those advised) may be short and runs long: only a Calc
            # run is judged by its steps, against its twin.
            verdict, note = None, "time-out with steps of the input " + note
        if verdict is None and case["base"] == "stagnant" and note.startswith("completed"):
            verdict = check_stagnant(folder, case["level"])
        if verdict in (None, "time-out") and case["calc"]:
            verdict, note = judge_calc(exe, folder, verdict, note, timeout, Path(tmp))
        if verdict is None and note.startswith("completed"):
            for kind, files in twins_of(case):
                twin = Path(tmp) / kind
                twin.mkdir()
                write_files(twin, files)
                (twin / (RUN_ID + ".lmx")).write_text(
                    twin_input(read(folder / (RUN_ID + ".lmx")), files[RUN_ID + ".lmx"]))
                completed, follows = run_twin(exe, twin, timeout)
                if follows:
                    note += "; twin %s after %s" % (kind, follows)
                reason = "time-out" if completed is None else twin_not_judged(kind, twin)
                if reason:
                    note += "; twin %s not judged: %s" % (kind, reason)
                    continue
                verdict = twin_verdict(kind, folder, twin)
                if verdict:
                    note = "twin in folder twin_%s" % kind
                    twin_copy = folder / ("twin_" + kind)
                    shutil.copytree(twin, twin_copy)
                    for path in twin.iterdir():
                        shutil.copy(path, folder / ("twin_%s_%s" % (kind, path.name)))
                    shutil.rmtree(twin_copy)
                else:
                    unresolved = kind == "split" and unresolved_top_layer(
                        read(folder / (RUN_ID + ".lmx")))
                    note += ("; twin split adds no warning, its concentrations not judged: " +
                             unresolved) if unresolved else "; twin %s agrees" % kind
        if verdict:
            keep_finding(findings, case, folder, verdict, note)
        return verdict, note, seconds


def run_twin(exe, twin, timeout):
    """Run a twin, following step advice as the case does (thinner layers may need shorter
    steps), at most twice: (completed process or None on a time-out, the advice followed)."""
    follows = []
    for attempt in range(STEP_FOLLOWS + 1):
        completed, _, _ = run_folder(exe, twin, timeout)
        error = read(twin / (RUN_ID + ".ERR"))
        if completed is None or attempt == STEP_FOLLOWS or not STEP_ADVICE.search(error):
            break
        changed, note = follow_advice(error, read(twin / (RUN_ID + ".lmx")))
        if changed is None:
            break
        follows.append(note)
        (twin / (RUN_ID + ".lmx")).write_text(changed)
    return completed, " / ".join(follows)


def twin_input(as_run, twin_text):
    """The twin's input with the steps the case ran with (advice followed); it computes its
    own flow and temperatures (OffLine or Automatic would replay or reuse none, or another's:
    Automatic does not see that the input changed)."""
    for keyword in ("OptHyd", "OptTem"):
        if keyword_value(twin_text, keyword) in ("OffLine", "Automatic", "Stationary"):
            twin_text = set_keyword(twin_text, keyword, "OnLine")
    for keyword in ("TimStpWat", "TimStpSed", "MaxTimStpWat", "MaxTimStpSed", "TimStpHyd"):
        value = keyword_value(as_run, keyword)
        if value is not None:
            twin_text = set_keyword(twin_text, keyword, value)
    return twin_text


def judge_calc(exe, folder, verdict, note, timeout, tmp):
    """A Calc run against steps of the input: far more water steps than the input's, where
    the input's complete, is a finding. The count is the run's own (print_DelTimWat): no load
    of the machine changes it."""
    text = read(folder / (RUN_ID + ".lmx"))
    per_day = water_steps(folder) if verdict is None else None
    input_per_day = 86400 / float(keyword_value(text, "MaxTimStpWat"))
    if verdict is None and (per_day is None or per_day <= SLOWER_FACTOR * input_per_day):
        return verdict, note
    twin = tmp / "input"
    shutil.copytree(folder, twin)
    (twin / (RUN_ID + ".lmx")).write_text(input_twin(text))
    completed, _, _ = run_folder(exe, twin, timeout)
    twin_completed = (twin / "limnex.ok").exists()
    shutil.rmtree(twin, ignore_errors=True)
    if twin_completed and per_day is not None:
        return ("Calc takes far more steps than the input steps",
                note + " (Calc %.0f water steps a day, Input %.0f)" % (per_day, input_per_day))
    if verdict:
        return None, "time-out with Calc %s; its twin with steps of the input %s" % (
            note, "completed" if twin_completed else "timed out too" if completed is None
            else "stopped")
    return verdict, note


# ---- what was drawn ------------------------------------------------------------------------

def reach_table(cases):
    """Lines of the table of what the cases drew: every documented input with its count and
    span, the option values and the file forms; never drawn ones are marked."""
    values, options, files = {}, {}, collections.Counter()
    for case in cases:
        d = case["draws"]
        for key, drawn in d.values.items():
            values.setdefault(key, []).extend(drawn)
        for name, drawn in d.options.items():
            for value in drawn:
                options[(name, value)] = options.get((name, value), 0) + 1
        files.update(d.files)
    lines = ["%-32s %6s  %-24s %s" % ("input", "draws", "documented", "drawn span")]
    for key, r in RANGES.items():
        drawn = values.get(key, [])
        span = ("%.4g to %.4g" % (min(drawn), max(drawn))) if drawn else "NEVER DRAWN"
        lines.append("%-32s %6d  %-24s %s" % (key, len(drawn), "%.4g to %.4g" % (
            r.low, r.high), span))
    for name, known in sorted(OPTIONS.items()):
        for value in known:
            count = options.get((name, value), 0)
            lines.append("%-32s %6d  option%s" % (name + " " + value, count, "" if count else (
                " not drawn: " + OPTIONS_NOT_DRAWN[(name, value)] if (name, value) in
                OPTIONS_NOT_DRAWN else " NEVER DRAWN")))
    for kind in FILE_KINDS:
        lines.append("%-32s %6d  file%s" % (kind, files[kind], "" if files[kind] else
                                             " NEVER DRAWN"))
    return lines


def unreached(cases, edge=0.1):
    """The documented inputs, option values and file forms the cases never drew, or whose
    draws keep away from an end of the range (by more than edge of it, on the log scale where
    the range spans decades)."""
    table = reach_table(cases)
    missing = [line.split("  ")[0].strip() for line in table[1:] if "NEVER DRAWN" in line]
    values = {}
    for case in cases:
        for key, drawn in case["draws"].values.items():
            values.setdefault(key, []).extend(drawn)
    for key, r in RANGES.items():
        drawn = values.get(key)
        if not drawn:
            continue
        low, high = min(drawn), max(drawn)
        if spans_decades(r.low, r.high):
            span = math.log(r.high / r.low)
            near_low = math.log(max(low, 1e-300) / r.low) <= edge * span
            near_high = math.log(r.high / max(high, 1e-300)) <= edge * span
        else:
            span = r.high - r.low
            near_low = low - r.low <= edge * span or (r.low == 0 and low <= r.high * 1e-5)
            near_high = r.high - high <= edge * span
        if not (near_low and near_high):
            missing.append("%s (drawn %.4g to %.4g of %.4g to %.4g)" % (key, low, high, r.low,
                                                                        r.high))
    return missing


def time_out_verdict(verdict, note, fail_time_outs):
    """The verdict of a case whose run or twin may have been cut by the time-out: a finding
    only where every case must be judged whole (--fail-time-outs)."""
    if verdict is None and fail_time_outs and "time-out" in note:
        return "time-out, not judged whole"
    return verdict


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", help="LIMNEX_M to run")
    parser.add_argument("--count", type=int, default=100, help="number of cases")
    parser.add_argument("--seed", type=int, default=1, help="seed of the draws")
    parser.add_argument("--first", type=int, default=0, help="number of the first case")
    parser.add_argument("--case", type=int, help="run this case only, and say what it did")
    parser.add_argument("--cases", help="run these cases only (numbers separated by commas)")
    parser.add_argument("--list", action="store_true", help="say what every case did")
    parser.add_argument("--stagnant", action="store_true",
                        help="run the stagnant twins of the cases instead (TWAs equal to the "
                             "constant concentration)")
    parser.add_argument("--twin", choices=("split", "scaled", "mirrored", "daily"),
                        help="run this twin beside every case it applies to")
    parser.add_argument("--reach", action="store_true",
                        help="draw the cases, print the table of what was drawn, run nothing")
    parser.add_argument("--jobs", type=int, default=2, help="runs at the same time")
    parser.add_argument("--timeout", type=float, default=60.0,
                        help="seconds of processor time per run")
    parser.add_argument("--fail-time-outs", action="store_true",
                        help="a run cut by --timeout is a finding: every case of a fixed set "
                             "must be judged whole")
    parser.add_argument("--findings", default=str(ROOT / "sweep-findings"),
                        help="folder for the cases that were found ('' for none)")
    args = parser.parse_args()
    numbers = [args.case] if args.case is not None else [int(n) for n in args.cases.split(
        ",")] if args.cases else range(args.first, args.first + args.count)
    make = stagnant_case if args.stagnant else draw_case
    cases = [make(args.seed, n) for n in numbers]
    if args.twin:
        cases = [dict(case, twins=[args.twin]) for case in cases]
    if args.reach:
        print("\n".join(reach_table(cases)))
        missing = unreached(cases)
        print("%d cases of seed %d drawn; %d inputs not reached%s" % (
            len(cases), args.seed, len(missing), (": " + "; ".join(missing)) if missing else ""))
        return 0
    if not args.exe:
        parser.error("--exe is needed to run the cases")
    exe = Path(args.exe).resolve()
    classes, outcomes, slow = {}, {}, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda c: (c, run_case(exe, c, args.timeout, args.findings)), cases)
        for case, (verdict, note, seconds) in results:
            if "time-out" in note:
                slow.append("time-out: seed %d case %d (%s): %s" % (args.seed, case["number"],
                                                                  case["base"], note))
            verdict = time_out_verdict(verdict, note, args.fail_time_outs)
            if args.case is not None or args.list:
                print("case %d (%s): %s; %s (%.1f s)" % (case["number"], case["base"],
                                                         verdict or "passed", note, seconds))
            if not verdict:
                outcome = "completed" if note.startswith("completed") else note.split(" (")[0]
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
            if verdict:
                classes.setdefault(verdict, []).append(case["number"])
                print("FINDING seed %d case %d (%s): %s; %s" % (args.seed, case["number"],
                                                             case["base"], verdict, note),
                      flush=True)
    total = sum(len(v) for v in classes.values())
    print("What the %d cases of seed %d drew:" % (len(cases), args.seed))
    print("\n".join("  " + line for line in reach_table(cases)))
    for outcome, count in sorted(outcomes.items(), key=lambda item: -item[1]):
        print("passed: %d x %s" % (count, outcome))
    for line in slow:
        print(line)
    for verdict, found in sorted(classes.items(), key=lambda item: -len(item[1])):
        print("class: %d x %s (cases %s)" % (len(found), verdict,
                                             " ".join(map(str, found[:8]))))
    print("%d cases of seed %d, %d findings in %d classes" % (len(numbers), args.seed, total,
                                                              len(classes)))
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main())
