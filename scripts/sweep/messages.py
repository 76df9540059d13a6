"""The model's stops: whether a message names an input of the run, blames a value in its
range, and the step advice it gives, followed as a user would."""

import re

from .ranges import KEYWORDS, PER_COMPOUND
from .lmx import RUN_ID, keyword_value, lmx_keywords, read, set_keyword, to_float


STEP_ADVICE = re.compile(r"set ((?:Max)?TimStp(?:Wat|Sed|Hyd))(?: and (TimStpSed))? "
                         r"to at most\s+([0-9]*\.?[0-9]+) s")


HYD_ADVICE = re.compile(r"take smaller time step for hydrology \(TimStpHyd\)")


MUST_BE = re.compile(r"\b(\w+)(?: in table (\w+))? must be\s+(\S+) to ([^\s;,(]+)"
                     r"(?:[^;\n]*; it is\s+(\S+))?")


# Step advice is followed at most twice; where the hydrology's advice names no step, each
# follow takes a tenth of TimStpHyd: a small weir course may need a thousandth of the step
# drawn. A TimStpHyd the hydrology names is set as printed, and counts among its follows.
STEP_FOLLOWS = 2


HYD_FOLLOWS = 4


def names_an_input(message, folder):
    """Whether the message names an input of the run: a keyword of its .lmx or of the range
    table, a table of its .lmx (a column with its table), or one of its files."""
    text = read(folder / (RUN_ID + ".lmx"))
    keywords = lmx_keywords(text) | set(KEYWORDS)
    tables = set(re.findall(r"^table (?:interpolate )?(\w+)", text, re.MULTILINE))
    files = {p.name for p in folder.iterdir()} | {p.stem for p in folder.iterdir()}
    words = set(re.findall(r"[A-Za-z_][\w.]*", message))
    # The water step advice that names the option by its documented words (docs/limnex.md).
    if "the water step of daily input is fixed" in message or \
            "the calculated steps are not shorter than" in message:
        return True
    for word in words:
        if word.rstrip(".") in files or word.rstrip(".") in tables or re.fullmatch(
                r"\w+\.(lmx|met|s2l|q2l|m2l|r2l|k2l|hyd|tem)", word.rstrip(".")):
            return True
        if word in keywords or (word.split("_")[0] in KEYWORDS and "_" in word and
                                word.split("_")[0] in PER_COMPOUND):
            return True
    return False


def wrong_range(message, text, draws=None):
    """A 'NAME must be LO to HI' of a keyword, or of a column 'in table T', whose value lies in
    that range: the value the message gives ('; it is V'), else the keyword's in the input."""
    for m in MUST_BE.finditer(message):
        name, table, low, high, given = m.groups()
        value = given if given is not None else (None if table else keyword_value(text, name))
        low, high, value = to_float(low), to_float(high.rstrip(".")), to_float(value or "")
        if None in (low, high, value):
            continue
        if low <= value <= high:
            return m.group(0)
    return None


def classify(message):
    """The message reduced to its kind: the first two lines, numbers replaced."""
    lines = [line.strip() for line in message.split("\n") if line.strip()
             and "TimLmx" not in line and not re.match(r"\s*\d\d-\w\w\w-\d{4}", line)][:2]
    return re.sub(r"[-+]?\d[\d.]*(?:[eE][-+]?\d+)?", "#", " / ".join(lines))[:160]


def follow_advice(error, text):
    """The input with the advice of the error followed as a user would, and what was set; or
    (None, verdict) where the advice is no shorter than the step it has, or (None, None)."""
    advice = STEP_ADVICE.search(error)
    if advice:
        step = advice.group(3)  # as printed: 1143.024 stays 1143.024
        follows = []
        for keyword in [advice.group(1)] + ([advice.group(2)] if advice.group(2) else []):
            current = keyword_value(text, keyword)
            if current is not None and float(current) <= float(step):
                return None, "step advice no shorter than the step: %s %s" % (keyword, step)
            text = set_keyword(text, keyword, step)
            follows.append("%s %s" % (keyword, step))
        return text, " / ".join(follows)
    if HYD_ADVICE.search(error):
        current = to_float(keyword_value(text, "TimStpHyd") or "") or 3600.0
        if current <= 0.001:
            return None, None
        step = "%.6g" % max(0.001, current / 10)
        return set_keyword(text, "TimStpHyd", step), "TimStpHyd " + step
    return None, None


def blank_numbers(text):
    """The text with its numbers (not those inside names, such as run1.out) replaced by #."""
    return re.sub(r"(?<![\w.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eEdD][-+]?\d+|[-+]\d{3})?(?![\w.])",
                  "#", text)


class Documented:
    """A stop the documentation describes: the text the model stops with (as the sweep looks
    for it in .ERR), the doc file (from the repository's root) and a sentence quoted from it
    that documents the stop (compared with its whitespace collapsed)."""

    def __init__(self, text, doc, quote):
        self.text, self.doc, self.quote = text, doc, quote

    def __repr__(self):
        return "Documented(%r, %r)" % (self.text, self.doc)


LIMNEX_DOC = "docs/limnex.md"
REFERENCE_DOC = "docs/lmx_input_reference.md"


# The stops of inputs inside every documented range that the documentation describes: a run
# that stops with any other text is a finding (seed 31001: NumLay 1 stopped 6 of 260 cases
# with "The sediment profile needs at least two layers", which no doc names).
DOCUMENTED_STOPS = (
    Documented("Date of loading is not in simulation period", LIMNEX_DOC,
               'The stop names the row or the application, its date and the dates at which a '
               'loading is applied: "Date of loading is not in simulation period"'),
    Documented("must end on a layer boundary", LIMNEX_DOC,
               "A thickness inside a layer stops the run naming that layer and its boundaries, "
               '" Thickness of target layer in sediment ThiLayTgt 0.01 m must end on a layer '
               'boundary"'),
    Documented("A channel without bottom slope carries no uniform flow", LIMNEX_DOC,
               "A channel without bottom slope (`SloBotRepCha` 0) carries no uniform flow: its "
               "search stops the run after those steps"),
    Documented("(water flowing towards the upstream end) needs NumSeg 2 or more", LIMNEX_DOC,
               "so a negative velocity with `NumSeg` 1 is refused"),
    Documented("OptLoa MACRO needs OptFloWat Variable", LIMNEX_DOC,
               'so that combination is refused when the substance phase starts: "OptLoa MACRO '
               'needs OptFloWat Variable'),
    Documented("OptLoa PRZM needs OptFloWat Variable", LIMNEX_DOC,
               "The drainage and run-off files of `OptLoa` MACRO and PRZM would then bring "
               "nothing, so that combination is refused when the substance phase starts"),
    Documented("A weir course (CallingProgram", LIMNEX_DOC,
               "is refused with daily input, after its discharge and loading files have been "
               'checked and before its first phase: "A weir course (CallingProgram SORAM'),
    Documented("exceeds width field contributing runoff fluxes", REFERENCE_DOC,
               "| `WidFldErs` | (m) | 0 to 1000 | Width of the field that erodes (not above "
               "WidFldRnf) |"),
    Documented("Print time step should be integer", REFERENCE_DOC,
               "Print interval when OptDelTimPrn is Other (a whole number of days)"),
    Documented("cannot be stored in file", LIMNEX_DOC,
               "The hydrology phase never stores a record its reader would refuse: it ends the "
               "run with"),
    Documented("that fits TimStpSed is short enough", LIMNEX_DOC,
               '"...; no TimStpWat of at least 0.001 s that fits TimStpSed is short enough" '
               "(`Input`): the limit lies below the shortest step the input can give."),
    Documented("the calculated steps are not shorter than", LIMNEX_DOC,
               '"...; the calculated steps are not shorter than 0.01 s" (`Calc`)'),
    Documented("holds no water (capacity not above zero): no time step helps", LIMNEX_DOC,
               '" Segment 1 holds no water (capacity not above zero): no time step helps": the '
               "storage of a segment (its depth) is zero or below"),
    Documented("the water step of daily input is fixed", LIMNEX_DOC,
               '"...; the water step of daily input is fixed": with `OptInp` `Daily` the water '
               "step is 600 s and `TimStpWat` is not read."),
    Documented("OptWaterSystemType Constant needs OptFloWat Constant", LIMNEX_DOC,
               "A system of constant type has no pond or weir hydraulics and takes a constant "
               'flow only: "OptWaterSystemType Constant needs OptFloWat Constant'),
    Documented("OptWaterSystemType WaterCourse with OptFloWat Variable is not possible for "
               "CallingProgram Marela", LIMNEX_DOC,
               'Marela computes no water depth of a water course: "OptWaterSystemType '
               'WaterCourse with OptFloWat Variable is not possible for CallingProgram Marela"'),
    Documented("exceeds area contributing runoff fluxes", LIMNEX_DOC,
               "A pond's area that contributes erosion (`AreaErsSurPndInp`) lies within the area "
               "that contributes its run-off (`AreaSurPndInp`)"),
    Documented("Width of the crest + 0.50 m is larger than channel width at crest height",
               LIMNEX_DOC,
               "The crest of ZENTRO's representative channel with 0.5 m beside it must be "
               "narrower than the channel at the crest's height"),
    Documented("< length watercourse,", LIMNEX_DOC,
               "a `LenRepCha` below `Len` of table WaterBody stops the run when the hydrology "
               "first reads it"),
    Documented("is too shallow for the hourly heat step in this weather", LIMNEX_DOC,
               "water shallower than 3600 k / (2 C) swings ever wider from hour to hour. So the "
               "third line names the depth from which the step is stable"),
    Documented("Time interval between applications < 24 h", LIMNEX_DOC,
               "VELMOR deposits substance from the air for a day after each application, so "
               "it takes one loading in 24 h"),
    # Stops the model makes for a state the run reaches (seeds 34002-34007).
    Documented("m in waterbody < depth defining the", LIMNEX_DOC,
               "So under a variable flow, from the second record of the `.hyd` on, a water "
               "depth of the first segment below `DepWatDefPer` ends the run once the record "
               "of that step is written"),
    Documented("Negative flow depth for representative channel", LIMNEX_DOC,
               "give `QBasRepCha` a value above 0, which the channel then carries in every "
               "hour"),
    Documented("The reach loses water: the discharge at its upstream end is", LIMNEX_DOC,
               "so give the file discharges that, with the greenhouse's water, stay at 0 or "
               "above"),
    Documented("the sediment step of daily input is fixed: use thicker layers in table "
               "SedimentProfile", LIMNEX_DOC,
               "with `Daily` the step is fixed and only thicker layers help"),
    Documented("no TimStpSed of at least 0.001 s is short enough: use thicker layers",
               LIMNEX_DOC, "Where the limit lies below the shortest step the input can give, "
               "the third line says so and names the layers alone"),
    Documented("seepage crosses layers of unequal thickness", LIMNEX_DOC,
               "When that is what took a layer below zero, no step helps and the third line "
               "names the boundary"),
    Documented("OptDelTimPrn was set to", LIMNEX_DOC,
               "A print interval of a calendar period (`OptDelTimPrn` Decade, a third of a month "
               "from the 1st, 11th or 21st; Month; Year) starts with its period"),
)


def flat(text):
    return " ".join(text.split())


def documented_stop(message):
    """The documented stop the message is, or None."""
    return next((entry for entry in DOCUMENTED_STOPS if flat(entry.text) in flat(message)),
                None)
