"""Twins of a case that must agree with it: sediment layers split, loads scaled, the flow
mirrored, the other input step."""

import datetime
import math
import random
import re
from pathlib import Path

from .ranges import RANGES
from .lmx import (DAUGHTER_TABLES, RUN_ID, Printed, fmt, half, keyword_value, parse_day, read,
                  read_targets, set_keyword, set_table, table_rows, to_float, trapezium,
                  weir_course)
from .draw import Period, records
from .messages import STEP_ADVICE, classify
from .outputs import annual_balances, course_records, read_out, read_xpo, tem_records
from .twin_ramp import compare_lateral, hourly_and_daily, judged_after_ramps


TWIN_CHANCE = 0.3


# What the same case under daily and hourly input must hold alike at the ends of days, and how
# closely (against the largest of each variable): the depth, the concentrations of the water.
DAILY_AGREE = ("DepWat", "ConLiqWatLay", "ConLiqWatNLAvg")


DAILY_RELATIVE = 0.05
# A split twin's rows are judged once the substance reaches this many top layers deep.
TOP_LAYER_REACHES = 1.5


def compare_out(a, b, names, factor=1.0, relative=2e-3, mirror=False, judged=None):
    """The first value of the .out of b that is not factor times that of a (its segments in
    reverse order where mirrored), judged against the largest of its variable; where judged
    is given (judged(date, name, x, y) of a's value x and b's y), only the values it admits,
    against the largest of those."""
    rows_a, rows_b = read_out(a), read_out(b)
    pairs = []
    for (t, name), values in sorted(rows_a.items()):
        if not name.startswith(names) or (t, name) not in rows_b:
            continue
        other = rows_b[(t, name)]
        if mirror and name.startswith("ConLiqWatLay"):
            other = other[::-1]
        pairs.extend((t, name, k, x, y) for k, (x, y) in enumerate(zip(values, other))
                     if x is not None and y is not None and (
                         judged is None or judged(t, name, x, y)))
    tops = {}
    for t, name, k, x, y in pairs:
        tops[name] = max(tops.get(name, 0.0), abs(x))
    for t, name, k, x, y in pairs:
        # Beside the tolerance, what the rounding to their printed digits may have taken
        # off either value (an f-form's decimals are absolute).
        if abs(y - factor * x) > (relative * factor * tops[name] + factor * half(x) +
                                  half(y) + 1e-12):
            return "%s at %s, value %d: %.6g against %.6g" % (name, t, k + 1, y, factor * x)
    return None


# The load columns of the loading files (after the date): the mass, not the water; and the
# most each column holds.
LOAD_COLUMNS = {".q2l": (1, 2), ".m2l": (1,), ".r2l": (1, 3), ".k2l": (3, 4, 5, 6, 7, 8)}
LOAD_LIMITS = {".q2l": 100, ".m2l": 1e5, ".r2l": 1e5, ".k2l": 1000}


def map_loads(files, change):
    """The case's files with every load (the initial concentrations and contents, the
    seepage's and the air's concentrations, the depositions of table Loadings and the masses
    of the loading files) replaced by change(value, the most it may hold); None where change
    gives None for one."""
    text = files[RUN_ID + ".lmx"]
    out = dict(files)
    for key in ("ConSysWatIni", "ConWatSpg", "ConAir"):
        value = change(to_float(keyword_value(text, key) or "0"), RANGES[key].high)
        if value is None:
            return None
        text = set_keyword(text, key, fmt(value))
    for table, column, key in (("Loadings", 2, "Loadings.Deposition"),
                               ("CntSysSedIni", 1, "CntSysSedIni.CntSysSedIni")):
        rows = []
        for row in table_rows(text, table):
            w = row.split()
            value = change(float(w[column]), RANGES[key].high)
            if value is None:
                return None
            w[column] = fmt(value)
            rows.append(" ".join(w))
        text = set_table(text, table, rows)
    out[RUN_ID + ".lmx"] = text
    for name, body in files.items():
        suffix = Path(name).suffix
        if suffix not in LOAD_COLUMNS:
            continue
        lines = []
        for line in body.split("\n"):
            w = line.split()
            if line.startswith(("*", "#")) or len(w) < 2:
                lines.append(line)
                continue
            at = next(k for k, word in enumerate(w) if re.search(r"\d-\w\w\w-\d", word))
            for c in LOAD_COLUMNS[suffix]:
                if at + 1 + c < len(w):
                    value = change(float(w[at + 1 + c]), LOAD_LIMITS[suffix])
                    if value is None:
                        return None
                    w[at + 1 + c] = fmt(value)
            lines.append(" ".join(w))
        out[name] = "\n".join(lines)
    return out


def sorbed_linearly(text):
    """Whether every compound sorbs linearly, on suspended solids and in the sediment."""
    return all(float(m.group(1)) == 1.0 for key in ("ExpFreSusSol", "ExpFreSed")
               for m in re.finditer(r"^(\S+)\s+%s_" % key, text, re.MULTILINE))


def scaled_files(files, factor):
    """The case's files with every load times factor; None where a scaled value would leave
    its range or sorption is not linear."""
    if not sorbed_linearly(files[RUN_ID + ".lmx"]):
        return None

    def scale(value, high):
        value = float(fmt(value * factor))
        return None if value > high else value
    return map_loads(files, scale)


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


# The lowest dissolved concentration at which the model evaluates a Freundlich coefficient
# (g.m-3); at or below it the coefficient is that of this concentration.
CONCENTRATION_FLOOR = 1e-15


# The dissolved concentrations of the water layer in .out: the sediment's top takes up from
# the water at these.
WATER_CONCENTRATIONS = ("ConLiqWatLay", "ConLiqWatLayCur", "ConLiqWatNLAvg")


def water_peaks(folder):
    """The largest dissolved concentration of the water layer (g.m-3) that .out of folder
    prints for each compound, of any segment and time: {compound: peak}."""
    peaks = {}
    for (_, name), values in read_out(folder).items():
        variable, _, compound = name.partition("_")
        if variable in WATER_CONCENTRATIONS:
            peaks[compound] = max([peaks.get(compound, 0.0)] +
                                  [v for v in values if v is not None])
    return peaks


def freundlich_exponent(text, compound):
    """ExpFreSed of compound (1, linear, where the input leaves it out)."""
    return to_float(keyword_value(text, "ExpFreSed_" + compound) or "1")


def linear_in_sediment(text, compound):
    """Whether the sediment sorbs compound linearly (its exponent 1, as the model tolerates)."""
    exponent = freundlich_exponent(text, compound)
    return exponent is not None and abs(exponent - 1) < 1e-9


def sorption_coefficient(text, compound, om, peaks, compared=None):
    """The sediment's sorption coefficient (L.kg-1) of compound at the organic matter om
    (kg.kg-1): KomSed times om, and where the isotherm is of Freundlich, times
    (c / ConLiqRefSed) ^ (ExpFreSed - 1) at the largest water concentration c the run prints
    (peaks). Below an exponent of 1 the coefficient grows as c falls: where a concentration
    being compared is given (compared, {compound: c}) and lower, at that one. None where the
    input or the run lacks one of them."""
    kom = to_float(keyword_value(text, "KomSed_" + compound) or "")
    if kom is None or linear_in_sediment(text, compound):
        return None if kom is None else kom * om
    exponent = freundlich_exponent(text, compound)
    reference = to_float(keyword_value(text, "ConLiqRefSed_" + compound) or "")
    if None in (exponent, reference) or compound not in (peaks or {}):
        return None
    c = peaks[compound]
    if exponent < 1 and compound in (compared or {}):
        c = min(c, compared[compound])
    c = max(c, CONCENTRATION_FLOOR)
    return kom * om * (c / reference) ** (exponent - 1)


def sediment_reach(text, peaks=None):
    """reach(days, compared=None): the least depth (m) any compound reaches into the sediment
    by diffusion in days, sqrt(D t / (1 + rho Kd)), with the water's diffusion coefficient
    (CofDifWatRef) and the sorption of the top of the sediment (Kd of sorption_coefficient at
    the first row of table SedimentProperties, at the water's peak concentration (peaks, of
    water_peaks) or the lower one compared); None where the input or the run lacks one of
    them. Under linear sorption an upper bound. The input is read once: the judge asks for
    every value it compares."""
    rows = [row.split() for row in table_rows(text, "SedimentProperties")]
    if not rows or "Rho" not in rows[0] or "CntOm" not in rows[0]:
        return None
    top = next((r for r in rows[1:] if len(r) == len(rows[0]) and to_float(r[0]) is not None),
               None)
    if top is None:
        return None
    rho, om = to_float(top[rows[0].index("Rho")]), to_float(top[rows[0].index("CntOm")])
    compounds = []
    for compound in (row.split()[0] for row in table_rows(text, "compounds")):
        if peaks and peaks.get(compound) == 0 and not linear_in_sediment(text, compound):
            continue  # the water never holds it: no front of it to resolve
        dif = to_float(keyword_value(text, "CofDifWatRef_" + compound) or "")
        exponent = freundlich_exponent(text, compound)
        compounds.append((compound, dif, linear_in_sediment(text, compound) or (
            exponent is not None and exponent > 1)))
    fixed = {}

    def reach(days, compared=None):
        depths = []
        for compound, dif, peak_only in compounds:
            # Only below an exponent of 1 does the concentration compared move the sorption.
            key = compound if peak_only or compound not in (compared or {}) else None
            if key is None or key not in fixed:
                kd = None if om is None else sorption_coefficient(text, compound, om, peaks,
                                                                  compared)
                if key is not None:
                    fixed[key] = kd
            else:
                kd = fixed[key]
            if None in (dif, kd, rho):
                return None
            depths.append(math.sqrt(dif * days / (1 + rho * kd / 1000)))
        return min(depths) if depths else None
    return reach


def reach_in_sediment(text, days=None, peaks=None):
    """The least depth (m) any compound can reach into the sediment over the run (or its
    first days): sediment_reach's."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    reach = sediment_reach(text, peaks)
    if reach is None or start is None or end is None:
        return None
    return reach((end - start).days + 1 if days is None else days)


def top_layer(text):
    """The thickness (m) of the top sediment layer, or None."""
    rows = table_rows(text, "SedimentProfile", 2)
    if not rows:
        return None
    return (to_float(rows[0].split()[0]) or 0.0) / max(1, int(rows[0].split()[1]))


def unresolved_top_layer(folder):
    """Why splitting the sediment's layers of the case run in folder must change the water's
    concentrations over the whole run, or None: the substance reaches less deep over the run
    than one and a half top layers (top_layer_spanned after its end), so that the top layer
    takes it up as one well-mixed box whose uptake goes with one over its thickness; halving
    it is no refinement the answer converges under."""
    text = read(folder / (RUN_ID + ".lmx"))
    top = top_layer(text)
    reach = reach_in_sediment(text, peaks=water_peaks(folder))
    if top is None or reach is None:
        return None
    if reach < TOP_LAYER_REACHES * top:
        return "the substance reaches %.3g m into the sediment, the top layer is %.3g m" % (
            reach, top)
    return None


def top_layer_spanned(folder):
    """spanned(compound, c): the moment from which the substance of the case run in folder
    reaches one and a half times through the top layer (the reach of sediment_reach grows
    with the square root of time), judged at the water concentration c of compound being
    compared; None (the function or the moment) where the input or the run lacks what it
    needs. Before it the top layer takes the substance up as a box whose uptake goes with one
    over its thickness, and a split twin differs by about the ratio of that thickness to the
    reach: by 30 % where the reach just spans it (KomSed 6.5e6, a top layer of 5e-5 m), by
    less than the twin's tolerance from one and a half times that reach. Under Freundlich
    sorption with an exponent below 1 the tail of a peak sorbs more strongly than the peak,
    and the front of that tail moves slower."""
    text = read(folder / (RUN_ID + ".lmx"))
    top = top_layer(text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    reach = sediment_reach(text, water_peaks(folder))
    if top is None or start is None or reach is None:
        return None

    def spanned(compound, c):
        one_day = reach(1.0, {compound: c})
        if not one_day:
            return None
        try:
            return start + datetime.timedelta(days=(TOP_LAYER_REACHES * top / one_day) ** 2)
        except OverflowError:  # (a tail sorbed so strongly that its front never gets there)
            return datetime.datetime.max
    return spanned


def judged_once_spanned(folder):
    """judged(date, name, x, y) of compare_out: whether the row is dated from when the
    substance reaches through the top layer at the larger of the two values compared (the
    weaker sorption where it grows as the concentration falls); None where that moment is
    not known."""
    spanned = top_layer_spanned(folder)
    if spanned is None:
        return None

    def judged(date, name, x, y):
        moment, at = parse_day(date), spanned(name.partition("_")[2], max(abs(x), abs(y)))
        # Where the reach is not known, as where the run's is not: every row.
        return at is None or moment is not None and moment >= at
    return judged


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
    if daily and weir_course(text):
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
            found[key] = [day_mean(column) for column in zip(*rows)]
    return found


def day_mean(hours):
    """The mean of a day's 24 hourly values, with what their rounding to the printed digits
    may have taken off it: the mean of their half units."""
    mean = Printed(sum(hours) / 24)
    mean.half = sum(half(v) for v in hours) / 24
    return mean


def compare_day_means(a, b, names, relative, judged=None, parting=None):
    """The first day mean of .out of b (names) that is not that of a, judged against the
    largest of its variable; only the days judged(day, name) admits where given, each value
    parting by parting(day, name) of the larger beside that where given; (verdict, number of
    values compared)."""
    means_a, means_b = day_means(a), day_means(b)
    tops, compared = {}, 0
    for (day, name), values in means_a.items():
        tops[name] = max([tops.get(name, 0.0)] + [abs(v) for v in values])
    for (day, name), values in sorted(means_a.items()):
        if not name.startswith(names) or (day, name) not in means_b:
            continue
        if judged is not None and not judged(day, name):
            continue
        share = parting(day, name) if parting is not None else 0.0
        for k, (x, y) in enumerate(zip(values, means_b[(day, name)])):
            compared += 1
            # Beside the tolerance, what the rounding to their printed digits may have taken
            # off either (an f-form's decimals are absolute: seed 35066 case 28, f14.8).
            if abs(y - x) > relative * tops[name] + 1.01 * (half(x) + half(y)) + 1e-12 + \
                    share * max(abs(x), abs(y)):
                return "%s, mean of %s, value %d: %.6g against %.6g" % (name, day, k + 1, y,
                                                                         x), compared
    return None, compared


def compare_xpo(a, b, relative, judged=None, until=None, parting=None):
    """The first TWA of a whole number of days at a time both runs print (the ends of days)
    where the .xpo files of a and b differ beyond relative of the largest of its column; only
    the TWAs judged(compound, first moment of its period) admits where given, and only those
    that end by until where given; each parting by parting(compound) of the larger beside
    that where given. The concentration at the moment is left out: where it moves fast it
    follows the water step, which daily input fixes at 600 s; a mean over whole days does
    not."""
    text = read(a / (RUN_ID + ".lmx"))
    periods = [p for _, p, _, _ in read_targets(text)]
    compounds = [row.split()[0] for row in table_rows(text, "compounds")]
    for path in sorted(a.glob(RUN_ID + "_*.xpo")):
        number = path.stem[len(RUN_ID) + 1:]
        compound = compounds[int(number) - 1] if number.isdigit() and \
            0 < int(number) <= len(compounds) else number
        rows_a = {date: values for _, date, values in read_xpo(path)[1]}
        rows_b = {date: values for _, date, values in read_xpo(b / path.name)[1]}
        columns = [t + 1 for t, p in enumerate(periods) if p >= 1 and p == round(p)]
        for c in columns:
            top = max([abs(v[c]) for v in rows_a.values() if len(v) > c] + [0.0])
            for date in sorted(set(rows_a) & set(rows_b)):
                moment = parse_day(date)
                if until is not None and (moment is None or moment > until):
                    continue
                if judged is not None and (moment is None or not judged(
                        compound, moment - datetime.timedelta(days=periods[c - 1]))):
                    continue
                x, y = rows_a[date], rows_b[date]
                share = parting(compound) if parting is not None else 0.0
                if len(x) > c and len(y) > c and abs(x[c] - y[c]) > relative * top + 1e-9 + \
                        share * max(abs(x[c]), abs(y[c])):
                    return "%s at %s, TWA-%sd: %.6g against %.6g" % (
                        path.name, date, fmt(periods[c - 1]), y[c], x[c])
    return None


# Transformation stops in water at or below 0 C (273.15 K) and goes on above it.
FREEZING = 273.15


def transformations_part(folder):
    """The start of the first day on which hourly and daily input transform otherwise, or None.
    The water transforms (and forms daughters) only above 0 C, and each step takes one
    temperature: an hour the record of the temperature file (.tem, hourly under either input)
    at its end, a day the mean of its 24 records (those of 01h00 to the next 00h00). Where the
    records of a day do not all lie on the side of 0 C that their mean lies on, one input
    transforms in hours the other does not (seed 34003 case 10, 24-Feb-1992: the water cools
    from 283.3 K at 01h00 to below 273.15 K from 05h00, the day's mean 272.3 K; the hourly
    input forms Met in its first four hours, the daily none), and the water and the sediment
    keep the difference in every compound after that."""
    days = {}
    for moment, values in tem_records(folder):
        day = (moment - datetime.timedelta(hours=1)).date()
        days.setdefault(day, []).append(values[0])
    for day, temperatures in sorted(days.items()):
        if len(temperatures) != 24:
            continue
        warm = sum(temperatures) / 24 > FREEZING
        if any((t > FREEZING) != warm for t in temperatures):
            return datetime.datetime.combine(day, datetime.time())
    return None


def depth_untied(folder):
    """(days, clean) of a run of hourly input in folder under a variable flow: the days (dates)
    on which the depth under daily input is not tied to its own, and the moment from which the
    water holds no concentration of those days (None where it is not known), or (set(), None).
    The hydrology's record of a shell step holds the depth at the start of its last sub-step,
    and daily input steps the hydrology once a day: the record at the end of day d holds the
    depth that day d - 1 left, and the replay moves the depth of day d from the record of day
    d - 1 to it, so day d follows the flows of days d - 2 and d - 1 (the first day the state of
    the start: seed 35052 case 9, a ZENTRO channel that starts at 0.853 m and runs at 1.6707 m
    from the first hour of hourly input, at 0.85305 m over the first day of daily input). A
    day is tied where the hourly run's depth stays the same from the start of the day before
    (the run's start for the first day) to the end of the day, within the twin's tolerance of
    the largest depth and the records' digits. Where it is not, the two hold other volumes, so
    other concentrations, which the water keeps until it has run the course's length at the
    flow and depth of the first record after the last such day (a pond keeps it)."""
    text = read(folder / (RUN_ID + ".lmx"))
    course = course_records(folder, text)
    if course is None:
        return set(), None
    length, _, records = course
    depths = {moment: state[1][0] for moment, state in records.items()}
    if not depths:
        return set(), None
    top = max(abs(d) for d, _ in depths.values())
    start = min(depths)
    untied = set()
    for day in sorted({(m - datetime.timedelta(seconds=1)).date() for m in depths if m > start}):
        begin = datetime.datetime.combine(day, datetime.time()) - datetime.timedelta(days=1)
        end = begin + datetime.timedelta(days=2)
        held = [depths[m] for m in depths if max(begin, start) <= m <= end]
        low, high = min(held), max(held)
        if high[0] - low[0] > DAILY_RELATIVE * top + high[1] + low[1]:
            untied.add(day)
    if not untied:
        return untied, None
    after = datetime.datetime.combine(max(untied), datetime.time()) + datetime.timedelta(days=1)
    later = [m for m in depths if m >= after]
    # Table WaterBody: Len NumSeg WidWatSys SloSidWatSys ...; a cross-section (W + s h) h.
    row = (table_rows(text, "WaterBody", 2) or [""])[0].split()
    width, slope = (to_float(w) for w in (row[2:4] if len(row) > 3 else (None, None)))
    if keyword_value(text, "OptWaterSystemType") == "Pond" or not later or None in (
            width, slope):
        return untied, None
    flows, state = records[min(later)]
    depth, flow = state[0][0], flows[-1][0]
    if flow <= 0:
        return untied, None
    return untied, after + datetime.timedelta(
        seconds=length * (width + slope * depth) * depth / flow)


# The hydrology step of daily input (s).
DAY_SECONDS = 86400.0


def crest_flow(head, width):
    """The outflow over a pond's crest (m3.s-1) at the head over it (m): 1.7 b h^1.5, none
    below the crest."""
    return 1.7 * width * math.sqrt(head) * head if head > 0 else 0.0


def crest_pond(text):
    """(crest height, crest width, storage B x Len (m2)) of a ZENTRO pond under a variable flow,
    or None. Its hydrology moves the head h over the crest in each step by dt (q - W(h)) /
    (B Len), with the inflow q, the outflow W(h) over the crest at the head the step starts
    from, and the surface width B of the depth the pond starts at (the crest height and the
    head that passes the base flow QBasPndInp, (q / 1.7 b)^(2/3)), which the hydrology keeps."""
    if keyword_value(text, "CallingProgram") != "ZENTRO" or keyword_value(
            text, "OptWaterSystemType") != "Pond" or keyword_value(text, "OptFloWat") != "Variable":
        return None
    row = (table_rows(text, "WaterBody", 2) or [""])[0].split()
    length, width, slope = (to_float(w) for w in (row[0:1] + row[2:4] if len(row) > 3 else
                                                  (None, None, None)))
    crest, crest_width, base = (to_float(keyword_value(text, key) or "") for key in (
        "HgtCrePnd", "WidCrePnd", "QBasPndInp"))
    if None in (length, width, slope, crest, crest_width, base) or crest_width <= 0:
        return None
    head = (base / DAY_SECONDS / (1.7 * crest_width)) ** (2.0 / 3.0)
    return crest, crest_width, trapezium(crest + head, width, slope)[1] * length


def crest_pond_sub_steps(head, inflow, crest_width, storage, dt=DAY_SECONDS):
    """The equal sub-steps of a crest pond's step of dt (s) from the head over the crest (m)
    under the inflow (m3.s-1). The step multiplies a departure from the head that passes the
    inflow, (q / 1.7 b)^(2/3), by 1 - dt k, k = 1.5 x 1.7 b sqrt(h) / (B Len) at the larger h
    of that head and the one it starts from: while dt k < 2 the departure shrinks and the step
    is one; else the fewest n with dt / n x k <= 1, each of which keeps the head on its side."""
    highest = max(head, (inflow / (1.7 * crest_width)) ** (2.0 / 3.0) if inflow > 0 else 0.0)
    if highest <= 0 or storage <= 0:
        return 1
    damping = dt * 1.5 * 1.7 * crest_width * math.sqrt(highest) / storage
    return 1 if damping < 2 else math.ceil(damping)


def crest_pond_step(head, outflow, inflow, crest_width, storage, steps, dt=DAY_SECONDS):
    """The head over the crest (m) after a crest pond's step of dt (s) in steps equal
    sub-steps, from the head and the outflow (m3.s-1) it starts from: each moves the head by
    dt / steps (q - outflow) / storage, and the outflow follows the head over the crest."""
    for _ in range(steps):
        head += dt / steps * (inflow - outflow) / storage
        outflow = crest_flow(head, crest_width)
    return head


def daily_pond_fault(folder):
    """Where the run in folder of a ZENTRO pond under daily input leaves its pond's step, or
    None. Daily input steps the hydrology once a day, so each record of the hydrology file
    follows from the one before by the pond's step (crest_pond, crest_pond_step, in the
    sub-steps crest_pond_sub_steps gives at the record's digits), and each record's outflow is
    the crest's at its depth. A day's step that swings the head about the one that passes the
    inflow is divided, so the pond holds that head (seed 35071 case 11: a head of 0.00968 m
    over a crest 0.3442 m wide passes 48.15 m3.d-1 over 666 m2, where one step multiplies a
    departure by -10.2; taken whole, the round-off swung the pond below the crest within days,
    to 1.4182 m while hourly input holds 1.6447 m)."""
    text = read(folder / (RUN_ID + ".lmx"))
    pond = crest_pond(text)
    course = course_records(folder, text) if pond is not None else None
    if keyword_value(text, "OptInp") != "Daily" or course is None:
        return None
    crest, width, storage = pond
    records = sorted(course[2].items())
    rate = DAY_SECONDS / storage
    for k, (moment, (flows, depths)) in enumerate(records):
        (inflow, inflow_half), (outflow, _) = flows[0], flows[-1]
        # A g-form prints the digits of any value but 0, which is exact.
        outflow_half = half(outflow) if outflow != 0 else 0.0
        depth, depth_half = depths[0]
        low = crest_flow(depth - depth_half - crest, width)
        high = crest_flow(depth + depth_half - crest, width)
        if not low - outflow_half <= outflow <= high + outflow_half:
            return "pond's outflow at %s: %.6g where its depth %.6g passes %.6g" % (
                moment.strftime("%d-%b-%Y"), outflow, depth, crest_flow(depth - crest, width))
        if k == 0:
            continue
        flows_before, depths_before = records[k - 1][1]
        out_before = flows_before[-1][0]
        out_before_half = half(out_before) if out_before != 0 else 0.0
        depth_before, depth_before_half = depths_before[0]
        # The sub-steps grow with the head and the inflow: those of the ends of their digits.
        fewest, most = (crest_pond_sub_steps(depth_before - crest + sign * depth_before_half,
                                             inflow + sign * inflow_half, width, storage)
                        for sign in (-1, 1))
        # Each sub-step passes a departure on by a factor within 0 and 1, and the first
        # takes the outflow the step starts from: the digits move the head by no more than
        # those of a single step.
        tolerance = depth_before_half + depth_half + rate * (
            inflow_half + out_before_half) + 1e-12
        expected = [crest + crest_pond_step(depth_before - crest, out_before, inflow, width,
                                            storage, n) for n in range(fewest, most + 1)]
        if all(abs(depth - e) > tolerance for e in expected):
            return "pond's depth at %s: %.6g against %.6g from the day before" % (
                moment.strftime("%d-%b-%Y"), depth, expected[0])
    return None


# The gas constant (J.mol-1.K-1).
GAS_CONSTANT = 8.314


def first_day_factors(folder):
    """({(compound, what): factor}, the first day's mean temperature) of the rates of the
    water of water that starts with substance (ConSysWatIni), or None: each step takes one
    temperature (an hour the record at its end, a day the mean of its 24), and the rates of
    the water go with it by their molar enthalpies: a transformation's by MolEntTraWat, a
    volatilisation's by the Henry coefficient's, MolEntVap - MolEntSlb. The factor is the
    largest ratio of the rate at an hour of the first day to that at the day's mean, either way
    (what is "transformation" or "Henry coefficient"); compounds in the order of table
    compounds."""
    text = read(folder / (RUN_ID + ".lmx"))
    if (to_float(keyword_value(text, "ConSysWatIni") or "0") or 0.0) <= 0:
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    if start is None:
        return None
    hours = [values[0] for moment, values in tem_records(folder)
             if start < moment <= start + datetime.timedelta(days=1)]
    if len(hours) != 24:
        return None
    mean = sum(hours) / 24

    def enthalpy(key, compound):
        return to_float(keyword_value(text, "%s_%s" % (key, compound)) or "0") or 0.0
    factors = {}
    for compound in (row.split()[0] for row in table_rows(text, "compounds")):
        for what, kj in (("transformation", enthalpy("MolEntTraWat", compound)),
                         ("Henry coefficient", enthalpy("MolEntVap", compound) -
                          enthalpy("MolEntSlb", compound))):
            ratios = [math.exp(kj * 1000 / GAS_CONSTANT * (1 / mean - 1 / t))
                      for t in (min(hours), max(hours))]
            factors[(compound, what)] = max(max(ratios), 1 / min(ratios))
    return factors, mean


def start_parts(folder):
    """Why the first day's concentrations of hourly and daily input are not tied, or None.
    Water that starts with substance (ConSysWatIni) loses it in the first hours where it
    transforms, flows out or volatilises fast, at the temperatures of those hours under hourly
    input and at the day's mean under daily input (first_day_factors); where a rate at an hour
    of the first day lies beyond the twin's tolerance of that at the day's mean, so may that
    day's concentrations and the TWAs over it (seed 35032 case 20: DT50 0.01 d and 91.2 kJ/mol,
    the first hour at 278.34 K, the day's mean 276.69 K, 6.61e-5 against 4.34e-5 g.m-3; seed
    35052 case 6: Met's Henry coefficient at 95 + 59.38 kJ/mol, the first hours at 291.8 K to
    289 K, the day's mean 284 K, its TWA-14d 2.938e-7 against 2.746e-7 g.m-3)."""
    found = first_day_factors(folder)
    if found is None:
        return None
    factors, mean = found
    for (compound, what), factor in factors.items():
        if factor - 1 > DAILY_RELATIVE:
            return ("the %s of %s differs by a factor %.3g between an hour of the first "
                    "day and the day's mean %.2f K" % (what, compound, factor, mean))
    return None


def start_daughters(folder):
    """{compound: factor, or None}: the daughters of water that starts with substance whose
    first day forms them otherwise under the two inputs, and how far they may part after it.
    A compound whose transformation parts on the first day (start_parts) forms its daughters
    (FraPrtDauWat) in another mass that day, and the water layer keeps them beyond it: on its
    macrophytes and in the sediment, which the flow does not carry off
    (seed 35112 case 24: the first day forms 1.806e-4 g of Met in the water under hourly input,
    1.561e-4 g under daily input, 1.157 times; the water keeps Met on its macrophytes, and
    its day means part by 1.14 times on every day after). What the first day formed is at most
    the factor of the parent's rates (its transformation's times its Henry coefficient's: the
    share it transforms lies between them), and what is formed later alike: a later day mean x
    of a daughter may part by (factor - 1) x, and so may its own daughters (either table). A
    daughter whose own rates part on the first day too keeps a share of it that no factor
    bounds (exp(-K) against exp(-f K) as K grows): None, its concentrations are not judged
    after the first day."""
    found = first_day_factors(folder)
    if found is None:
        return {}
    factors = found[0]
    text = read(folder / (RUN_ID + ".lmx"))

    def own(compound):
        return max(factors.get((compound, "transformation"), 1.0),
                   factors.get((compound, "Henry coefficient"), 1.0))

    formed = {}
    for table in DAUGHTER_TABLES:
        for row in table_rows(text, table):
            m = re.match(r"\s*(\S+)\s+(\S+)\s*->\s*(\S+)", row)
            if m and (to_float(m.group(1)) or 0.0) > 0:
                formed.setdefault(m.group(2), set()).add((table, m.group(3)))
    bounds = {}
    for parent in (row.split()[0] for row in table_rows(text, "compounds")):
        if factors.get((parent, "transformation"), 1.0) - 1 <= DAILY_RELATIVE:
            continue
        factor = factors[(parent, "transformation")] * factors.get(
            (parent, "Henry coefficient"), 1.0)
        stack, seen = [(d, factor) for table, d in formed.get(parent, ())
                       if table == "FraPrtDauWat"], set()
        while stack:
            daughter, bound = stack.pop()
            if own(daughter) - 1 > DAILY_RELATIVE:
                bound = None
            if (daughter, bound) in seen:
                continue
            seen.add((daughter, bound))
            if bound is None or daughter in bounds and bounds[daughter] is None:
                bounds[daughter] = None
            else:
                bounds[daughter] = max(bounds.get(daughter, 1.0), bound)
            stack.extend((d, bound) for _, d in formed.get(daughter, ()))
    return bounds


def warning_kinds(folder):
    """The kinds of balance warnings of a run (a thinner layer may warn of its step, rightly)."""
    return {classify(line) for line in read(folder / (RUN_ID + ".WRN")).split("\n")
            if "Mass balance error" in line or "not consistent" in line}


def sediment_start(folder):
    """The mass in the sediment at the start of the run per compound (g, .sum's first annual
    row)."""
    return {compound: rows[0][1].get("AmaIniSed") for (kind, compound), rows in
            annual_balances(folder).items() if kind == "sediment" and rows}


def other_start(first, second):
    """Where a split twin's sediment starts from another mass than the case's, why: table
    CntSysSedIni is interpolated at the layers' centres, and the halves' centres may fall
    on a peak the case's centres straddle (seed 31008 case 4: 0.0926 g against 346.8 g); a
    twin of another start is no twin."""
    masses = sediment_start(second)
    for compound, a in sorted(sediment_start(first).items()):
        b = masses.get(compound)
        if a is None or b is None:
            continue
        # f10.4 of both, and 1 % for what the centres' interpolation moves otherwise.
        if abs(a - b) > 2 * 5e-5 + 0.01 * max(abs(a), abs(b)):
            return ("its sediment starts from another mass of %s (%.4f g, the case %.4f g): "
                    "table CntSysSedIni is interpolated at other layer centres" % (compound, b, a))
    return None


def twin_not_judged(kind, second, first=None):
    """Why the twin says nothing of the case (its folder first), or None. A split twin whose
    sediment starts from another mass is none (other_start). The twin under the other input step
    steps otherwise (daily input: water steps of 600 s, the hydrology a day): a negative
    concentration there is a step too long for that twin (its advice is the model's to give,
    and judged in cases of their own), not a disagreement. So is a split twin's negative
    concentration that comes with step advice: its thinner layers take the case's steps of the
    input, which may be too long for them."""
    error = read(second / (RUN_ID + ".ERR"))
    if kind == "split" and first is not None and (second / "limnex.ok").exists():
        other = other_start(first, second)
        if other:
            return other
    # Layers split thinner than a fixed step (daily input) allows: the model asks for
    # thicker ones, rightly.
    if kind == "split" and "use thicker layers" in error and "should not occur" not in error:
        return "stops: " + classify(error)
    # A pond whose seepage a day's step cannot follow: the model names the hourly input.
    if kind == "daily" and "or take OptInp Hourly" in error and "should not occur" not in error:
        return "stops: " + classify(error)
    if (second / "limnex.ok").exists() or "Negative concentration" not in error or \
            "should not occur" in error:
        return None
    if kind == "daily" or kind == "split" and STEP_ADVICE.search(error):
        return "stops: " + classify(error)
    return None


def twin_notes(kind, first):
    """What the twin of kind leaves unjudged of the case in folder first, or None."""
    if kind != "daily":
        return None
    notes = [judged_after_ramps(first)[2]]
    daily = keyword_value(read(first / (RUN_ID + ".lmx")), "OptInp") == "Daily"
    untied, clean = (set(), None) if daily else depth_untied(first)
    if untied:
        notes.append("depth judged from %s, concentrations %s: the daily hydrology's depth lags "
                     "a day behind" % ((max(untied) + datetime.timedelta(days=1)).strftime(
                         "%d-%b-%Y"), "from " + clean.strftime("%d-%b-%Y-%Hh%M") if clean else
                                       "not at all"))
    started = start_parts(first)
    if started:
        notes.append("concentrations judged from the second day: " + started)
    formed = start_daughters(first)
    if formed:
        notes.append("daughters formed otherwise on the first day: " + ", ".join(
            "%s %s" % (compound, "not judged after it" if bound is None else
                       "within %.3g times" % bound) for compound, bound in sorted(
                           formed.items())))
    parted = transformations_part(first)
    if parted:
        notes.append("concentrations judged before %s: the water passes 0 C within that day" %
                     parted.strftime("%d-%b-%Y"))
    return "; ".join(n for n in notes if n) or None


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
        if unresolved_top_layer(first):
            return None
        found = compare_out(first, second, ("ConLiqWatLay", "ConLiqWatNLAvg"), relative=0.15,
                            judged=judged_once_spanned(first))
        return "twin split: " + found if found else None
    if kind == "scaled":
        found = compare_out(first, second, ("Con", "Cnt"), factor=10.0, relative=3e-3)
        return "twin scaled by 10: " + found if found else None
    if kind == "daily":
        # The loading files' first shell step is ramped from zero: the two inputs take in
        # different parts of the first day's load, and the water keeps the difference until
        # it has left.
        judged_day, judged_twa, _ = judged_after_ramps(first)
        # Days from one on which the two inputs transform otherwise keep the difference.
        parted = transformations_part(first)

        # Days whose depth daily input does not tie to hourly input's, and their water.
        hourly, daily = hourly_and_daily(first, second)
        untied, clean = depth_untied(hourly)
        # A pond's daily records follow its step from day to day.
        wrong = daily_pond_fault(daily)
        if wrong:
            return "twin daily: " + wrong
        # The first day's water at the first hours' temperatures, or the day's mean.
        begun = parse_day(keyword_value(read(hourly / (RUN_ID + ".lmx")), "TimStart") or "")
        if begun is not None and start_parts(hourly):
            begun += datetime.timedelta(days=1)
        # Daughters the first day formed otherwise, kept by the water layer after it.
        formed = start_daughters(hourly)

        def parting(compound):
            return (formed.get(compound) or 1.0) - 1.0

        def judged_water(moment):
            return moment is not None and (begun is None or moment >= begun) and (
                not untied or clean is not None and moment >= clean)

        def judged_before(day, name):
            moment = parse_day(day)
            if moment is None or moment.date() in untied:
                return False
            return judged_day(day, name) and ("_" not in name or judged_water(moment) and (
                parted is None or moment < parted) and formed.get(
                    name.split("_", 1)[1], 1.0) is not None)

        def judged_period(compound, moment):
            return judged_twa(compound, moment) and judged_water(moment) and formed.get(
                compound, 1.0) is not None
        found = compare_lateral(first, second)
        found = found or compare_day_means(
            first, second, DAILY_AGREE, DAILY_RELATIVE, judged_before,
            lambda day, name: parting(name.split("_", 1)[1]) if "_" in name else 0.0)[0]
        found = found or compare_xpo(first, second, DAILY_RELATIVE, judged_period, parted,
                                     parting)
        return "twin daily: " + found if found else None
    if kind == "mirrored":
        found = compare_out(first, second, ("ConLiqWatLay", "ConLiqWatNLAvg", "DepWat"),
                            relative=3e-3, mirror=True)
        return "twin mirrored: " + found if found else None
    return None


# The files of each kind of twin of a case's files, None where it does not apply.
TWIN_FILES = {"split": split_files, "scaled": lambda files: scaled_files(files, 10.0),
              "mirrored": mirrored_files, "daily": daily_files}


def twins_of(case):
    """The twins run beside a case that completes: (kind, files) of those that apply."""
    rng = random.Random("twins %d:%d" % (case["seed"], case["number"]))
    if case["base"] == "stagnant" or ("twins" not in case and rng.random() >= TWIN_CHANCE):
        return []
    kinds = [(kind, twin(case["files"])) for kind, twin in TWIN_FILES.items()]
    kinds = [(kind, files) for kind, files in kinds if files is not None]
    if "twins" in case:
        return [(kind, files) for kind, files in kinds if kind in case["twins"]]
    return [rng.choice(kinds)] if kinds else []
