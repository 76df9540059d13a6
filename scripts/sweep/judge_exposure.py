"""Judging the exposure block of .sum (ZENTRO): the annual maxima of the water, the PECs after
the global maximum and the moving-window TWAs of water and sediment, against the run's
period and the concentrations .out prints of the exposure segment."""

import datetime
import re

from .lmx import RUN_ID, keyword_value, parse_day, read, table_rows, to_float
from .judge_out import out_lines
from .judge_sum import month_start

WINDOWS = (1, 2, 4, 7, 14, 21, 28, 42, 50, 100)
# Four significant digits (the value texts of the block, e12.4 of .out), and how closely the
# sediment's hourly means of .out give the model's (it samples the target layer per step).
PRINTED = 1e-3
SEDIMENT_MEANS = 1e-2


def value_of(text):
    """The number of a value text ("< 1e-6" is below it: 0), or None."""
    return 0.0 if text.startswith("<") else to_float(text)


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


def prints_last_segment(folder, text):
    """Whether the last column of .out's per-segment rows is the last segment: its position
    (the "X" line) the centre of that segment, not of one that a table of distances chose."""
    row = table_rows(text, "WaterBody", 2)[:1]
    words = row[0].split() if row else []
    length, segments = (to_float(words[0]), to_float(words[1])) if len(words) > 1 else (0, 0)
    for line in out_lines(folder):
        words = line.split()
        if len(words) > 2 and words[1] == "X" and length and segments:
            last = to_float(words[-1]) or 0.0
            return abs(last - length * (1 - 0.5 / segments)) < 0.25 * length / segments
    return False


def out_series(folder, label):
    """The last segment's values of a per-segment variable of .out: [(date text, moment,
    value)] in file order."""
    found = []
    for line in out_lines(folder):
        words = line.split()
        if len(words) >= 4 and words[2] == label:
            moment, value = parse_day(words[1]), to_float(words[-1])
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


def check_dated_row(where, date, day, start, run_end):
    """A row's date lies in the run and its day ordinal is that date's."""
    moment = parse_day(date or "")
    if moment is None or not start < moment <= run_end:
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
                         datetime.timedelta(0)) if prints_last_segment(folder, text) else None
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
                    if abs(value_of(value) - top) > PRINTED * top + 1e-6:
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
                if abs(value_of(top[0]) - 1000 * highest) > PRINTED * 1000 * highest + 1e-6:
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
                    if abs(value_of(value) - held) > PRINTED * held + 1e-6:
                        return "%s: %s is %s; .out prints %.4g at %s" % (where, label, value,
                                                                        held, date)
            continue
        # The moving-window TWAs: the largest mean of 24 N hourly means whose oldest is above
        # zero, dated at the window's end.
        means = hourly(out_series(folder, ("ConLiqWatLay_" if kind == "TWAECsw" else
                                           "CntSedTgt_") + compound),
                       start, run_end, datetime.timedelta(minutes=30)) if \
            prints_last_segment(folder, text) else None
        scale, tolerance = (1000.0, PRINTED) if kind == "TWAECsw" else (1e6, SEDIMENT_MEANS)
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
                best = max((sum(means[k - width + 1:k + 1]) / width, k)
                           for k in range(width - 1, len(means)) if means[k - width + 1] > 0)
                expected = scale * best[0]
                if abs(value_of(value) - expected) > tolerance * expected + 1e-6:
                    return "%s: %s is %s; .out's hourly means give %.4g" % (where, label,
                                                                           value, expected)
    return None


def check_lateral_rows(folder, text):
    """The yearly maxima of lateral entries in .sum: a row of the water per year of the run
    (and none with drift only to carry more than nothing), dated in its year or at the reset
    before it (the year end before, or the first year's start value 01-Jan-1900)."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    lines = read(folder / (RUN_ID + ".sum")).split("\n")
    if start is None or end is None or not any("Maximum hourly fluxes from lateral entries"
                                               in line for line in lines):
        return None
    run_end = end + datetime.timedelta(days=1)
    years = list(range(start.year, (run_end - datetime.timedelta(seconds=1)).year + 1))
    water = []
    drift_only = keyword_value(text, "OptLoa") == "DriftOnly"
    # The rows of that table only: other tables of .sum have year rows too.
    first = next(k for k, line in enumerate(lines)
                 if "Maximum hourly fluxes from lateral entries" in line)
    table = []
    for line in lines[first + 1:]:
        if not line.strip():
            break
        table.append(line)
    for line in table:
        m = re.match(r"\s+(\d{4})\s+(?:(Drainage|Runoff|Erosion)\s+)?(\S+)\s+(< 1e-6|\S+)\s+"
                     r"(\S+)\s+(\S+)\s*$", line)
        if not m:
            continue
        year, kind, what, value, _, date = m.groups()
        where = "%s.sum: lateral entries of %s in %s" % (RUN_ID, what, year)
        if kind is None and what == "Water":
            water.append(int(year))
        if drift_only and value_of(value) != 0:
            return "%s: %s with drift only" % (where, value)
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
