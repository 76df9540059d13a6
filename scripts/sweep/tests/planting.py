"""Planted faults where a fault would be: the cases the sweep itself draws (a seed's cases,
run as the sweep runs them), every number and date their outputs print sorted into families
(.out per variable, every .xpo file's concentrations and TWAs, each table and block of .sum,
the ZENTRO exposure block among them, the event table of .log), and changes planted at
positions drawn from a seed: a number by 5 % (an hourly concentration of .xpo by half), a
date by a day (a stamp with its hour by an hour), a day number by one. Two families plant
what only one check can see: a balance row's start mass against the row before, and a
month's terms moved between them against its year.

A drawn change that the printed digits cannot tell from the number (a 5 % change of 0, or
of a term below the rounding of its balance row) is not a plant: positions whose change lies
within twice the resolution of what they must agree with are skipped, by that rule alone."""

import datetime
import math
import os
import random
import re
from pathlib import Path

from sweep.lmx import RUN_ID, read

# A number as the outputs print it: E or D exponent (a leading "0." or a digit), fixed
# decimals or a whole number.
E_FORM = re.compile(r"([-+]?)(\d*)\.(\d*)([EeDd])([-+]\d+)$")
F_FORM = re.compile(r"[-+]?\d*\.\d+$|[-+]?\d+\.$")
I_FORM = re.compile(r"[-+]?\d+$")
DATE = re.compile(r"(\d\d-[A-Z][a-z][a-z]-\d{4})(-(\d\d)h(\d\d))?$")
TOKEN = re.compile(r"\S+")

# The model's closure of a balance against its largest term: rounding with linear sorption,
# a few 1e-4 of the mass under Freundlich sorption (docs/limnex.md).
CLOSURE = 1e-6
FREUNDLICH = 5e-4

# The change of a number, and of an hourly concentration of .xpo.
FACTOR = 0.05
HOURLY = 0.5


def half_unit(text):
    """Half a unit of the last digit the number text prints, or None where it is none."""
    m = E_FORM.match(text)
    if m:
        # 0.123456E+01 prints to 1e-6 of 10^1, 1.23456E+00 to 1e-5 of 10^0.
        lead = 0 if m.group(2) in ("", "0") else len(m.group(2)) - 1
        return 0.5 * 10.0 ** (int(m.group(5)) + lead - len(m.group(3)))
    if F_FORM.match(text):
        decimals = len(text.split(".")[1])
        return 0.5 * 10.0 ** -decimals
    if I_FORM.match(text):
        return 0.5
    return None


def number(text):
    """The value of a number text, or None."""
    m = E_FORM.match(text)
    if m:
        return float(m.group(1) + (m.group(2) or "0") + "." + (m.group(3) or "0") + "e" +
                     m.group(5))
    if F_FORM.match(text) or I_FORM.match(text):
        return float(text)
    return None


def restyle(text, value):
    """value printed as text is: the same form, decimals and exponent width."""
    m = E_FORM.match(text)
    if m:
        decimals, letter, width = len(m.group(3)), m.group(4), len(m.group(5)) - 1
        if value == 0:
            mantissa, exponent = 0.0, 0
        elif m.group(2) in ("", "0"):
            exponent = int(math.floor(math.log10(abs(value)))) + 1
            mantissa = round(value / 10.0 ** exponent, decimals)
            if abs(mantissa) >= 1:
                mantissa, exponent = mantissa / 10, exponent + 1
        else:
            exponent = int(math.floor(math.log10(abs(value))))
            mantissa = round(value / 10.0 ** exponent, decimals)
            if abs(mantissa) >= 10:
                mantissa, exponent = mantissa / 10, exponent + 1
        body = "%.*f" % (decimals, mantissa)
        if m.group(2) == "":
            body = body.replace("0.", ".", 1)
        return "%s%s%s%0*d" % (body, letter, "-" if exponent < 0 else "+", width,
                               abs(exponent))
    if F_FORM.match(text):
        decimals = len(text.split(".")[1])
        return "%.*f" % (decimals, value) + ("." if text.endswith(".") else "")
    return "%d" % round(value)


class Position:
    """A number or date an output file prints: its family, file, line, character span, what
    it is (compound, target, row, column), the resolution of what it must agree with, and
    how it is changed ("number", "hourly", "date", "day", or a special change)."""

    def __init__(self, family, path, line, span, text, where, resolution=None, kind="number",
                 extra=None):
        self.family, self.path, self.line, self.span = family, path, line, span
        self.text, self.where, self.kind, self.extra = text, where, kind, extra or {}
        self.resolution = resolution if resolution is not None else (half_unit(text) or 0.0)

    def __repr__(self):
        return "%s: %s line %d %r (%s)" % (self.family, self.path, self.line + 1, self.text,
                                           self.where)


def words_with_spans(line):
    return [(m.group(0), m.span()) for m in TOKEN.finditer(line)]


def freundlich(folder):
    text = read(folder / (RUN_ID + ".lmx"))
    return any(number(v) not in (None, 1.0) for v in re.findall(r"^(\S+)\s+ExpFre\w+", text,
                                                                 re.MULTILINE))


# ---- .out ----

def out_group(name):
    """The balance a variable of .out takes part in, or None."""
    if not name.startswith("Ama"):
        return None
    return "sediment" if name.endswith("Sed") or "InSed" in name or "OutSed" in name else "water"


def out_positions(folder):
    path = RUN_ID + ".out"
    closure = FREUNDLICH if freundlich(folder) else CLOSURE
    lines = read(folder / path).split("\n")
    found, groups = [], {}
    for k, line in enumerate(lines):
        if line.startswith("*"):
            continue
        words = words_with_spans(line)
        if len(words) < 4 or not re.match(r"[A-Za-z]", words[2][0]):
            continue
        name, _, compound = words[2][0].partition("_")
        values = words[3:]
        column0 = 1
        if name in ("ConSysSed", "ConLiqSed", "CntSorSed") and I_FORM.match(values[0][0]):
            segment, values = values[0][0], values[1:]
            where = "segment %s, layer" % segment
        else:
            where = "column"
        for j, (text, span) in enumerate(values):
            if number(text) is None:
                continue
            found.append(Position("out " + name, path, k, span, text, "%s %s, %s %s %d" % (
                words[1][0], compound or "-", name, where, j + column0)))
            group = out_group(name)
            if group:
                groups.setdefault((words[1][0], compound, group, j), []).append(found[-1])
    # A term of a balance must stand out of the rounding of every number of its balance at
    # that time (the mass printed at both ends counted twice) and the model's closure.
    for members in groups.values():
        total = sum(half_unit(p.text) or 0.0 for p in members) + max(
            (half_unit(p.text) or 0.0) for p in members)
        largest = max(abs(number(p.text)) for p in members)
        for p in members:
            p.resolution = total + closure * largest
    return found


# ---- .xpo ----

def xpo_positions(folder):
    found = []
    for file in sorted(folder.glob(RUN_ID + "_*.xpo")):
        compound, targets = "?", []
        for k, line in enumerate(read(file).split("\n")):
            m = re.search(r"of substance (\S+)", line)
            if line.startswith("*") and m:
                compound = m.group(1)
            if line.startswith("*Time"):
                targets = line.split()[3:]
            if line.startswith("*") or not line.strip():
                continue
            words = words_with_spans(line)
            for j, (text, span) in enumerate(words[2:]):
                if number(text) is None:
                    continue
                if j == 0:
                    found.append(Position("xpo hourly concentration", file.name, k, span, text,
                                          "%s %s %s" % (file.name, compound, words[1][0]),
                                          kind="hourly"))
                else:
                    found.append(Position("xpo TWA", file.name, k, span, text, "%s %s %s %s" % (
                        file.name, compound, words[1][0], targets[j - 1] if j <= len(targets)
                        else "TWA %d" % j)))
    return found


# ---- .sum ----

BALANCE = re.compile(r"\* (Monthly|Annual) mass balance terms \(g\) in (water|sediment)")
VOLUMES = re.compile(r"\* (Monthly|Annual) water balance terms \(m3\)")
EXPOSURE = ((r"Annual maximum exposure concentrations", "sum exposure annual maxima"),
            (r"PEC in water layer", "sum exposure PECsw"),
            (r"Maximum Time Weighted Averaged Exposure Concentrations", "sum exposure TWAECsw"),
            (r"PEC in sediment", "sum exposure PECsed"),
            (r"Maximum Time Weighted Averaged Exposure Content", "sum exposure TWAECsed"))
SECTIONS = ((r"Concentration summary per summary period", "sum ranking"),
            (r"Percentile summary for substance", "sum percentile peaks"),
            (r"LIMNEX REPORT: Time weighted average exposure", "sum maximum TWAs"),
            (r"Maximum hourly fluxes from lateral entries", "sum lateral entries"),
            (r"\* Appl\.No", "sum applications"),
            (r"LIMNEX REPORT: Project_Summary", "sum project summary"),
            (r"Summary for the following substances", "sum substance properties"))
# Lines of .sum that echo the run's input or place, not results: passed by.
ECHO = re.compile(r"\* (Working directory|Input file generated|LIMNEX (model version|created)|"
                  r"SORAM version|Simulation Period|Start date simulation|End date simulation|"
                  r"Run ID|In segment from|In the top|the water body segment|.*TWA period:)")


def token_kind(text):
    if DATE.match(text):
        return "date"
    return "number" if number(text) is not None else None


def sum_positions(folder):
    path = RUN_ID + ".sum"
    closure = FREUNDLICH if freundlich(folder) else CLOSURE
    pond = re.search(r"^Marela\s+CallingProgram", read(folder / (RUN_ID + ".lmx")),
                     re.MULTILINE) is not None
    lines = read(folder / path).split("\n")
    found, family, heads, rows = [], None, None, []
    balance = None
    for k, line in enumerate(lines):
        m = BALANCE.match(line)
        v = VOLUMES.match(line)
        if m or v:
            family = "sum %s %s" % ((m or v).group(1).lower(), "%s balance" % m.group(2) if m
                                    else "water volumes")
            balance, heads = (m.groups() + (re.search(r"compound:\s+(\S+)", line).group(1),)
                              if m else None), None
            continue
        titled = next((name for pattern, name in EXPOSURE + SECTIONS if re.search(pattern, line)),
                      None)
        if titled:
            family, heads, balance = titled, None, None
            continue
        if line.startswith("* Table") or "LIMNEX REPORT" in line:
            family, heads, balance = None, None, None
            continue
        if line.startswith("* Year") or line.startswith("* Rank"):
            heads = line[1:].split()
            continue
        if ECHO.match(line):
            continue
        words = words_with_spans(line)
        if line.startswith("*"):
            # The numbers .sum prints inside its comment lines: the substance's properties,
            # the percentile's result and the project summary's.
            if family == "sum substance properties" and ":" in line:
                pass
            elif re.match(r"\* The .* percentile peak concentration", line):
                family_here = "sum percentile result"
                for text, span in words:
                    if number(text.rstrip(".")) is not None and text[0].isdigit() and \
                            "." in text:
                        found.append(Position(family_here, path, k, (span[0], span[0] + len(
                            text.rstrip("."))), text.rstrip("."), "the sentence's result"))
                continue
            elif re.match(r"\* Result_", line) and family == "sum project summary":
                pass
            else:
                continue
        if family is None or not words:
            continue
        label = words[0][0]
        if balance:
            row = [(text, span) for text, span in words]
            names = heads[2 if balance[0] == "Monthly" else 1:] if heads else []
            values = row[2 if balance[0] == "Monthly" else 1:]
            if not (re.fullmatch(r"\d{4}", label) and len(values) == len(names)):
                continue
            if any(number(t) is None for t, _ in values):
                continue  # asterisks: judged by their own check
            terms = {name: (text, span) for name, (text, span) in zip(names, values)}
            rows.append((balance, family, k, label, words[1][0] if balance[0] == "Monthly"
                         else None, terms))
            total = sum(half_unit(t) for t, _ in values) + closure * max(
                abs(number(t)) for t, _ in values)
            for name, (text, span) in terms.items():
                found.append(Position(family, path, k, span, text, "%s %s %s %s" % (
                    balance[2], label, words[1][0] if balance[0] == "Monthly" else "", name),
                    resolution=total))
            continue
        for j, (text, span) in enumerate(words):
            kind = token_kind(text)
            if kind is None or (j == 0 and re.fullmatch(r"\d{4}", text) and family.startswith(
                    "sum exposure")):
                continue
            if family.endswith("volumes") and j < 2:
                continue
            if family == "sum exposure PECsw" and text == "2" and j == 1 and label == "PECsw_2":
                continue  # the label "PECsw_2 days"
            if kind == "number" and family.startswith("sum exposure") and j == len(words) - 1 \
                    and I_FORM.match(text):
                kind = "day"
            name = family + (" dates" if kind == "date" else " day numbers" if kind == "day"
                             else "")
            if family == "sum percentile peaks" and pond and j == 3:
                name = "sum percentile pond totals"  # a pond's total at its peak
            if family == "sum percentile peaks" and pond and kind == "date":
                name = "sum percentile pond dates"
            found.append(Position(name, path, k, span, text, "%s: %s, word %d" % (
                family, label, j + 1), kind=kind))
    found += balance_specials(rows, folder, closure)
    first_masses(found, rows, folder)
    volume_prints(found, folder, lines)
    return exposure_prints(found, folder, lines)


def volume_prints(found, folder, lines):
    """The positions of the water balance rows (m3) whose terms nothing printed ties moved to
    their family's unprinted share (what ties them: judge_sum.volume_bounds), and the
    resolution of the others the range their ties give them."""
    from sweep.judge_sum import VOLUME_COLUMNS, volume_bounds
    bounds = volume_bounds(folder, read(folder / (RUN_ID + ".lmx")))
    for p in found:
        if not p.family.endswith("water volumes"):
            continue
        words = lines[p.line].split()
        at = words.index("BalWatLay")
        column = next(k for k, (_, span) in enumerate(words_with_spans(lines[p.line])[at + 1:])
                      if span == p.span)
        label = (int(words[0]), MONTHS.index(words[1]) + 1 if at == 2 else None)
        period = "Monthly" if at == 2 else "Annual"
        held = bounds.get((period, label, VOLUME_COLUMNS[column]))
        if held is None:
            p.family += UNPRINTED
        else:
            p.resolution = max(p.resolution, (held[1] - held[0]) / 2)


MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def first_masses(found, rows, folder):
    """The start mass of a balance table's first row of the first compound (the one the input
    starts with substance) goes to its family's unprinted share where nothing ties it: .out
    prints no mass and terms at its first print (OptDelOutFiles took it) and no other table
    starts its year alike (a year whose months cover it)."""
    from sweep.judge_sum import first_out_interval, initially_empty
    from sweep.outputs import (SEDIMENT_MASS, SEDIMENT_OUT_TERMS, WATER_MASS,
                               WATER_OUT_TERMS)
    text = read(folder / (RUN_ID + ".lmx"))
    tables = {}
    for balance, family, k, year, month, terms in rows:
        tables.setdefault(balance, []).append((k, int(year), month, terms))
    for (period, kind, compound), table in tables.items():
        other = tables.get(("Annual" if period == "Monthly" else "Monthly", kind, compound))
        k, year, _, terms = table[0]
        initial = "AmaIni" if kind == "water" else "AmaIniSed"
        mass, booked = (WATER_MASS, WATER_OUT_TERMS) if kind == "water" else (
            SEDIMENT_MASS, SEDIMENT_OUT_TERMS)
        if initially_empty(text, kind, compound) is not False or initial not in terms or \
                first_out_interval(folder, compound, mass, booked) is not None:
            continue
        # The annual row of the first year and the months of that year, where both the year's
        # end and its first month's row lie in the run.
        if other and other[0][1] == year and any(
                p.family == "sum year against its months" and p.line in (k, other[0][0])
                for p in found):
            continue
        span = terms[initial][1]
        for p in found:
            if p.line == k and p.span == span and not p.family.endswith(UNPRINTED):
                p.family += UNPRINTED


# The prints of .out that judge the values and dates of each table of the exposure block: the
# states of the exposure segment (ConLiqWatLayCur) at the moment a row of the water's peaks is
# dated, or the means of every shell step of the water (ConLiqWatLay) or of the target layer
# under it (CntSedTgt). A value or date whose prints .out lacks goes to the family's
# "(unprinted)" share: nothing printed tells its change, and the family stands or falls by the
# rest.
EXPOSURE_MEANS = {"TWAECsw": "ConLiqWatLay", "PECsed": "CntSedTgt", "TWAECsed": "CntSedTgt"}
UNPRINTED = " (unprinted)"


def exposure_prints(found, folder, lines):
    """The positions with each value of the exposure block whose judging prints .out lacks
    moved to its family's unprinted share (EXPOSURE_MEANS)."""
    from sweep.judge_exposure import hourly
    from sweep.lmx import keyword_value, parse_day
    from sweep.outputs import out_series
    text = read(folder / (RUN_ID + ".lmx"))
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    states, means = {}, {}
    for p in found:
        family = p.family
        if not family.startswith("sum exposure") or family.endswith("numbers"):
            continue
        title = next(lines[k] for k in range(p.line, -1, -1) if lines[k].startswith("* Table:"))
        compound = title.split()[-1]
        kind = family[len("sum exposure "):].replace(" dates", "")
        if "(incl." in lines[p.line]:
            continue  # the global maximum's total, by the formula
        if kind in EXPOSURE_MEANS:
            name = EXPOSURE_MEANS[kind] + "_" + compound
            if name not in means:
                means[name] = None not in (start, end) and hourly(
                    out_series(folder, name), start, end + datetime.timedelta(days=1),
                    datetime.timedelta(minutes=30)) is not None
            judged = means[name]
        else:
            name = "ConLiqWatLayCur_" + compound
            if name not in states:
                states[name] = {m for _, m, _ in out_series(folder, name)}
            dates = [parse_day(w) for w in lines[p.line].split() if DATE.match(w)]
            judged = bool(dates) and dates[0] in states[name]
        if judged and kind in ("PECsed", "TWAECsed", "TWAECsw") and not family.endswith("dates"):
            # What the value must agree with: the bounds .out's means give it.
            p.resolution = max(p.resolution, exposure_bounds_width(
                folder, text, lines[p.line], kind, compound, start, end) / 2)
        if not judged and family.endswith("dates"):
            judged = exposure_date_tied(lines, p.line, title, kind)
        elif judged and family.endswith("dates") and not exposure_date_tied(
                lines, p.line, title, kind):
            p.extra["ties"] = exposure_ties(folder, text, lines[p.line], kind, compound,
                                            start, end)
        if not judged:
            p.family += UNPRINTED
    return found


def exposure_ties(folder, text, line, kind, compound, start, end):
    """The moments a row of the exposure block may be dated at as well: those whose value, as
    .out's prints give it (a state of the water, a window's mean, the target layer's content
    at an hour's end), lies within the printed digits of the row's value. A date moved to one
    of them is no plant: nothing printed tells it."""
    from sweep.judge_exposure import WINDOWS, digit, hourly, target_layer, value_of
    from sweep.outputs import out_series
    m = re.search(r"(< 1e-6|\S+)\s+(\d\d-[A-Z][a-z]{2}-\d{4}\S*)\s+\d+\)?\s*$", line)
    value = value_of(m.group(1)) if m else None
    if value is None or None in (start, end):
        return set()
    run_end = end + datetime.timedelta(days=1)
    tied, hour = set(), datetime.timedelta(hours=1)
    if kind in ("PECsw", "annual maxima"):
        for _, moment, state in out_series(folder, "ConLiqWatLayCur_" + compound):
            if abs(1000 * state - value) <= 1000 * 1.01 * half_unit_of(state) + digit(value):
                tied.add(moment)
        return tied
    if kind == "PECsed":
        layer = target_layer(folder, text, compound, start, run_end)
        for k, (low, high) in enumerate(layer.states if layer else []):
            if 1e6 * low - digit(value) <= value <= 1e6 * high + digit(value):
                tied.add(start + k * hour)
        return tied
    label = line.split()[0]
    n = next((w for w in WINDOWS if label.split("_")[1] == str(w)), None)
    name = ("ConLiqWatLay_" if kind == "TWAECsw" else "CntSedTgt_") + compound
    means = hourly(out_series(folder, name), start, run_end, datetime.timedelta(minutes=30))
    if n is None or means is None:
        return tied
    width, scale = 24 * n, 1000.0 if kind == "TWAECsw" else 1e6
    layer = target_layer(folder, text, compound, start, run_end) if kind == "TWAECsed" else None
    for k in range(width - 1, len(means)):
        low, high = layer.window(k, width) if layer else (sum(means[k - width + 1:k + 1]) /
                                                           width,) * 2
        if scale * low - digit(value) <= value <= scale * high + digit(value):
            tied.add(start + (k + 1) * hour)
    return tied


def exposure_bounds_width(folder, text, line, kind, compound, start, end):
    """How wide the range is that .out's means give a value of the exposure block (in the
    block's unit): the target layer's content at the row's moment (its largest over the run
    for the global maximum), or a moving window's largest mean."""
    from sweep.judge_exposure import WINDOWS, hourly, target_layer
    from sweep.outputs import out_series
    run_end = end + datetime.timedelta(days=1)
    if kind == "PECsed":
        layer = target_layer(folder, text, compound, start, run_end)
        m = re.search(r"(\d\d-[A-Z][a-z]{2}-\d{4}\S*)\s+\d+\s*$", line)
        if layer is None or not m:
            return 0.0
        bounds = layer.states
        if line.startswith("Global max"):
            return 1e6 * (max(b[1] for b in bounds) - max(b[0] for b in bounds[1:]))
        from sweep.lmx import parse_day
        k = int(round((parse_day(m.group(1)) - start).total_seconds() / 3600))
        return 1e6 * (bounds[k][1] - bounds[k][0]) if 0 <= k < len(bounds) else 0.0
    label = line.split()[0]
    n = next((w for w in WINDOWS if label.split("_")[1] == str(w)), None)
    name = ("ConLiqWatLay_" if kind == "TWAECsw" else "CntSedTgt_") + compound
    means = hourly(out_series(folder, name), start, run_end, datetime.timedelta(minutes=30))
    if n is None or means is None or len(means) < 24 * n:
        return 0.0
    if kind == "TWAECsw":
        return 0.0  # the windows' means themselves
    layer = target_layer(folder, text, compound, start, run_end)
    windows = [layer.window(k, 24 * n) for k in range(24 * n - 1, len(means))]
    return 1e6 * (max(w[1] for w in windows) - max(w[0] for w in windows))


def half_unit_of(value):
    return getattr(value, "half", 0.0)


def exposure_date_tied(lines, k, title, kind):
    """Whether a date of the exposure block is tied to another date of it: the peaks' dates
    where their table holds a value N days after the global maximum (each dated N days after
    it), a year's maximum that is the global one (dated alike)."""
    head = next(j for j in range(k, -1, -1) if lines[j] == title)
    rows = []
    for line in lines[head + 1:]:
        if line.startswith("* Legend") or line.startswith("* Table") or \
                line.startswith("* End"):
            break
        if line.strip() and not line.startswith("*"):
            rows.append(line.split())
    if kind in ("PECsw", "PECsed"):
        return any(DATE.match(w) for row in rows if row[0] not in ("Global", "(incl.")
                   for w in row[1:])
    if kind == "annual maxima":
        compound = title.split()[-1]
        value = lines[k].split()[1]
        pec = next((j for j, line in enumerate(lines) if line.startswith(
            "* Table: PEC in water layer of substance: " + compound)), None)
        top = next((line.split() for line in lines[pec:] if line.startswith("Global max")),
                   None) if pec is not None else None
        return bool(top) and top[2] == value
    return False


def balance_specials(rows, folder, closure):
    """The two plants only one check sees: a row's start mass (AmaIni) against the row before
    where no year compares it with its first month, and two terms of a month moved against
    each other (the row still closes) in a year whose months cover it."""
    found = []
    text = read(folder / (RUN_ID + ".lmx"))
    m = re.search(r"^(\S+)\s+TimEnd", text, re.MULTILINE)
    run_end = datetime.datetime.strptime(m.group(1), "%d-%b-%Y") + datetime.timedelta(days=1)
    tables = {}
    for balance, family, k, year, month, terms in rows:
        tables.setdefault(balance, []).append((family, k, int(year), month, terms))
    covered = set()
    for (period, kind, compound), table in tables.items():
        if period != "Monthly":
            continue
        for _, _, year, _, _ in table:
            end = min(run_end, datetime.datetime(year + 1, 1, 1))
            if end.day == 1 and not end.hour and ("Annual", kind, compound) in tables:
                covered.add((kind, compound, year))
    for (period, kind, compound), table in tables.items():
        initial = "AmaIni" if kind == "water" else "AmaIniSed"
        booked = ("AmaDrf AmaAtmDep AmaDra AmaRnO AmaDwn AmaUps AmaTra AmaFor AmaVol"
                  if kind == "water" else "AmaErs AmaDwnSed AmaTraSed AmaForSed").split()
        for n, (family, k, year, month, terms) in enumerate(table):
            first_of_year = n == 0 or table[n - 1][2] != year
            if n and initial in terms and (
                    period == "Monthly" and not (first_of_year and (kind, compound, year) in
                                                 covered) or
                    period == "Annual" and (kind, compound, year) not in covered):
                text_, span = terms[initial]
                found.append(Position("sum balance start mass", RUN_ID + ".sum", k, span, text_,
                                      "%s %s %d %s %s" % (kind, compound, year, month or "",
                                                          initial),
                                      resolution=3 * half_unit(text_)))
            if period == "Monthly" and (kind, compound, year) in covered:
                names = [b for b in booked if b in terms]
                total = sum(half_unit(t) for t, _ in terms.values()) + closure * max(
                    abs(number(t)) for t, _ in terms.values())
                for name in names:
                    text_, span = terms[name]
                    found.append(Position(
                        "sum year against its months", RUN_ID + ".sum", k, span, text_,
                        "%s %s %d %s %s" % (kind, compound, year, month, name),
                        resolution=(len(table) + 1) * half_unit(text_) + 2 * total,
                        kind="moved", extra={"others": [(o, terms[o]) for o in names
                                                        if o != name]}))
    return found


# ---- .log ----

def log_positions(folder):
    path = RUN_ID + ".log"
    lines = read(folder / path).split("\n")
    if "Event table :" not in lines:
        return []
    found = []
    for k in range(lines.index("Event table :") + 1, len(lines)):
        line = lines[k]
        if line.startswith("---"):
            break
        for j, (text, span) in enumerate(words_with_spans(line.replace(";", " "))):
            kind = token_kind(text)
            if kind:
                found.append(Position("log events" + (" dates" if kind == "date" else ""), path,
                                      k, span, text, "event line %d word %d" % (k + 1, j + 1),
                                      kind=kind))
    return found


def positions(folder):
    """Every position of a finished run's outputs where a change can be planted."""
    return out_positions(folder) + xpo_positions(folder) + sum_positions(folder) + \
        log_positions(folder)


# ---- changes ----

def changed_text(position, rng):
    """(the new text of the position, the change it makes to its number) or None where the
    change is not a plant (the printed digits cannot tell it)."""
    text = position.text
    if position.kind == "date":
        m = DATE.match(text)
        hours = m.group(2) is not None
        moment = datetime.datetime.strptime(m.group(1), "%d-%b-%Y")
        if hours:
            moment += datetime.timedelta(hours=int(m.group(3)), minutes=int(m.group(4)))
        moment += rng.choice((-1, 1)) * datetime.timedelta(hours=1 if hours else 24)
        new = moment.strftime("%d-%b-%Y") + (moment.strftime("-%Hh%M") if hours else "")
        if moment in position.extra.get("ties", ()):
            return None  # a moment whose value the printed digits cannot tell from the row's
        return new, 1.0
    value = number(text)
    if position.kind == "day":
        return "%d" % (value + rng.choice((-1, 1))), 1.0
    factor = HOURLY if position.kind == "hourly" else FACTOR
    new = restyle(text, value * (1 + rng.choice((-1, 1)) * factor))
    change = abs(number(new) - value)
    if new == text or change <= 2 * position.resolution:
        return None
    return new, change


def plant(folder, target, position, rng):
    """The run of folder with the change at position planted, in target (its other files
    linked): the text planted, or None where the position takes no plant."""
    changed = changed_text(position, rng)
    if changed is None:
        return None
    new, change = changed
    lines = read(folder / position.path).split("\n")
    line = lines[position.line]
    a, b = position.span
    lines[position.line] = line[:a] + new + line[b:]
    if position.kind == "moved":
        # The change taken from another term of the row, so that the row still closes.
        others = [(name, (text, span)) for name, (text, span) in position.extra["others"]]
        if not others:
            return None
        name, (text, span) = rng.choice(others)
        sign = 1 if number(new) > number(position.text) else -1
        other = restyle(text, number(text) - sign * change)
        if number(other) is None:
            return None
        line = lines[position.line]
        shift = len(new) - (b - a) if span[0] > a else 0
        lines[position.line] = line[:span[0] + shift] + other + line[span[1] + shift:]
        new = "%s (and %s %s -> %s)" % (new, name, text, other)
    target.mkdir(parents=True)
    for path in folder.iterdir():
        if path.name != position.path and path.is_file():
            os.symlink(path, target / path.name)
    (target / position.path).write_text("\n".join(lines))
    return new


def draw_plants(hosts, seed, per_family):
    """Plants drawn from the seed over the hosts ({name: folder}): per family at most
    per_family, each at a host drawn among those that print the family and a position drawn
    among its positions there (one that takes no plant is drawn again, at most a few times).
    [(family, host name, position, rng state)]."""
    rng = random.Random("plants %d" % seed)
    offered = {}
    for name in sorted(hosts):
        for p in positions(hosts[name]):
            # A position takes a plant where a change of either sign stands out.
            if changed_text(p, FixedSign(1)) and changed_text(p, FixedSign(-1)):
                offered.setdefault(p.family, {}).setdefault(name, []).append(p)
    plants = []
    for family in sorted(offered):
        at = {name: list(found) for name, found in offered[family].items()}
        for _ in range(per_family):
            if not at:
                break
            name = rng.choice(sorted(at))
            position = at[name].pop(rng.randrange(len(at[name])))
            if not at[name]:
                del at[name]
            plants.append((family, name, position, rng.random()))
    return offered, plants


class FixedSign:
    """A stand-in for the random stream of a change that always draws the same sign."""

    def __init__(self, sign):
        self.sign = sign

    def choice(self, options):
        return options[0] if self.sign < 0 else options[-1]


def families_of(folder):
    return sorted({p.family for p in positions(folder)})


def judge_plant(args):
    """Judge one plant (run in a worker): (caught, verdict, what was planted)."""
    from sweep.run import judge_outputs
    folder, target, position, draw = args
    planted = plant(Path(folder), Path(target), position, random.Random(draw))
    if planted is None:
        return None, None, None
    verdict, _ = judge_outputs(Path(target))
    return verdict is not None, verdict, planted
