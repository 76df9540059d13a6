"""Judging .out: values that are never negative, the balances of the water layer and the
sediment per print interval, and the files the run must have read."""

import datetime
import math
import re

from .lmx import (RUN_ID, compounds_of, daughters, half, keyword_number, keyword_value,
                  loadings, parse_day, read, segment_shapes, straddling_sediment_steps,
                  scaled, summed, table_rows, target_segments, to_float, trapezium, wanted_events)
from .outputs import (HALF_INTERVAL, SEDIMENT_MASS, SEDIMENT_OUT_TERMS, TEM_COLUMNS, WATER_MASS,
                      WATER_OUT_TERMS, annual_balances, hyd_records, out_lines, out_number,
                      course_records, out_values, positive_scheme, print_seconds, printed_segments,
                      read_out, sediment_profile, start_masses, state_moment, tem_records)


# Quantities of .out that are never below zero: concentrations, contents, masses held and
# depths (fluxes and balance terms carry a sign).
NON_NEGATIVE_OUT = re.compile(r"^(Con|Cnt|DepWat$|AmaWatLay_|AmaSed_|AmaLiq|AmaSor)")


def negative_in_results(folder):
    """The first negative concentration, content, mass held or depth of .out, .sum or .xpo."""
    out = folder / (RUN_ID + ".out")
    for line in out_lines(folder):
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
    end = parse_day(keyword_value(text, "TimEnd") or "")
    # The mass (g) the files carry into the water over the run: their mass fluxes
    # (mg.m-2.h-1) over the field's width along the water body, each record for its step.
    hours = 24.0 if keyword_value(text, "OptInp") == "Daily" else 1.0
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    length = to_float(body[0][0]) if body and body[0] else None
    field = 1e-3 * (to_float(keyword_value(text, width)) or 0.0) * (length or 0.0) * hours
    carried = 0.0
    for name in table_rows(text, "Soil"):
        for line in read(folder / name.strip()).split("\n"):
            w = line.split()
            if len(w) >= 3 and not line.startswith(("*", "#")):
                moment = parse_day(w[0])
                if moment and start and moment > start and (
                        end is None or moment <= end + datetime.timedelta(days=1)):
                    carried += abs(to_float(w[2]) or 0.0)
    if carried == 0:
        return None
    rows = [v for (_, name), v in read_out(folder).items() if name.startswith(term)]
    if not rows:
        return None  # no segment printed (OptOutputDistances None), or no print time in the run
    booked = sum(abs(v[0]) for v in rows if v and v[0] is not None)
    if booked == 0 and any(half(v[0]) > 0 for v in rows if v and v[0] is not None):
        # An f-form's zeros hold what lies below half their last decimal (seed 31007 case 6:
        # f6.3 prints an hour's run-off of 0.0053 g as 0.000): .sum's annual balance of the
        # water says whether any was booked.
        column = {"AmaDraWatLay": "AmaDra", "AmaRnoWatLay": "AmaRnO"}[term]
        years = [terms.get(column) for (kind, _), rows in annual_balances(folder).items()
                 if kind == "water" for _, terms in rows]
        booked = sum(abs(v or 0.0) for v in years)
        # Zeros of both files hold what lies below their last decimals: a mass the files
        # carry that even half of it lies below them is not to be told (seed 33002 case 31:
        # 1e-5 g over two days beside .sum's 4 decimals).
        shown = sum(half(v) for v in years if v is not None) if years else sum(
            half(v[0]) for v in rows if v and v[0] is not None)
        if booked == 0 and length and 0.5 * carried * field <= shown:
            return None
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
    sediment step at every hour. A sediment step keeps its number of water steps, which the
    hour may not hold whole (seed 10026 case 3: water steps of 6.4 s, 563 an hour, the last
    shortened; sediment steps of 375 of them, 2400 s of the input, end off the day)."""
    steps = straddling_sediment_steps(text)
    if steps is None:
        return True
    option = keyword_value(text, "OptDelTimPrn") or "Hour"
    hours = {"Hour": 1.0, "Day": 24.0}.get(option)
    if hours is None:
        hours = (to_float(keyword_value(text, "DelTimPrn") or "1") or 1.0) * 24.0
    per_hour, per_sediment = steps
    return round(hours) * per_hour % per_sediment == 0


def check_out_balances(folder):
    """Per print interval of .out: the change of the mass in the water layer and in the
    sediment against the terms booked over the interval (the first interval's from the start
    masses of .sum's balances), and the exchange between them booked alike on both sides, to
    the digits printed (RealFormat)."""
    text = read(folder / (RUN_ID + ".lmx"))
    # Each number may lose half a unit of its last digit printed; the model's own arithmetic
    # keeps what passed through a mass to far less. Freundlich sorption keeps the mass to the
    # tolerance of its iteration (docs/limnex.md): in the water about 1e-9 of what entered in
    # a day (1e-7 of what an interval held is allowed), in the sediment a few 1e-4 of its
    # mass in a year (1e-4 of the largest mass or term), each where its isotherm is one.
    exponents = dict((k, to_float(v)) for v, k in re.findall(r"^(\S+)\s+(ExpFre\w+)", text,
                                                              re.MULTILINE))
    iterations = {WATER_MASS: 1e-7 if any(v != 1.0 for k, v in exponents.items()
                                          if k.startswith("ExpFreSusSol")) else 0.0,
                  SEDIMENT_MASS: 1e-4 if any(v != 1.0 for k, v in exponents.items()
                                             if k.startswith("ExpFreSed")) else 0.0}
    iteration = max(iterations.values())
    # Row by row the exchange is judged where both sides have booked the same steps (the
    # model's own check compares them at the end of each sediment step).
    judge_exchange = sediment_steps_end_at_prints(text)
    number = out_number(folder)
    times = {}
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if len(words) == 4 and not line.startswith("*") and words[2].startswith("Ama"):
            name, _, compound = words[2].partition("_")
            # Keyed by the date: a time of DateFormat Years repeats within a day.
            times.setdefault(words[1], {}).setdefault(compound, {})[name] = number(words[3])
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
    # The first interval runs from the start, whose masses .sum's balances book.
    previous = {}
    for (kind, compound), mass in start_masses(folder).items():
        previous.setdefault(compound, {})[WATER_MASS if kind == "water" else
                                          SEDIMENT_MASS] = mass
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
                rounding = half(values[mass]) + half(before[mass]) + sum(half(values[k])
                                                                         for k in terms)
                # The iteration holds each step's mass to its tolerance: in the water, of
                # what the interval held (its start's mass and what entered and left).
                held = scale if mass == SEDIMENT_MASS else abs(before[mass]) + sum(
                    abs(values[k]) for k in terms)
                allowed = iterations[mass] * held + 1.01 * rounding + 1e-9 * scale
                if abs(change - booked) > allowed + 1e-30:
                    return ("%s.out: %s of %s changes by %.6g g up to %s; its terms book %.6g "
                            "g" % (RUN_ID, mass, compound, change, moment, booked))
            if judge_exchange and all(k in values for pair in EXCHANGE for k in pair):
                water = sum(values[k] for k in EXCHANGE[0])
                sediment = sum(values[k] for k in EXCHANGE[1])
                scale = max(largest.get((compound, WATER_MASS), 0.0),
                            largest.get((compound, SEDIMENT_MASS), 0.0))
                rounding = sum(half(values[k]) for pair in EXCHANGE for k in pair)
                allowed = iteration * scale + 1.01 * rounding + 1e-9 * scale
                if abs(water + sediment) > allowed + 1e-30:
                    return ("%s.out: exchange of %s up to %s: the water books %.6g g, the "
                            "sediment %.6g g" % (RUN_ID, compound, moment, water, -sediment))
        previous = compounds
    return check_balance_errors(folder, text, times)


# The balance errors .out prints beside each mass: the mass at the start plus the cumulative
# terms less the mass now.
BALANCE_ERRORS = ((WATER_MASS, WATER_OUT_TERMS, "AmaErrWatLay", "water"),
                  (SEDIMENT_MASS, SEDIMENT_OUT_TERMS, "AmaErrSed", "sediment"))
# The relative digits of a double, and how many of its roundings a balance error and the
# terms of an interval (each the difference of two cumulative sums) take in at most.
DOUBLE = 2.2e-16
DOUBLE_SUMS = 64


def start_is_empty(text, profile, compound, kind):
    """Whether the input starts the compound with none in the water or the sediment: every
    compound but the first, and the first where ConSysWatIni or CntSysSedIni holds none."""
    compounds = compounds_of(text)
    if not compounds or compound != compounds[0]:
        return True
    if kind == "water":
        return keyword_number(text, "ConSysWatIni") == 0.0
    return profile is not None and profile.initial is not None and not any(profile.initial)


def check_balance_errors(folder, text, times):
    """Per print interval the balance error .out prints (AmaErrWatLay, AmaErrSed): it is the
    start's mass plus the cumulative terms less the mass, so its change over an interval is
    the terms booked less the change of the mass, to the digits of every number printed and
    the doubles' digits of the cumulative sums (whatever the iteration of the sorption kept).
    The first interval runs from the start, whose error is none and whose mass .sum's balances
    book (exactly none where the input starts the compound with none). times: {date:
    {compound: {name: value}}} in the file's order."""
    profile = sediment_profile(folder)
    before = {}
    for (kind, compound), mass in start_masses(folder).items():
        if start_is_empty(text, profile, compound, kind) and mass == 0:
            mass = 0.0  # exact: no rounding
        before[(kind, compound)] = (mass, 0.0, abs(mass))
    for moment, compounds in times.items():
        for compound, values in compounds.items():
            for mass, terms, error, kind in BALANCE_ERRORS:
                if any(values.get(k) is None for k in (mass, error) + terms):
                    before.pop((kind, compound), None)  # the next interval has no start
                    continue
                held = before.get((kind, compound))
                before[(kind, compound)] = None
                if held is not None:
                    start, start_error, passed = held
                    passed += sum(abs(values[k]) for k in terms)
                    residual = (values[mass] - start) - sum(values[k] for k in terms) + (
                        values[error] - start_error)
                    rounding = half(values[mass]) + half(start) + half(values[error]) + half(
                        start_error) + sum(half(values[k]) for k in terms)
                    allowed = 1.01 * rounding + DOUBLE_SUMS * DOUBLE * max(passed, abs(
                        values[mass]))
                    if abs(residual) > allowed + 1e-30:
                        return ("%s.out: %s of %s up to %s: its change %.6g g less its terms "
                                "%.6g g leaves %.6g g; %s changes by %.6g g" % (
                                    RUN_ID, mass, compound, moment, values[mass] - start,
                                    sum(values[k] for k in terms), (values[mass] - start) -
                                    sum(values[k] for k in terms), error,
                                    values[error] - start_error))
                    before[(kind, compound)] = (values[mass], values[error], passed)
    return None


# A mean over a print interval is its integral over that interval over the time it spans. This
# allowance was set for 9205 case 44 (the sorbed contents 1.5e-4 off the dissolved one's at
# 2.8e-11 g.m-3), a loss of the differences of integrals kept from the start that the model no
# longer makes: that case now holds to the digits. It stays for the depth within an interval,
# which under a variable flow may pass the depths at its ends (seed 35034 case 11, 01-Jan-2000-
# 00h30: ConSysWatLay_Met 5.08599e-05 g.m-3, 4e-6 below what the ends' depths give) and which
# only the hydrology file's steps would bound.
MEANS = 1e-3
# The relative rounding of one addition to a sum kept in double precision.
DOUBLE = 2.0 ** -52
# The shortest calculated water step (docs/limnex.md: not shorter than 0.01 s).
SHORTEST_STEP = 0.01


def integral_slack(rows, name, compound, text, segment=None):
    """What the integration of a mean leaves in it: {(date text, value index): g.m-3 (or the
    mean's unit)}, of the rows of a segment's layers where segment is given. The model
    integrates a print interval's mean over that interval alone, from zero at the print
    before, and divides it by the time the interval's steps span, summed alike: each step may
    lose half a unit of the last binary digit of either sum, which holds at most the
    interval's own, so a mean may hold that many halves of its own last binary digit (under
    1e-10 of it at 360,001 steps). The steps of an interval are at most the interval over the
    input's water step (OptTimStp Input of hourly input), else over the shortest calculated
    step. {} where the print interval is not of one length."""
    seconds = print_seconds(text)
    if seconds is None:
        return {}
    step = to_float(keyword_value(text, "TimStpWat") or "") if keyword_value(
        text, "OptTimStp") == "Input" and keyword_value(text, "OptInp") == "Hourly" else None
    step = step if step and step > 0 else SHORTEST_STEP
    # One more step an hour: the hour's last one may be shortened.
    steps = math.ceil(seconds / step) + math.ceil(seconds / 3600.0)
    found = {}
    for (date, n, c, s), values in rows.items():
        if n != name or c != compound or s != segment:
            continue
        for k, value in enumerate(values):
            if value is not None:
                found[(date, k)] = steps * DOUBLE * (abs(value) + zero_half(value))
    return found


# Amounts that are the sums of others at every print time.
AMOUNT_SUMS = (("AmaWatLay", ("AmaLiqWatLay", "AmaSorSusSol", "AmaSorMph")),
               ("AmaSed", ("AmaLiqSed", "AmaSorSed")))
# Pairs whose ratio linear sorption keeps the same at every print time (per segment and layer).
LINEAR_PAIRS = (("CntSorSed", "ConLiqSed", "ExpFreSed"), ("ConSysSed", "ConLiqSed", "ExpFreSed"),
                ("CntSorSedTgt", "ConLiqSedTgt", "ExpFreSed"),
                ("CntSedTgt", "ConLiqSedTgt", "ExpFreSed"),
                ("AmaSorSusSol", "AmaLiqWatLay", "ExpFreSusSol"),
                ("AmaSorMph", "AmaLiqWatLay", "ExpFreSusSol"),
                ("AmaSorSed", "AmaLiqSed", "ExpFreSed"))
# Pairs whose ratio holds only where every segment keeps the same depth (a constant flow) or
# every layer the same properties (one row of table SedimentProperties).
SAME_DEPTH = ("AmaSorMph",)
SAME_LAYERS = ("CntSorSedTgt", "CntSedTgt", "AmaSorSed")


def check_out_amounts(folder, text):
    """The amounts of .out: the water layer's the sum of its dissolved and sorbed parts, the
    sediment's likewise; the balance errors below the digits of the amounts."""
    rows = out_values(folder)
    largest = {}
    for (date, name, compound, segment), values in rows.items():
        for whole, parts in AMOUNT_SUMS:
            if name != whole or not values or values[0] is None:
                continue
            held = [rows.get((date, p, compound, None)) for p in parts]
            if any(h is None or not h or h[0] is None for h in held):
                continue
            total = sum(h[0] for h in held)
            rounding = half(values[0]) + sum(half(h[0]) for h in held)
            if abs(values[0] - total) > 1.01 * rounding + 1e-12 * abs(values[0]) + 1e-40:
                return "%s.out: %s_%s at %s is %.6g, its parts %.6g" % (
                    RUN_ID, whole, compound, date, values[0], total)
        if name in ("AmaErrWatLay", "AmaErrSed") and values and values[0] is not None:
            # Against the largest amount or term of the run: what passed through a mass that
            # has washed out keeps its rounding.
            if compound not in largest:
                largest[compound] = max([abs(v[0]) for (d, n, c, _), v in rows.items()
                                         if c == compound and n.startswith("Ama") and not
                                         n.startswith("AmaErr") and v and v[0] is not None] +
                                        [0.0])
            if abs(values[0]) > 1e-6 * largest[compound] + half(values[0]) + 1e-30:
                return "%s.out: %s_%s at %s is %.4g" % (RUN_ID, name, compound, date,
                                                         values[0])
    return None


def check_out_sorption(folder, text):
    """The concentrations of .out under linear sorption: the sorbed contents of suspended
    solids and macrophytes from the dissolved concentration and the input's coefficients, the
    system concentration of the water from its three parts (the macrophytes' per wetted
    perimeter, from the depth printed beside it), and in the sediment the same ratio of the
    sorbed and the total to the dissolved at every print time."""
    rows = out_values(folder)
    width = keyword_number(text, "WidWatSys")
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    if body and len(body[0]) >= 4:
        width, slope = to_float(body[0][2]), to_float(body[0][3])
    else:
        width, slope = None, None
    con_sus = keyword_number(text, "ConSus")
    om_sus = keyword_number(text, "CntOmSusSol")
    mph = keyword_number(text, "AmaMphWatLay")
    constant = keyword_value(text, "OptFloWat") == "Constant"
    # A weir reach under a variable flow: the macrophytes' part takes one wetted perimeter, that
    # of the last segment as the hydrology phase leaves it, at its start-up depth (the depth at
    # the weir of the hydrology file's first record); each segment's area moves with its depth
    # between the ends of the print interval (an hour: a day's depth may pass an extreme).
    # Printed every hour of hourly input: the depth moves monotonically within the interval.
    # At any print interval the hydrology file's records of the interval's shell steps bound
    # the depths (seed 10100 case 36, a day's row).
    hourly = keyword_value(text, "OptDelTimPrn") == "Hour" and keyword_value(
        text, "OptInp") == "Hourly"
    reach = weir_perimeter(folder, text, width, slope) if mph and not constant else None
    # Any other course gives every segment the wetted perimeter of its last one as the
    # hydrology phase left it (course_perimeters).
    course = water_course(text) if mph and not constant and not reach else None
    perimeters = course_perimeters(folder, text, width, slope) if course else None
    ends = depths_at(rows, text) if (reach or perimeters) and hourly else {}
    start = parse_day(keyword_value(text, "TimStart") or "")
    seconds = print_seconds(text)
    half_interval = datetime.timedelta(seconds=seconds / 2) if seconds else None
    spans = weir_depth_spans(folder, text, rows, start, half_interval) if reach else {}
    ratios, tops, slacks = {}, {}, {}

    def slack(name, compound, date, k):
        """What the integration of the mean leaves in value k of a row."""
        if (name, compound) not in slacks:
            slacks[(name, compound)] = integral_slack(rows, name, compound, text)
        return slacks[(name, compound)].get((date, k), 0.0)

    for (date, name, compound, segment), values in sorted(rows.items()):
        exponent = keyword_number(text, "ExpFreSusSol_" + compound)
        linear = exponent == 1.0
        liquid = rows.get((date, "ConLiqWatLay", compound, None))
        # Under Freundlich sorption the suspended solids' part of the total is their printed
        # content; the macrophytes sorb linearly under any.
        sorbed = None if linear else rows.get((date, "CntSorSusSol", compound, None))
        if name == "CntSorSusSol" and liquid and not linear:
            found = freundlich_mean_side(values, liquid, text, compound, om_sus, [
                (slack(name, compound, date, k), slack("ConLiqWatLay", compound, date, k))
                for k in range(len(values))])
            if found:
                return "%s.out: CntSorSusSol_%s at %s, %s" % (RUN_ID, compound, date, found)
        if name in ("CntSorSusSol", "CntSorMph", "ConSysWatLay") and liquid and (
                linear or name == "CntSorMph" or name == "ConSysWatLay" and sorbed):
            kom = keyword_number(text, "KomSusSol_" + compound)
            cof = keyword_number(text, "CofSorMph_" + compound)
            depth = rows.get((date, "DepWat", "", None))
            for k, (value, c) in enumerate(zip(values, liquid)):
                if value is None or c is None or None in (kom, cof, om_sus, con_sus, mph):
                    continue
                # The integrals' rounding of the value and of the dissolved mean.
                spread, spread_c = slack(name, compound, date, k), slack(
                    "ConLiqWatLay", compound, date, k)
                # The suspended solids' part per unit of c, and its rounding.
                if linear or name != "ConSysWatLay":
                    suspended, suspended_half = con_sus * kom * om_sus * 1e-6, 0.0
                elif len(sorbed) > k and sorbed[k] is not None and c:
                    suspended = con_sus * sorbed[k] * 1e-3 / c
                    suspended_half = con_sus * (zero_half(sorbed[k]) + slack(
                        "CntSorSusSol", compound, date, k)) * 1e-3
                else:
                    continue
                if name == "CntSorSusSol":
                    factor = kom * om_sus * 1e-3
                elif name == "CntSorMph":
                    factor = cof * 1e-3
                elif mph and not constant:
                    # Over an interval whose depth changes the part lies between those of
                    # the depths at its ends, where the perimeter is known.
                    moment = parse_day(date)
                    if not half_interval or moment is None or moment == start:
                        continue
                    if not reach:
                        found = own_perimeter_bounds(
                            value, c, k, perimeters, [ends.get(moment - half_interval) or (
                                ends.get(start) if moment - half_interval <= start else None),
                                ends.get(moment + half_interval)], width, slope,
                            1 + suspended, mph * cof * 1e-6,
                            half(value) + spread + suspended_half, half(c) + spread_c)
                        if found:
                            return "%s.out: %s_%s at %s, value %d: %s" % (
                                RUN_ID, name, compound, date, k + 1, found)
                        continue
                    at = [ends.get(moment - half_interval) or (
                        ends.get(start) if moment - half_interval <= start else None),
                        ends.get(moment + half_interval)]
                    if (None in at or any(len(d) <= k for d in at)) and date in spans and \
                            len(spans[date]) > k:
                        at = [[h] * (k + 1) for h in spans[date][k]]
                    if None in at or any(len(d) <= k for d in at):
                        continue
                    parts = [1 + suspended + mph * cof * 1e-6 * reach / max(
                        trapezium(d[k], width, slope)[0], 1e-300) for d in at]
                    low, high = min(parts) * c, max(parts) * c
                    rounding = half(value) + spread + max(parts) * (half(c) + spread_c) + \
                        abs(high) * max(half(d[k]) / d[k] for d in at) + suspended_half
                    if not low - MEANS * abs(low) - 1.01 * rounding - 1e-40 <= value <= \
                            high + MEANS * abs(high) + 1.01 * rounding + 1e-40:
                        return ("%s.out: %s_%s at %s, value %d: %.6g; ConLiqWatLay %.6g gives "
                                "%.6g to %.6g" % (RUN_ID, name, compound, date, k + 1, value, c,
                                                  low, high))
                    continue
                else:
                    if mph and (not depth or len(depth) <= k or depth[k] is None or
                                width is None or slope is None):
                        continue
                    h = depth[k] if mph else 1.0
                    area = h * width + h * h * slope if mph else 1.0
                    perimeter = (width + 2 * h * (1 + slope * slope) ** 0.5) if mph else 0.0
                    factor = (1 + suspended + mph * cof * 1e-6 * perimeter / max(area, 1e-300))
                expected = factor * c
                # The rounding of the value, of the concentration it follows from and of the
                # depth (to which the macrophytes' part is at most proportional).
                rounding = half(value) + spread + abs(factor) * (half(c) + spread_c) + abs(
                    expected) * (
                    half(depth[k]) / depth[k] if mph and name == "ConSysWatLay" else 0.0) + (
                    suspended_half if name == "ConSysWatLay" else 0.0)
                if abs(value - expected) > MEANS * abs(expected) + 1.01 * rounding + 1e-40:
                    return ("%s.out: %s_%s at %s, value %d: %.6g; ConLiqWatLay %.6g gives "
                            "%.6g" % (RUN_ID, name, compound, date, k + 1, value, c, expected))
        for first, second, exponent in LINEAR_PAIRS:
            if name != first or keyword_number(text, exponent + "_" + compound) != 1.0:
                continue
            if first in SAME_LAYERS and len(table_rows(text, "SedimentProperties")) > 3:
                continue  # the layers differ in organic matter: no one ratio
            if first in SAME_DEPTH and keyword_value(text, "OptFloWat") != "Constant":
                continue
            other = rows.get((date, second, compound, segment))
            if not other:
                continue
            for k, (a, b) in enumerate(zip(values, other)):
                if a is None or b is None or abs(a) < 1e-30 or abs(b) < 1e-30:
                    continue
                if (second, compound) not in tops:
                    tops[(second, compound)] = max(
                        [abs(x) for (_, n, cc, _), v in rows.items() if n == second and
                         cc == compound for x in v if x is not None] + [0.0])
                if abs(b) < 1e-6 * tops[(second, compound)]:
                    continue  # far below its peak: the means keep the peak's rounding
                if half(b) >= 0.5 * abs(b):
                    continue  # printed too coarsely to give a ratio (an f-form's few digits)
                key = (first, compound, segment, k)
                # The relative rounding of a ratio, from that of its two numbers.
                spread = (half(a) / abs(a) + half(b) / abs(b)) / (1 - half(b) / abs(b))
                if key in ratios and abs(a / b - ratios[key][0]) > 1.01 * (
                        spread * abs(a / b) + ratios[key][2] * abs(ratios[key][0])) + \
                        2 * MEANS * abs(ratios[key][0]):
                    return ("%s.out: %s/%s of %s at %s (segment %s, value %d) is %.6g, at %s "
                            "%.6g" % (RUN_ID, first, second, compound, date, segment, k + 1,
                                      a / b, ratios[key][1], ratios[key][0]))
                if key not in ratios or spread < ratios[key][2]:
                    ratios[key] = (a / b, date, spread)
    return None


def own_perimeter_bounds(value, c, k, perimeters, at, width, slope, base, per_perimeter,
                         rounding, rounding_c):
    """A mean system concentration of segment k over an hour (value) whose depth moves
    monotonically within it, against its dissolved mean c: c times base (one and the
    suspended solids' part) plus the macrophytes' part, per_perimeter times c times the
    course's one wetted perimeter (perimeters: the least and most it can be) over k's
    cross-section, which lies between its values at the hour's ends (at: the printed depths
    at both ends). rounding: that of value and of the suspended solids' part; rounding_c of c.
    The finding as a text, or None."""
    if not perimeters or None in at or any(len(d) <= k for d in at):
        return None
    areas = [max(trapezium(d[k], width, slope)[0], 1e-300) for d in at]
    low = base + per_perimeter * min(perimeters) / max(areas)
    high = base + per_perimeter * max(perimeters) / min(areas)
    # The depths' last digits move the cross-section by twice their part at most.
    shown = max(half(d[k]) / d[k] for d in at)
    allowed = 1.01 * (rounding + high * rounding_c + 2 * shown * (high - base) * abs(c)) + \
        1e-40
    if not low * c - MEANS * abs(low * c) - allowed <= value <= \
            high * c + MEANS * abs(high * c) + allowed:
        return "%.6g; ConLiqWatLay %.6g gives %.6g to %.6g" % (value, c, low * c, high * c)
    return None


def freundlich_mean_side(means, liquid, text, compound, om, spreads):
    """The contents sorbed on suspended solids over print intervals (means) against the
    isotherm of the dissolved means (liquid) under Freundlich sorption: a mean of a concave
    isotherm (exponent below 1) lies at or below the isotherm of the mean, of a convex one at or
    above it, to the rounding of both and what their integration leaves in them (spreads:
    per value, that of the content and of the dissolved mean). The first value that lies on the
    other side, as a text, or None."""
    kom, exponent, reference = (keyword_number(text, k + "_" + compound) for k in (
        "KomSusSol", "ExpFreSusSol", "ConLiqRefSusSol"))
    if None in (kom, exponent, reference, om):
        return None
    for k, (value, c) in enumerate(zip(means, liquid)):
        if value is None or c is None or c <= 0 or k >= len(spreads):
            continue
        spread, spread_c = spreads[k]
        if spread_c >= c:
            continue  # the dissolved mean may be all rounding: no side to tell
        expected, growth = freundlich_content(c, om, kom, exponent, reference)
        rounding = 1.01 * (zero_half(value) + spread + growth * (zero_half(c) + spread_c)) + \
            MEANS * abs(expected)
        if exponent < 1 and value > expected + rounding or \
                exponent > 1 and value < expected - rounding:
            return ("value %d: %.6g; the isotherm of ConLiqWatLay %.6g gives %.6g, which a "
                    "mean lies %s" % (k + 1, value, c, expected, "below" if exponent < 1
                                      else "above"))
    return None


def weir_depth_spans(folder, text, rows, start, half_interval):
    """A weir reach's least and most depth (m) of each printed segment over each row's print
    interval, from the depths at the weir of the hydrology file's records within it (its
    start's and its shell steps'): {date: [(least, most)]}. The water surface is level up to
    the weir, so a segment lies the bottom's rise over its distance to the weir below it."""
    if half_interval is None or start is None:
        return {}
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    weir, rise = keyword_number(text, "DstWeiWatCrs"), keyword_number(text, "SloBotWatCrs")
    if len(body) != 1 or len(body[0]) < 2 or None in (weir, rise):
        return {}
    length, segments = to_float(body[0][0]), int(to_float(body[0][1]) or 0)
    printed = printed_segments(folder, text, length, segments) if length and segments else None
    records = hyd_records(folder)
    if not printed or not records:
        return {}
    found = {}
    for (date, name, _, _) in rows:
        moment = parse_day(date)
        if name != "ConSysWatLay" or moment is None or date in found:
            continue
        begin, end = max(start, moment - half_interval), moment + half_interval
        held = [values[2] for at, values in records.items() if begin <= at <= end]
        if begin not in records or end not in records or not held:
            continue
        found[date] = [(min(held) - rise * (length + weir - (i - 0.5) * length / segments),
                        max(held) - rise * (length + weir - (i - 0.5) * length / segments))
                       for i in printed]
    return found


def depths_at(rows, text):
    """The depths of the segments that .out prints, per moment of the state they hold:
    {moment: [depths]} (none of a print interval other than an hour or a day)."""
    half_interval = HALF_INTERVAL.get(keyword_value(text, "OptDelTimPrn"))
    start = parse_day(keyword_value(text, "TimStart") or "")
    found = {}
    for (date, name, _, _), values in rows.items():
        if name == "DepWat" and half_interval and start and values and None not in values and \
                min(values) > 0:
            found[state_moment(date, start, half_interval)] = values
    return found


def course_perimeters(folder, text, width, slope):
    """(least, most) wetted perimeter (m) a water course of ZENTRO under a variable flow gives
    its macrophytes in the substance phase: that of its last segment as the last shell step
    of the hydrology phase left it, where this run computed the hydrology (OptHyd OnLine, or
    Automatic where .log says so), else as its start-up left it. The hydrology file records
    the depth at the start of a shell step's last sub-step: the last sub-step may move it
    on, by no more than the depth moved over the shell step before it is taken here. None
    where the records lack."""
    course = course_records(folder, text)
    if not course or width is None or slope is None:
        return None
    records = course[2]
    moments = sorted(records)
    if len(moments) < 2:
        return None
    option = keyword_value(text, "OptHyd")
    computed = option == "OnLine" or option == "Automatic" and \
        "- run hydrology again..." in read(folder / (RUN_ID + ".log"))
    if computed:
        (depth, rounding), (before, _) = records[moments[-1]][1][-1], records[moments[-2]][1][-1]
        reach = abs(depth - before) + 1.01 * rounding
    else:
        start = parse_day(keyword_value(text, "TimStart") or "")
        if start not in records:
            return None
        depth, rounding = records[start][1][-1]
        reach = 1.01 * rounding
    side = 2 * (1 + slope * slope) ** 0.5
    return width + side * max(depth - reach, 0.0), width + side * (depth + reach)


def weir_perimeter(folder, text, width, slope):
    """The wetted perimeter (m) a weir reach of VELMOR or SORAM under a variable flow gives
    its macrophytes: its start-up depth at the weir, the first record of the hydrology file,
    over the trapezium; None for any other run."""
    if keyword_value(text, "CallingProgram") not in ("VELMOR", "SORAM") or keyword_value(
            text, "OptWaterSystemType") != "WaterCourse" or keyword_value(
            text, "OptFloWat") != "Variable" or width is None or slope is None:
        return None
    records = hyd_records(folder)
    first = records.get(parse_day(keyword_value(text, "TimStart") or ""))
    if not first:
        return None
    # The record's depth is printed: the perimeter keeps its half unit.
    return summed(width, scaled(first[2], 2 * (1 + slope * slope) ** 0.5))


def velocity_rows(rows, text):
    """The dates of .out's rows at which QBou holds the current discharge beside the current
    depth and velocity: the first print, where the routine prints the current one, and every
    row whose print interval is one shell step (an hour under hourly input, a day under daily
    input), whose mean is the rate of its one step, that of its end."""
    dates = {date for (date, name, _, _) in rows if name == "VelWatFlw"}
    first = min(dates, key=lambda d: parse_day(d) or datetime.datetime.max, default=None)
    shell = "Day" if keyword_value(text, "OptInp") == "Daily" else "Hour"
    return dates if keyword_value(text, "OptDelTimPrn") == shell else {first} - {None}


def check_velocity(rows, text):
    """Under a variable flow the velocity of a segment is its discharge over its wet
    cross-section (VelWatFlw, m.d-1): judged where QBou prints the current discharge beside
    the current depth (velocity_rows), at every segment .out prints: at any selection of
    distances where every segment has the same shape, else where every segment is printed."""
    if keyword_value(text, "OptFloWat") != "Variable" or keyword_value(
            text, "OptWaterSystemType") != "WaterCourse":
        return None
    shapes = segment_shapes(text)
    if not shapes:
        return None
    # A mean of QBou is the difference of two running totals of the volume passed since the
    # start, each held to a double's digits: a tiny discharge after a large one keeps their
    # rounding (seed 4242 case 46). The volume passed, from the means printed before.
    seconds = 86400.0 if keyword_value(text, "OptDelTimPrn") == "Day" else 3600.0
    passed, volume = {}, 0.0
    for (date, name, _, _), values in sorted(rows.items(), key=lambda r: parse_day(
            r[0][0]) or datetime.datetime.max):
        if name == "QBou" and values and None not in values:
            volume += max(abs(v) for v in values) * seconds
            passed[date] = volume
    for date in sorted(velocity_rows(rows, text), key=lambda d: parse_day(d) or
                       datetime.datetime.max):
        flow, depth, velocity = (rows.get((date, name, "", None)) for name in (
            "QBou", "DepWat", "VelWatFlw"))
        if None in (flow, depth, velocity) or not len(flow) == len(depth) == len(velocity):
            continue
        if len(flow) != len(shapes) and len(set(shapes)) > 1:
            continue  # which segments are printed is not known: shapes differ
        for k, (q, h, v) in enumerate(zip(flow, depth, velocity)):
            if None in (q, h, v):
                continue
            width, slope = shapes[k] if len(flow) == len(shapes) else shapes[0]
            area, growth = trapezium(h, width, slope)
            expected = v / 86400 * area
            rounding = half(q) + area / 86400 * half(v) + abs(v) / 86400 * growth * half(
                h) + 4.5e-16 * passed.get(date, 0.0) / seconds
            if abs(q - expected) > 1.01 * rounding + 1e-9 * abs(q):
                return ("%s.out: VelWatFlw at %s, value %d: %s m.d-1 over the cross-section of "
                        "DepWat %s gives %.6g m3.s-1; QBou prints %s" % (
                            RUN_ID, date, k + 1, v, h, expected, q))
    return None


def check_out_hydrology(folder, text):
    """Under a constant flow the depth of every segment is DepWat, the velocity VelWatFlwBas
    and the discharge across every boundary that times the cross-section; under a variable
    flow the velocity the discharge over the cross-section; the water's temperature over a
    print interval between those the temperature file holds at its ends."""
    rows = out_values(folder)
    found = check_velocity(rows, text)
    if found:
        return found
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    # A constant flow holds DepWat, VelWatFlwBas and their discharge in a water course and in
    # a system of kind Constant alike (seed 10100 case 13; 32004 case 26: 2497 m.d-1 through
    # 32.49 m2, 0.939041 m3.s-1).
    constant = keyword_value(text, "OptFloWat") == "Constant" and keyword_value(
        text, "OptWaterSystemType") in ("WaterCourse", "Constant")
    depth = keyword_number(text, "DepWat")
    velocity = keyword_number(text, "VelWatFlwBas")
    for (date, name, compound, segment), values in rows.items():
        if not constant or depth is None or velocity is None or not body or len(body[0]) < 4:
            break
        width, slope = to_float(body[0][2]), to_float(body[0][3])
        expected = {"DepWat": depth, "VelWatFlw": velocity, "QBou": velocity / 86400 *
                    trapezium(depth, width, slope)[0]}.get(name)
        if expected is None:
            continue
        for k, value in enumerate(values):
            if value is None or abs(value - expected) > 1.01 * half(value) + 1e-9 * abs(
                    expected) + 1e-30:
                return "%s.out: %s at %s, value %d: %s; the constant flow gives %.6g" % (
                    RUN_ID, name, date, k + 1, value, expected)
    temperatures = {moment: values[0] for moment, values in tem_records(folder)}
    start = parse_day(keyword_value(text, "TimStart") or "")
    initial = keyword_number(text, "TemWatIni")
    if start is not None and initial is not None:
        temperatures.setdefault(start, initial + 273.15)
    if keyword_value(text, "OptDelTimPrn") != "Hour" or not temperatures:
        return None
    for (date, name, _, _), values in rows.items():
        moment = parse_day(date)
        if name != "TemWat" or moment is None or not values or values[0] is None:
            continue
        ends = [temperatures.get(moment + datetime.timedelta(minutes=m)) for m in (-30, 30)]
        if None in ends:
            continue
        low, high = min(ends), max(ends)
        slack = 1.01 * (half(values[0]) + max(half(e) for e in ends)) + 0.05 * (high - low)
        if not low - slack <= values[0] <= high + slack:
            return "%s.out: TemWat at %s is %.6g; %s.tem holds %.6g and %.6g at its ends" % (
                RUN_ID, date, values[0], RUN_ID, ends[0], ends[1])
    return None


def radiation_up(short, depth, sediment):
    """The short-wave radiation going up through the surface (W.m-2) from the incoming S, the
    mean depth and what the sediment absorbs: of the radiation B reaching the bottom, through
    two bands (extinction 4.25 and 1000 m-1) of (1 - albedo) S, the sediment takes 0.7 and
    0.3 goes back up through the same bands; the albedo's part a S goes up at the surface."""
    e1, e2 = math.exp(-4.25 * depth), math.exp(-1000 * depth)
    bottom = sediment / 0.7
    return short - bottom / (0.55 * e1 + 0.45 * e2) + 0.3 * bottom * (e1 + e2)


def check_radiation_records(records):
    """FleRadShoUpw of every record of the temperature file from S, the depth and
    FleRadShoDowSed beside it, to the digits printed."""
    names = {name: k for k, name in enumerate(TEM_COLUMNS)}
    for moment, values in records:
        if len(values) != len(TEM_COLUMNS):
            continue  # monthly weather: the water temperature alone
        short, depth, sediment, up = (values[names[n]] for n in (
            "FleRadShoDow", "AvgDepWat", "FleRadShoDowSed", "FleRadShoUpw"))
        if depth <= 0 or 0.55 * math.exp(-4.25 * (depth + half(depth))) < 1e-200:
            continue  # no light reaches so deep a bottom: the albedo is not to be told
        expected = radiation_up(short, depth, sediment)
        # Linear in S and in what the sediment takes; the depth's rounding by its ends.
        e1, e2 = math.exp(-4.25 * depth), math.exp(-1000 * depth)
        per_sediment = abs(-1 / (0.55 * e1 + 0.45 * e2) + 0.3 * (e1 + e2)) / 0.7
        by_depth = max(abs(radiation_up(short, h, sediment) - expected) for h in (
            max(depth - half(depth), 1e-12), depth + half(depth)))
        rounding = half(up) + half(short) + per_sediment * half(sediment) + by_depth
        if abs(up - expected) > 1.01 * rounding + 1e-9 * abs(short):
            return ("%s.tem: FleRadShoUpw at %s is %s; S %s, depth %s and FleRadShoDowSed %s "
                    "give %.6g" % (RUN_ID, moment.strftime("%d-%b-%Y-%Hh%M"), up, short, depth,
                                   sediment, expected))
    return None


def temperature_phase(folder, option):
    """OnLine or OffLine as the run took OptTem: Automatic computes the temperature again where
    its .log says so (no stored file, an empty one, or one of another run), else replays it."""
    if option != "Automatic":
        return option
    again = "- run temperature again..." in read(folder / (RUN_ID + ".log"))
    return "OnLine" if again else "OffLine"


def check_out_radiation(folder, text):
    """The short-wave radiation going up (FleRadShoUpw) of the temperature file from its
    definition, and of .out: the substance phase computes no heat fluxes, so .out prints each
    flux's mean over a print interval as 0 and its cumulative as the temperature phase of the
    same run left it (the steps of the temperature file times their flux); a run that replays
    a stored temperature file (OptTem OffLine) has no flux, 0 either way. Under Automatic the
    .log tells which of the two the run did."""
    records = tem_records(folder)
    found = check_radiation_records(records)
    if found:
        return found
    option = temperature_phase(folder, keyword_value(text, "OptTem"))
    if option not in ("OnLine", "OffLine"):
        return None  # Only prints from the temperature phase
    expected, rounding = 0.0, 0.0
    if option == "OnLine" and keyword_value(text, "PrintCumulatives") == "Yes":
        before = parse_day(keyword_value(text, "TimStart") or "")
        column = TEM_COLUMNS.index("FleRadShoUpw")
        for moment, values in records:
            if before is None or len(values) != len(TEM_COLUMNS):
                return None
            days = (moment - before).total_seconds() / 86400
            expected += values[column] * days
            rounding += half(values[column]) * days
            before = moment
    for (date, name, _, _), values in out_values(folder).items():
        if name != "FleRadShoUpw" or not values or values[0] is None:
            continue
        if abs(values[0] - expected) > 1.01 * (half(values[0]) + rounding) + 1e-9 * abs(
                expected):
            return "%s.out: FleRadShoUpw at %s is %s; the temperature phase leaves %.6g" % (
                RUN_ID, date, values[0], expected)
    return None


# The terms of .out and the columns of the annual balances of .sum that sum them.
OUT_TO_SUM = {"water": (("AmaDrfWatLay", "AmaDrf"), ("AmaAtmDepWatLay", "AmaAtmDep"),
                        ("AmaDraWatLay", "AmaDra"), ("AmaRnoWatLay", "AmaRnO"),
                        ("AmaSedInWatLay", "AmaSedIn"), ("AmaSedOutWatLay", "AmaSedOut"),
                        ("AmaDwnWatLay", "AmaDwn"), ("AmaUpsWatLay", "AmaUps"),
                        ("AmaTraWatLay", "AmaTra"), ("AmaForWatLay", "AmaFor"),
                        ("AmaVolWatLay", "AmaVol")),
              "sediment": (("AmaErsSed", "AmaErs"), ("AmaWatLayInSed", "AmaWatIn"),
                           ("AmaWatLayOutSed", "AmaWatOut"), ("AmaDwnSed", "AmaDwnSed"),
                           ("AmaTraSed", "AmaTraSed"), ("AmaForSed", "AmaForSed"))}


def check_out_against_sum(folder, text):
    """The terms .out books per print interval summed over each year of the run against the
    annual balance rows of .sum, where the intervals cover the run (hourly or daily prints,
    none missing), to the digits of both."""
    if keyword_value(text, "OptDelTimPrn") not in ("Hour", "Day"):
        return None
    rows = out_values(folder)
    sums = {}
    for (date, name, compound, _), values in rows.items():
        moment = parse_day(date)
        if moment is None or not values or values[0] is None or not name.startswith("Ama"):
            continue
        total, size, count = sums.get((name, compound, moment.year), (0.0, 0.0, 0))
        sums[(name, compound, moment.year)] = (total + values[0], size + half(values[0]),
                                               count + 1)
    counts = {c for (n, _, _), (_, _, c) in sums.items() if n.startswith("Ama")}
    for (kind, compound), years in sorted(annual_balances(folder).items()):
        for year, terms in years:
            for out_name, sum_name in OUT_TO_SUM[kind]:
                held = sums.get((out_name, compound, int(year)))
                if held is None or terms.get(sum_name) is None or len(counts) > 1 and \
                        held[2] != max(counts):
                    continue
                if abs(held[0] - terms[sum_name]) > 1.01 * held[1] + 1.1e-4 + 1e-6 * abs(
                        terms[sum_name]):
                    return ("%s.out: %s_%s sums to %.6g g over %s; %s.sum books %s %.4f g" % (
                        RUN_ID, out_name, compound, held[0], year, RUN_ID, sum_name,
                        terms[sum_name]))
    return None


def sediment_steps_as_water(text):
    """Whether the input's sediment steps are no longer than its water steps (steps of the
    input under hourly input; the model's own steps are judged as they come)."""
    if keyword_value(text, "OptInp") == "Daily" or keyword_value(text, "OptTimStp") != "Input":
        return True
    water, sediment = (to_float(keyword_value(text, k) or "") for k in ("TimStpWat",
                                                                          "TimStpSed"))
    return water is None or sediment is None or sediment <= water


def hour_stamp_of(moment):
    """The date .out gives a moment on the hour."""
    return moment.strftime("%d-%b-%Y") + ("" if moment.hour == 0 else moment.strftime("-%Hh00"))


def rising_since_load(rows, compound, k, moment, loads):
    """Whether segment k's current concentration of the compound has not fallen from one hour
    to the next since the last loading of table Loadings at or before moment (an hour on the
    hour)."""
    last = max([load for load in loads if load is not None and load <= moment], default=None)
    if last is None:
        return False
    hour = datetime.timedelta(hours=1)
    at = last.replace(minute=0, second=0) + hour
    previous = None
    while at <= moment:
        values = rows.get((hour_stamp_of(at), "ConLiqWatLayCur", compound, None))
        if not values or len(values) <= k or values[k] is None:
            return False
        if previous is not None and values[k] < previous:
            return False
        previous, at = values[k], at + hour
    return True


def check_out_current(folder, text):
    """The current concentrations of .out: the target stretch's average ConLiqWatNLAvg the
    mean of the segments' ConLiqWatLayCur where the stretch is the whole water body of equal
    segments under a constant flow; and under a constant flow each segment's mean over a
    print hour ConLiqWatLay between its ConLiqWatLayCur at the hour's ends (the water moves
    monotonically within such an hour) where no loading of table Loadings falls within it and
    no sediment step of the input is longer than its water step."""
    rows = out_values(folder)
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    length = to_float(body[0][0]) if body and body[0] else None
    whole = (length is not None and keyword_number(text, "StaDstTgtCon") == 0 and
             keyword_number(text, "EndDstTgtCon") == length and len(body) == 1 and
             keyword_value(text, "OptOutputDistances") == "All")
    constant = keyword_value(text, "OptFloWat") == "Constant"
    # Under a variable flow the segments hold water by their depths: the stretch's average
    # weighs each by its wet cross-section, from the depths of the same moment.
    depths = {} if constant or not whole or len(body[0]) < 4 else depths_at(rows, text)
    loads = [parse_day(row.split()[0]) for row in table_rows(text, "Loadings")]
    # Under a variable flow the water may dip far within an hour (9201 case 52: to a fifth of
    # both ends): the hour's mean is judged under a constant flow only.
    # Sediment steps longer than the water's book their exchange with the water at their
    # ends: the water then moves in a sawtooth within the hour (9604 case 32: 5 % below both
    # ends, sediment steps of 300 s, water steps of 60 s).
    hourly = keyword_value(text, "OptDelTimPrn") == "Hour" and keyword_value(
        text, "OptFloWat") == "Constant" and sediment_steps_as_water(text) and \
        positive_scheme(folder)
    spreads, formed = {}, daughters(text)
    for (date, name, compound, _), values in rows.items():
        if name == "ConLiqWatNLAvg" and whole:
            current = rows.get((date, "ConLiqWatLayCur", compound, None))
            weights = [1.0] * len(current or []) if constant else [
                trapezium(h, to_float(body[0][2]), to_float(body[0][3]))[0]
                for h in depths.get(parse_day(date), [])]
            if current and None not in current and values and values[0] is not None and \
                    len(weights) == len(current) and sum(weights) > 0:
                mean = sum(w * c for w, c in zip(weights, current)) / sum(weights)
                rounding = half(values[0]) + sum(half(c) for c in current) / len(current)
                # The depths' last digits move the weights by twice their part at most.
                rounding += 0 if constant else 2 * max(abs(c) for c in current) * max(
                    half(h) / h for h in depths[parse_day(date)])
                if abs(values[0] - mean) > 1.01 * rounding + 1e-9 * max(abs(mean), max(
                        abs(c) for c in current)) + 1e-40:
                    return "%s.out: ConLiqWatNLAvg_%s at %s is %.6g, its segments' mean %.6g" % (
                        RUN_ID, compound, date, values[0], mean)
        moment = parse_day(date)
        if name != "ConLiqWatLay" or not hourly or moment is None or moment.minute != 30:
            continue
        ends = [moment - datetime.timedelta(minutes=30), moment + datetime.timedelta(minutes=30)]
        if any(load is not None and ends[0] <= load <= ends[1] for load in loads):
            continue

        stamps = [hour_stamp_of(e) for e in ends]
        before, after = (rows.get((s, "ConLiqWatLayCur", compound, None)) for s in stamps)
        if not before or not after:
            continue
        if compound not in spreads:
            spreads[compound] = integral_slack(rows, "ConLiqWatLay", compound, text)
        for k, (mean, a, b) in enumerate(zip(values, before, after)):
            if None in (mean, a, b):
                continue
            if compound in formed and rising_since_load(rows, compound, k, ends[0], loads):
                # A daughter formed of a loaded parent rises to a peak it may pass within
                # any hour before it has begun to fall (seed 10019 case 39: 3.8 % above both
                # ends of the second hour after a drift).
                continue
            low, high = min(a, b), max(a, b)
            # The water may dip or rise a little within an hour (a discharge changing at its
            # start: 0.3 % below both ends in 9205 case 38): 0.4 %.
            # And what the mean's integration leaves in it.
            slack = 1.01 * (half(mean) + spreads[compound].get((date, k), 0.0) + max(
                half(a), half(b))) + 0.004 * high + 1e-40
            if not low - slack <= mean <= high + slack:
                return ("%s.out: ConLiqWatLay_%s over the hour to %s, value %d: %.6g; "
                        "ConLiqWatLayCur is %.6g and %.6g at its ends" % (
                            RUN_ID, compound, stamps[1], k + 1, mean, a, b))
    return None




def one_step_intervals(text):
    """Whether every print interval is one water step: the input's steps (OptTimStp Input of
    hourly input) as long as the print interval. A mean of .out is the sum over the interval's
    water steps of each step's length times the value at the step's end, over the interval's
    length: one step's mean is the state at the interval's end."""
    seconds = print_seconds(text)
    step = to_float(keyword_value(text, "TimStpWat") or "")
    return keyword_value(text, "OptTimStp") == "Input" and keyword_value(
        text, "OptInp") == "Hourly" and seconds is not None and step is not None and abs(
        step - seconds) <= 1e-9 * seconds


def check_one_step_means(folder, text):
    """Where every print interval is one water step (one_step_intervals), each segment's mean
    over an interval (ConLiqWatLay) is its current concentration at the interval's end
    (ConLiqWatLayCur), unless a loading event falls then: its drift is in the current
    concentration printed then, never in the integral."""
    seconds = print_seconds(text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    if not one_step_intervals(text) or start is None:
        return None
    rows = out_values(folder)
    half_interval = datetime.timedelta(seconds=seconds / 2)
    loaded = loaded_moment(folder, text)
    spreads = {}
    for (date, name, compound, _), means in sorted(rows.items()):
        moment = parse_day(date)
        if name != "ConLiqWatLay" or moment is None or moment == start:
            continue
        end = moment + half_interval
        current = rows.get((hour_stamp_of(end), "ConLiqWatLayCur", compound, None))
        if not current or loaded(end):
            continue
        if compound not in spreads:
            spreads[compound] = integral_slack(rows, "ConLiqWatLay", compound, text)
        for k, (mean, c) in enumerate(zip(means, current)):
            if mean is None or c is None:
                continue
            slack = 1.01 * (zero_half(mean) + zero_half(c) + spreads[compound].get(
                (date, k), 0.0)) + 1e-12 * abs(c)
            if abs(mean - c) > slack:
                return ("%s.out: ConLiqWatLay_%s at %s, value %d: %.6g; one water step an "
                        "interval, it is ConLiqWatLayCur at the interval's end, %.6g" % (
                            RUN_ID, compound, date, k + 1, mean, c))
    return None


# A value of .out below 1e-50 is printed as 0: a printed zero holds up to this much.
BELOW_PRINTED = 1e-50


def zero_half(value):
    """Half a unit of the last digit of a printed value, a zero holding what .out does not
    print (BELOW_PRINTED)."""
    return max(half(value), BELOW_PRINTED if value == 0 else 0.0)


def relative_half(value):
    """The relative rounding of a number as printed (of the log's echo of a property)."""
    return half(value) / abs(value) if value else 0.0


def sediment_steps_per_print(text):
    """The number of sediment steps in every print interval, where the steps are known, of
    one length, and end at every print time: daily input steps 600 s, hourly input of
    OptTimStp Input TimStpSed (a whole number of water steps, which divide the hour); None
    under calculated steps, whose number may change from hour to hour, and where the hour's
    last water step is shortened."""
    seconds = print_seconds(text)
    if seconds is None:
        return None
    if keyword_value(text, "OptInp") == "Daily":
        steps = seconds / 600.0
        return int(round(steps)) if abs(steps - round(steps)) < 1e-9 else None
    if keyword_value(text, "OptTimStp") != "Input" or not sediment_steps_end_at_prints(text):
        return None
    water, sediment = (to_float(keyword_value(text, k) or "") for k in ("TimStpWat",
                                                                          "TimStpSed"))
    if not water or not sediment or water <= 0 or sediment <= 0:
        return None
    q = 3600.0 / water
    if abs(q - round(q)) > 1e-9 * q:
        return None  # the hour's last water step is shortened: its sediment steps differ
    per_sediment = max(1, int(round(sediment / water)))
    steps = seconds / 3600.0 * round(q) / per_sediment
    return int(round(steps)) if abs(steps - round(steps)) < 1e-9 else None


def freundlich_content(c, om, kom, exponent, reference):
    """The sorbed content (g.kg-1) of sediment of organic matter om (kg.kg-1) in pore water of
    c g.m-3: 1000 x om x KomSed / 1e6 x c x (max(c, 1e-15) / ConLiqRefSed)^(N - 1), and its
    growth with c."""
    k0 = 1e3 * om * kom / 1e6
    if abs(exponent - 1.0) < 1e-9:
        return k0 * c, k0
    x = max(c, 1e-15)
    factor = (x / reference) ** (exponent - 1.0)
    return k0 * factor * c, k0 * factor * (exponent if c > 1e-15 else 1.0)


def isotherm_rounding(c, spread, om, kom, exponent, reference):
    """How far the isotherm moves over a pore water of c g.m-3 known to within spread: its
    change to either end of the span (the slope at c alone says too little where the
    isotherm bends: a Freundlich exponent above 1 is flat near 0, where f12.5 prints 0.00000
    for up to 5e-6 g.m-3, seed 35023 case 2)."""
    at = freundlich_content(c, om, kom, exponent, reference)[0]
    return max(freundlich_content(c + spread, om, kom, exponent, reference)[0] - at,
               at - freundlich_content(max(c - spread, 0.0), om, kom, exponent, reference)[0])


def check_sediment_layers(folder, text):
    """Every sediment layer's means of .out by its partitioning: ConSysSed the porosity times
    ConLiqSed plus the dry bulk density times CntSorSed (the layer's properties as the log
    echoes them), at every row, segment and layer printed, under any sorption; CntSorSed
    against ConLiqSed by the isotherm (KomSed times the layer's organic matter, Freundlich's
    exponent and reference): equal where the isotherm is linear or the print interval holds
    one sediment step (its mean is the state at its end), else on the side the isotherm
    bends to (a mean of a concave isotherm lies below the isotherm of the mean)."""
    profile = sediment_profile(folder)
    if profile is None or profile.theta is None or profile.rho is None:
        return None
    rows = out_values(folder)
    single = sediment_steps_per_print(text) == 1
    slacks = {}

    def slack(name, compound, segment, date, k):
        """What the running integral of a layer's mean leaves in it (far below the layer's
        earlier contents, the means lose digits: seed 34004 case 8)."""
        if (name, compound, segment) not in slacks:
            slacks[(name, compound, segment)] = integral_slack(rows, name, compound, text,
                                                               segment)
        return slacks[(name, compound, segment)].get((date, k), 0.0)

    for (date, name, compound, segment), totals in rows.items():
        if name != "ConLiqSed" or segment is None:
            continue
        liquid = totals
        system = rows.get((date, "ConSysSed", compound, segment))
        sorbed = rows.get((date, "CntSorSed", compound, segment))
        kom, exponent, reference = (keyword_number(text, k + "_" + compound) for k in (
            "KomSed", "ExpFreSed", "ConLiqRefSed"))
        for k, c in enumerate(liquid):
            if k >= len(profile.printed) or c is None:
                continue
            layer = profile.printed[k]
            theta, rho = profile.theta[layer], profile.rho[layer]
            s = sorbed[k] if sorbed and k < len(sorbed) else None
            total = system[k] if system and k < len(system) else None
            if s is not None and total is not None:
                expected = theta * c + rho * s
                rounding = 1.01 * (zero_half(total) + theta * zero_half(c) + rho * zero_half(
                    s) + slack("ConSysSed", compound, segment, date, k) + theta * slack(
                    "ConLiqSed", compound, segment, date, k) + rho * slack(
                    "CntSorSed", compound, segment, date, k)) + theta * abs(
                    c) * relative_half(theta) + rho * abs(s) * relative_half(rho)
                if abs(total - expected) > rounding + 1e-12 * abs(expected):
                    return ("%s.out: ConSysSed_%s at %s, segment %d, layer %d: %.6g; its "
                            "porosity %.5g times ConLiqSed %.6g and bulk density %.5g times "
                            "CntSorSed %.6g give %.6g" % (RUN_ID, compound, date, segment,
                                                          layer + 1, total, theta, c, rho, s,
                                                          expected))
            if s is None or None in (kom, exponent, reference) or profile.om is None:
                continue
            om = profile.om[layer]
            expected = freundlich_content(c, om, kom, exponent, reference)[0]
            rounding = 1.01 * (zero_half(s) + isotherm_rounding(
                c, zero_half(c) + slack("ConLiqSed", compound, segment, date, k), om, kom,
                exponent, reference) + slack("CntSorSed", compound, segment, date, k)) + abs(
                expected) * relative_half(om) + 1e-12 * abs(expected)
            linear = abs(exponent - 1.0) < 1e-9
            above, below = s - expected > rounding, expected - s > rounding
            if (linear or single) and (above or below) or exponent < 1 and above or \
                    exponent > 1 and below:
                return ("%s.out: CntSorSed_%s at %s, segment %d, layer %d: %.6g; ConLiqSed "
                        "%.6g gives %.6g by the isotherm%s" % (
                            RUN_ID, compound, date, segment, layer + 1, s, c, expected,
                            "" if linear or single else " (a mean %s it)" % (
                                "below" if exponent < 1 else "above")))
    return None


def target_weights(profile, depth):
    """The weights of the target layer's top layers (ThiLayTgt of depth m): per layer its
    share of CntSedTgt per unit of its ConSysSed over its bulk density (thickness over
    ThiLayTgt), of ConLiqSedTgt (thickness times porosity, normalised) and of CntSorSedTgt
    (thickness times bulk density, normalised)."""
    layers = range(profile.target)
    h = profile.thickness
    liquid = sum(h[k] * profile.theta[k] for k in layers)
    sorbed = sum(h[k] * profile.rho[k] for k in layers)
    return ([h[k] / depth for k in layers], [h[k] * profile.theta[k] / liquid for k in layers],
            [h[k] * profile.rho[k] / sorbed for k in layers])


def check_target_layer(folder, text):
    """The target layer's means of .out against each other, at every row and segment: its
    content CntSedTgt is, layer by layer, the porosity over the bulk density times the pore
    water plus the sorbed content (each weighted by thickness over ThiLayTgt), while
    ConLiqSedTgt weights the pore water by thickness times porosity and CntSorSedTgt the
    sorbed content by thickness times bulk density: so CntSedTgt lies between the least and
    the most of (sum of thickness x porosity) / (ThiLayTgt x bulk density) times
    ConLiqSedTgt plus (sum of thickness x bulk density) / (ThiLayTgt x bulk density) times
    CntSorSedTgt over the target's layers (one value where they share one bulk density). The
    three are refreshed and integrated alike, a sediment step late (their integrals take the
    values of the step before)."""
    profile = sediment_profile(folder)
    depth = keyword_number(text, "ThiLayTgt")
    if profile is None or profile.target is None or not depth or None in (profile.theta,
                                                                          profile.rho):
        return None
    rows = out_values(folder)
    layers = range(profile.target)
    h = profile.thickness
    liquid = sum(h[k] * profile.theta[k] for k in layers)
    sorbed = sum(h[k] * profile.rho[k] for k in layers)
    per_liquid = [liquid / (depth * profile.rho[k]) for k in layers]
    per_sorbed = [sorbed / (depth * profile.rho[k]) for k in layers]
    digits = 2 * max(relative_half(profile.rho[k]) + relative_half(profile.theta[k])
                     for k in layers)
    for (date, name, compound, segment), contents in rows.items():
        if name != "CntSedTgt":
            continue
        pore = rows.get((date, "ConLiqSedTgt", compound, None))
        sorption = rows.get((date, "CntSorSedTgt", compound, None))
        if not pore or not sorption:
            continue
        for k, (content, c, s) in enumerate(zip(contents, pore, sorption)):
            if None in (content, c, s):
                continue
            low = min(per_liquid) * c + min(per_sorbed) * s
            high = max(per_liquid) * c + max(per_sorbed) * s
            rounding = 1.01 * (zero_half(content) + max(per_liquid) * zero_half(c) + max(
                per_sorbed) * zero_half(s)) + digits * high + 1e-12 * abs(high)
            if not low - rounding <= content <= high + rounding:
                return ("%s.out: CntSedTgt_%s at %s, value %d: %.6g; ConLiqSedTgt %.6g and "
                        "CntSorSedTgt %.6g give %.6g to %.6g" % (
                            RUN_ID, compound, date, k + 1, content, c, s, low, high))
    return check_target_isotherm(rows, profile, text)


def check_target_isotherm(rows, profile, text):
    """The target layer's sorbed content CntSorSedTgt against its pore water ConLiqSedTgt by
    the isotherm, where its layers share their properties: both are then the means of the
    same states (each layer's at each sediment step of the interval, refreshed together a
    step late), weighted alike by the layers' thickness, so a linear isotherm f gives
    CntSorSedTgt = f(ConLiqSedTgt); a concave one (Freundlich's exponent below 1, linear below
    the concentration where its power stops) at most f(ConLiqSedTgt) and at least m f(c / m),
    where m is the least weight of one layer at one step (a layer's share of ThiLayTgt over
    the steps of the interval: f(c) / c falls as c rises, and no state holds more than c / m);
    a convex one the other way round. Under calculated steps m is not known: only the side
    of f(ConLiqSedTgt)."""
    layers = range(profile.target)
    if profile.om is None or any(abs(getattr(profile, name)[k] - getattr(profile, name)[0]) >
                                 1e-12 * abs(getattr(profile, name)[0]) for k in layers
                                 for name in ("om", "rho", "theta")):
        return None
    om = profile.om[0]
    steps = sediment_steps_per_print(text)
    share = min(profile.thickness[k] for k in layers) / sum(profile.thickness[k]
                                                             for k in layers)
    least = share / steps if steps else None
    slacks = {}

    def slack(name, compound, date, k):
        if (name, compound) not in slacks:
            slacks[(name, compound)] = integral_slack(rows, name, compound, text)
        return slacks[(name, compound)].get((date, k), 0.0)

    for (date, name, compound, segment), pores in rows.items():
        if name != "ConLiqSedTgt" or segment is not None:
            continue
        sorbed = rows.get((date, "CntSorSedTgt", compound, None))
        kom, exponent, reference = (keyword_number(text, k + "_" + compound) for k in (
            "KomSed", "ExpFreSed", "ConLiqRefSed"))
        if not sorbed or None in (kom, exponent, reference):
            continue
        for k, (c, s) in enumerate(zip(pores, sorbed)):
            if c is None or s is None:
                continue
            expected = freundlich_content(c, om, kom, exponent, reference)[0]
            rounding = 1.01 * (zero_half(s) + isotherm_rounding(
                c, zero_half(c) + slack("ConLiqSedTgt", compound, date, k), om, kom, exponent,
                reference) + slack("CntSorSedTgt", compound, date, k)) + abs(
                expected) * relative_half(om) + 1e-12 * abs(expected)
            linear = abs(exponent - 1.0) < 1e-9
            spread = least * freundlich_content(c / least, om, kom, exponent, reference)[0] \
                if least and not linear and c > 0 else None
            low, high = (expected, expected) if linear else (
                spread, expected) if exponent < 1 else (expected, spread)
            if (low is not None and s < low - rounding) or (high is not None and
                                                             s > high + rounding):
                return ("%s.out: CntSorSedTgt_%s at %s, value %d: %.6g; ConLiqSedTgt %.6g "
                        "gives %s to %s by the isotherm" % (
                            RUN_ID, compound, date, k + 1, s, c,
                            "-" if low is None else "%.6g" % low,
                            "-" if high is None else "%.6g" % high))
    return None


def initial_pore_water(total, theta, rho, om, kom, exponent, reference):
    """The pore water (g.m-3) of a layer holding total g.m-3 in all as the sediment's first
    pass turns it: from c = total, c = total / (porosity + bulk density x Kd), Kd the
    Freundlich coefficient of the c before, until a step moves c by less than 1e-4 of
    itself. That stop is no bound on the distance to the isotherm's root: each step shrinks
    the distance by only |1 - N| times the sorbed share, so under a small exponent N it
    ends up to (1 - N) / N x 1e-4 from the root (seed 35014 case 19: 1.6e-4 under N =
    0.1002). None where it does not stop."""
    linear = abs(exponent - 1.0) < 1e-9
    c = total
    for _ in range(CONVERSION_STEPS):
        before = c
        factor = 1.0 if linear else (max(before, 1e-15) / reference) ** (exponent - 1.0)
        c = total / (theta + rho * 1e-3 * om * kom * factor)
        if abs(c - before) < max(1e-4 * abs(c), 1e-30):
            return c
    return None


# The most steps the initial conversion takes: each shrinks the distance to the root by at
# least 1 - |1 - N| >= 0.1 of it over the exponents allowed (0.1 to 1.5).
CONVERSION_STEPS = 10000
# The relative digits of the initial pore water that the inputs' rounding leaves: the
# properties interpolated at the layer's centre differ from the model's in their last
# binary digits, which the conversion magnifies by about 1 / N (at most 10). The steps
# taken here are those of the model unless a step's change lies within that of its
# threshold, which these digits do not cover.
CONVERSION_DIGITS = 1e-12


# The target layer's means and the layer variables they average, with each layer's weight
# (target_weights: 0 CntSedTgt of ConSysSed over the bulk density, 1 ConLiqSedTgt, 2
# CntSorSedTgt).
TARGET_OF_LAYERS = (("CntSedTgt", "ConSysSed", 0), ("ConLiqSedTgt", "ConLiqSed", 1),
                    ("CntSorSedTgt", "CntSorSed", 2))


def target_initial(profile, text, compound, parent):
    """The start's state of the target's layers as .out prints their variables (ConSysSed,
    ConLiqSed, CntSorSed), per layer: the parent's content CntSysSedIni (mg.kg-1) times the
    bulk density, turned into pore water as the sediment's first pass does
    (initial_pore_water), which the partitioning then sorbs by the isotherm and sums again
    (so the total differs from the content by what the conversion's stop leaves); every
    other compound none. With each, per layer, how far it may lie from that."""
    found, spreads = ([], [], []), ([], [], [])
    kom, exponent, reference = (keyword_number(text, k + "_" + compound) for k in (
        "KomSed", "ExpFreSed", "ConLiqRefSed"))
    for layer in range(profile.target):
        content = profile.initial[layer] * 1e-3 if parent and profile.initial else 0.0
        om = profile.om[layer]
        pore = initial_pore_water(content * profile.rho[layer], profile.theta[layer],
                                  profile.rho[layer], om, kom, exponent, reference) \
            if content else 0.0
        if pore is None:
            return None
        spread = CONVERSION_DIGITS * pore
        sorbed = freundlich_content(pore, om, kom, exponent, reference)[0]
        sorbed_spread = isotherm_rounding(pore, spread, om, kom, exponent, reference)
        # The partitioning that follows forms the total from the pore water again.
        theta, rho = profile.theta[layer], profile.rho[layer]
        for which, (value, error) in enumerate((
                (theta * pore + rho * sorbed, theta * spread + rho * sorbed_spread),
                (pore, spread), (sorbed, sorbed_spread))):
            found[which].append(value)
            spreads[which].append(error)
    return found, spreads


def check_target_against_layers(folder, text):
    """The target layer's means of .out against the means of its layers where .out prints
    them all (ConSysSed, ConLiqSed, CntSorSed of every layer within ThiLayTgt) and the
    sediment steps are known: the target's integrals take each sediment step the values of
    the step before (the start's in the first), its layers' those of the step's end, so over
    a print interval of n steps the target's mean less the layers' mean is the change of the
    layers' state from the interval's end to its start over n. With one step an interval the
    target's mean is the layers' mean of the interval before (the start's state in the
    first); with more, the states at the print times follow from the start's one interval
    after the other. Within an interval the state may turn (seed 34007 case 3: a ZENTRO
    sediment filled from the water's start and emptied again within the first hour), so the
    means need not lie between the states at its ends; no state is below zero (a negative
    concentration of the sediment stops the run), neither at the print times nor within."""
    profile = sediment_profile(folder)
    depth = keyword_number(text, "ThiLayTgt")
    steps = sediment_steps_per_print(text)
    if profile is None or profile.target is None or not depth or steps is None or None in (
            profile.theta, profile.rho, profile.om) or \
            profile.printed[:profile.target] != list(range(profile.target)):
        return None
    weights = target_weights(profile, depth)
    weights = ([w / profile.rho[k] for k, w in enumerate(weights[0])],) + weights[1:]
    digits = 2 * max(relative_half(profile.rho[k]) + relative_half(profile.theta[k])
                     for k in range(profile.target))
    rows = out_values(folder)
    compounds = compounds_of(text)
    order = {}
    for (date, name, compound, segment) in rows:
        if name in ("ConSysSed", "ConLiqSed", "CntSorSed") and segment is not None:
            order.setdefault((name, compound), {}).setdefault(date, []).append(segment)
    dates = sorted({d for (d, n, _, _) in rows if n in ("CntSedTgt", "ConLiqSedTgt",
                                                          "CntSorSedTgt")},
                   key=lambda d: parse_day(d) or datetime.datetime.max)
    for target, layer_name, which in TARGET_OF_LAYERS:
        for compound in compounds:
            segments = next(iter(order.get((layer_name, compound), {}).values()), [])
            initial = target_initial(profile, text, compound, compound == compounds[0])
            if initial is None:
                continue
            start, spreads = initial[0][which], initial[1][which]
            for k, segment in enumerate(segments):
                state = sum(w * v for w, v in zip(weights[which], start))
                error = sum(w * e for w, e in zip(weights[which], spreads))
                before = None  # the layers' mean of the row before, and its rounding
                for date in dates:
                    values = rows.get((date, target, compound, None))
                    layers = rows.get((date, layer_name, compound, segment))
                    if not values or len(values) <= k or values[k] is None or not layers or \
                            len(layers) < profile.target or None in layers[:profile.target]:
                        break  # a row missing: the states that follow are not known
                    mean = sum(w * v for w, v in zip(weights[which], layers))
                    rounding = 1.01 * sum(w * zero_half(v) for w, v in zip(
                        weights[which], layers)) + digits * abs(mean)
                    value = values[k]
                    if steps == 1:
                        expected, allowed = (state, error) if before is None else before
                        allowed += 1.01 * zero_half(value) + 1e-12 * abs(expected)
                        if abs(value - expected) > allowed:
                            return ("%s.out: %s_%s at %s, value %d: %.6g; its layers held "
                                    "%.6g over the sediment step before" % (
                                        RUN_ID, target, compound, date, k + 1, value,
                                        expected))
                        before = (mean, rounding)
                        continue
                    end = state - steps * (value - mean)
                    error_end = error + steps * (1.01 * zero_half(value) + rounding)
                    # The states within the interval, which both means hold, add up to n
                    # times the target's mean less the state at its start.
                    inner = steps * value - state
                    error_inner = error + steps * 1.01 * zero_half(value)
                    slack = 1e-12 * (abs(state) + abs(end) + steps * abs(value))
                    if end < -error_end - slack or inner < -error_inner - slack:
                        return ("%s.out: %s_%s at %s, value %d: %.6g; from the start the "
                                "target's states at the print times are %.6g and %.6g about "
                                "this interval, and the %d within it add up to %.6g: a state "
                                "below zero" % (RUN_ID, target, compound, date, k + 1, value,
                                                state, end, steps - 1, inner))
                    state, error = end, error_end
    return None


def water_course(text):
    """(length, segments, bottom width, side slope) of a water course of one stretch, or
    None (a pond, or a table WaterBody that lacks them). A system of kind Constant takes its
    constant flow through the same cross-sections (seed 32004 case 26)."""
    kind = keyword_value(text, "OptWaterSystemType")
    if kind != "WaterCourse" and not (kind == "Constant" and keyword_value(
            text, "OptFloWat") == "Constant"):
        return None
    rows = [r.split() for r in table_rows(text, "WaterBody", 2)]
    words = [to_float(w) for w in rows[0][:4]] if len(rows) == 1 and len(rows[0]) >= 4 else []
    if len(words) < 4 or None in words or words[1] < 1:
        return None
    return words[0], int(words[1]), words[2], words[3]


def current_areas(rows, text, course):
    """The wet cross-sections (m2) of every segment at the moments whose current state .out
    prints: under a constant flow those of DepWat throughout, under a variable flow those of
    the depths .out prints at every segment ({moment: [areas]}, or a function of none)."""
    _, segments, width, slope = course
    if keyword_value(text, "OptFloWat") == "Constant":
        depth = keyword_number(text, "DepWat")
        if depth is None:
            return None
        area = trapezium(depth, width, slope)[0]
        return lambda moment: [(area, 0.0)] * segments
    depths = depths_at(rows, text)
    return lambda moment: [(trapezium(h, width, slope)[0], trapezium(h, width, slope)[1] *
                            half(h)) for h in depths[moment]] if moment in depths and len(
        depths[moment]) == segments else None


def loaded_moment(folder, text):
    """Whether a loading event falls at a moment: a loading then is in the current
    concentrations printed at it, not yet in the amounts, which the water step after it books
    (seed 10100 case 46: a MACRO application at 09:00; seed 33002 case 19: a drift at midnight
    beside a profile). Where the events' moments are not known, any moment of their days."""
    events = wanted_events(folder, text)
    moments = {e[0] for e in events or []}
    days = set() if events is not None else {m.date() for m, _, _, _ in loadings(text)
                                             if m is not None}
    return lambda moment: moment in moments or moment.date() in days


def check_water_current(folder, text):
    """The current concentrations of .out (ConLiqWatLayCur, at the print times) against the
    amounts printed beside them: the dissolved amount AmaLiqWatLay is their sum over the
    segments times each one's water (its cross-section times its length) where every segment
    is printed; the target stretch's average ConLiqWatNLAvg their mean over its segments,
    weighted alike, where those are printed; at the start ConSysWatIni of the first compound
    (none of the others), where no loading falls then."""
    course = water_course(text)
    seconds = print_seconds(text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    if course is None or seconds is None or start is None:
        return None
    length, segments, _, _ = course
    printed = printed_segments(folder, text, length, segments)
    if not printed:
        return None
    rows = out_values(folder)
    areas = current_areas(rows, text, course)
    if areas is None:
        return None
    stretch = target_segments(text, length, segments)
    half_interval = datetime.timedelta(seconds=seconds / 2)
    loaded = loaded_moment(folder, text)
    amounts = {}
    for (date, name, compound, _), values in rows.items():
        if name in ("AmaLiqWatLay", "ConLiqWatNLAvg") and values and values[0] is not None:
            moment = parse_day(date)
            if moment is not None:
                at = moment if name == "ConLiqWatNLAvg" else state_moment(date, start,
                                                                          half_interval)
                amounts[(name, compound, at)] = values[0]
    segment_length = length / segments
    sorption, totals = {}, whole_after_loads(rows, text, half_interval, loaded)
    for (date, name, compound, _), current in rows.items():
        moment = parse_day(date)
        if name != "ConLiqWatLayCur" or moment is None or len(current) != len(printed) or \
                None in current:
            continue
        if moment == start and not loaded(moment):
            # The start's row: the first compound's ConSysWatIni in every segment (the
            # dissolved level takes it), every other compound none.
            initial = keyword_number(text, "ConSysWatIni") if compound == compounds_of(
                text)[0] else 0.0
            for k, c in enumerate(current):
                if initial is not None and abs(c - initial) > 1.01 * zero_half(
                        c) + 1e-12 * abs(initial):
                    return ("%s.out: ConLiqWatLayCur_%s at the start, value %d: %.6g; the "
                            "start's concentration is %.6g" % (RUN_ID, compound, k + 1, c,
                                                               initial))
        water = areas(moment)
        if water is None:
            continue
        by_segment = dict(zip(printed, current))
        total = amounts.get(("AmaLiqWatLay", compound, moment))
        if total is not None and len(by_segment) == segments and not loaded(moment):
            expected = sum(by_segment[i] * water[i - 1][0] * segment_length
                           for i in range(1, segments + 1))
            rounding = 1.01 * (zero_half(total) + sum(
                (zero_half(by_segment[i]) * water[i - 1][0] + abs(by_segment[i]) *
                 water[i - 1][1]) * segment_length for i in range(1, segments + 1)))
            if abs(total - expected) > rounding + 1e-12 * abs(expected):
                return ("%s.out: AmaLiqWatLay_%s at %s is %.6g; ConLiqWatLayCur over the "
                        "segments' water holds %.6g" % (RUN_ID, compound, moment.strftime(
                            "%d-%b-%Y-%Hh%M"), total, expected))
        whole = totals.get((compound, moment)) if total is None or loaded(moment) else None
        if whole is not None and len(by_segment) == segments:
            # No dissolved amount printed: the whole amount of the water layer holds the
            # sorbed parts of the same concentrations too.
            if compound not in sorption:
                sorption[compound] = water_sorption(folder, text, compound)
            found = water_amount([(by_segment[i], water[i - 1][0], water[i - 1][1])
                                  for i in range(1, segments + 1)], segment_length, whole,
                                 sorption[compound]) if sorption[compound] else None
            if found:
                return "%s.out: ConLiqWatLayCur_%s at %s over the water of the segments' " \
                       "depths holds %s_%s %.6g" % (
                           RUN_ID, compound, moment.strftime("%d-%b-%Y-%Hh%M"),
                           found.partition(" hold ")[2], compound, whole)
        average = amounts.get(("ConLiqWatNLAvg", compound, moment))
        if average is None or stretch is None or stretch[1] < stretch[0] or any(
                i not in by_segment for i in range(stretch[0], stretch[1] + 1)):
            continue
        inner = range(stretch[0], stretch[1] + 1)
        weight = sum(water[i - 1][0] for i in inner)
        if weight <= 0:
            continue
        expected = sum(by_segment[i] * water[i - 1][0] for i in inner) / weight
        rounding = 1.01 * (zero_half(average) + sum(
            zero_half(by_segment[i]) * water[i - 1][0] + 2 * abs(by_segment[i]) * water[
                i - 1][1] for i in inner) / weight)
        if abs(average - expected) > rounding + 1e-12 * abs(expected):
            return ("%s.out: ConLiqWatNLAvg_%s at %s is %.6g; ConLiqWatLayCur of segments %d "
                    "to %d, weighted by their water, gives %.6g" % (
                        RUN_ID, compound, date, average, stretch[0], stretch[1], expected))
    return None


def profile_rows(folder):
    """The rows of the profiles of table HorizontalProfiles in .out: [(kind "X" or "Z",
    compound, date text, segment or None, [values])] in file order."""
    found = []
    number = out_number(folder)
    for line in out_lines(folder):
        words = line.split()
        if len(words) < 4 or line.startswith("*"):
            continue
        m = re.fullmatch(r"([XZ])Profile_(\S+)", words[2])
        if not m:
            continue
        rest = words[3:]
        segment = None
        if m.group(1) == "Z" and rest and re.fullmatch(r"-?\d+", rest[0]):
            segment, rest = int(rest[0]), rest[1:]
        found.append((m.group(1), m.group(2), words[1], segment, [number(w) for w in rest]))
    return found


def step_temperatures(folder, text):
    """The water temperature (K) the substance phase holds over the step that ends at each
    moment, with half a unit of the last digit it is read to: under hourly input the
    temperature file's record of that hour; under daily input the mean of the day's 24 hourly
    records (01h00 to 00h00 of the next day), which a daily step takes. A day whose hours the
    file does not all hold has none."""
    records = {moment: values[0] for moment, values in tem_records(folder)}
    if keyword_value(text, "OptInp") != "Daily":
        return {moment: (value, half(value)) for moment, value in records.items()}
    found = {}
    for moment in records:
        day = [records.get(moment - datetime.timedelta(hours=k)) for k in range(24)]
        if moment.hour == 0 and moment.minute == 0 and None not in day:
            found[moment] = (sum(day) / 24.0, max(half(v) for v in day))
    return found


def water_sorption(folder, text, compound):
    """What the water layer holds sorbed beside a dissolved concentration of the compound at
    one moment: (suspended, macrophytes), suspended(c) the suspended solids' part (g.m-3 of
    water) and how far it moves over c's last printed digit, macrophytes the (least, most)
    g per metre of segment per g.m-3 dissolved (AmaMphWatLay x CofSorMph on the one wetted
    perimeter of the water body: a constant flow's DepWat, else as check_out_sorption takes
    it). None where the input lacks a coefficient or the perimeter is not known."""
    con_sus, om, mph = (keyword_number(text, k) for k in ("ConSus", "CntOmSusSol",
                                                          "AmaMphWatLay"))
    kom, exponent, reference, cof = (keyword_number(text, k + "_" + compound) for k in (
        "KomSusSol", "ExpFreSusSol", "ConLiqRefSusSol", "CofSorMph"))
    if None in (con_sus, om, mph, kom, exponent) or mph and cof is None or \
            exponent != 1.0 and not reference:
        return None
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    width, slope = (to_float(body[0][2]), to_float(body[0][3])) if len(body) == 1 and len(
        body[0]) >= 4 else (None, None)
    perimeters = (0.0, 0.0)
    if mph and keyword_value(text, "OptFloWat") == "Constant":
        depth = keyword_number(text, "DepWat")
        if None in (depth, width, slope):
            return None
        perimeters = (width + 2 * depth * (1 + slope * slope) ** 0.5,) * 2
    elif mph:
        reach = weir_perimeter(folder, text, width, slope)
        spread = 1.01 * half(reach)
        perimeters = (reach - spread, reach + spread) if reach else (course_perimeters(
            folder, text, width, slope) if water_course(text) else None)
        if perimeters is None:
            return None

    def suspended(c):
        part = con_sus * 1e-3 * freundlich_content(c, om, kom, exponent, reference or 1.0)[0]
        return part, con_sus * 1e-3 * isotherm_rounding(c, zero_half(c), om, kom, exponent,
                                                       reference or 1.0)
    return suspended, tuple(mph * (cof or 0.0) * 1e-6 * p for p in perimeters)


def whole_after_loads(rows, text, half_interval, loaded):
    """The whole amount of the water layer (AmaWatLay) at the moments whose state .out
    prints, with what a loading event then brings: {(compound, moment): g}. A loading at a
    print time is in the concentrations printed then, not yet in the amount, which the
    interval beginning then books as AmaDrfWatLay; none where .out prints cumulative terms or
    a loaded moment's next row lacks that term."""
    drift = {}
    if keyword_value(text, "PrintCumulatives") != "Yes":
        for (date, name, compound, _), v in rows.items():
            moment = parse_day(date)
            if name == "AmaDrfWatLay" and v and v[0] is not None and moment is not None:
                drift[(compound, moment - half_interval)] = v[0]
    found = {}
    start = parse_day(keyword_value(text, "TimStart") or "")
    for (date, name, compound, _), v in rows.items():
        at = state_moment(date, start, half_interval)
        if name != "AmaWatLay" or not v or v[0] is None or at is None:
            continue
        if not loaded(at):
            found[(compound, at)] = v[0]
        elif (compound, at) in drift:
            found[(compound, at)] = summed(v[0], drift[(compound, at)])
    return found

def water_amount(segments, segment_length, amount, sorbed):
    """Concentrations over the water of the segments (segments: per segment its concentration,
    wet cross-section and how far that moves over the depth's last printed digit) against the
    amount of the same moment: the dissolved one where sorbed is None, else the whole water
    layer's with the sorbed parts (water_sorption). The finding as a text, or None."""
    low = high = 0.0
    rounding = zero_half(amount)
    for c, area, area_half in segments:
        part, part_half = sorbed[0](c) if sorbed else (0.0, 0.0)
        least, most = sorbed[1] if sorbed else (0.0, 0.0)
        low += ((c + part) * area + c * least) * segment_length
        high += ((c + part) * area + c * most) * segment_length
        rounding += (zero_half(c) * (area + most) + part_half * area + abs(
            c + part) * area_half) * segment_length
    allowed = 1.01 * rounding + 1e-9 * abs(amount)
    if not low - allowed <= amount <= high + allowed:
        return "over the water of %s depths hold %s g; %s" % (
            "its" if sorbed is None else "their", "%.6g" % low if high == low else
            "%.6g to %.6g" % (low, high), "AmaWatLay" if sorbed else "AmaLiqWatLay")
    return None

def check_profiles(folder, text):
    """The profiles of table HorizontalProfiles (.out's XProfile and ZProfile rows), dated half
    a print interval before the moment they show: along the course, per segment in order its
    centre, depth (DepWat at that moment, or a constant flow's), the water's temperature in
    degC (that of the step ending then, 0 below 0) and ConLiqWatLayCur; down the sediment, per
    printed segment (in order) and layer its node's depth (below 0), porosity and the current
    total and pore-water concentrations, which the isotherm ties (total = porosity x pore
    water + bulk density x sorbed content of it)."""
    rows = profile_rows(folder)
    seconds = print_seconds(text)
    if not rows or seconds is None:
        return None
    half_interval = datetime.timedelta(seconds=seconds / 2)
    body = [r.split() for r in table_rows(text, "WaterBody", 2)]
    course = (to_float(body[0][0]), int(to_float(body[0][1]) or 0)) if len(body) == 1 and len(
        body[0]) >= 2 and None not in (to_float(body[0][0]), to_float(body[0][1])) else None
    profile = sediment_profile(folder)
    values = out_values(folder)
    temperatures = step_temperatures(folder, text)
    printed = printed_segments(folder, text, course[0], course[1]) if course else None
    depths = depths_at(values, text)
    constant = keyword_value(text, "OptFloWat") == "Constant"
    recorded = course_records(folder, text)
    # A pond holds its water in the trapezium of table WaterBody as a course does.
    shapes = segment_shapes(text)
    amounts = {(compound, parse_day(date) + half_interval): v[0] for (date, name, compound, _), v
               in values.items() if name == "AmaLiqWatLay" and v and v[0] is not None and
               parse_day(date) is not None}
    loaded = loaded_moment(folder, text)
    totals = whole_after_loads(values, text, half_interval, loaded)
    one_step = one_step_intervals(text)
    groups = {}
    for kind, compound, date, segment, numbers in rows:
        groups.setdefault((kind, compound, date), []).append((segment, numbers))
    for (kind, compound, date), members in groups.items():
        shown = parse_day(date)
        if shown is None:
            continue
        moment = shown + half_interval
        where = "%sProfile_%s at %s" % (kind, compound, date)
        if kind == "X":
            if course is None or len(members) != course[1]:
                continue
            length, segments = course
            current = values.get((hour_stamp_of(moment) if moment.minute == 0 else date,
                                  "ConLiqWatLayCur", compound, None))
            state_name = "ConLiqWatLayCur"
            if current is None and one_step and not loaded(moment):
                # One water step an interval: the interval's mean, dated as the profile, is
                # the state at its end.
                current, state_name = values.get((date, "ConLiqWatLay", compound, None)), \
                    "ConLiqWatLay"
            printed_depths = depths.get(moment)
            state = recorded[2].get(moment) if recorded else None
            # The dissolved amount at that moment: the profile's concentrations over the
            # water of its own depths.
            amount = amounts.get((compound, moment)) if not loaded(moment) else None
            # Where .out prints no dissolved amount, or a loading falls at the moment, the
            # whole amount of the water layer (AmaWatLay, with the loading's AmaDrfWatLay)
            # holds the sorbed parts of the same concentrations beside it.
            whole = totals.get((compound, moment)) if amount is None else None
            sorbed = water_sorption(folder, text, compound) if whole is not None else None
            if (amount is not None or sorbed is not None) and shapes and len(
                    shapes) == segments and all(len(n) == 4 and None not in n
                                                for _, n in members):
                found = water_amount([(n[3], trapezium(n[1], w, z)[0], trapezium(
                    n[1], w, z)[1] * half(n[1])) for (_, n), (w, z) in zip(members, shapes)],
                    length / segments, amount if amount is not None else whole, sorbed)
                if found:
                    return "%s.out: %s: its concentrations %s_%s %.6g" % (
                        RUN_ID, where, found, compound, amount if amount is not None else whole)
            for s, (_, numbers) in enumerate(members, 1):
                if len(numbers) != 4 or None in numbers:
                    return "%s.out: %s, segment %d holds %d numbers" % (RUN_ID, where, s,
                                                                         len(numbers))
                x, depth, temperature, c = numbers
                expected = [(0, (s - 0.5) * length / segments, 0.0)]
                if constant and keyword_number(text, "DepWat") is not None:
                    expected.append((1, keyword_number(text, "DepWat"), 0.0))
                elif state is not None:
                    expected.append((1, state[1][s - 1][0], state[1][s - 1][1]))
                elif printed and printed_depths and s in printed and len(
                        printed_depths) == len(printed):
                    h = printed_depths[printed.index(s)]
                    expected.append((1, h, half(h)))
                if moment in temperatures:
                    t = temperatures[moment][0] - 273.15
                    expected.append((2, t if t > BELOW_PRINTED else 0.0,
                                     temperatures[moment][1]))
                if current and printed and s in printed and len(current) == len(printed):
                    expected.append((3, current[printed.index(s)], zero_half(
                        current[printed.index(s)])))
                for column, value, rounding in expected:
                    if abs(numbers[column] - value) > 1.01 * (zero_half(
                            numbers[column]) + rounding) + 1e-9 * abs(value):
                        return ("%s.out: %s, segment %d, value %d: %s; its %s gives %.6g" % (
                            RUN_ID, where, s, column + 1, numbers[column], (
                                "centre", "depth", "temperature", state_name)[column],
                            value))
            continue
        if profile is None:
            continue
        layers = len(profile.thickness)
        order = [m[0] for m in members[::layers]] if len(members) % layers == 0 else None
        if order is None or any(members[k][0] != order[k // layers]
                                for k in range(len(members))) or (
                printed is not None and order != printed):
            return "%s.out: %s: its segments %s are not the printed ones, %d layers each" % (
                RUN_ID, where, sorted({m[0] for m in members}), layers)
        kom, exponent, reference = (keyword_number(text, k + "_" + compound) for k in (
            "KomSed", "ExpFreSed", "ConLiqRefSed"))
        for k, (segment, numbers) in enumerate(members):
            layer = k % layers
            if len(numbers) != 4 or None in numbers:
                return "%s.out: %s, segment %d holds %d numbers" % (RUN_ID, where, segment,
                                                                     len(numbers))
            z, theta, total, c = numbers
            node = sum(profile.thickness[:layer]) + 0.5 * profile.thickness[layer]
            checks = [("depth", z, -node if node >= BELOW_PRINTED else 0.0, 0.0),
                      ("porosity", theta, profile.theta[layer], 0.0)]
            if None not in (kom, exponent, reference) and profile.om and profile.rho:
                # The isotherm over the pore water's printed span, not its slope at the
                # printed value: flat at 0 above an exponent of 1, it still holds much
                # within the span (seed 35018 case 10: 5.539 g.m-3 beside 0.000).
                om, rho = profile.om[layer], profile.rho[layer]
                sorbed = freundlich_content(c, om, kom, exponent, reference)[0]
                checks.append(("pore water by the isotherm", total, profile.theta[layer] * c +
                               rho * sorbed, profile.theta[layer] * zero_half(c) +
                               rho * isotherm_rounding(c, zero_half(c), om, kom, exponent,
                                                       reference)))
            for name, value, expected, rounding in checks:
                if abs(value - expected) > 1.01 * (zero_half(value) + rounding) + \
                        1e-9 * abs(expected) + rho_zero(profile, layer):
                    return ("%s.out: %s, segment %d, layer %d: %s %s; the profile gives "
                            "%.6g" % (RUN_ID, where, segment, layer + 1, name, value,
                                      expected))
    return None


def rho_zero(profile, layer):
    """What a printed zero of a layer's sorbed content may hide in its total (g.m-3)."""
    return BELOW_PRINTED * (1 + (profile.rho[layer] if profile.rho else 0.0))
