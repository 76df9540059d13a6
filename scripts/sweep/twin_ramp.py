"""The first shell step of the loading files under hourly and daily input. The model takes the
first value of every mass flux as zero and ramps each flux linearly from the previous record to
the next over a shell step, taken at the start of each water step; so a constant load enters
the first hour, or the first day, at part of its rate, and the two inputs differ by the first
day's part."""

import datetime

from .lmx import RUN_ID, daughter_pairs, half, keyword_value, parse_day, read, table_rows, to_float
from .outputs import read_out

# The water layer's terms that the loading files' mass enters by.
LATERAL_TERMS = ("AmaDraWatLay", "AmaRnoWatLay")
# The loading files that carry mass.
MASS_FILES = (".q2l", ".m2l", ".r2l", ".k2l")
# Daily input fixes the water step at 600 s.
DAILY_WATER_STEPS = 144


def ramp_share(steps):
    """The part of a shell step's rate that a flux ramped from zero delivers over it, taken at
    the start of each of steps equal water steps: (0 + 1 + ... + steps - 1) / steps ** 2."""
    return (steps - 1) / (2.0 * steps)


def first_day_shares():
    """(least, most) of the rate of a whole day that a constant load delivers on the first
    day under hourly input, as parts of what it delivers then under daily input. Hourly input
    ramps the first hour only, over its water steps (one or more): 23 hours and a ramp share
    of at least 0 and below a half; daily input ramps the whole day over its 144 steps."""
    daily = ramp_share(DAILY_WATER_STEPS)
    return 23.0 / 24 / daily, 23.5 / 24 / daily


def day_totals(folder, terms):
    """The rows of .out of the terms (masses per print interval) summed over whole days:
    {(day, name): [(total, half units of the digits summed)]}; a day printed per hour needs
    its 24 hours, a day printed as one row (at noon) is that row."""
    hours, found = {}, {}
    for (date, name), values in read_out(folder).items():
        moment = parse_day(date)
        if moment is None or None in values or name.partition("_")[0] not in terms:
            continue
        if moment.minute == 30:
            hours.setdefault((date[:11], name), []).append(values)
        elif moment.hour == 12 and moment.minute == 0:
            found[(date[:11], name)] = [(v, half(v)) for v in values]
    for key, rows in hours.items():
        if len(rows) == 24 and len({len(r) for r in rows}) == 1:
            found[key] = [(sum(column), sum(half(v) for v in column)) for column in zip(*rows)]
    return found


def hourly_and_daily(a, b):
    """(folder of hourly input, folder of daily input) of the two runs a and b."""
    daily = keyword_value(read(a / (RUN_ID + ".lmx")), "OptInp") == "Daily"
    return (b, a) if daily else (a, b)


def compare_lateral(a, b, relative=2e-3):
    """The first day's total of a lateral term of the loading files in .out of the daily run
    of a and b that is not what the ramps give against the hourly run's: on the first day of
    the run a part of first_day_shares, on later days the same. Judged against the largest
    total of its variable, and the digits the rows were printed with."""
    hourly, daily = hourly_and_daily(a, b)
    start = parse_day(keyword_value(read(hourly / (RUN_ID + ".lmx")), "TimStart") or "")
    totals_h, totals_d = day_totals(hourly, LATERAL_TERMS), day_totals(daily, LATERAL_TERMS)
    tops = {}
    for (day, name), values in totals_h.items():
        tops[name] = max([tops.get(name, 0.0)] + [abs(v) for v, _ in values])
    least, most = first_day_shares()
    for (day, name), values in sorted(totals_h.items()):
        if (day, name) not in totals_d:
            continue
        first = start is not None and parse_day(day) == start
        for k, ((x, hx), (y, hy)) in enumerate(zip(values, totals_d[(day, name)])):
            low, high = (x / most, x / least) if first else (x, x)
            low, high = min(low, high), max(low, high)
            allowed = relative * tops[name] + hx + hy + 1e-12
            if not low - allowed <= y <= high + allowed:
                return "%s, total of %s, value %d: %.6g against %.6g%s (hourly input %.6g)" % (
                    name, day, k + 1, y, low, "" if low == high else " to %.6g" % high, x)
    return None


def fed_compounds(folder):
    """The compounds that the loading files' mass reaches in the run in folder: those whose
    lateral terms in .out are not all zero (every compound where .out prints none of those
    terms and a loading file lies beside the input), and their daughters, theirs and so on."""
    text = read(folder / (RUN_ID + ".lmx"))
    compounds = [row.split()[0] for row in table_rows(text, "compounds")]
    fed, printed = set(), False
    for (_, name), values in read_out(folder).items():
        term, _, compound = name.partition("_")
        if term in LATERAL_TERMS:
            printed = True
            if any(v for v in values if v is not None):
                fed.add(compound)
    if not printed and any(path.suffix in MASS_FILES for path in folder.iterdir()):
        fed = set(compounds)
    daughters = daughter_pairs(text)
    grown = True
    while grown:
        grown = False
        for parent, daughter in daughters:
            if parent in fed and daughter not in fed:
                fed.add(daughter)
                grown = True
    return fed


def clean_from(text):
    """The moment from which the water no longer holds what the first day's ramps brought
    in: in a course of constant flow one day and the time the water takes to run its length
    (length over velocity) after the start; None where that never comes or is not known (a
    pond keeps its water, a variable flow gives no one time)."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    if start is None or keyword_value(text, "OptWaterSystemType") == "Pond" or \
            keyword_value(text, "OptFloWat") != "Constant":
        return None
    rows = table_rows(text, "WaterBody", 2)
    length = to_float(rows[0].split()[0]) if rows else None
    velocity = abs(to_float(keyword_value(text, "VelWatFlwBas") or "0") or 0.0)
    if not length or not velocity:
        return None
    return start + datetime.timedelta(days=1 + length / velocity)


def judged_after_ramps(folder):
    """(judged_day(day, name), judged_twa(compound, first moment), note) for the run in
    folder: a fed compound's day means and TWAs are judged only from clean_from; note says
    what is left out, or None."""
    text = read(folder / (RUN_ID + ".lmx"))
    fed, since = fed_compounds(folder), clean_from(text)

    def judged_twa(compound, moment):
        return compound not in fed or since is not None and moment >= since

    def judged_day(day, name):
        moment = parse_day(day)
        return moment is not None and judged_twa(name.partition("_")[2], moment)
    note = None
    if fed:
        names = ", ".join(sorted(fed))
        note = ("concentrations of %s fed by loading files judged from %s" % (
            names, since.strftime("%d-%b-%Y-%Hh%M")) if since else
                "concentrations of %s fed by loading files not judged: the water keeps the "
                "first day's load" % names)
    return judged_day, judged_twa, note
