"""Judging .sum: the annual balances of water and sediment, and the block of maximum TWAs."""

import datetime
import re

from .lmx import RUN_ID, parse_day, read, to_float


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
