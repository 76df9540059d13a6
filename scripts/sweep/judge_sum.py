"""Judging .sum: the annual balances of water and sediment, and the block of maximum TWAs."""

import bisect
import calendar
import datetime
import math
import re

import fuzz_inputs  # noqa: E402  (the checks of a finished run are shared)
from .lmx import (RUN_ID, Printed, compounds_of, half, keyword_number, keyword_value, month_start,
                  parse_day, printed, read, scaled, straddling_sediment_steps, table_rows,
                  to_float)
from .outputs import (MONTHS, SEDIMENT_MASS, SEDIMENT_OUT_TERMS, WATER_MASS, WATER_OUT_TERMS,
                      balance_tables, course_records, out_concentrations, out_positions,
                      out_values, percentile_rows, print_intervals, read_out, volume_tables)


# The exposure block's total with suspended solids at the water's peak, whose field shows
# asterisks from 1e9 on: strong sorption lifts it there from a peak of the water the model
# describes (the peaks themselves in asterisks, 1e6 g.m-3 of water or more, remain findings).
EXPOSURE_ROW = re.compile(r"\(incl\. suspend\.solids")


def balance_row_asterisks(folder, verdict):
    """Whether the asterisks of the verdict fill a field whose layout shows them
    (docs/limnex.md): a yearly or monthly balance row of .sum, whose masses and volumes are
    f10.4, so that a loss of 10000 g or more shows asterisks there too; the exposure block's
    total with suspended solids, from 1e9 on (its judge asks whether the global maximum gives
    that). So must every other asterisk of the run's reports: the verdict names the first
    only."""
    m = re.match(r"limnex.ok beside asterisks in %s\.sum, line (\d+)" % RUN_ID, verdict)
    if not m:
        return False
    for path in sorted(folder.iterdir()):
        if path.suffix not in fuzz_inputs.RESULT_SUFFIXES or not path.is_file():
            continue
        text = read(path)
        if path.name != RUN_ID + ".sum":
            if fuzz_inputs.undocumented_asterisks(path.name, text) is not None:
                return False
        elif any(fuzz_inputs.ASTERISKS.search(line) and not re.match(r"\s+\d{4}\s", line)
                 and not EXPOSURE_ROW.match(line) for line in text.split("\n")):
            return False
    return True


# Half a unit of the last digit of f10.4.
DIGIT = 5e-5
# The model's own closure of a balance, against its largest term; under Freundlich sorption.
CLOSURE = 1e-6
FREUNDLICH = 5e-4


def expected_labels(text):
    """(the labels of the monthly rows: every month of the run that ends within it, the
    labels of the annual rows: every year of the run), or None."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    months, (year, month) = [], (start.year, start.month)
    while month_start(year, month) <= run_end:
        months.append((year, month))
        year, month = (year + 1, 1) if month == 12 else (year, month + 1)
    years = [(y, None) for y in range(start.year, (run_end - datetime.timedelta(
        seconds=1)).year + 1)]
    return months, years, run_end


def check_balance_row(where, kind, terms, closure=CLOSURE):
    """A row's change of mass against its booked terms, to the printed digits."""
    change = terms.get("DelAma" if kind == "water" else "DelAmaSed")
    booked = [v for k, v in terms.items() if k not in ("DelAma", "DelAmaSed", "AmaIni",
                                                      "AmaIniSed")]
    scale = max([abs(v) for v in terms.values()] + [0.0])
    if abs(change - sum(booked)) > DIGIT * (len(booked) + 1) + closure * scale:
        return "%s: change %.4f, terms %.4f" % (where, change, sum(booked))
    return None


def check_balances(folder):
    """The mass balance tables of .sum, monthly and annual, water and sediment: a row for
    every month that ends within the run and for every year, labelled with the period it
    holds; no value lost to asterisks; each row's change of mass against its booked terms and
    its start mass against the previous row's, to the printed digits; each year against the
    sum of its months where they cover it; the exchange between water and sediment booked
    alike on both sides."""
    tables = balance_tables(folder)
    text = read(folder / (RUN_ID + ".lmx"))
    labels = expected_labels(text)
    # Freundlich sorption keeps the mass to the tolerance of its iteration, a few 1e-4 of the
    # mass in a year (docs/limnex.md).
    closure = FREUNDLICH if any(to_float(v) != 1.0 for v in re.findall(
        r"^(\S+)\s+ExpFre\w+", text, re.MULTILINE)) else CLOSURE
    for (period, kind, compound), rows in sorted(tables.items()):
        name = "%s.sum: the %s %s balance of %s" % (RUN_ID, period.lower(), kind, compound)
        # A finished run writes the rows of its last year, however short its water steps.
        if period == "Annual" and not rows:
            return "%s.sum: the annual %s balance of %s has no rows" % (RUN_ID, kind, compound)
        if labels:
            expected = labels[0] if period == "Monthly" else labels[1]
            got = [label for label, _ in rows]
            if got != expected:
                show = (lambda ls: " ".join("%d%s" % (y, "-" + MONTHS[m - 1] if m else "")
                                            for y, m in ls[:6]) or "none")
                return "%s: rows %s, the run's %s" % (name, show(got), show(expected))
        previous = None
        initial = "AmaIni" if kind == "water" else "AmaIniSed"
        change = "DelAma" if kind == "water" else "DelAmaSed"
        for label, terms in rows:
            where = "%s in %s" % (name, "%d-%s" % (label[0], MONTHS[label[1] - 1]) if label[1]
                                  else label[0])
            if None in terms.values():
                previous = None
                continue  # judged last, by check_balance_asterisks
            found = check_balance_row(where, kind, terms, closure)
            if found:
                return found
            if previous is not None and abs(previous[initial] + previous[change] -
                                            terms[initial]) > 3 * DIGIT:
                return "%s: starts with %.4f g, the row before ends with %.4f g" % (
                    where, terms[initial], previous[initial] + previous[change])
            previous = terms
        if period == "Annual" and labels:
            found = check_year_of_months(name, rows, tables.get(("Monthly", kind, compound), []),
                                         labels[2], initial)
            if found:
                return found
    return check_exchange(tables, text)


def freundlich_closure(text):
    """The model's closure of a balance against its largest term: rounding with linear
    sorption, a few 1e-4 of the mass under Freundlich sorption (docs/limnex.md)."""
    return FREUNDLICH if any(to_float(v) != 1.0 for v in re.findall(
        r"^(\S+)\s+ExpFre\w+", text, re.MULTILINE)) else CLOSURE


def first_out_interval(folder, compound, mass, terms):
    """The mass and the terms .out prints of a compound at its first print after the start:
    (mass, [terms]) as printed, or None where a number lacks. Over the first print interval
    the terms hold what the run booked from its start (cumulative or not)."""
    rows = out_values(folder)
    for (date, name, printed_compound, _), values in rows.items():
        if name == mass and printed_compound == compound:
            held = [rows.get((date, k, compound, None)) for k in (mass,) + terms]
            if any(not h or h[0] is None for h in held):
                return None
            return held[0][0], [h[0] for h in held[1:]]
    return None


def initially_empty(text, kind, compound):
    """Whether the input starts the compound's water (kind "water") or sediment without
    substance: every compound but the first (table compounds) always; the first where
    ConSysWatIni, or every row of table CntSysSedIni, is 0. None where the input lacks it."""
    names = compounds_of(text)
    if not names:
        return None
    if compound != names[0]:
        return True
    if kind == "water":
        value = to_float(keyword_value(text, "ConSysWatIni") or "")
        return None if value is None else value == 0
    values = [to_float(row.split()[1]) for row in table_rows(text, "CntSysSedIni")
              if len(row.split()) > 1]
    return None if not values or None in values else all(v == 0 for v in values)


def check_start_masses(folder, text):
    """The first row of every balance table of .sum starts with the mass the run started
    with: 0 where the input starts the compound without substance (a metabolite, or a
    parent of ConSysWatIni 0 or CntSysSedIni 0 throughout), and in every case the mass .out
    prints at the end of its first print interval less the terms it books over it (the
    interval from the start), each to its printed digits and the model's closure."""
    closure = freundlich_closure(text)
    for (period, kind, compound), rows in sorted(balance_tables(folder).items()):
        if not rows:
            continue
        label, terms = rows[0]
        initial = "AmaIni" if kind == "water" else "AmaIniSed"
        start = terms.get(initial)
        if start is None:
            continue
        where = "%s.sum: the %s %s balance of %s starts %s with %.4f g" % (
            RUN_ID, period.lower(), kind, compound, "%d-%s" % (
                label[0], MONTHS[label[1] - 1]) if label[1] else label[0], start)
        if initially_empty(text, kind, compound) and abs(start) > DIGIT:
            return "%s; the input starts it without substance" % where
        mass, booked = (WATER_MASS, WATER_OUT_TERMS) if kind == "water" else (
            SEDIMENT_MASS, SEDIMENT_OUT_TERMS)
        first = first_out_interval(folder, compound, mass, booked)
        if first is None:
            continue
        held, printed_terms = first
        expected = held - sum(printed_terms)
        scale = max([abs(held), abs(start)] + [abs(t) for t in printed_terms])
        rounding = half(held) + sum(half(t) for t in printed_terms) + DIGIT
        if abs(start - expected) > 1.01 * rounding + closure * scale + 1e-9 * scale:
            return "%s; .out's first print gives %.6g (%s %.6g less its terms %.6g)" % (
                where, expected, mass, held, sum(printed_terms))
    return None


def check_balance_asterisks(folder):
    """A balance row of .sum whose values are lost to asterisks (f10.4 holds less than 100000
    g): a finding, judged after every other check of the run."""
    for (period, kind, compound), rows in sorted(balance_tables(folder).items()):
        for label, terms in rows:
            if None in terms.values():
                return "%s.sum: the %s %s balance of %s in %s: a value lost to asterisks" % (
                    RUN_ID, period.lower(), kind, compound, "%d-%s" % (
                        label[0], MONTHS[label[1] - 1]) if label[1] else label[0])
    return None


def check_year_of_months(name, years, months, run_end, initial):
    """Each annual row against the sum of its monthly rows, where they cover its year."""
    for (year, _), terms in years:
        end = min(run_end, datetime.datetime(year + 1, 1, 1))
        if end.day != 1 or end.hour or end.minute:
            continue  # the last month is not complete: no monthly row holds it
        held = [m for (y, _), m in months if y == year]
        if not held:
            continue
        if None in terms.values() or any(None in m.values() for m in held):
            continue
        for term, value in terms.items():
            total = held[0][term] if term == initial else sum(m[term] for m in held)
            if abs(total - value) > DIGIT * (len(held) + 1) + CLOSURE * abs(value):
                return "%s in %d: %s %.4f, its months %.4f" % (name, year, term, value, total)
    return None


def row_end(label, run_end):
    """The end of the period a balance row holds, the run's end at the latest."""
    year, month = label
    if month:
        end = datetime.datetime(year + (month == 12), month % 12 + 1, 1)
    else:
        end = datetime.datetime(year + 1, 1, 1)
    return min(end, run_end)


def check_exchange(tables, text=""):
    """The exchange between water and sediment booked alike on both sides, row by row. The
    water books it every water step, the sediment when its step completes: where sediment
    steps run across the ends of hours, a row may end inside one, whose water part that row
    books and whose sediment part the next; there the sums from the start must agree at
    every end of a row that ends a sediment step, and at the run's end, where the model ends
    on a shortened step."""
    steps = straddling_sediment_steps(text)
    start = parse_day(keyword_value(text, "TimStart") or "") if steps else None
    labels = expected_labels(text) if steps else None
    for (period, kind, compound), rows in sorted(tables.items()):
        if kind != "water":
            continue
        sediment = dict(tables.get((period, "sediment", compound), []))
        gap = scale = 0.0
        count = 0
        for label, terms in rows:
            other = sediment.get(label)
            if not other or None in terms.values() or None in other.values():
                gap = None
                continue
            into = terms["AmaSedIn"] + terms["AmaSedOut"]
            back = other["AmaWatIn"] + other["AmaWatOut"]
            size = max(abs(terms["AmaSedIn"]), abs(terms["AmaSedOut"]), abs(other["AmaWatIn"]),
                       abs(other["AmaWatOut"]))
            where = "%d%s" % (label[0], "-" + MONTHS[label[1] - 1] if label[1] else "")
            if start is None or labels is None:
                if abs(into + back) > 4 * DIGIT + CLOSURE * size:
                    return ("%s.sum: exchange of %s in %s: the water books %.4f g, the sediment "
                            "%.4f g" % (RUN_ID, compound, where, into, -back))
                continue
            if gap is None:
                continue  # a row lost to asterisks: the sums from the start are not known
            gap, scale, count = gap + into + back, max(scale, size), count + 1
            end = row_end(label, labels[2])
            hours = int(round((end - start).total_seconds() / 3600))
            if end == labels[2] or (steps[0] * hours) % steps[1] == 0:
                if abs(gap) > 4 * DIGIT * count + CLOSURE * scale:
                    return ("%s.sum: exchange of %s up to the end of %s: the water books %.4f g "
                            "more than the sediment" % (RUN_ID, compound, where, gap))
    return None


def number_of(text):
    return 0.0 if text.startswith("<") else printed(text)


def same_printed(a, b):
    """Whether two printed values may be the same number: within the half units of the last
    digits both were printed with (a peak of 2446.999 ranked as 2447.0)."""
    return a is not None and b is not None and abs(a - b) <= 1.01 * (half(a) + half(b)) + 1e-12


def check_percentiles(folder, text):
    """The percentile block of .sum: a peak per year of the run (after VELMOR's five warm-up
    years), dated in its year; the ranks in ascending order of their peaks, each with the
    percentile (k - 0.5) / n; the result the rank closest to TargetPercentile gives (VELMOR),
    or the interpolation between the ranks around it (SORAM), as the project summary prints
    it."""
    blocks = percentile_rows(folder)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if not blocks or start is None or end is None:
        return None
    program = keyword_value(text, "CallingProgram")
    target = to_float(keyword_value(text, "TargetPercentile") or "") or 0.0
    warm_up = 5 if program == "VELMOR" else 0
    years = list(range(start.year + warm_up, end.year + 1))
    name = RUN_ID + ".sum: percentiles"
    for block in blocks:
        ranks, periods = block["ranks"], block["periods"]
        if [p[0] for p in periods] != list(range(1, len(years) + 1)):
            return "%s: periods %s for the years %s" % (
                name, " ".join(str(p[0]) for p in periods), " ".join(map(str, years)))
        for (number, date, value), year in zip(periods, years):
            if date == "-" and number_of(value) == 0:
                continue  # no peak in the year's window
            moment = parse_day(date)
            if moment is None or moment.year != year or not start <= moment <= end + \
                    datetime.timedelta(days=1):
                return "%s: the peak of period %d (%d) is dated %s" % (name, number, year, date)
            # A peak below 1e-6 ug/L was never recorded (a peak replaces the one before when
            # above it by more than 1e-9 g.m-3): it keeps the time of its period's start, the
            # run's start or the year end that began it.
            reset = start if number == 1 else datetime.datetime(year, 1, 1)
            if program in ("SORAM", "VELMOR") and value.startswith("<") and \
                    moment.date() != reset.date():
                return "%s: the peak of period %d (%d) is < 1e-6 dated %s, not at its start " \
                       "%s" % (name, number, year, date, reset.strftime("%d-%b-%Y"))
        found = check_yearly_peaks(folder, text, periods, years, blocks.index(block)) or (
            check_pond_totals(folder, text, periods, block.get("totals") or [], years)
            if program == "Marela" and blocks.index(block) == 0 else None)
        if found:
            return found
        n = len(periods)
        if [r[0] for r in ranks] != list(range(1, n + 1)):
            return "%s: ranks %s of %d periods" % (name, " ".join(str(r[0]) for r in ranks), n)
        values = [number_of(r[2]) for r in ranks]
        if None in values or values != sorted(values):
            return "%s: the ranked peaks %s are not in ascending order" % (
                name, " ".join(r[2] for r in ranks))
        pool = sorted((number_of(v), str(y)) for (_, d, v), y in zip(periods, years))
        # Ranked as the periods' peaks, each to the digits of both prints; equal peaks may
        # carry each other's year.
        if None in (v for v, _ in pool) or not all(same_printed(v, p) and (
                year == y or any(same_printed(v, q) for q, z in pool if z == year))
                for (v, year), (p, y) in zip(zip(values, (r[3] for r in ranks)), pool)):
            return "%s: the ranked peaks %s are not those of the periods" % (
                name, " ".join("%s (%s)" % (r[2], r[3]) for r in ranks))
        for k, rank in enumerate(ranks, 1):
            if abs((to_float(rank[1]) or -1) - (k - 0.5) / n * 100) > 0.0051:
                return "%s: rank %d has the percentile %s of %d" % (name, k, rank[1], n)
        if program == "Marela":
            # A pond's result is written in the project summary only; its peaks have more
            # digits in the periods' rows than in the ranking.
            expected = percentile_value([v for v, _ in pool], target, program)
            printed_result = number_of(block["summary"] or "")
            # The peaks as the periods' rows print them (three decimals: 0.170 for the
            # summary's 0.1704, seed 32008 case 4) and the result, each to its digits.
            spread = max(half(v) for v, _ in pool)
            if printed_result is None or abs(printed_result - expected) > 1e-3 * abs(
                    expected) + 1.01 * (half(printed_result) + spread) + 1e-6:
                return "%s: the project summary prints %s; the ranked peaks give %.6g" % (
                    name, block["summary"], expected)
            continue
        result = block["result"]
        if result is None or program not in ("SORAM", "VELMOR"):
            continue
        expected = percentile_value(values, target, program)
        shown = number_of(result)
        if shown is None or abs(shown - expected) > 1e-3 * abs(expected) + 1e-6 and not (
                expected < 1e-6 and result.startswith("<")):
            return "%s: the result is %s; the ranked peaks give %.4g" % (name, result,
                                                                         expected)
        if block["summary"] is not None and block["summary"] != result:
            return "%s: the project summary prints %s, the block %s" % (name, block["summary"],
                                                                        result)
    return None


def percentile_value(values, target, program):
    """The peak at TargetPercentile of the ranked peaks: the closest rank's (VELMOR), linear
    through the closest rank and the one above it, beyond them too, the highest rank's own
    (Marela), or linear between the ranks around it, the lowest and highest peaks outside
    them (SORAM)."""
    n = len(values)
    percent = [(k - 0.5) / n * 100 for k in range(1, n + 1)]
    if program in ("VELMOR", "Marela"):
        closest = max(k for k in range(n) if abs(percent[k] - target) <= 50.0 / n + 1e-9)
        if program == "VELMOR" or closest == n - 1:
            return values[closest]
        k = closest
        found = values[k] + (values[k + 1] - values[k]) * (target - percent[k]) / (
            percent[k + 1] - percent[k])
        return found if found >= 1e-25 else 0.0
    if target <= percent[0] + 1e-9:
        return values[0]
    if target >= percent[-1] - 1e-9:
        return values[-1]
    k = max(k for k in range(n - 1) if int(percent[k]) <= target + 1e-9)
    return values[k] + (values[k + 1] - values[k]) * (target - percent[k]) / (
        percent[k + 1] - percent[k])


def check_yearly_peaks(folder, text, periods, years, index):
    """Each year's peak against the largest ConLiqWatNLAvg .out prints in that year within the
    days after StaTimPrdTgt to EndTimPrdTgt (the first day itself does not count, as the model
    defines the window), where it prints every hour (the step that ends at midnight on
    1 January may count for either year)."""
    compounds = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    if keyword_value(text, "CallingProgram") == "Marela":
        return check_pond_peaks(folder, text, periods, years, compounds, index)
    if index >= len(compounds) or keyword_value(text, "OptDelTimPrn") != "Hour" or \
            keyword_value(text, "OptInp") == "Daily":
        return None
    first = parse_day((keyword_value(text, "StaTimPrdTgt") or "") + "-2001")
    last = parse_day((keyword_value(text, "EndTimPrdTgt") or "") + "-2001")
    printed = list(out_concentrations(folder, compounds[index]).items())
    if not printed or first is None or last is None:
        return None
    # The window's ends as days of a year of 365 days; a step counts where the day it ends in
    # lies after the first and not after the last, a day later in a leap year.
    low, high = first.timetuple().tm_yday, last.timetuple().tm_yday
    for (number, date, value), year in zip(periods, years):
        tops, reaching = [], set()
        shown = number_of(value)
        for shift in (datetime.timedelta(0), datetime.timedelta(seconds=1)):
            held = []
            for m, c in printed:
                day = (m - shift).date()
                leap = 1 if calendar.isleap(day.year) else 0
                if day.year == year and low + leap < day.timetuple().tm_yday <= high + leap:
                    held.append(c)
                    if shown is not None and abs(shown - c) <= near(shown, c):
                        reaching.add(m.date())
            tops.append(max(held, default=0.0))
        if shown is None or not any(abs(shown - top) <= near(shown, top) for top in tops):
            return "%s.sum: percentiles: the peak of %d is %s; .out's largest is %.4g" % (
                RUN_ID, year, value, max(tops))
        # Dated on a day .out prints that value, where it is above the zero no peak exceeds.
        if not value.startswith("<") and reaching and parse_day(date).date() not in reaching:
            return "%s.sum: percentiles: the peak of %d is %s dated %s; .out prints it on %s" % (
                RUN_ID, year, value, date, ", ".join(d.strftime("%d-%b-%Y")
                                                     for d in sorted(reaching)))
    return None


def near(shown, top):
    """How far a yearly peak may lie from the printed state it is: the digits of both (and the
    1e-6 ug/L below which a peak prints "< 1e-6")."""
    return 1.01 * (half(shown) + half(top)) + 1e-6


def check_pond_peaks(folder, text, periods, years, compounds, index):
    """A pond's (Marela) yearly peaks: the largest dissolved concentration of the first
    compound in segment 1 at the ends of its steps, the whole year long (it reads no window):
    at least the largest hourly mean .out prints of it in that year, a mean of those ends (the
    step that ends at midnight on 1 January counts for the year before); every other compound
    keeps none (0)."""
    for (number, date, value), year in zip(periods, years):
        shown = number_of(value)
        if shown is None:
            return "%s.sum: percentiles: the peak of %d is %s" % (RUN_ID, year, value)
        if index > 0 and shown != 0:
            return "%s.sum: percentiles: the peak of %d of compound %d is %s, not 0" % (
                RUN_ID, year, index + 1, value)
    if index > 0 or not compounds or keyword_value(text, "OptDelTimPrn") != "Hour":
        return None
    means = {}
    for (date, name), values in read_out(folder).items():
        moment = parse_day(date)
        if name == "ConLiqWatLay_" + compounds[0] and values and moment is not None and \
                moment.minute == 30:
            year = (moment + datetime.timedelta(minutes=30) - datetime.timedelta(seconds=1)).year
            if values[0] * 1000 >= means.get(year, 0.0):
                means[year] = scaled(values[0], 1000)
    for (number, date, value), year in zip(periods, years):
        shown, top = number_of(value), means.get(year)
        if top is not None and shown < top - 1.01 * (half(shown) + half(top)) - 1e-9:
            return "%s.sum: percentiles: the peak of %d is %s; .out's hourly means reach %.6g" % (
                RUN_ID, year, value, top)
    return None


def first_segment_ratio(folder, text, compound):
    """The ratio of the total to the dissolved concentration in segment 1 where .out's means of
    both (ConSysWatLay, ConLiqWatLay) give one ratio at every print, to their digits: (ratio,
    its relative uncertainty), or None (sorption that changes it: Freundlich, a depth that
    moves the macrophytes' share; or segment 1 not printed)."""
    rows = [r.split() for r in table_rows(text, "WaterBody", 2) if r.split()]
    distances = out_positions(folder)
    if not rows or not distances or distances[0] is None:
        return None
    length, segments = to_float(rows[0][0]), to_float(rows[0][1])
    if not length or not segments or distances[0] > length / segments:
        return None
    values = out_values(folder)
    ratios = []
    for (date, name, printed_compound, _), held in values.items():
        if name != "ConSysWatLay" or printed_compound != compound or not held:
            continue
        liquid = values.get((date, "ConLiqWatLay", compound, None))
        if not liquid or None in (held[0], liquid[0]) or liquid[0] <= 0 or held[0] <= 0:
            continue
        spread = half(held[0]) / held[0] + half(liquid[0]) / liquid[0]
        ratios.append((held[0] / liquid[0], spread))
    if not ratios:
        return None
    low = max(ratios, key=lambda r: -r[0] * (1 + r[1]))  # the one whose top is lowest
    high = max(ratios, key=lambda r: r[0] * (1 - r[1]))  # the one whose bottom is highest
    least, most = low[0] * (1 + low[1]), high[0] * (1 - high[1])
    if most > least * (1 + 1e-9):
        return None  # no one ratio holds every print
    ratio = (least + most) / 2
    return ratio, (least - most) / 2 / ratio + 1e-9


def check_pond_totals(folder, text, periods, totals, years):
    """A pond's total at each yearly peak of the first compound: the peak times the ratio of
    total to dissolved concentration in segment 1, where .out shows one ratio at every print
    (first_segment_ratio), for peaks of three digits or more."""
    compounds = compounds_of(text)
    found = first_segment_ratio(folder, text, compounds[0]) if compounds else None
    if found is None:
        return None
    ratio, spread = found
    for (number, date, value), total, year in zip(periods, totals, years):
        peak, shown = number_of(value), printed(total or "")
        if peak is None or shown is None or peak < 200 * half(peak):
            continue
        expected = peak * ratio
        allowed = 1.01 * (half(shown) + half(peak) * ratio) + spread * expected
        if abs(shown - expected) > allowed + 1e-9 * expected:
            return "%s.sum: percentiles: the total at the peak of %d is %s; the peak %s and " \
                   ".out's ratio of total to dissolved, %.6g, give %.6g" % (
                       RUN_ID, year, total, value, ratio, expected)
    return None


def check_volumes(folder, text):
    """The water balance tables of .sum: a row per month that ends within the run and per
    year, and each year the sum of its months where they cover it (asterisks are the
    layout's for the volumes, documented)."""
    tables = volume_tables(folder)
    labels = expected_labels(text)
    if not tables or not labels:
        return None
    for period, rows in tables.items():
        if keyword_value(text, "CallingProgram") == "Marela":
            return None  # Marela's water balance table holds no rows
        expected = labels[0] if period == "Monthly" else labels[1]
        if [label for label, _ in rows] != expected:
            return "%s.sum: the %s water balance has rows %s, the run's %s" % (
                RUN_ID, period.lower(), " ".join("%d-%s" % (y, m) for (y, m), _ in rows),
                " ".join("%d-%s" % (y, m) for y, m in expected))
    months = tables.get("Monthly", [])
    for (year, _), values in tables.get("Annual", []):
        end = min(labels[2], datetime.datetime(year + 1, 1, 1))
        held = [v for (y, _), v in months if y == year]
        if end.day != 1 or end.hour or not held or None in values:
            continue
        for k, value in enumerate(values):
            parts = [h[k] for h in held if len(h) > k]
            if None in parts:
                continue
            if abs(sum(parts) - value) > DIGIT * (len(parts) + 1) + CLOSURE * abs(value):
                return "%s.sum: the annual water balance of %d, column %d: %.4f, its months " \
                       "%.4f" % (RUN_ID, year, k + 1, value, sum(parts))
    return None


# The columns of a row of the water balance tables (m3).
VOLUME_COLUMNS = ("DelSto", "VolPrc", "VolDra", "VolRun", "VolUps", "VolDwn")


def water_body(text):
    """(Len, NumSeg, WidWatSys, SloSidWatSys) of table WaterBody, or None."""
    rows = [row.split() for row in table_rows(text, "WaterBody", 2) if row.split()]
    values = [to_float(w) for w in rows[0][:4]] if rows else []
    return tuple(values) if len(values) == 4 and None not in values and values[1] > 0 else None


def segment_columns(folder, body):
    """The segment (1 .. NumSeg) of each column .out prints per segment, or None."""
    length, segments = body[0], int(round(body[1]))
    distances = out_positions(folder)
    if not distances or None in distances:
        return None
    return [min(segments, max(1, int(math.ceil(x / (length / segments) - 1e-9))))
            for x in distances]


def segment_rows(folder, name):
    """A per-segment variable's rows of .out (no compound): [(date text, moment, values)]."""
    found = []
    for (date, printed_name, compound, _), values in out_values(folder).items():
        moment = parse_day(date)
        if printed_name == name and not compound and moment is not None and values and \
                None not in values:
            found.append((date, moment, values))
    return found


def states_at_print_ends(rows, start, run_end):
    """{moment: values} of a variable .out prints as its value at the print time: the row of
    the start, and each later row at the end of the print interval it is dated in the middle
    of; None where the rows do not tile the run."""
    if not rows or rows[0][1] != start:
        return None
    intervals = print_intervals([(d, m, 0.0) for d, m, _ in rows[1:]], start, run_end)
    if intervals is None:
        return None
    found = {start: rows[0][2]}
    for (_, end, _), (_, _, values) in zip(intervals, rows[1:]):
        found[end] = values
    return found


def volume_of(depths, body):
    """The water the segments hold at their depths (m3), and what the depths' digits allow."""
    length, segments, width, slope = body
    piece = length / segments
    volume = sum((h * width + h * h * slope) * piece for h in depths)
    rounding = sum((width + 2 * slope * h) * piece * 1.01 * half(h) for h in depths)
    return volume, rounding


def precipitation_mm(folder, text, begin, end):
    """The precipitation of the weather file over [begin, end) (mm; -99.9 counts 0): an hourly
    record of hour h serves the hour after it (the first, hour 24 of the day before), a daily
    record its day; None for monthly weather, a file the reader does not know or a span that
    holds no record."""
    found = rain_records(folder, text)
    if found is None:
        return None
    moments, totals = found
    first, last = bisect.bisect_left(moments, begin), bisect.bisect_left(moments, end)
    return totals[last] - totals[first] if last > first else None


_RAIN = {}


def rain_records(folder, text):
    """(the moments the weather file's records serve from, in order; the running totals of
    their precipitation before each, mm), read once per file as it stands (the water balance
    rows ask for every hour of a long run); None where precipitation_mm knows no answer."""
    option = keyword_value(text, "OptMetInp")
    station = keyword_value(text, "MeteoStation")
    if option not in ("Hourly", "Daily") or not station:
        return None
    path = folder / (station + ".met")
    stat = path.stat() if path.exists() else None
    key = (str(path), option, stat and (stat.st_mtime_ns, stat.st_size))
    if key in _RAIN:
        return _RAIN[key]
    records = []
    for line in read(path).split("\n"):
        words = line.replace(",", " ").split()
        if len(words) < 11 or words[0] != station:
            continue
        try:
            day = datetime.datetime(int(words[1]), int(words[2]), int(words[3]))
            if option == "Hourly":
                moment, value = day + datetime.timedelta(hours=int(words[4])), float(words[11])
            else:
                moment, value = day, float(words[10])
        except (ValueError, IndexError):
            records = None
            break
        records.append((moment, max(value, 0.0)))
    found = None
    if records is not None:
        records.sort(key=lambda record: record[0])
        totals = [0.0]
        for _, value in records:
            totals.append(totals[-1] + value)
        found = ([moment for moment, _ in records], totals)
    if len(_RAIN) > 4:  # the runs of the sweep's jobs, each judged in turn
        _RAIN.clear()
    _RAIN[key] = found
    return found


def check_volume_terms(folder, text):
    """The water balance rows of .sum against their definitions and .out (volume_bounds): each
    term within the range its definition gives it from what the run prints."""
    for (period, label, name), (least, most, why) in sorted(volume_bounds(folder,
                                                                          text).items()):
        value = dict(volume_tables(folder).get(period, []))[label][VOLUME_COLUMNS.index(name)]
        allowed = 1.01 * DIGIT + 1e-9 * abs(value)
        if not least - allowed <= value <= most + allowed:
            year, month = label
            return "%s.sum: the %s water balance of %d%s: %s %.4f; %s give %.4f to %.4f" % (
                RUN_ID, period.lower(), year, "-" + MONTHS[month - 1] if month else "", name,
                value, why, least, most)
    return None


def volume_bounds(folder, text):
    """What the water balance rows of .sum can hold, from their definitions and .out:
    {(period, label, term): (least, most, what gives it)} for the terms the run's prints tie.
    The water that left across the downstream boundary (VolDwn) is the sum over the water
    steps of the discharge of the last segment's boundary, which .out's QBou prints there as
    its mean over each print interval of the values at the shell steps' ends (the water steps
    move the discharge from one shell step's end to the next: their sum differs from that of
    the ends by less than half the change of the discharge over a shell step); under a
    constant flow the inflow (VolUps) likewise and a stored volume that does not change
    (DelSto 0). Where .out prints the depth of every segment at a row's ends, the change of
    the water they hold (DelSto); the precipitation on the water surface (VolPrc): the
    weather file's over a constant flow's surface, Len (WidWatSys + 2 SloSidWatSys DepWat),
    and under a variable one over the surfaces the depths at every hour's end give."""
    tables = volume_tables(folder)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    body = water_body(text)
    found = {}
    if not tables or start is None or end is None or body is None or keyword_value(
            text, "CallingProgram") == "Marela":
        return found
    run_end = end + datetime.timedelta(days=1)
    pond = keyword_value(text, "OptWaterSystemType") == "Pond"
    constant = keyword_value(text, "OptFloWat") == "Constant" and not pond
    step = 86400.0 if keyword_value(text, "OptInp") == "Daily" else 3600.0
    columns = segment_columns(folder, body)
    every = not pond and columns == list(range(1, int(round(body[1])) + 1))
    flows = segment_rows(folder, "QBou")
    depths = states_at_print_ends(segment_rows(folder, "DepWat"), start, run_end) or {}
    intervals = None
    if columns and flows and flows[0][1] == start:
        intervals = print_intervals([(d, m, v) for d, m, v in flows[1:]], start, run_end)
    last = [k for k, s in enumerate(columns or []) if s == int(round(body[1]))]
    course = course_records(folder, text)
    records = course[2] if course else None
    for period, rows in sorted(tables.items()):
        for label, values in rows:
            if len(values) < 6 or None in values:
                continue
            begin = max(start, datetime.datetime(label[0], label[1] or 1, 1))
            finish = min(run_end, row_end(label, run_end))
            held = {}
            if constant:
                held["DelSto"] = (0.0, 0.0, "a constant flow's unchanging volume")
            elif every and begin in depths and finish in depths:
                (before, r0), (after, r1) = (volume_of(depths[m], body) for m in (begin,
                                                                                   finish))
                held["DelSto"] = (after - before - r0 - r1, after - before + r0 + r1,
                                  ".out's depths of every segment")
            for name, column in (("VolDwn", last[-1] if last else None),
                                 ("VolUps", 0 if constant else None)):
                bounds = flow_volume(intervals, column, begin, finish, flows, step,
                                     name == "VolUps")
                if bounds:
                    held[name] = bounds + (".out's discharges of the boundary",)
            if constant:
                rain = precipitation_mm(folder, text, begin, finish)
                depth = to_float(keyword_value(text, "DepWat") or "")
                if rain is not None and depth is not None:
                    expected = body[0] * (body[2] + 2 * body[3] * depth) * rain / 1000
                    held["VolPrc"] = (expected * (1 - 1e-6), expected * (1 + 1e-6),
                                      "the weather file's rain on the water surface")
            elif every:
                bounds = rain_of_depths(folder, text, depths, body, begin, finish)
                if bounds:
                    held["VolPrc"] = bounds + ("the weather file's rain on the surfaces "
                                               ".out's depths",)
            for name, bounds in hydrology_volumes(folder, records, text, body, begin,
                                                  finish, constant).items():
                held.setdefault(name, bounds)
            for name, bounds in held.items():
                found[(period, label, name)] = bounds
    return found


def water_step_range(text, interval):
    """(shortest, longest) water step (s) the replay of a shell step of interval seconds may
    take: 600 s under daily input, TimStpWat under OptTimStp Input where it divides the shell
    step, else anything up to MaxTimStpWat (or the shell step)."""
    if keyword_value(text, "OptInp") == "Daily":
        return 600.0, 600.0
    if keyword_value(text, "OptTimStp") == "Input":
        step = keyword_number(text, "TimStpWat")
        if step and step > 0 and abs(interval / step - round(interval / step)) < 1e-9:
            return step, step
    longest = keyword_number(text, "MaxTimStpWat")
    return 0.0, min(interval, longest) if longest and longest > 0 else interval


def hydrology_volumes(folder, records, text, body, begin, finish, constant):
    """The terms of a water balance row over [begin, finish) that the flow itself gives where
    .out does not print it: a constant flow carries VelWatFlwBas through the cross-section of
    its depth DepWat into the upstream end and out of the downstream end; a variable flow
    replays the records of the hydrology file, its discharges moving linearly over the water
    steps of each shell step and booked at each water step's end, so that over a shell step
    of length T from q0 to q1 in steps of s a boundary passes (q0 + q1) T / 2 + (q1 - q0) s / 2
    (the depths give DelSto, where the file gives every segment's, and the surfaces the rain
    falls on, VolPrc). {term: (least, most, what gives it)}."""
    found = {}
    if constant:
        velocity, depth = keyword_number(text, "VelWatFlwBas"), keyword_number(text, "DepWat")
        if velocity is not None and depth is not None:
            _, _, width, slope = body
            volume = velocity / 86400 * (width * depth + slope * depth * depth) * (
                finish - begin).total_seconds()
            bounds = (volume - 1e-6 * abs(volume), volume + 1e-6 * abs(volume),
                      "VelWatFlwBas through the cross-section at DepWat")
            found.update(VolUps=bounds, VolDwn=bounds)
        return found
    if records is None:
        return found
    moments = sorted(m for m in records if begin <= m <= finish)
    if not moments or moments[0] != begin or moments[-1] != finish:
        return found
    why = "the hydrology file's discharges of the boundary"
    steps = {}  # the water steps of a shell step's length, read once from the input
    for name, column in (("VolUps", 0), ("VolDwn", -1)):
        least = most = 0.0
        for a, b in zip(moments, moments[1:]):
            (q0, r0), (q1, r1) = records[a][0][column], records[b][0][column]
            interval = (b - a).total_seconds()
            if interval not in steps:
                steps[interval] = water_step_range(text, interval)
            shortest, longest = steps[interval]
            mean = (q0 + q1) / 2 * interval
            ends = sorted((q1 - q0) * s / 2 for s in (shortest, longest))
            rounding = 1.01 * max(r0, r1) * interval
            least += mean + ends[0] - rounding
            most += mean + ends[1] + rounding
        found[name] = (least - 1e-9 * abs(least), most + 1e-9 * abs(most), why)
    depths = [records[m][1] for m in (begin, finish)]
    if all(len(d) == int(round(body[1])) and min(h for h, _ in d) > 0 for d in depths):
        length, segments, width, slope = body
        before, after = (volume_of([h for h, _ in d], body)[0] for d in depths)
        # A weir reach's depths come from the one at the weir: their digits are its own.
        rounding = sum((width + 2 * slope * h) * length / segments * 1.01 * r
                       for d in depths for h, r in d)
        found["DelSto"] = (after - before - rounding, after - before + rounding,
                           "the hydrology file's depths")
        rain = rain_of_depths(folder, text, {m: [with_half(h, r) for h, r in records[m][1]]
                                             for m in moments}, body, begin, finish)
        if rain:
            found["VolPrc"] = rain + ("the weather file's rain on the surfaces of the "
                                      "hydrology file's depths",)
    return found


def with_half(value, rounding):
    """A number with the half unit of the digits it was derived from."""
    number = Printed(value)
    number.half = rounding
    return number


def rain_of_depths(folder, text, depths, body, begin, finish):
    """(least, most) of the precipitation on the water surface over [begin, finish) under a
    variable flow, where .out prints the depth of every segment at every hour's end: each
    hour's rain (an hourly record's, a twenty-fourth of a daily one's) on a surface between
    those of the hour's ends, Len / NumSeg (WidWatSys + 2 SloSidWatSys h) summed over the
    segments; None where a depth or the weather lacks."""
    hour = datetime.timedelta(hours=1)
    if not depths or keyword_value(text, "OptInp") == "Daily":
        return None
    length, segments, width, slope = body
    daily = keyword_value(text, "OptMetInp") == "Daily"
    least = most = 0.0
    moment = begin
    while moment < finish:
        ends = [depths.get(moment), depths.get(moment + hour)]
        if None in ends:
            return None
        day = datetime.datetime(moment.year, moment.month, moment.day)
        rain = precipitation_mm(folder, text, day, day + datetime.timedelta(days=1)) \
            if daily else precipitation_mm(folder, text, moment, moment + hour)
        if rain is None:
            return None
        rain = rain / 24 if daily else rain
        surfaces = [sum((width + 2 * slope * h) * length / segments for h in d) for d in ends]
        # The depths' digits: 2 SloSidWatSys Len / NumSeg of surface per metre of depth.
        rounding = max(sum(2 * slope * length / segments * 1.01 * half(h) for h in d)
                       for d in ends)
        least += rain / 1000 * (min(surfaces) - rounding)
        most += rain / 1000 * (max(surfaces) + rounding)
        moment += hour
    return least * (1 - 1e-6), most * (1 + 1e-6)


def flow_volume(intervals, column, begin, finish, flows, step, uniform=False):
    """(least, most) of the volume that crossed a boundary over [begin, finish) from .out's
    means of its discharge over the print intervals that tile it (volume_bounds); None where
    they do not (or, uniform, where the discharges differ along the water course). Each
    interval must be one shell step, whose mean is the discharge at its end: the water steps
    move from the one before, so the sum differs from the means' by half the change from the
    row's first discharge to its last times a step, which the means then hold. A mean over
    several shell steps does not hold the discharges at their ends (a day's mean 1.126 m3.s-1
    of a discharge rising to 1.3 by its end: seed 35017 case 1); the hydrology file's records
    judge those rows."""
    if intervals is None or column is None:
        return None
    inside = [(a, b, v) for (a, b, _), (_, _, v) in zip(intervals, flows[1:])
              if begin <= a and b <= finish]
    if not inside or inside[0][0] != begin or inside[-1][1] != finish or any(
            b != c for (_, b, _), (c, _, _) in zip(inside, inside[1:])):
        return None
    if uniform and any(len(set(v)) > 1 for _, _, v in inside):
        return None
    if any((b - a).total_seconds() > step * 1.001 for a, b, _ in inside):
        return None
    # The discharge the row starts from: the start's, or the end of the interval before.
    before = [v for (_, b, _), (_, _, v) in zip(intervals, flows[1:]) if b == begin]
    held = [v[column] for _, _, v in inside] + [(before or [flows[0][2]])[-1][column]]
    total = sum(v[column] * (b - a).total_seconds() for a, b, v in inside)
    rounding = sum(1.01 * half(v[column]) * (b - a).total_seconds() for a, b, v in inside)
    moving = step * (max(held) - min(held)) / 2
    return total - rounding - moving, total + rounding + moving


# The echo of the input in .sum, line by line: (the line's label, the keywords of its numbers
# in order, each taken as the input gives it; Part of the model's own conversions, the
# temperatures held in K and written in C, the sorption coefficients in L.kg-1, cancel out).
ECHOES = (("Molar mass (g.mol-1)", ("MolMas",)),
          ("Saturated vapour pressure (Pa)", ("PreVapRef", "TemRefVap")),
          ("Water solubility (mg.L-1)", ("SlbWatRef", "TemRefSlb")),
          ("Half-life in water (d)", ("DT50WatRef", "TemRefTraWat")),
          ("Half-life in sediment (d)", ("DT50SedRef", "TemRefTraSed")),
          ("Kom susp.solids", ("KomSusSol",)),
          ("Freundlich exponent (-)", ("ExpFreSusSol",)),
          ("Kom sediment", ("KomSed",)),
          ("Freundlich exponent (-)", ("ExpFreSed",)),
          ("Kmp (coef. for sorption on macrophytes", ("CofSorMph",)))


def echo_differs(shown, given):
    """Whether a number of the echo (its text) is not the input's value as its format writes
    it: beyond half a unit of its last digit (and a trace of the input's own rounding), or
    asterisks where the value fits the field."""
    if set(shown) == {"*"}:
        # A field of w columns with d decimals holds below 10^(w - d - 2) (a sign takes one).
        return abs(given) < 10.0 ** (len(shown) - 3) * 0.95
    value = printed(shown)
    return value is None or abs(value - given) > 1.01 * half(value) + 1e-9 * abs(given)


def echo_numbers(line):
    """The numbers of an echo line: each word after a colon that reads as a number, asterisks
    included."""
    found = []
    for part in line.split(":")[1:]:
        for word in part.split():
            if to_float(word) is not None or set(word) == {"*"}:
                found.append(word)
    return found


def formation_fraction(text, table, parent, daughter):
    """The mass fraction of a transformed parent that forms the daughter (mol.mol-1 of table
    FraPrtDauWat or FraPrtDauSed, times the daughter's molar mass over the parent's), or
    None where the input lacks it."""
    for row in table_rows(text, table):
        words = row.split()
        if len(words) == 4 and words[1:] == [parent, "->", daughter]:
            fraction = to_float(words[0])
            masses = [to_float(keyword_value(text, "MolMas_" + c) or "") for c in (daughter,
                                                                                   parent)]
            if fraction is None or None in masses or not masses[1]:
                return None
            return fraction * masses[0] / masses[1]
    return 0.0


def check_report_echo(folder, text):
    """The header's simulation period and the substances' properties of .sum as the input
    holds them: each number of each property line (molar mass, vapour pressure, solubility,
    half-lives with their reference temperatures, Kom and Freundlich exponents of suspended
    solids and sediment, Kmp), the mass fractions of the metabolites formed in water and in
    sediment and the upstream correction factor, to the digits each is written with."""
    lines = read(folder / (RUN_ID + ".sum")).split("\n")
    for line in lines:
        m = re.match(r"\* Simulation Period\s+: (\S+) to (\S+)", line)
        if m and m.groups() != (keyword_value(text, "TimStart"), keyword_value(text, "TimEnd")):
            return "%s.sum: the simulation period %s to %s, the input's %s to %s" % (
                RUN_ID, m.group(1), m.group(2), keyword_value(text, "TimStart"),
                keyword_value(text, "TimEnd"))
    compound, seen = None, 0
    for line in lines:
        m = re.match(r"\* Substance\s+\d+:\s+(\S+)", line)
        if m:
            compound, seen = m.group(1), 0
            continue
        if compound is None:
            continue
        if line.startswith("* Summary for the substance loadings") or \
                line.startswith("* End of LIMNEX REPORT"):
            compound = None
            continue
        where = "%s.sum: %s of %s" % (RUN_ID, line[2:].split(":")[0].strip(), compound)
        m = re.match(r"\* Metabolite formed in (water|sediment): (\S+) -> (.*)$", line)
        if m:
            # The fraction (f6.2) follows the daughter's name directly: wide, it touches it.
            daughter = max((c for c in compounds_of(text) if m.group(3).startswith(c)),
                           key=len, default=None)
            if daughter is None:
                return "%s: no compound of the input in %r" % (where, line)
            shown = m.group(3)[len(daughter):].strip()
            expected = formation_fraction(text, "FraPrtDau" + ("Wat" if m.group(1) == "water"
                                                               else "Sed"), m.group(2),
                                          daughter)
            if expected is not None and echo_differs(shown, expected):
                return "%s: %s, the input gives %.6g" % (where, shown, expected)
            continue
        m = re.match(r"\* Correction Factor formation of water metabolite (\S+) :\s*(\S+)",
                     line)
        if m:
            given = to_float(keyword_value(text, "FraMetForUps_" + m.group(1)) or "")
            if given is not None and echo_differs(m.group(2), given):
                return "%s: %s, the input's %s" % (where, m.group(2), given)
            continue
        for k, (label, keywords) in enumerate(ECHOES):
            if not line.startswith("* " + label) or k < seen:
                continue
            # The two Freundlich exponents share their label: suspended solids, then sediment.
            seen = k + 1
            for word, keyword in zip(echo_numbers(line), keywords):
                given = to_float(keyword_value(text, keyword + "_" + compound) or "")
                if given is not None and echo_differs(word, given):
                    return "%s is %s, the input's %s %s" % (where, word, keyword, given)
            break
    return None
