"""Reading and writing the texts of a case: .lmx keywords and tables, the model's numbers
and dates as it prints them."""

import datetime
import functools
import math
import re

from .ranges import RANGES


RUN_ID = "run1"


# A number as printed: a mantissa and an exponent, E or D, or a sign alone where the
# exponent has three digits (-0.123456-120).
NUMBER = re.compile(r"([-+]?(?:\d+\.?\d*|\.\d+))([eEdD][-+]?\d+|[-+]\d{3})?")


def fmt(value):
    return "%.6g" % value


def set_keyword(text, keyword, value):
    """The .lmx text with the value of keyword set (the line added where it is missing)."""
    line = re.compile(r"^(\S+)([ \t]+%s)(?=\s|$)" % re.escape(keyword), re.MULTILINE)
    if line.search(text):
        return line.sub(lambda m: str(value) + m.group(2), text, count=1)
    entry = RANGES.get(keyword) or RANGES.get(keyword.split("_")[0])
    unit = " (%s)" % entry.unit if entry else ""
    return text.rstrip("\n") + "\n%s %s%s\n" % (value, keyword, unit)


def keyword_value(text, keyword):
    m = re.search(r"^(\S+)[ \t]+%s(?=\s|$)" % re.escape(keyword), text, re.MULTILINE)
    return m.group(1) if m else None


def weir_course(text):
    """Whether the water is a weir course (VELMOR or SORAM, a water course under variable
    flow): the only reader of .s2l and .q2l files, and refused by daily input."""
    return keyword_value(text, "CallingProgram") in ("VELMOR", "SORAM") and \
        keyword_value(text, "OptWaterSystemType") == "WaterCourse" and \
        keyword_value(text, "OptFloWat") == "Variable"


def lmx_keywords(text):
    """The keywords of the .lmx text (the second word of each record)."""
    return set(re.findall(r"^\S+[ \t]+([A-Za-z]\w*)", text, re.MULTILINE))


def set_table(text, name, rows, header_lines=0, head=""):
    """The .lmx text with the rows of table name replaced (its first header_lines kept)."""
    pattern = re.compile(r"^(table (?:interpolate )?%s\b[^\n]*\n)(.*?)(^end_table)" % name,
                         re.MULTILINE | re.DOTALL)
    m = pattern.search(text)
    if not m:
        return text.rstrip("\n") + "\ntable %s%s\n%send_table\n" % (name, head, "".join(
            r + "\n" for r in rows))
    kept = m.group(2).split("\n")[:header_lines]
    body = "".join(line + "\n" for line in kept) + "".join(r + "\n" for r in rows)
    return text[:m.start(2)] + body + text[m.end(2):]


def table_rows(text, name, header_lines=0):
    m = re.search(r"^table (?:interpolate )?%s\b[^\n]*\n(.*?)^end_table" % name, text,
                  re.MULTILINE | re.DOTALL)
    if not m:
        return []
    return [line for line in m.group(1).split("\n")[header_lines:] if line.strip()]


def trapezium(depth, width, slope):
    """The wet cross-section (m2) of a water course of the depth, its bottom width and the
    slope of its sides, and its growth with the depth (m)."""
    return depth * width + depth * depth * slope, width + 2 * depth * slope


def segment_shapes(text):
    """The bottom width and side slope of every segment of the water course, in order, from
    table WaterBody (a row per stretch: its length, segments, width and slope); None where a
    row lacks them."""
    shapes = []
    for row in table_rows(text, "WaterBody", 2):
        words = [to_float(w) for w in row.split()[:4]]
        if len(words) < 4 or None in words:
            return None
        shapes += [(words[2], words[3])] * int(words[1])
    return shapes or None


def target_segments(text, length, segments):
    """The first and the last segment (from 1) of the target stretch (docs/limnex.md): the
    segments that hold StaDstTgtCon to EndDstTgtCon, a start on an inner boundary (within
    1e-9 m) beginning with the segment downstream of it, an end on one ending with the segment
    upstream of it."""
    start, end = (keyword_number(text, k) for k in ("StaDstTgtCon", "EndDstTgtCon"))
    if start is None or end is None:
        return None
    bounds = [length * i / segments for i in range(segments + 1)]
    first = next((i for i in range(1, segments) if bounds[i] > start + 1e-9), segments)
    last = next((i for i in range(1, segments) if bounds[i] + 1e-9 >= end), segments)
    return first, last


def hour_stamp(t):
    return t.strftime("%d-%b-%Y-%Hh00")


def day_stamp(t):
    return t.strftime("%d-%b-%Y")


@functools.lru_cache(maxsize=200000)
def to_float(word):
    """A number as the model prints it, the Fortran forms too: 0.12E-03, 0.12D-03 and, where
    the exponent has three digits, -0.123456-120."""
    m = NUMBER.fullmatch(word)
    if not m:
        return None
    if m.group(2) and m.group(2)[0] in "+-":
        return float(m.group(1) + "e" + m.group(2))
    return float(word.replace("D", "E").replace("d", "e"))


class Printed(float):
    """A number as printed, with half a unit of its last digit (half): what the rounding to
    its text may have taken off. An f-form prints absolute decimals (0.000 is below 0.0005),
    an e-form a mantissa's decimals times its power of ten."""


@functools.lru_cache(maxsize=200000)
def printed(word, fixed=True):
    """The number of a word as the model prints it with the half unit of its last digit, or
    None. A zero of an e- or g-form (fixed False) is exact: those forms show the digits of
    any value that is not zero; a zero of an f-form holds what lies below its decimals."""
    value = to_float(word)
    if value is None:
        return None
    m = NUMBER.fullmatch(word)
    mantissa, exponent = m.group(1), m.group(2)
    decimals = len(mantissa.partition(".")[2])
    power = int(exponent.lstrip("eEdD")) if exponent else 0
    number = Printed(value)
    number.half = 0.0 if value == 0 and (exponent or not fixed) else \
        0.5 * 10.0 ** (power - decimals)
    return number


def scaled(value, factor):
    """A printed value in other units: its half unit scaled alike."""
    number = Printed(value * factor)
    number.half = half(value) * abs(factor)
    return number


def summed(a, b):
    """The sum of two printed values with both their half units."""
    number = Printed(a + b)
    number.half = half(a) + half(b)
    return number


def half(value):
    """Half a unit of the last digit a value was printed with (0 for a number not read from a
    text)."""
    return getattr(value, "half", 0.0)


@functools.lru_cache(maxsize=200000)
def parse_day(text):
    """A date of the model's texts (dd-Mon-yyyy, with -HHhMM where given) as a datetime."""
    m = re.match(r"(\d\d?)-(\w\w\w)-(\d{4})(?:-(\d\d)h(\d\d))?$", text)
    if not m:
        return None
    day = datetime.datetime.strptime("%s-%s-%s" % m.group(1, 2, 3), "%d-%b-%Y")
    return day + datetime.timedelta(hours=int(m.group(4) or 0), minutes=int(m.group(5) or 0))


def read(path):
    return path.read_text(errors="replace") if path.exists() else ""


def steps_per_day_at_most(text):
    """The most water steps a day the run can take: those of the input, or under Calc the
    shortest step documented."""
    if keyword_value(text, "OptInp") == "Daily":
        return 144.0
    if keyword_value(text, "OptTimStp") == "Input":
        step = to_float(keyword_value(text, "TimStpWat") or "0")
        if step and step > 0:
            return 86400.0 / step
    return 86400.0 / RANGES["TimStpWat"].low


def straddling_sediment_steps(text):
    """(water steps an hour, water steps a sediment step) where sediment steps of the input
    run across the ends of hours (the sediment step does not divide the hour), else None:
    daily input and calculated steps end a sediment step with every hour."""
    if keyword_value(text, "OptInp") == "Daily" or keyword_value(text, "OptTimStp") != "Input":
        return None
    wat = to_float(keyword_value(text, "TimStpWat") or "")
    sed = to_float(keyword_value(text, "TimStpSed") or "")
    if not wat or not sed or wat <= 0 or sed <= 0:
        return None
    # The water steps cover the hour exactly (a step that does not divide it is shortened);
    # the sediment step keeps its number of water steps.
    q = 3600.0 / wat
    nearest = round(q)
    per_hour = max(1, int(nearest if abs(q - nearest) <= 1e-9 * nearest else math.ceil(q)))
    per_sediment = max(1, int(round(sed / wat)))
    return None if per_hour % per_sediment == 0 else (per_hour, per_sediment)


def out_digits(text):
    """Half a unit of the last digit RealFormat prints, relative: of an e- or g-form (its
    digits are significant ones); an f-form prints absolute decimals, 0."""
    m = re.search(r"^\s*([eEgGfF])\d*\.(\d+)", keyword_value(text, "RealFormat") or "")
    if m and m.group(1) in "fF":
        return 0.0
    return 0.5 * 10.0 ** (1 - int(m.group(2))) if m else 5e-4


@functools.lru_cache(maxsize=4096)
def keyword_number(text, keyword, default=None):
    value = to_float(keyword_value(text, keyword) or "")
    return default if value is None else value


# The tables of the fractions of a parent that its daughters are formed of.
DAUGHTER_TABLES = ("FraPrtDauWat", "FraPrtDauSed")


def daughter_pairs(text):
    """The (parent, daughter) pairs of the input's formation tables."""
    return [m.group(2, 3) for table in DAUGHTER_TABLES for row in table_rows(text, table)
            for m in [re.match(r"\s*(\S+)\s+(\S+)\s*->\s*(\S+)", row)] if m]


def daughters(text):
    """The compounds the input forms from another."""
    return {daughter for _, daughter in daughter_pairs(text)}


def month_start(year, month):
    return datetime.datetime(year + month // 12, month % 12 + 1, 1)


def read_targets(text):
    """The rows of table Targets: (name, period in days, start dd-Mon, end dd-Mon)."""
    found = []
    for row in table_rows(text, "Targets"):
        words = row.split()
        if len(words) >= 4 and to_float(words[1]) is not None:
            found.append((words[0], to_float(words[1]), words[2], words[3]))
    return found


def compounds_of(text):
    """The compounds of the run, in the order of table compounds."""
    return [row.split()[0] for row in table_rows(text, "compounds") if row.split()]


def loadings(text):
    """The rows of table Loadings: (moment, deposition mg.m-2, start m, end m)."""
    found = []
    for row in table_rows(text, "Loadings"):
        words = row.split()
        if len(words) >= 5:
            found.append((parse_day(words[0]), to_float(words[2]), to_float(words[3]),
                          to_float(words[4])))
    return found


# The event option of each loading source that reads its applications from a file, and the
# application mass of the event report in the file's unit times this.
FILE_EVENTS = {"MACRO": (2, 1.0), "PRZM": (3, 1.0), "KORVA": (5, 1000.0)}


def applications(folder, text):
    """The application records of the loading file a MACRO, PRZM or KORVA run takes its
    event times from (the first file of table Soil, or <run id>_1.k2l): [(moment, mass,
    crop cover or None)], None where the file gives no count of them. The count follows
    NumApp; after the line that follows it MACRO and PRZM list the records from the first
    line that starts with "#", KORVA on the next lines."""
    loa = keyword_value(text, "OptLoa")
    name = RUN_ID + "_1.k2l" if loa == "KORVA" else next(
        (row.split()[0] for row in table_rows(text, "Soil") if row.split()), None)
    if name is None:
        return None
    lines = read(folder / name).split("\n")
    count = next((k for k, line in enumerate(lines) if re.match(r"[*#]\s*NumApp\b", line)),
                 None)
    if count is None:
        return None
    number = int(to_float(lines[count].split()[-1]) or 0)
    found = []
    first = count + 2 if loa == "KORVA" else next(
        (k for k in range(count + 2, len(lines)) if lines[k].startswith("#")), len(lines))
    for line in lines[first:first + number]:
        words = line.split()
        date = words[2] if len(words) > 3 else ""
        if loa == "MACRO" and len(date) > 1 and date[1] == "-":
            date = "0" + date
        if loa == "PRZM" and len(date) == 16:
            date = "0" + date
        if loa != "PRZM":
            date = date[:11] + "-09h00"  # these files apply at 09:00
        found.append((parse_day(date), to_float(words[3]) if len(words) > 3 else None,
                      to_float(words[4]) if loa == "KORVA" and len(words) > 4 else None))
    return found


def wanted_events(folder, text):
    """The loading events of the run: [(moment, deposition, start, end, option, mass,
    cover)]: every drift of table Loadings (OptLoa DriftOnly, option 1), or one per
    application record of the loading file (MACRO, PRZM, KORVA), dated there, with the
    deposition and stretch of the row of table Loadings of its number, or none (SORAM); None
    where they are not known."""
    loa = keyword_value(text, "OptLoa")
    rows = loadings(text)
    if loa == "DriftOnly":
        return [row + (1, 0.0, 0.0) for row in rows]
    if loa == "SORAM":
        return []  # the greenhouse's loads enter as a flux: no loading events
    if loa not in FILE_EVENTS:
        return None
    applied = applications(folder, text)
    if applied is None or len(applied) > len(rows):
        return None
    option, _ = FILE_EVENTS[loa]
    return [(moment, amount, first, last, option, mass, cover or 0.0)
            for (_, amount, first, last), (moment, mass, cover) in zip(rows, applied)]
