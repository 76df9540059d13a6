"""Judging .out: values that are never negative, the balances of the water layer and the
sediment per print interval, and the files the run must have read."""

import re

from .ranges import RANGES
from .lmx import RUN_ID, keyword_value, parse_day, read, table_rows, to_float


# Quantities of .out that are never below zero: concentrations, contents, masses held and
# depths (fluxes and balance terms carry a sign).
NON_NEGATIVE_OUT = re.compile(r"^(Con|Cnt|DepWat$|AmaWatLay_|AmaSed_|AmaLiq|AmaSor)")


def negative_in_results(folder):
    """The first negative concentration, content, mass held or depth of .out, .sum or .xpo."""
    out = folder / (RUN_ID + ".out")
    for line in read(out).split("\n"):
        if line.startswith("*"):
            continue
        words = line.split()
        for k, word in enumerate(words):
            if re.match(r"[A-Za-z]", word) and NON_NEGATIVE_OUT.match(word):
                for value in words[k + 1:]:
                    number = to_float(value)
                    if number is not None and number < 0:
                        return "%s: %s" % (out.name, line.strip())
    for xpo in sorted(folder.glob(RUN_ID + "_*.xpo")):
        for line in read(xpo).split("\n"):
            if line.startswith("*"):
                continue
            for value in line.split()[2:]:
                number = to_float(value)
                if number is not None and number < 0:
                    return "%s: %s" % (xpo.name, line.strip())
    # The TWA table of .sum: name, period, date, concentration.
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        words = line.split()
        if len(words) == 4 and re.match(r"\d\d-\w\w\w-\d{4}", words[2]):
            number = to_float(words[3])
            if number is not None and number < 0:
                return "%s.sum: %s" % (RUN_ID, line.strip())
    return None


def water_steps(folder):
    """The number of water steps of a finished run, from the steps printed (print_DelTimWat)
    at its print times; None where none were printed."""
    steps = []
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if "DelTimWat" in words:
            value = to_float(words[words.index("DelTimWat") + 1])
            if value:
                steps.append(value)
    if not steps:
        return None
    return sum(1 / s for s in steps) / len(steps)  # steps per day, on average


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


# The masses and the terms of their balances in .out, per print interval.
WATER_MASS, SEDIMENT_MASS = "AmaWatLay", "AmaSed"


WATER_OUT_TERMS = ("AmaTraWatLay", "AmaVolWatLay", "AmaForWatLay", "AmaSedInWatLay",
                   "AmaSedOutWatLay", "AmaDwnWatLay", "AmaUpsWatLay", "AmaDrfWatLay",
                   "AmaAtmDepWatLay", "AmaDraWatLay", "AmaRnoWatLay")


SEDIMENT_OUT_TERMS = ("AmaTraSed", "AmaForSed", "AmaWatLayInSed", "AmaWatLayOutSed",
                      "AmaDwnSed", "AmaErsSed")


EXCHANGE = (("AmaSedInWatLay", "AmaSedOutWatLay"), ("AmaWatLayInSed", "AmaWatLayOutSed"))


def check_files_read(folder):
    """A drainage or run-off file that carries substance into a field of some width must add
    to the water layer (.out), or the run must say that it is not read (.WRN)."""
    text = read(folder / (RUN_ID + ".lmx"))
    loa = keyword_value(text, "OptLoa")
    term, width = {"MACRO": ("AmaDraWatLay", "WidFldDra"),
                   "PRZM": ("AmaRnoWatLay", "WidFldRnf")}.get(loa, (None, None))
    if not term or not (to_float(keyword_value(text, width) or "0") or 0) > 0:
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    carried = 0.0
    for name in table_rows(text, "Soil"):
        for line in read(folder / name.strip()).split("\n"):
            w = line.split()
            if len(w) >= 3 and not line.startswith(("*", "#")):
                moment = parse_day(w[0])
                if moment and start and moment > start:
                    carried += abs(to_float(w[2]) or 0.0)
    if carried == 0:
        return None
    rows = [v for (_, name), v in read_out(folder).items() if name.startswith(term)]
    if not rows:
        return None  # no segment printed (OptOutputDistances None), or no print time in the run
    booked = sum(abs(v[0]) for v in rows if v and v[0] is not None)
    warned = read(folder / (RUN_ID + ".WRN"))
    if booked == 0 and not re.search(r"\b(%s|%s)\b" % (loa, "|".join(
            re.escape(n.strip()) for n in table_rows(text, "Soil"))), warned):
        return "%s: the %s file carries substance, %s books none and no warning names it" % (
            RUN_ID + ".out", loa, term)
    return None


def sediment_steps_end_at_prints(text):
    """Whether a sediment step ends at every print time of .out. The sediment books its
    exchange with the water when its step ends; steps of the input (hourly input) that do not
    divide the print interval run across print times, and a row then holds the water's part of
    a step whose sediment part a later row books. Calculated steps and daily input end a
    sediment step at every hour."""
    if keyword_value(text, "OptTimStp") != "Input" or keyword_value(text, "OptInp") == "Daily":
        return True
    option = keyword_value(text, "OptDelTimPrn") or "Hour"
    interval = {"Hour": 3600.0, "Day": 86400.0}.get(option)
    if interval is None:
        interval = (to_float(keyword_value(text, "DelTimPrn") or "1") or 1.0) * 86400.0
    step = to_float(keyword_value(text, "TimStpSed") or "0")
    if not step or step <= 0:
        return True
    steps = interval / step
    return abs(steps - round(steps)) <= 1e-9 * steps


def check_out_balances(folder):
    """Per print interval of .out: the change of the mass in the water layer and in the
    sediment against the terms booked over the interval, and the exchange between them booked
    alike on both sides, to the digits printed (RealFormat)."""
    text = read(folder / (RUN_ID + ".lmx"))
    m = re.search(r"\.(\d+)", keyword_value(text, "RealFormat") or "")
    relative = 10.0 ** (1 - int(m.group(1))) if m else 1e-3
    # Freundlich sorption keeps the mass to the tolerance of its iteration (docs/limnex.md).
    if any(to_float(v) != 1.0 for v in re.findall(r"^(\S+)\s+ExpFre\w+", text, re.MULTILINE)):
        relative = max(relative, 1e-4)
    # Row by row the exchange is judged where both sides have booked the same steps (the
    # model's own check compares them at the end of each sediment step).
    judge_exchange = sediment_steps_end_at_prints(text)
    times = {}
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if len(words) == 4 and not line.startswith("*") and words[2].startswith("Ama"):
            name, _, compound = words[2].partition("_")
            # Keyed by the date: a time of DateFormat Years repeats within a day.
            times.setdefault(words[1], {}).setdefault(compound, {})[name] = to_float(words[3])
    # Each balance is judged against the largest mass or term of its kind in the run: a mass
    # that has washed out keeps the rounding of what passed through it.
    largest = {}
    for compounds in times.values():
        for compound, values in compounds.items():
            for mass, terms in ((WATER_MASS, WATER_OUT_TERMS), (SEDIMENT_MASS,
                                                               SEDIMENT_OUT_TERMS)):
                for k in (mass,) + terms:
                    if values.get(k) is not None:
                        largest[(compound, mass)] = max(largest.get((compound, mass), 0.0),
                                                        abs(values[k]))
    previous = None
    for moment, compounds in times.items():
        for compound, values in compounds.items():
            before = previous.get(compound) if previous else None
            if before is None:
                continue
            for mass, terms in ((WATER_MASS, WATER_OUT_TERMS), (SEDIMENT_MASS,
                                                               SEDIMENT_OUT_TERMS)):
                if mass not in values or mass not in before or any(
                        k not in values or values[k] is None for k in terms):
                    continue
                change = values[mass] - before[mass]
                booked = sum(values[k] for k in terms)
                scale = largest[(compound, mass)]
                if abs(change - booked) > relative * scale + 1e-30:
                    return ("%s.out: %s of %s changes by %.6g g up to %s; its terms book %.6g "
                            "g" % (RUN_ID, mass, compound, change, moment, booked))
            if judge_exchange and all(k in values for pair in EXCHANGE for k in pair):
                water = sum(values[k] for k in EXCHANGE[0])
                sediment = sum(values[k] for k in EXCHANGE[1])
                scale = max(largest.get((compound, WATER_MASS), 0.0),
                            largest.get((compound, SEDIMENT_MASS), 0.0))
                if abs(water + sediment) > relative * scale + 1e-30:
                    return ("%s.out: exchange of %s up to %s: the water books %.6g g, the "
                            "sediment %.6g g" % (RUN_ID, compound, moment, water, -sediment))
        previous = compounds
    return None


def read_out(folder):
    """The rows of .out: {(time, name): [values]}."""
    found = {}
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if len(words) >= 4 and not line.startswith("*") and re.match(r"[A-Za-z]", words[2]):
            found[(words[1], words[2])] = [to_float(w) for w in words[3:]]
    return found
