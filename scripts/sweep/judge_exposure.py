"""Judging the exposure block of .sum (ZENTRO): the annual maxima of the water, the PECs after
the global maximum and the moving-window TWAs of water and sediment, against the run's
period and the concentrations .out prints of the exposure segment."""

import datetime
import re

from .lmx import RUN_ID, half, keyword_value, parse_day, printed, read, table_rows, to_float
from .judge_out import out_lines, out_number
from .judge_sum import month_start

WINDOWS = (1, 2, 4, 7, 14, 21, 28, 42, 50, 100)
# Four significant digits (the value texts of the block, e12.4 of .out).
PRINTED = 1e-3


def value_of(text):
    """The number of a value text ("< 1e-6" is below it: 0), or None."""
    return 0.0 if text.startswith("<") else to_float(text)


def beyond(text, expected, allowed):
    """Whether the value text lies further than allowed from expected. Asterisks are no
    number: the check of asterisks names them."""
    value = value_of(text)
    return value is not None and abs(value - expected) > allowed


def exposure_tables(folder):
    """The tables of the exposure block: {(kind, compound): [(label, value text, date text,
    day ordinal text)]}, kind "annual", "PECsw", "TWAECsw", "PECsed" or "TWAECsed"; a dash row
    holds None for value, date and ordinal."""
    found, key, block = {}, None, False
    titles = ((r"Annual maximum exposure concentrations in water layer of substance: (\S+)",
               "annual"), (r"PEC in water layer of substance: (\S+)", "PECsw"),
              (r"Maximum Time Weighted Averaged Exposure Concentrations substance: (\S+)",
               "TWAECsw"), (r"PEC in sediment of substance: (\S+)", "PECsed"),
              (r"Maximum Time Weighted Averaged Exposure Content substance: (\S+)", "TWAECsed"))
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        if "LIMNEX REPORT: Exposure in Waterbody" in line:
            block = not line.startswith("* End")
            continue
        if not block:
            continue
        if line.startswith("* Table:"):
            key = next(((kind, m.group(1)) for pattern, kind in titles
                        for m in [re.search(pattern, line)] if m), ("unknown", line))
            found.setdefault(key, [])
            continue
        if not key or line.startswith("*") or not line.strip():
            continue
        m = re.match(r"(\d{4}|Global max|\(incl\. suspend\.solids|PECsw_2 days|\w+)\s+(.*)$",
                     line.strip())
        if not m:
            continue
        label, rest = m.groups()
        words = rest.rstrip(")").split()
        if words and words[0] == "-":
            found[key].append((label, None, None, None))
        elif len(words) >= 3:
            value = " ".join(words[:-2])
            found[key].append((label, value, words[-2], words[-1]))
        elif label.startswith("PECsw") and words == ["-", "-"]:
            found[key].append((label, None, None, None))
    return found


def ordinal(moment, start):
    """The day ordinal of a moment: 1 on the first simulated day."""
    return (moment.date() - start.date()).days + 1


def exposure_column(folder):
    """Which of .out's printed segments is the exposure segment (the one the block names,
    "In segment from A to B m"), as an index into a row's values, or None where .out prints
    no distance within it (OptOutputDistances may leave it out)."""
    bounds = re.search(r"In segment from\s+(\S+)\s+to\s+(\S+)\s+m",
                       read(folder / (RUN_ID + ".sum")))
    lines = out_lines(folder)
    for line in lines:
        words = line.split()
        if len(words) >= 3 and words[1] == "X":
            distances = [to_float(w) for w in words[2:]]
            break
    else:
        distances = []
    if bounds is None or not distances or None in distances:
        return None
    low, high = float(bounds.group(1)), float(bounds.group(2))
    inside = [k for k, x in enumerate(distances) if low - 5e-3 <= x <= high + 5e-3]
    return inside[-1] if inside else None


def out_series(folder, label):
    """The exposure segment's values of a per-segment variable of .out: [(date text, moment,
    value)] in file order; none where .out does not print that segment."""
    found = []
    column = exposure_column(folder)
    if column is None:
        return found
    number = out_number(folder)
    for line in out_lines(folder):
        words = line.split()
        if len(words) >= 4 and words[2] == label and len(words) > 3 + column:
            moment, value = parse_day(words[1]), number(words[3 + column])
            if moment is not None and value is not None:
                found.append((words[1], moment, value))
    return found


def hourly(series, start, run_end, stamp):
    """The series where it holds every hour of the run (dated at the hour's end, or at its
    middle for interval means, stamp the half hour), else None."""
    hours = int(round((run_end - start).total_seconds() / 3600))
    moments = [start + datetime.timedelta(hours=k + 1) - stamp for k in range(hours)]
    by = {m: v for _, m, v in series}
    if hours < 1 or any(m not in by for m in moments):
        return None
    return [by[m] for m in moments]


def samples_per_hour(text, medium="Wat"):
    """The fewest water steps (or sediment steps, medium "Sed") an hour can hold: 6 under
    daily input (600 s), those of the input, or under Calc those of its longest step; None
    where not known."""
    if keyword_value(text, "OptInp") == "Daily":
        return 6
    step = to_float(keyword_value(text, ("TimStp" if keyword_value(
        text, "OptTimStp") == "Input" else "MaxTimStp") + medium) or "")
    return max(1, int(3600 // step)) if step and step > 0 else None


def initial_contents(text):
    """(least, most) the target layer's content (g.kg-1) can start from: between the smallest
    and largest of table CntSysSedIni (mg.kg-1)."""
    values = [to_float(w) for row in table_rows(text, "CntSysSedIni")
              for w in row.split()[1:2]]
    values = [v / 1000 for v in values if v is not None] or [0.0]
    return min(values), max(values)


def sediment_moves(means, initial, samples):
    """How far the model's hourly means of the target layer's content may lie from .out's
    (means): the model takes the plain mean of the content after the latest sediment step at
    the ends of the hour's water steps, .out the mean over the hour; for a content that moves
    monotonically within the hour they differ by at most its change over the distinct
    samples. The change within hour k is bounded by the means around it, |m(k+1) - m(k)| +
    |m(k) - m(k-1)| (where the content moves monotonically over the three hours, the first
    hour's mean before lies below the hour's start and the next after its end); the first
    hour's from its initial content (initial, least and most), the last hour's as twice its
    step from the hour before (a change that does not grow from one hour to the next)."""
    moves = []
    for k, m in enumerate(means):
        if k == 0:
            before = max(abs(m - c) for c in initial)
        else:
            before = abs(m - means[k - 1])
        after = abs(means[k + 1] - m) if k + 1 < len(means) else before
        moves.append((before + after) / samples)
    return moves


def check_dated_row(where, date, day, start, run_end):
    """A row's date lies in the run (a peak may be its start) and its day ordinal is that
    date's."""
    moment = parse_day(date or "")
    if moment is None or not start <= moment <= run_end:
        return "%s is dated %s, not within the run" % (where, date)
    if to_float(day or "") != ordinal(moment, start):
        return "%s: day ordinal %s for %s" % (where, day, date)
    return None


def check_exposure_block(folder, text):
    """The exposure block of a ZENTRO run: its annual maxima, one per year of the run, each
    dated in its year; the global maximum and the PECs N days after it, dated N days later,
    within the run or written as dashes; the moving-window TWAs, one where the run holds the
    window, dated within it; against .out's concentrations of the exposure segment where it
    prints them every hour."""
    tables = exposure_tables(folder)
    if not tables:
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    hours = int(round((run_end - start).total_seconds() / 3600))
    name = RUN_ID + ".sum"
    for (kind, compound), rows in sorted(tables.items()):
        where = "%s: %s of %s" % (name, kind, compound)
        if kind == "unknown":
            return "%s: a table of the exposure block not known: %s" % (name, compound)
        current = hourly(out_series(folder, "ConLiqWatLayCur_" + compound), start, run_end,
                         datetime.timedelta(0))
        # What the rounding of .out's values may have taken off any of them (ug.L-1); an
        # f-form's decimals are absolute.
        coarse = 1000 * max([half(c) for c in current or []] + [0.0])
        if kind == "annual":
            years = [str(y) for y in range(start.year, (run_end - datetime.timedelta(
                seconds=1)).year + 1)]
            if [r[0] for r in rows] != years:
                return "%s: rows of %s, the run's years %s" % (where, " ".join(
                    r[0] for r in rows), " ".join(years))
            for year, value, date, day in rows:
                found = check_dated_row("%s in %s" % (where, year), date, day, start, run_end)
                if found:
                    return found
                moment = parse_day(date)
                # The step that ends at midnight on 1 January counts for the new year.
                if (moment - datetime.timedelta(seconds=1)).year != int(year) and not (
                        moment == datetime.datetime(int(year), 1, 1)):
                    return "%s in %s is dated %s" % (where, year, date)
                if current is not None:
                    # The step that ends at midnight on 1 January counts for the new year.
                    held = [1000 * c for k, c in enumerate(current)
                            if (start + datetime.timedelta(hours=k + 1)).year == int(year)]
                    top = max(held) if held else 0.0
                    if beyond(value, top, PRINTED * top + coarse + 1e-6):
                        return "%s in %s is %s; .out's largest is %.4g" % (where, year, value,
                                                                          top)
            continue
        labelled = {label: (value, date, day) for label, value, date, day in rows}
        if kind in ("PECsw", "PECsed"):
            top = labelled.get("Global max")
            if not top or top[1] is None:
                return "%s: no global maximum" % where
            found = check_dated_row(where + " Global max", top[1], top[2], start, run_end)
            if found:
                return found
            peak = parse_day(top[1])
            if kind == "PECsw" and current is not None:
                highest = max(current)
                if beyond(top[0], 1000 * highest, PRINTED * 1000 * highest + coarse + 1e-6):
                    return "%s: Global max %s; .out's largest is %.4g" % (where, top[0],
                                                                          1000 * highest)
            pecs = [r for r in rows if r[0] not in ("Global max", "(incl. suspend.solids")]
            if len(pecs) != len(WINDOWS):
                return "%s: %d rows after the global maximum" % (where, len(pecs))
            for n, (label, value, date, day) in zip(WINDOWS, pecs):
                moment = peak + datetime.timedelta(days=n)
                if moment > run_end:
                    if value is not None:
                        return "%s: %s is dated %s, after the run" % (where, label, date)
                    continue
                if value is None:
                    return "%s: %s is a dash, its moment %s lies in the run" % (
                        where, label, moment.strftime("%d-%b-%Y-%Hh%M"))
                found = check_dated_row("%s %s" % (where, label), date, day, start, run_end)
                if found:
                    return found
                if parse_day(date) != moment:
                    return "%s: %s is dated %s, %d days after %s" % (where, label, date, n,
                                                                      top[1])
                if kind == "PECsw" and current is not None:
                    k = int(round((moment - start).total_seconds() / 3600)) - 1
                    held = 1000 * current[k]
                    if beyond(value, held, PRINTED * held + coarse + 1e-6):
                        return "%s: %s is %s; .out prints %.4g at %s" % (where, label, value,
                                                                        held, date)
            continue
        # The moving-window TWAs: the largest mean of 24 N hourly means whose oldest is above
        # zero, dated at the window's end.
        means = hourly(out_series(folder, ("ConLiqWatLay_" if kind == "TWAECsw" else
                                           "CntSedTgt_") + compound),
                       start, run_end, datetime.timedelta(minutes=30))
        scale = 1000.0 if kind == "TWAECsw" else 1e6
        coarse = scale * max([half(c) for c in means or []] + [0.0])
        # The model's hourly value of the water is the plain mean of its samples at the ends
        # of the hour's water steps, .out's the mean over time: where the water moves
        # monotonically within an hour they differ by at most its change over the hour (the
        # currents at its ends; the first hour's start is not printed: 0), or without the
        # currents by the global maximum, over the samples it takes. 9608 case 11: two steps
        # an hour after a drift, 2.6 % apart.
        samples = samples_per_hour(text)
        moves = None
        if kind == "TWAECsw" and samples and means is not None:
            if current is not None:
                moves = [0.0] + [abs(b - a) / samples for a, b in zip(current, current[1:])]
            else:
                peak = [value_of(r[1] or "0") or 0.0 for r in tables.get(("PECsw", compound), [])
                        if r[0] == "Global max"]
                moves = [max(peak + [0.0]) / 1000 / samples] * len(means)
        elif kind == "TWAECsed" and means is not None:
            # The distinct samples of an hour: the sediment steps that end at its water steps.
            distinct = min(n for n in (samples, samples_per_hour(text, "Sed"), 3600)
                           if n is not None)
            moves = sediment_moves(means, initial_contents(text), distinct)
        if len(rows) != len(WINDOWS):
            return "%s: %d rows" % (where, len(rows))
        for n, (label, value, date, day) in zip(WINDOWS, rows):
            if value is None:
                if hours >= 24 * n and means is not None and means[0] > 0:
                    return "%s: %s is a dash, the run holds %d hours" % (where, label, hours)
                continue
            if hours < 24 * n:
                return "%s: %s of a run of %d hours" % (where, label, hours)
            found = check_dated_row("%s %s" % (where, label), date, day, start, run_end)
            if found:
                return found
            if means is not None:
                width = 24 * n
                windows = [(sum(means[k - width + 1:k + 1]) / width, k)
                           for k in range(width - 1, len(means))]
                # A mean printed as 0 may hold less than .out prints (below 1e-50): where no
                # window's oldest mean is above zero as printed, any window may be the one.
                best = max([w for w in windows if means[w[1] - width + 1] > 0] or windows)
                expected = scale * best[0]
                apart = scale * max(sum(moves[k - width + 1:k + 1]) / width
                                    for k in range(width - 1, len(moves))) if moves else 0.0
                if beyond(value, expected, PRINTED * expected + coarse + apart + 1e-6):
                    return "%s: %s is %s; .out's hourly means give %.4g" % (where, label,
                                                                           value, expected)
    return None


def lateral_table(folder):
    """The rows of the table of maximum hourly lateral entries of .sum: [(year, type or None,
    "Water" or the compound, value text, unit, date text)]."""
    lines = read(folder / (RUN_ID + ".sum")).split("\n")
    first = next((k for k, line in enumerate(lines)
                  if "Maximum hourly fluxes from lateral entries" in line), None)
    if first is None:
        return None
    found = []
    for line in lines[first + 1:]:
        if not line.strip():
            break
        m = re.match(r"\s+(\d{4})\s+(?:(Drainage|Runoff|Erosion)\s+)?(\S+)\s+(< 1e-6|\S+)\s+"
                     r"(\S+)\s+(\S+)\s*$", line)
        if m:
            found.append(m.groups())
    return found


def loading_records(folder, text):
    """The records of a MACRO or PRZM run's loading files, one per shell step, dated at the
    step's end: {"Water": [(moment, mm.h-1)], compound: [(moment, water, mass flux, erosion
    flux or None)]}. The water is the drain or run-off water entering (PRZM: its second
    water flux times RatInfDir added); the fluxes in mg.m-2.hr-1."""
    loa = keyword_value(text, "OptLoa")
    files = [row.split()[0] for row in table_rows(text, "Soil") if row.split()]
    if loa not in ("MACRO", "PRZM") or not files:
        return None
    share = to_float(keyword_value(text, "RatInfDir") or "0") or 0.0
    found = {}
    for k, name in enumerate(files):
        compound, records = None, []
        for line in read(folder / name).split("\n"):
            m = re.match(r"\*\s+(?:Compound\s*:|Chemical:)\s*(\S+)", line)
            if m:
                compound = m.group(1)
            words = line.split()
            if not words or line.startswith(("*", "#", "$")):
                continue
            moment = parse_day(words[0])
            values = [to_float(w) for w in words[1:]]
            if moment is None or None in values or len(values) < (5 if loa == "PRZM" else 2):
                return None
            water = values[0] + (values[4] * share if loa == "PRZM" else 0.0)
            records.append((moment, water, values[1], values[3] if loa == "PRZM" else None))
        if k == 0:
            found["Water"] = [(moment, water) for moment, water, _, _ in records]
        if compound is None:
            return None
        found[compound] = records
    return found


# A day's water (m.d-1) of a soil leaching file as mm.h-1, and a day's mass (kg.m-3 times
# m.d-1) as mg.m-2.h-1.
DAY_TO_HOUR_MM = 1000 / 24
DAY_TO_HOUR_MG = 1e6 / 24


def korva_headers(folder):
    """The solute files of a soil leaching (KORVA) run: [(file name, compound)] of
    run1_1.k2l .. run1_n.k2l, n the count of the first file's header; None where a header
    lacks its line."""
    files = []
    first = read(folder / (RUN_ID + "_1.k2l"))
    m = re.search(r"^\*  Number of substances:\s*(\d+)", first, re.MULTILINE)
    if m is None:
        return None
    for i in range(1, int(m.group(1)) + 1):
        name = "%s_%d.k2l" % (RUN_ID, i)
        m = re.search(r"^\* Drain flux and concentration data for substance\s+(\S+)",
                      read(folder / name), re.MULTILINE)
        if m is None:
            return None
        files.append((name, m.group(1)))
    return files


def korva_file_records(body, start):
    """The data records of a soil leaching file from the first one dated after start:
    [(moment, [values after the date])]; None where one cannot be read."""
    found, data = [], False
    for line in body.split("\n"):
        words = line.split()
        if not data and (not words or line.startswith(("*", "$", "#"))):
            continue
        data = True
        if not words:
            continue
        moment = parse_day(words[1]) if len(words) > 1 else None
        values = [to_float(w) for w in words[2:]]
        if moment is None or None in values:
            return None
        if moment > start:
            found.append((moment, values))
    return found


def korva_records(folder, text):
    """The records of a soil leaching (KORVA) run as loading_records gives them, one per
    shell step: the water and each compound's drainage mass flux. The solute files are read
    in the order of table compounds, and the water fluxes of the last one read stand for all:
    the water entering (run-off, matrix and bypass drainage) and the drainage water that
    carries each compound's matrix and bypass concentrations. Marela reads the first file
    alone, its run-off water and no drainage: its mass fluxes are 0."""
    if keyword_value(text, "OptLoa") != "KORVA":
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    solutes = korva_headers(folder)
    if start is None or not solutes:
        return None
    order = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    solutes.sort(key=lambda s: order.index(s[1]) if s[1] in order else len(order))
    marela = keyword_value(text, "CallingProgram") == "Marela"
    read_files = {name: korva_file_records(read(folder / name), start) for name, _ in solutes}
    fields = 1 + len(order) if marela else 6
    if any(r is None or any(len(v) < fields for _, v in r) for r in read_files.values()):
        return None
    if marela:
        water = [(m, v[0] * DAY_TO_HOUR_MM) for m, v in read_files[solutes[0][0]]]
        found = {"Water": water}
        for _, compound in solutes:
            found[compound] = [(m, w, 0.0, None) for m, w in water]
        return found
    last = read_files[solutes[-1][0]]
    found = {"Water": [(m, sum(v[:3]) * DAY_TO_HOUR_MM) for m, v in last]}
    for name, compound in solutes:
        found[compound] = [(m, sum(q[:3]) * DAY_TO_HOUR_MM,
                            (v[4] * q[1] + v[5] * q[2]) * DAY_TO_HOUR_MG, None)
                           for (m, v), (_, q) in zip(read_files[name], last)]
    return found


def lateral_steps(records, kind, compound, unit, start, steps=None):
    """Per shell step of the loading files: (start, end, least, most) of the largest value
    of a row of the lateral maxima the step's water steps give. The water holds its record
    all the step. A substance flux is taken at the start of each water step (the explicit
    scheme's level): the first at the record before (0 before the first), each later one a
    step's share further towards the step's own record, which the next step starts at; its
    concentration is that flux over the step's water. Where the water steps per shell step
    are known (steps), least and most are that largest value; else it lies between the
    first one and the larger record. The first step starts with the run (start)."""
    if kind is None:
        series = [(m, w, w, 1.0) for m, w in records.get("Water", [])]
    elif compound not in records:
        return None
    else:
        series, previous = [], (0.0, 0.0)
        for moment, water, mass, eroded in records[compound]:
            flux = (previous[1], eroded) if kind == "Erosion" else (previous[0], mass)
            scale = (1000 / water if water > 0 else 0.0) if unit == "ug.L-1" else 1.0
            series.append((moment, flux[0], flux[1], scale))
            previous = (mass, eroded or 0.0)
    found, before = [], start
    for moment, first, last, scale in series:
        if steps:
            top = max(first, first + (steps - 1) / steps * (last - first))
            least, most = top, top
        else:
            least, most = first, max(first, last)
        found.append((before, moment, scale * least, scale * most))
        before = moment
    return found


def water_steps_per_step(text, records, start):
    """The water steps in a shell step of the loading files where the input sets them
    (OptTimStp Input; daily input fixes them at 600 s) and they divide it, else None."""
    daily = keyword_value(text, "OptInp") == "Daily"
    step = 600.0 if daily else to_float(keyword_value(text, "TimStpWat") or "")
    water = records.get("Water", [])
    if not daily and keyword_value(text, "OptTimStp") != "Input" or not step or not water:
        return None
    count = (water[0][0] - start).total_seconds() / step  # the first record's shell step
    return int(round(count)) if abs(count - round(count)) < 1e-6 and count >= 1 else None


# The least value the summary's eleven columns with one decimal cannot hold.
FIELD_LIMIT = 999999999.95


def check_lateral_values(folder, text):
    """Each yearly maximum of the lateral entries of a MACRO, PRZM or soil leaching (KORVA)
    run under a variable flow (which reads the files) against the files' records of the
    steps in its year (the step that ends at midnight on 1 January counted for either): the
    water's the largest record; a compound's mass flux, its concentration in the water and its erosion flux the
    largest their water steps take (lateral_steps). Dated within a step that reaches it."""
    if keyword_value(text, "OptFloWat") != "Variable" or keyword_value(
            text, "CallingProgram") == "SORAM":
        return None
    rows = lateral_table(folder)
    records = loading_records(folder, text) or korva_records(folder, text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if not rows or not records or start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    per_step = water_steps_per_step(text, records, start)
    kinds = (("Drainage", "mg.m-2.hr-1"), ("Drainage", "ug.L-1")) if keyword_value(
        text, "OptLoa") in ("MACRO", "KORVA") else (("Runoff", "mg.m-2.hr-1"), ("Runoff", "ug.L-1"),
                                         ("Erosion", "mg.m-2.hr-1"))
    years = range(start.year, (run_end - datetime.timedelta(seconds=1)).year + 1)
    # Per year, in the order of table compounds, the rows of each compound a file supplies.
    order = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    supplied = sorted((c for c in records if c != "Water"),
                      key=lambda c: order.index(c) if c in order else len(order))
    wanted = [(str(y), kind, compound, unit) for y in years for compound in supplied
              for kind, unit in kinds]
    held = [(year, kind, what, unit) for year, kind, what, _, unit, _ in rows if kind]
    if held != wanted:
        return "%s.sum: lateral entries %s; the loading files' compounds ask for %s" % (
            RUN_ID, ", ".join(" ".join(r) for r in held), ", ".join(" ".join(r) for r in wanted))
    for year, kind, what, value, unit, date in rows:
        steps = lateral_steps(records, kind, what, unit, start, per_step)
        if steps is None:
            continue
        ranged = [r for r in steps if r[1] <= run_end]
        begin = datetime.datetime(int(year), 1, 1)
        finish = datetime.datetime(int(year) + 1, 1, 1)
        # The step that ends at midnight on 1 January may count for either year.
        inside = [r for r in ranged if begin < r[0] and r[1] < finish]
        touching = [r for r in ranged if begin <= r[1] and r[0] <= finish]
        shown = printed(value) if not value.startswith("<") else None
        number, rounding = (0.0, 1e-6) if shown is None else (shown, 1.01 * half(shown))
        least = max([low for _, _, low, _ in inside] + [0.0])
        most = max([high for _, _, _, high in touching] + [0.0])
        where = "%s.sum: lateral entries of %s in %s (%s)" % (RUN_ID, what, year, unit)
        if set(value) == {"*"}:
            # Eleven columns with one decimal hold less than 1e9: asterisks beyond, as the
            # layout prescribes (seed 9702 case 18: 4.8e12 ug.L-1 of run-off in 1.2e-5 mm).
            if least < FIELD_LIMIT:
                return "%s: %s; the loading files give %.6g to %.6g" % (where, value, least, most)
            continue
        if not least - rounding - 1e-9 * least <= number <= most + rounding + 1e-9 * most:
            return "%s: %s; the loading files give %.6g to %.6g" % (where, value, least, most)
        moment = parse_day(date)
        # Dated at the end of the water step that gave it, within its shell step.
        if shown is not None and shown > 0 and moment is not None and not any(
                number <= high + rounding and r0 - datetime.timedelta(hours=1) < moment <= r1
                for r0, r1, _, high in touching):
            return "%s: %s dated %s, no step of the loading files reaches it then" % (
                where, value, date)
    return None


def check_lateral_rows(folder, text):
    """The yearly maxima of lateral entries in .sum: a row of the water per year of the run
    (and none with drift only to carry more than nothing), dated in its year, or a dash for a
    maximum that stayed 0."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    table = lateral_table(folder)
    if start is None or end is None or table is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    years = list(range(start.year, (run_end - datetime.timedelta(seconds=1)).year + 1))
    water = []
    drift_only = keyword_value(text, "OptLoa") == "DriftOnly"
    for year, kind, what, value, _, date in table:
        where = "%s.sum: lateral entries of %s in %s" % (RUN_ID, what, year)
        if kind is None and what == "Water":
            water.append(int(year))
        if drift_only and value_of(value) != 0:
            return "%s: %s with drift only" % (where, value)
        if date == "-" and value_of(value) == 0:
            continue
        moment = parse_day(date)
        resets = (datetime.datetime(1900, 1, 1) if int(year) == start.year else
                  datetime.datetime(int(year), 1, 1))
        in_year = moment is not None and month_start(int(year), 0) <= moment <= min(
            run_end, datetime.datetime(int(year) + 1, 1, 1))
        if moment is None or not (moment == resets and value_of(value) == 0 or in_year):
            return "%s is dated %s" % (where, date)
    if water != years:
        return "%s.sum: lateral entries of the water in %s, the run's years %s" % (
            RUN_ID, " ".join(map(str, water)), " ".join(map(str, years)))
    return None
