"""What the cases drew: every documented input, option value and file form, over which span."""

import collections
import math
import re

from .ranges import FILE_KINDS, FILES_NOT_RUN, OPTIONS, OPTIONS_NOT_DRAWN, RANGES
from .draw import spans_decades
from .lmx import RUN_ID, keyword_value, parse_day, table_rows, to_float, weir_course


# Where each table column of the range table stands in its rows, and how many header lines
# come first: {table: (header lines, {column: word index})}; tables that head their columns
# by name find them there.
TABLE_COLUMNS = {"CntSysSedIni": (0, {"CntSysSedIni": 1}), "FraPrtDauWat": (0, {"Fraction": 0}),
                 "FraPrtDauSed": (0, {"Fraction": 0}),
                 "Loadings": (0, {"Deposition": 2, "Start": 3, "End": 4}),
                 "Targets": (0, {"TWA period": 1})}


# Tables only some calling programs read: {table: programs}.
TABLES_READ_BY = {"Targets": ("VELMOR", "SORAM")}


def written(case):
    """What the files of a case give the model: ({range key: [values]}, {option: value},
    {file kind/form}), read back from its .lmx and its loading and weather files. A case
    refused at input before its files are read (a daily weir course) reads none of them."""
    files = case["files"]
    text = files[RUN_ID + ".lmx"]
    values = {}
    compounds = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    program = keyword_value(text, "CallingProgram")
    for key, r in RANGES.items():
        found = []
        if r.table in TABLES_READ_BY and program not in TABLES_READ_BY[r.table]:
            continue
        if not r.table:
            names = ["%s_%s" % (key, c) for c in compounds] if r.per_compound else [key]
            found = [to_float(keyword_value(text, name) or "") for name in names]
        else:
            header, columns = TABLE_COLUMNS.get(r.table, (2, None))
            rows = [row.split() for row in table_rows(text, r.table)]
            if columns is None:
                heads = rows[0] if rows else []
                columns = {name: heads.index(name) for name in heads}
            at = columns.get(r.name)
            if at is not None:
                found = [to_float(row[at]) for row in rows[header:] if len(row) > at]
        found = [v for v in found if v is not None]
        if found:
            values[key] = found
    options = {name: keyword_value(text, name) for name in OPTIONS}
    if options.get("OutputDepths") is None and re.search(r"^table\s+OutputDepths", text,
                                                         re.MULTILINE):
        options["OutputDepths"] = "table"
    if refused_before_reading(text):
        return values, options, set()
    read = {(keyword_value(text, "MeteoStation") or "") + ".met",
            (keyword_value(text, "FilSOBEK") or "") + ".s2l", RUN_ID + ".q2l"}
    read |= {row.strip() for row in table_rows(text, "Soil")}
    read |= {name for name in files if name.endswith(".k2l")}
    kinds = {kind + "/" + file_form(body) for name, body in files.items()
             for kind in [name.rsplit(".", 1)[-1]] if name in read and kind in (
                 "met", "s2l", "q2l", "m2l", "r2l", "k2l")}
    return values, options, kinds


def refused_before_reading(text):
    """Whether the model refuses the case at input, before it reads a file: a weir course
    under daily input, a variable flow through a system of constant type or a water course
    of Marela."""
    system = keyword_value(text, "OptWaterSystemType")
    return (keyword_value(text, "OptInp") == "Daily" and weir_course(text)) or (
        keyword_value(text, "OptFloWat") == "Variable" and (system == "Constant" or (
            system == "WaterCourse" and keyword_value(text, "CallingProgram") == "Marela")))


def file_form(body):
    """hourly, daily or monthly: the step between a file's first two records (weather by the
    fields of its records)."""
    rows = [line.split() for line in body.split("\n") if line.strip() and not
            line.startswith(("*", "#"))]
    if rows and re.fullmatch(r"\d{4}", rows[0][0]):
        return "monthly"
    if rows and len(rows[0]) > 1 and rows[0][1].isdigit():  # station year month day [hour]
        return "hourly" if len(rows[0]) == 13 else "daily"
    moments = [m for m in (parse_day(w) for row in rows[:3] for w in row[:2]) if m]
    if len(moments) > 1 and (moments[1] - moments[0]).total_seconds() < 86400:
        return "hourly"
    return "daily"


def reach_table(cases):
    """Lines of the table of what the cases' files give the model: every documented input
    with its count and span, the option values and the file forms; never written ones are
    marked."""
    values, options, files = {}, {}, collections.Counter()
    for case in cases:
        held, chosen, kinds = written(case)
        for key, drawn in held.items():
            values.setdefault(key, []).extend(drawn)
        for name, value in chosen.items():
            if value is not None:
                options[(name, value)] = options.get((name, value), 0) + 1
        files.update(kinds)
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
    rows = sum(bool(table_rows(case["files"][RUN_ID + ".lmx"], "HorizontalProfiles"))
               for case in cases)
    lines.append("%-32s %6d  table rows%s" % ("HorizontalProfiles", rows, "" if rows else
                                               " NEVER DRAWN"))
    for kind in FILE_KINDS:
        lines.append("%-32s %6d  file%s" % (kind, files[kind], "" if files[kind] else (
            " " + FILES_NOT_RUN[kind] if kind in FILES_NOT_RUN else " NEVER DRAWN")))
    return lines


def unreached(cases, edge=0.1):
    """The documented inputs, option values and file forms the cases never drew, or whose
    draws keep away from an end of the range (by more than edge of it, on the log scale where
    the range spans decades)."""
    table = reach_table(cases)
    missing = [line.split("  ")[0].strip() for line in table[1:] if "NEVER DRAWN" in line]
    values = {}
    for case in cases:
        for key, drawn in written(case)[0].items():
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
