"""Judging .sum: the annual balances of water and sediment, and the block of maximum TWAs."""

import datetime
import re

from .lmx import RUN_ID, keyword_value, parse_day, read, to_float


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
                    minutes=31)):  # the date is printed to the half hour
            return ("%s.sum: maximum TWA of %s is dated %s, its period ends after the run" % (
                RUN_ID, name, date))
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


WATER_TERMS = ("DelAma", "AmaIni", "AmaDrf", "AmaAtmDep", "AmaDra", "AmaRnO", "AmaSedIn",
               "AmaSedOut", "AmaDwn", "AmaUps", "AmaTra", "AmaFor", "AmaVol")


SEDIMENT_TERMS = ("DelAmaSed", "AmaIniSed", "AmaErs", "AmaWatIn", "AmaWatOut", "AmaDwnSed",
                  "AmaTraSed", "AmaForSed")


MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")
# The columns of the sediment tables, named as the annual head names them (the monthly head
# says AmaTra and AmaFor).
SEDIMENT_COLUMNS = SEDIMENT_TERMS
# Half a unit of the last digit of f10.4.
DIGIT = 5e-5
# The model's own closure of a balance, against its largest term.
CLOSURE = 1e-6


def balance_tables(folder):
    """The mass balance tables of .sum: {(period, kind, compound): [(label, {term: value})]},
    period "Monthly" or "Annual", kind "water" or "sediment", the label (year, month) or
    (year, None); a value printed as asterisks is None."""
    found, key, heads = {}, None, None
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        m = re.match(r"\* (Monthly|Annual) mass balance terms \(g\) in (water|sediment) .*"
                     r"for compound:\s+(\S+)", line)
        if m:
            key, heads = m.groups(), None
            found.setdefault(key, [])
            continue
        if key and line.startswith("* Year"):
            heads = line.split()[3 if key[0] == "Monthly" else 2:]
            if key[1] == "sediment":
                heads = list(SEDIMENT_COLUMNS[:len(heads)])
            continue
        words = line.split()
        monthly = key and key[0] == "Monthly"
        if key and heads and words and re.fullmatch(r"\d{4}", words[0]) and (
                not monthly or len(words) > 1 and words[1] in MONTHS):
            values = [to_float(w) for w in words[2 if monthly else 1:]]
            label = (int(words[0]), MONTHS.index(words[1]) + 1 if monthly else None)
            found[key].append((label, dict(zip(heads, values + [None] * (len(heads) -
                                                                        len(values))))))
        elif key and heads and line.strip() and not line.startswith("*") and words and \
                not words[0].startswith("-"):
            key = None
    return found


def annual_balances(folder):
    """The rows of the annual mass balance tables of .sum: per (kind, compound) the rows of
    (year, {term: value}), kind "water" or "sediment"."""
    return {(kind, compound): [(str(label[0]), terms) for label, terms in rows]
            for (period, kind, compound), rows in balance_tables(folder).items()
            if period == "Annual"}


def month_start(year, month):
    return datetime.datetime(year + month // 12, month % 12 + 1, 1)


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


def check_balance_row(where, kind, terms):
    """A row's change of mass against its booked terms, to the printed digits."""
    change = terms.get("DelAma" if kind == "water" else "DelAmaSed")
    booked = [v for k, v in terms.items() if k not in ("DelAma", "DelAmaSed", "AmaIni",
                                                      "AmaIniSed")]
    scale = max([abs(v) for v in terms.values()] + [0.0])
    if abs(change - sum(booked)) > DIGIT * (len(booked) + 1) + CLOSURE * scale:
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
                return "%s: a value lost to asterisks" % where
            found = check_balance_row(where, kind, terms)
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
    return check_exchange(tables)


def check_year_of_months(name, years, months, run_end, initial):
    """Each annual row against the sum of its monthly rows, where they cover its year."""
    for (year, _), terms in years:
        end = min(run_end, datetime.datetime(year + 1, 1, 1))
        if end.day != 1 or end.hour or end.minute:
            continue  # the last month is not complete: no monthly row holds it
        held = [m for (y, _), m in months if y == year]
        if not held:
            continue
        for term, value in terms.items():
            total = held[0][term] if term == initial else sum(m[term] for m in held)
            if abs(total - value) > DIGIT * (len(held) + 1) + CLOSURE * abs(value):
                return "%s in %d: %s %.4f, its months %.4f" % (name, year, term, value, total)
    return None


def check_exchange(tables):
    """The exchange between water and sediment booked alike on both sides, row by row."""
    for (period, kind, compound), rows in sorted(tables.items()):
        if kind != "water":
            continue
        sediment = dict(tables.get((period, "sediment", compound), []))
        for label, terms in rows:
            other = sediment.get(label)
            if not other or None in terms.values() or None in other.values():
                continue
            into = terms["AmaSedIn"] + terms["AmaSedOut"]
            back = other["AmaWatIn"] + other["AmaWatOut"]
            scale = max(abs(terms["AmaSedIn"]), abs(terms["AmaSedOut"]), abs(other["AmaWatIn"]),
                        abs(other["AmaWatOut"]))
            if abs(into + back) > 4 * DIGIT + CLOSURE * scale:
                return ("%s.sum: exchange of %s in %s: the water books %.4f g, the sediment "
                        "%.4f g" % (RUN_ID, compound, "%d%s" % (label[0], "-" + MONTHS[
                            label[1] - 1] if label[1] else ""), into, -back))
    return None
