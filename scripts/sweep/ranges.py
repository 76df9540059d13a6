"""The documented inputs of LIMNEX_M as the model's sources hold them: the range table
(model/shell/lmx_ranges.cpp) and the option values its readers know."""

import collections
import re
import fuzz_inputs  # noqa: E402  (the checks of a finished run are shared)



ROOT = fuzz_inputs.ROOT


RANGES_SOURCE = ROOT / "model" / "shell" / "lmx_ranges.cpp"


# An entry of the range table: its table ({} for a keyword), name, unit, range, whether
# the range excludes its bottom, and whether the keyword is per compound.
RANGE_ENTRY = re.compile(r'\{(\{\}|"(\w+)"), \{"([^"]+)", "([^"]*)", ([-\de.+]+), ([-\de.+]+)'
                         r'(, true)?\}, "[^"]*"(?:, (?:\{\}|k\w+|"[^"]*"))?(, true)?\}')


OPTION_READ = re.compile(r'(?:RDOPTION|readOption|rdOption)\((?:[^,()]*, )?"(\w+)",\s*"([^"]+)"')


Range = collections.namedtuple("Range", "key table name unit low high exclusive per_compound")


# Option values no case draws, and why (none today).
OPTIONS_NOT_DRAWN = {}


# File forms no run reads, and why: a case that writes one is refused before reading it.
DAILY_WEIR = "not run: daily input refuses weir courses, their only readers"
FILES_NOT_RUN = {"s2l/daily": DAILY_WEIR, "q2l/daily": DAILY_WEIR}


def parse_ranges(text):
    """The entries of the range table: key ("Keyword", or "Table.Column") -> Range."""
    found = {}
    for m in RANGE_ENTRY.finditer(text):
        table, name = m.group(2) or "", m.group(3)
        key = "%s.%s" % (table, name) if table else name
        found[key] = Range(key, table, name, m.group(4), float(m.group(5)), float(m.group(6)),
                           bool(m.group(7)), bool(m.group(8)))
    return found


def parse_options(sources):
    """The options of the model's readers: name -> their values, from the sources."""
    found = {}
    for path in sources:
        text = path.read_text(errors="replace")
        for m in OPTION_READ.finditer(text):
            found[m.group(1)] = m.group(2).split()
        m = re.search(r'kCallingPrograms = "([^"]+)"', text)
        if m:
            found["CallingProgram"] = m.group(1).split()
    return found


RANGES = parse_ranges(RANGES_SOURCE.read_text())


KEYWORDS = {key: (r.low, r.high) for key, r in RANGES.items() if not r.table}


OPTIONS = parse_options(sorted((ROOT / "model").glob("*/*.cpp")))


# Per-substance keywords ("<keyword>_<compound>") of the range table.
PER_COMPOUND = [key for key, r in RANGES.items() if r.per_compound]


# The file kinds a run reads, in each of their forms.
FILE_KINDS = [kind + "/" + form for kind in ("met", "s2l", "q2l", "m2l", "r2l", "k2l")
              for form in (("hourly", "daily", "monthly") if kind == "met" else
                           ("hourly", "daily"))]
