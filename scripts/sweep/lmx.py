"""Reading and writing the texts of a case: .lmx keywords and tables, the model's numbers
and dates as it prints them."""

import datetime
import functools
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
