"""Drawing the cases: every documented input across its range, the weather and loading
files in each of their forms, and the stagnant cases of constant concentration."""

import datetime
import math
import random
import re

from .ranges import OPTIONS, PER_COMPOUND, RANGES, ROOT
from .lmx import (RUN_ID, day_stamp, fmt, hour_stamp, keyword_value, parse_day, set_keyword,
                  set_table, table_rows, to_float, weir_course)
from .runnable import (HELD_FROM_SEED, MENDED_FROM_SEED, besides_drawn_refusal, make_runnable,
                       most_organic, porous_rows)
from .outputs import SEDIMENT_MASS, SEDIMENT_OUT_TERMS, WATER_MASS, WATER_OUT_TERMS


EXAMPLES = ROOT / "model" / "examples"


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


def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def either(rng, chance, value, otherwise):
    return value if rng.random() < chance else otherwise()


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

    def __init__(self, rng, seed=None):
        self.rng, self.seed = rng, seed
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


def property_rows(d, depths, props, porous):
    """Rows of table SedimentProperties at the depths: Rho and CntOm (and under
    OptSedProperties Input ThetaSat and CofDifRel). Where porous under Calculate, the organic
    matter that leaves each row, and each layer between two rows, a porosity of at least
    LEAST_POROSITY, which the model derives from them (seed 35073 case 2: Rho 2000 kg.m-3
    beside CntOm 0.771 left -0.27426, and the run stopped)."""
    rng = d.rng
    porous = porous and props == "Calculate"
    drawn = []
    for z in depths:
        rho = d.number("SedimentProperties.Rho", digits=4)
        most = 0.3 if rng.random() < 0.8 else None
        if porous:
            most = min(1.0 if most is None else most, math.floor(most_organic(rho) * 1000) / 1000)
        om = d.number("SedimentProperties.CntOm", None, most, digits=3)
        extra = ""
        if props == "Input":
            extra = " %s %s" % (fmt(rng.uniform(0.2, 0.95)), fmt(rng.uniform(0, 1)))
        drawn.append(([z, rho, om], extra))
    if porous:
        drawn = list(zip(porous_rows([row for row, _ in drawn], d), [x for _, x in drawn]))
    return ["%s %s %s" % (fmt(z), fmt(rho), fmt(om)) + extra for (z, rho, om), extra in drawn]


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


def draw_water_body(d, text, program, base, channel=False):
    """Table WaterBody (the bank's column only where the calling program reads it). From
    MENDED_FROM_SEED on, a course of a representative channel (channel) is no longer than the
    longest channel (LenRepCha), which must not be shorter than the course."""
    rng = d.rng
    longest = 2000 if program == "ZENTRO" and base != "constant" and rng.random() < 0.9 else 5000
    span = (1, longest) if rng.random() < 0.9 else (None, None)
    if channel and d.seed is not None and d.seed >= MENDED_FROM_SEED:
        span = (span[0], RANGES["LenRepCha"].high)
    length = d.number("WaterBody.Len", *span, chance_edge=0.1)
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


def compound_value(d, key, base_value):
    """A value of a compound's keyword: the example's now and then for the properties that
    compounds often share, linear sorption and no transformation now and then."""
    rng = d.rng
    if key in ("MolEntVap", "MolEntSlb", "SlbWatRef", "PreVapRef") and rng.random() < 0.4:
        return base_value or d.text(key, digits=4)
    if key in ("ExpFreSusSol", "ExpFreSed") and rng.random() < 0.4:
        return "1"
    if key in ("DT50WatRef", "DT50SedRef") and rng.random() < 0.3:
        return "1e+06"
    return d.text(key, digits=4)


def draw_case(seed, number):
    """The files of case number of seed: a dict of file names and texts, what was drawn."""
    rng = random.Random("%d:%d" % (seed, number))
    d = Draws(rng, seed)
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
    if daily and seed >= RUNS_FROM_SEED and program in ("VELMOR", "SORAM") and \
            flow == "Variable":
        # Daily input refuses a weir course: a few of them are drawn so, on purpose.
        daily = random.Random("daily weir %d:%d" % (seed, number)).random() < DAILY_WEIR_CHANCE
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
    text, length, segments = draw_water_body(
        d, text, program, base, program == "ZENTRO" and flow == "Variable" and base != "pond")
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
            text = set_keyword(text, "%s_%s" % (key, name), compound_value(d, key, base_value))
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
    prop_rows = property_rows(d, depths, props, seed >= HELD_FROM_SEED)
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
        times = rng.choice((1, 2, 3, 10))
        if seed >= HELD_FROM_SEED and wat * times > SECONDS_AN_HOUR:
            # The sediment step holds a whole number of water steps (the model stops on
            # any other): as many as the hour takes.
            times = max(1, math.floor(SECONDS_AN_HOUR / wat))
        sed = min(3600, wat * times)
    for keyword, value in (("TimStpWat", wat), ("TimStpSed", sed), ("MaxTimStpWat", wat),
                           ("MaxTimStpSed", sed)):
        d.values.setdefault(keyword, []).append(value)
        text = set_keyword(text, keyword, "%.12g" % value)
    if "TimStpHyd" not in d.values:
        text = set_keyword(text, "TimStpHyd", d.text("TimStpHyd", 1 if rng.random() < 0.9
                                                     else None, digits=4))

    files[RUN_ID + ".lmx"] = text
    widen(files, d, seed, number)
    fixed_format(files, d, seed, number)
    horizontal_profiles(files, d, period, seed, number)
    refusal = refused_flow(files, d, seed, number) or refused_erosion(files, d, seed, number)
    if not refusal and seed >= KINDS_FROM_SEED:
        base, refusal = other_kind(files, d, seed, number, base)
        more_compounds(files, d, seed, number, period)
        soil_rows(files, d, seed, number)
    if not refusal and seed >= JUDGEABLE_FROM_SEED:
        judgeable_prints(files, d, seed, number)
    if not refusal and seed >= RUNS_FROM_SEED:
        refusal = make_runnable(files, d, random.Random("runnable %d:%d" % (seed, number)))
    elif seed >= RUNS_FROM_SEED:
        besides_drawn_refusal(files, refusal, d)
    if seed >= KNOWN_STEPS_FROM_SEED:
        calc = keyword_value(files[RUN_ID + ".lmx"], "OptTimStp") == "Calc"
    case = {"seed": seed, "number": number, "base": base, "calc": calc, "files": files,
            "draws": d, "period": period, "refusal": refusal}
    if seed >= RUNS_FROM_SEED:
        # Advice gets a run past the step it names; a later step may need more of it.
        case["step_follows"] = STEP_FOLLOWS_RUNNABLE
    return case


# Seeds from this one on draw the kinds below too (ZENTRO ponds, Marela under constant flow,
# three or four compounds, more rows of table Soil); the seeds below, which the fixed cases of
# CTest and earlier findings name, draw the cases they always drew.
KINDS_FROM_SEED = 9700


# Seeds from this one on draw cases that run (runnable.py): the combinations the model refuses
# or that run too long are mended, each input still drawn across its range, and a documented
# refusal is kept on purpose now and then; the seeds below draw the cases they always drew.
RUNS_FROM_SEED = 10000
# Step advice followed at most this often in a case of those seeds.
STEP_FOLLOWS_RUNNABLE = 4
# A weir course of those seeds that draws daily input keeps it this often.
DAILY_WEIR_CHANCE = 0.1


class OwnStream:
    """The case's draws taken from a random stream of their own for a while (the case's
    other draws stay as they were)."""

    def __init__(self, d, name, seed, number):
        self.d, self.rng = d, random.Random("%s %d:%d" % (name, seed, number))

    def __enter__(self):
        self.kept, self.d.rng = self.d.rng, self.rng
        return self.rng

    def __exit__(self, *exc):
        self.d.rng = self.kept


# A Marela pond is made a ZENTRO pond, and a constant flow of another calling program one of
# Marela, this often (drawn from a stream of its own).
ZENTRO_POND_CHANCE = 0.35
MARELA_CONSTANT_CHANCE = 0.3
# A ZENTRO pond whose eroding surface is drawn larger than the pond this often: refused.
REFUSED_POND_EROSION_CHANCE = 0.15
REFUSED_POND_EROSION = "exceeds area contributing runoff fluxes"


def other_kind(files, d, seed, number, base):
    """Now and then a pond of ZENTRO (the only reader of WidCrePnd and AreaErsSurPndInp), or a
    constant flow of Marela: (the case's kind, the text the model must refuse it with or
    None)."""
    text = files[RUN_ID + ".lmx"]
    with OwnStream(d, "other kind", seed, number) as rng:
        if base == "pond" and rng.random() < ZENTRO_POND_CHANCE:
            text = set_keyword(text, "CallingProgram", d.note("CallingProgram", "ZENTRO"))
            pond = to_float(keyword_value(text, "AreaSurPndInp"))
            refused = rng.random() < REFUSED_POND_EROSION_CHANCE and pond < 100
            eroding = d.number("AreaErsSurPndInp", *((pond * 1.01 + 1e-4, None) if refused
                                                     else (None, pond)), digits=4,
                               chance_edge=0.3)
            files[RUN_ID + ".lmx"] = set_keyword(text, "AreaErsSurPndInp", fmt(eroding))
            return "zentro pond", REFUSED_POND_EROSION if refused else None
        if base == "constant" and rng.random() < MARELA_CONSTANT_CHANCE:
            text = set_keyword(text, "CallingProgram", d.note("CallingProgram", "Marela"))
            # Marela's water body has no bank column.
            head = table_rows(text, "WaterBody")[:2]
            row = table_rows(text, "WaterBody", 2)[0].split()
            if len(row) == 6:
                text = set_table(text, "WaterBody", [" ".join(h.split()[:5]) for h in head] +
                                 [" ".join(row[:5])])
            files[RUN_ID + ".lmx"] = text
            return "marela constant", None
    return base, None


# A case with a transformation product is given more of them this often (drawn from a stream
# of its own).
MORE_COMPOUNDS_CHANCE = 0.5


# The families of transformation products: per daughter its parent.
FAMILIES = {"chain": {"Met": "Sub", "MetB": "Met"}, "two daughters": {"Met": "Sub", "MetB": "Sub"},
            "chain and sibling": {"Met": "Sub", "MetB": "Sub", "MetC": "Met"}}


def more_compounds(files, d, seed, number, period):
    """Now and then three or four compounds where the case has two: a chain (Sub -> Met ->
    MetB), a parent with two daughters whose formation fractions mostly add up to at most 1,
    or both. Every compound gets its keywords and, under KORVA, a soil leaching file of its
    own, all of which the first file's count of substances names."""
    text = files[RUN_ID + ".lmx"]
    if len(table_rows(text, "compounds")) < 2:
        return
    with OwnStream(d, "compounds", seed, number) as rng:
        if rng.random() >= MORE_COMPOUNDS_CHANCE:
            return
        family = rng.choice(sorted(FAMILIES))
        compounds = ["Sub"] + list(FAMILIES[family])
        text = set_table(text, "compounds", compounds)
        for key in PER_COMPOUND:
            base_value = keyword_value(text, key + "_Sub")
            for name in compounds:
                if keyword_value(text, "%s_%s" % (key, name)) is None:
                    text = set_keyword(text, "%s_%s" % (key, name),
                                       compound_value(d, key, base_value))
        for table in ("FraPrtDauWat", "FraPrtDauSed"):
            rows, left = [], {}
            for daughter, parent in FAMILIES[family].items():
                room = left.get(parent, 1.0)
                if rng.random() < 0.6 and room > 0.05:  # a share that forms much of it
                    share = float("%.3g" % rng.uniform(0.05, room))
                    d.values.setdefault(table + ".Fraction", []).append(share)
                else:
                    share = d.number(table + ".Fraction", None, room if rng.random() < 0.9
                                     else None, digits=4)
                left[parent] = max(0.0, left.get(parent, 1.0) - share)
                rows.append("%s %s -> %s" % (fmt(share), parent, daughter))
            text = set_table(text, table, rows)
        files[RUN_ID + ".lmx"] = text
        if keyword_value(text, "OptLoa") == "KORVA":
            for k, name in enumerate(compounds):
                kept = files.get("%s_%d.k2l" % (RUN_ID, k + 1))
                files["%s_%d.k2l" % (RUN_ID, k + 1)] = kept or loading_file(
                    d, "k2l", period, [], [name])
            first = RUN_ID + "_1.k2l"
            files[first] = re.sub(r"(?m)^\*  Number of substances:\s+\d+",
                                  "*  Number of substances:   %d" % len(compounds), files[first])


# A drainage or run-off case of more than one compound names a file for more of them in table
# Soil this often (drawn from a stream of its own).
SOIL_ROWS_CHANCE = 0.7


def soil_rows(files, d, seed, number):
    """Now and then more rows of table Soil: a file per compound of a few of the compounds
    (the first row still the first compound's, which the hydrology reads), each with the
    water of the first (one field drains them all) and loads of its own."""
    text = files[RUN_ID + ".lmx"]
    compounds = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    rows = [row.strip() for row in table_rows(text, "Soil")]
    if keyword_value(text, "OptLoa") not in ("MACRO", "PRZM") or len(compounds) < 2 or \
            len(rows) != 1:
        return
    with OwnStream(d, "soil rows", seed, number) as rng:
        if rng.random() >= SOIL_ROWS_CHANCE:
            return
        others = rng.sample(compounds[1:], rng.randint(1, len(compounds) - 1))
        first = files[rows[0]]
        kind = rows[0].rsplit(".", 1)[1]
        for k, name in enumerate(others):
            row = "soil_%s.%s" % ("bcd"[k], kind)
            files[row] = soil_file(rng, first, compounds[0], name,
                                   FILE_MASS_FLUX_TOP if seed >= MENDED_FROM_SEED else None)
            rows.append(row)
        files[RUN_ID + ".lmx"] = set_table(text, "Soil", rows)


# The largest mass flux of a drainage or run-off file (mg.m-2.h-1; docs/limnex.md).
FILE_MASS_FLUX_TOP = 1e5


def soil_file(rng, first, parent, name, top=None):
    """A file of table Soil for compound name: the first file's water and dates, its own
    loads (the mass of the drainage, or of the run-off and the erosion), each at most top
    where given (seed 34006 case 19 drew three times 43767.8 without it)."""
    lines = []
    for line in first.split("\n"):
        words = line.split()
        if line.startswith(("*   Compound :", "*  Chemical:")):
            line = line.replace(parent, name)
        elif line and not line.startswith(("*", "#")) and len(words) in (3, 6):
            for at in ((2,) if len(words) == 3 else (2, 4)):
                load = float(words[at]) * rng.choice((0.0, 0.1, 1.0, 3.0))
                words[at] = fmt(load if top is None else min(load, top))
            line = " ".join(words)
        lines.append(line)
    return "\n".join(lines)


# Every variable .out can print; a case prints all of them this often.
PRINTABLE = ("ConSysWatLay ConLiqWatLay ConLiqWatNLAvg ConLiqWatLayCur CntSorMph CntSorSusSol "
             "ConSysSed ConLiqSed CntSorSed CntSedTgt ConLiqSedTgt CntSorSedTgt AmaLiqWatLay "
             "AmaSorSusSol AmaSorMph AmaLiqSed AmaSorSed AmaErrWatLay AmaErrSed DepWat QBou "
             "TemWat VelWatFlw FleRadShoUpw").split()
PRINT_ALL_CHANCE = 0.5
# A case's weather spans the whole documented range of docs/limnex.md this often.
WIDE_WEATHER_CHANCE = 0.15


def widen(files, d, seed, number):
    """Draws of a stream of their own (the case's other draws stay as they were): every print
    switch, the window of the percentile's peaks (StaTimPrdTgt, EndTimPrdTgt), and weather
    across the whole documented range (wind to 100 m.s-1, rain to 500 mm an hour, air
    pressure from 10 to 200 kPa, humidity from 0, radiation to 5000 kJ.m-2 an hour,
    evaporation from -100 mm)."""
    rng = random.Random("widen %d:%d" % (seed, number))
    text = files[RUN_ID + ".lmx"]
    if rng.random() < PRINT_ALL_CHANCE:
        for name in PRINTABLE:
            text = set_keyword(text, "print_" + name, "Yes")
        d.options.setdefault("print_", set()).add("all")
    year = datetime.datetime(2001, 1, 1)
    for keyword in ("StaTimPrdTgt", "EndTimPrdTgt"):
        if rng.random() < 0.5:
            day = year + datetime.timedelta(days=rng.randrange(365))
            text = set_keyword(text, keyword, day.strftime("%d-%b"))
    files[RUN_ID + ".lmx"] = text
    station = (keyword_value(text, "MeteoStation") or "") + ".met"
    if station in files and rng.random() < WIDE_WEATHER_CHANCE:
        files[station] = wide_weather(files[station], rng)
        d.files.add("met/wide")


# A case prints the reals of .out in an f-form (fixed decimals) this often, from this seed on:
# the cases of older seeds, and the fixed CTest cases among them, print as they did (a few
# decimals could hide what such a case guards).
FIXED_FORMAT_CHANCE = 0.25
FIXED_FORMAT_FIRST_SEED = 9600


def fixed_format(files, d, seed, number):
    """Now and then a RealFormat of the f-form, fw.d (a stream of its own): .out then prints
    absolute decimals, and a value wider than its field takes the columns it needs."""
    rng = random.Random("real format %d:%d" % (seed, number))
    if seed < FIXED_FORMAT_FIRST_SEED or rng.random() >= FIXED_FORMAT_CHANCE:
        return
    decimals = rng.randint(3, 9)
    real = "f%d.%d" % (decimals + rng.randint(3, 8), decimals)
    files[RUN_ID + ".lmx"] = set_keyword(files[RUN_ID + ".lmx"], "RealFormat", real)
    d.note("RealFormat", real)



# From this seed on a case prints what makes every family of its numbers judgeable this often
# (a stream of its own: the case's other draws stay as they were; the seeds below, which
# the fixed cases of CTest and earlier findings name, draw what they always drew).
JUDGEABLE_CHANCE = 0.35
JUDGEABLE_FROM_SEED = 32000
# The variables whose every row is judged against another printed number or a definition
# where they are printed every hour at the segments they depend on.
JUDGED_EVERY_HOUR = ("ConLiqWatLayCur ConLiqWatLay ConLiqWatNLAvg ConSysSed CntSedTgt "
                     "ConLiqSedTgt CntSorSedTgt DepWat VelWatFlw QBou").split()
# Printed beside them, from seed JUDGED_TOGETHER_FROM_SEED on: the parts that tie each
# printed variable to the others (a layer's total to its pore water and sorbed content, the
# water's total to its dissolved and sorbed parts, the current concentrations to the dissolved
# amount), every layer of the sediment (the target's layers against its means) and every
# segment (the current concentrations against the dissolved amount and the stretch's mean).
JUDGED_TOGETHER = "ConLiqSed CntSorSed ConSysWatLay CntSorMph CntSorSusSol AmaLiqWatLay".split()
JUDGED_TOGETHER_FROM_SEED = 33000


# From this seed on, of the cases that print every layer of the sediment every hour, this share
# takes one sediment step of the input an hour (a stream of its own): the target layer's means
# are then, to the printed digits, its layers' means of the hour before (the start's state in
# the first), which ties CntSedTgt, ConLiqSedTgt and CntSorSedTgt to the layers' ConSysSed,
# ConLiqSed and CntSorSed at every row; under more steps an hour (or calculated ones) the
# state may turn within the hour and the means tie it only loosely.
KNOWN_STEPS_FROM_SEED = 35000
KNOWN_STEPS_CHANCE = 0.6
SECONDS_AN_HOUR = 3600


def one_sediment_step_a_print(text, d):
    """OptTimStp Input with a sediment step of an hour (the print interval) and the longest
    water step within the drawn one that divides the hour in whole thousandths of a second
    (the sediment step holds a whole number of them)."""
    calc = keyword_value(text, "OptTimStp") == "Calc"
    drawn = to_float(keyword_value(text, "MaxTimStpWat" if calc else "TimStpWat") or "") or \
        SECONDS_AN_HOUR
    # Water steps of whole thousandths of a second (the input's least step is 0.001 s).
    thousandths = 1000 * SECONDS_AN_HOUR
    parts = next(n for n in range(max(1, math.ceil(SECONDS_AN_HOUR / drawn - 1e-9)),
                                  thousandths + 1) if thousandths % n == 0)
    text = set_keyword(text, "OptTimStp", d.note("OptTimStp", "Input"))
    for keyword, value in (("TimStpWat", SECONDS_AN_HOUR / parts),
                           ("TimStpSed", SECONDS_AN_HOUR),
                           ("MaxTimStpWat", SECONDS_AN_HOUR / parts),
                           ("MaxTimStpSed", SECONDS_AN_HOUR)):
        d.values.setdefault(keyword, []).append(value)
        text = set_keyword(text, keyword, "%.12g" % value)
    return text


def judgeable_prints(files, d, seed, number):
    """Now and then (a stream of its own) the prints that let the judge see every family: each
    hour under hourly input, the variables of JUDGED_EVERY_HOUR, the last segment (the
    exposure segment of ZENTRO: every segment where none was printed, the water body's end
    added to a table of distances) and the exposure report."""
    rng = random.Random("judgeable %d:%d" % (seed, number))
    if rng.random() >= JUDGEABLE_CHANCE:
        return
    text = files[RUN_ID + ".lmx"]
    if keyword_value(text, "OptInp") != "Daily":
        text = set_keyword(text, "OptDelTimPrn", d.note("OptDelTimPrn", "Hour"))
    together = JUDGED_TOGETHER if seed >= JUDGED_TOGETHER_FROM_SEED else []
    for name in JUDGED_EVERY_HOUR + together:
        text = set_keyword(text, "print_" + name, "Yes")
    selection = keyword_value(text, "OptOutputDistances")
    rows = [r.split()[0] for r in table_rows(text, "OutputDistances") if r.split()]
    length = sum(to_float(r.split()[0]) or 0.0 for r in table_rows(text, "WaterBody", 2)
                 if r.split())
    if selection == "table" and rows and length > 0 and not together:
        text = set_table(text, "OutputDistances", sorted(set(rows + [fmt(length)]),
                                                         key=float), head=" (m)")
    elif selection != "All":
        text = set_keyword(text, "OptOutputDistances", d.note("OptOutputDistances", "All"))
    text = set_keyword(text, "ExposureReport", d.note("ExposureReport", "Yes"))
    if together and keyword_value(text, "OutputDepths") != "All":
        text = re.sub(r"(?ms)^table[ \t]+OutputDepths\b.*?^end_table[ \t]*\n", "", text)
        text = set_keyword(text, "OutputDepths", d.note("OutputDepths", "All"))
    if seed >= KNOWN_STEPS_FROM_SEED and together and keyword_value(text, "OptInp") != "Daily" \
            and random.Random("known steps %d:%d" % (seed, number)).random() < KNOWN_STEPS_CHANCE:
        text = one_sediment_step_a_print(text, d)
    files[RUN_ID + ".lmx"] = text
    d.options.setdefault("print_", set()).add("judgeable")



# A case asks for sediment profiles at a few dates this often (drawn from a stream of its own).
PROFILES_CHANCE = 0.3


def horizontal_profiles(files, d, period, seed, number):
    """Now and then rows of table HorizontalProfiles: a few days or hours of the run (its
    first and last day among them now and then)."""
    rng = random.Random("profiles %d:%d" % (seed, number))
    if rng.random() >= PROFILES_CHANCE:
        return
    rows = set()
    for _ in range(rng.randint(1, 3)):
        day = period.start + datetime.timedelta(days=rng.choice(
            (0, period.days - 1, rng.randrange(period.days))))
        rows.add(day_stamp(day) if rng.random() < 0.5 else hour_stamp(
            day + datetime.timedelta(hours=rng.randrange(24))))
    files[RUN_ID + ".lmx"] = set_table(files[RUN_ID + ".lmx"], "HorizontalProfiles",
                                       sorted(rows))
    d.options.setdefault("HorizontalProfiles", set()).add("table")


# A case is made a water system that has no variable flow this often (drawn from a stream of
# its own); the model refuses it at input.
REFUSED_FLOW_CHANCE = 0.04


# The documented refusals, by the options that make them: both options named.
REFUSED_FLOWS = {
    ("Constant", "Variable"): "OptWaterSystemType Constant needs OptFloWat Constant",
    ("WaterCourse", "Variable"): "OptWaterSystemType WaterCourse with OptFloWat Variable is not "
                                 "possible for CallingProgram Marela"}


def refused_flow(files, d, seed, number):
    """Now and then a Marela pond made a water course, or another variable flow a system
    of constant type: the text the model must refuse it with, or None."""
    rng = random.Random("refused flow %d:%d" % (seed, number))
    text = files[RUN_ID + ".lmx"]
    if rng.random() >= REFUSED_FLOW_CHANCE or keyword_value(text, "OptFloWat") != "Variable":
        return None
    kind = "WaterCourse" if keyword_value(text, "CallingProgram") == "Marela" else "Constant"
    files[RUN_ID + ".lmx"] = set_keyword(text, "OptWaterSystemType", kind)
    d.note("OptWaterSystemType", kind)
    return REFUSED_FLOWS[(kind, "Variable")]


# A run-off case under variable flow (a constant flow refuses its files first) is given a
# field that erodes wider than the one that runs off this often (drawn from a stream of its
# own), which the model refuses naming both widths.
REFUSED_EROSION_CHANCE = 0.15
REFUSED_EROSION = "exceeds width field contributing runoff fluxes"


def refused_erosion(files, d, seed, number):
    """Now and then WidFldErs above WidFldRnf: the text the model must refuse it with, or
    None. A weir course under daily input is refused before (seed 9707 case 7)."""
    rng = random.Random("refused erosion %d:%d" % (seed, number))
    text = files[RUN_ID + ".lmx"]
    runoff = to_float(keyword_value(text, "WidFldRnf") or "")
    if rng.random() >= REFUSED_EROSION_CHANCE or keyword_value(text, "OptLoa") != "PRZM" or \
            keyword_value(text, "OptFloWat") != "Variable" or runoff is None or \
            runoff >= RANGES["WidFldErs"].high or (
                keyword_value(text, "OptInp") == "Daily" and weir_course(text)):
        return None
    wider = float("%.4g" % min(RANGES["WidFldErs"].high, max(runoff * rng.uniform(1.01, 3),
                                                             runoff + 0.01)))
    d.values["WidFldErs"][-1] = wider
    files[RUN_ID + ".lmx"] = set_keyword(text, "WidFldErs", fmt(wider))
    return REFUSED_EROSION


def wide_weather(body, rng):
    """The weather file with its values drawn across their documented ranges (-99.9 kept)."""
    rows = []
    for line in body.split("\n"):
        words = line.split()
        if line.startswith("*") or len(words) not in (12, 13):
            rows.append(line)
            continue
        hourly = len(words) == 13
        at = 5 if hourly else 4
        scale = 1.0 if hourly else 24.0
        values = [float(w) for w in words[at:]]
        drawn = [min(5000 * scale, rng.uniform(0, 5000 * scale) if rng.random() < 0.5 else
                     values[0]), values[1], rng.uniform(0, 1), rng.uniform(0, 1),
                 rng.uniform(0, 100) if rng.random() < 0.3 else values[4], rng.uniform(10, 200),
                 rng.uniform(0, 500 * (1 if hourly else 4)) if rng.random() < 0.1 else values[6],
                 rng.uniform(-100, 100) if rng.random() < 0.3 else values[7]]
        drawn = [v if old != -99.9 else old for v, old in zip(drawn, values)]
        rows.append(" ".join(words[:at] + ["%.2f" % v for v in drawn]))
    return "\n".join(rows)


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
    return dict(case, files=files, base="stagnant", calc=False, refusal=None,
                level=1000 * to_float(keyword_value(text, "ConSysWatIni")))
