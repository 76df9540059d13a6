"""Cases that run: the combinations of drawn inputs that the model refuses, or that take
longer than a run is given, mended so that the case runs, each input still across its range
in the cases that combine it otherwise; now and then a documented refusal kept on purpose."""

import datetime
import math
import re

from .lmx import (RUN_ID, day_stamp, fmt, keyword_value, parse_day, set_keyword, set_table,
                  table_rows, to_float, weir_course)
from .ranges import RANGES


# Seeds from this one on draw none of the inputs outside a documented range or rule between
# inputs that the draws gave older seeds now and then (a course longer than the longest
# representative channel, a soil file's mass flux above its range, two VELMOR loadings of one
# moment); the seeds below draw the cases they always drew.
MENDED_FROM_SEED = 35000
# Seeds from this one on keep three more of them: the porosity the model derives from the bulk
# density and organic matter of table SedimentProperties above zero at every depth, the
# horizons of table SedimentProfile adding up to at most 100 m as the model sums their printed
# thicknesses, and a Marela pond that holds what flows into it within the hydrology file's
# ranges; the seeds below draw the cases they always drew.
HELD_FROM_SEED = 35100


# A case that draws a combination the model refuses with a documented text keeps it this
# often (one of them, the others mended): the refusal it must end on.
KEEP_REFUSAL_CHANCE = 0.1


# The documented refusals the mends below take away, by their texts.
LOADING_OUTSIDE = "Date of loading is not in simulation period"
OFF_BOUNDARY = "must end on a layer boundary"
NO_BOTTOM_SLOPE = "A channel without bottom slope carries no uniform flow"
CREST_TOO_WIDE = "Width of the crest + 0.50 m is larger than channel width at crest height"
PRINT_START = "OptDelTimPrn was set to"
PRINT_WHOLE_DAYS = "Print time step should be integer"
UPSTREAM_ONE_SEGMENT = "(water flowing towards the upstream end) needs NumSeg 2 or more"


# What each refusal names of the range table and the options.
KEPT_NAMES = {LOADING_OUTSIDE: (),
              NO_BOTTOM_SLOPE: ("SloBotRepCha", "WidBotRepCha", "SloSidRepCha", "CofRghRef",
                                "QBasRepCha", "AreaUpStrRepCha"),
              CREST_TOO_WIDE: ("WidCreRepCha", "WidBotRepCha", "HgtCreRepCha", "SloSidRepCha"),
              PRINT_START: ("OptDelTimPrn",), PRINT_WHOLE_DAYS: ("DelTimPrn",),
              UPSTREAM_ONE_SEGMENT: ("VelWatFlwBas", "WaterBody.NumSeg"),
              "OptLoa MACRO needs OptFloWat Variable": ("OptLoa", "OptFloWat"),
              "OptLoa PRZM needs OptFloWat Variable": ("OptLoa", "OptFloWat")}


# The work a run is given, in seconds of the model's speed (water and hydrology steps a
# second, each segment adding a hundredth; sediment steps of a layer a second): a fifteenth
# of the time-out, as the step advice a run follows may shorten its steps.
WORK_SECONDS = 4.0
WATER_STEPS_A_SECOND = 6.7e5
LAYER_STEPS_A_SECOND = 3e7
# A run over that keeps its steps this often: the shortest steps (a day of 0.001 s steps
# takes two minutes) are drawn still, and their runs listed as time-outs.
KEEP_SLOW_CHANCE = 0.05


# Water shallower than this under the heat balance (hourly or daily weather, the temperature
# computed) is unstable under the hourly heat step; under wide weather the water must be
# deeper still.
SHALLOW = 0.1
SHALLOW_WIDE = 1.0
# Shallower water takes monthly weather this often, else it is made deep enough.
SHALLOW_MONTHLY_CHANCE = 0.8


# The water step of daily input (s): fixed.
DAILY_WATER_STEP = 600.0


def make_runnable(files, d, rng):
    """The case's combinations that the model refuses or that run too long mended in its
    files (drawing from rng, d.rng too); the documented refusal the case keeps, or None. A
    refusal drawn on purpose (DRAWN) is kept; one of the others (CHECKS) now and then where
    the model meets it before any step (KEPT: at input, or the loadings of a constant flow,
    read before its first step; a target layer off its boundary is met in the run)."""
    text = files[RUN_ID + ".lmx"]
    drawn = [check for check in DRAWN if check(text, files, None)]
    found = [check for check in CHECKS if check(text, files, None)]
    # A run of OptHyd or OptTem Only has no substance phase, which reads the loadings.
    substance = "Only" not in (keyword_value(text, "OptHyd"), keyword_value(text, "OptTem"))
    early = [check for check in found if check in AT_INPUT or (
        check is loading_dates and keyword_value(text, "OptFloWat") == "Constant" and substance)]
    kept = drawn[0] if drawn else (
        rng.choice(early) if early and rng.random() < KEEP_REFUSAL_CHANCE else None)
    kept_rng = d.rng
    d.rng = rng
    for check in found:
        if check is not kept:
            text = files[RUN_ID + ".lmx"] = check(text, files, (d, rng))
    for mend in MENDS:
        text = files[RUN_ID + ".lmx"] = mend(text, files, d, rng)
    d.rng = kept_rng
    return kept(text, files, None) if kept else None


# ---- Checks: each check(text, files, None) says whether the case is refused so (its
# documented text), check(text, files, (d, rng)) mends it (the .lmx text; files in place).


def loading_dates(text, files, mend):
    """A loading is applied from TimStart to TimEnd at 0:00: a drift later on the TimEnd day
    is moved to 0:00 of that day, an application of a drainage or run-off file on that day
    (taken at its hour of the day) is dropped from the file and from table Loadings."""
    end = parse_day(keyword_value(text, "TimEnd") or "")
    rows = table_rows(text, "Loadings")
    late = [row for row in rows if (parse_day(row.split()[0]) or end) > end or (
        row.split()[1] != "Drift" and parse_day(row.split()[0]) == end)]
    if mend is None:
        return LOADING_OUTSIDE if late else None
    kept = []
    for row in rows:
        words = row.split()
        if row in late and words[1] == "Drift":
            kept.append(" ".join([day_stamp(end)] + words[1:]))
        elif row not in late:
            kept.append(row)
    dropped = {row.split()[0] for row in late if row.split()[1] != "Drift"}
    for name in [n for n in files if n.endswith((".m2l", ".r2l"))]:
        files[name] = drop_applications(files[name], dropped)
    return set_table(text, "Loadings", kept)


def drop_applications(body, days):
    """A drainage or run-off file without its applications of these days, renumbered."""
    lines, count = [], 0
    for line in body.split("\n"):
        m = re.match(r"#App +\d+ +(\S+) +(\S+)$", line)
        if m and m.group(1) in days:
            continue
        if m:
            count += 1
            line = "#App %d %s %s" % (count, m.group(1), m.group(2))
        lines.append(line)
    return re.sub(r"(?m)^#NumApp +\d+", "#NumApp  %d" % count, "\n".join(lines))


def profile_bounds(text):
    """The depths of the sediment's layer boundaries as the model sums them."""
    bounds, depth = [], 0.0
    for row in table_rows(text, "SedimentProfile", 2):
        thickness, layers = to_float(row.split()[0]), int(to_float(row.split()[1]))
        for j in range(1, layers + 1):
            bounds.append(depth + thickness * j / layers)
        depth += thickness
    return bounds


def on_boundary(value, bounds):
    """Whether value lies on a boundary as the model compares depths: within 1e-9 m."""
    return any(abs(value - b) < 1e-9 for b in bounds)


def layer_boundaries(text, files, mend):
    """ThiLayTgt and ThiLayErs end on a layer boundary: the one within their range (1e-5 to 1
    m) nearest to the value drawn is taken, after the first horizon is divided into layers as
    thin as that value where its own are twice as thick or more."""
    bounds = profile_bounds(text)
    off = [k for k in ("ThiLayTgt", "ThiLayErs")
           if not on_boundary(to_float(keyword_value(text, k) or "0") or 0.0, bounds)]
    if mend is None:
        return OFF_BOUNDARY if off else None
    d, rng = mend
    inside = [b for b in bounds if 1e-5 <= b <= 1]
    drawn = {k: max(to_float(keyword_value(text, k) or "1e-5") or 1e-5, 1e-5) for k in off}
    # The first horizon divided into layers as thin as the thinnest value drawn, where its
    # layers are twice as thick (into layers of a metre where none lies within a metre).
    thinnest = min(list(drawn.values()) + [1.0])
    if off and (not inside or thinnest < min(inside) / 2):
        rows = table_rows(text, "SedimentProfile", 2)
        words = rows[0].split()
        total = sum(int(to_float(r.split()[1])) for r in rows)
        layers = int(to_float(words[1]))
        wanted = min(int(math.ceil(to_float(words[0]) / thinnest)) + 1, 500 - (total - layers))
        if wanted > layers:
            rows[0] = "%s %d" % (words[0], wanted)
            d.values.setdefault("SedimentProfile.NumLay", []).append(float(wanted))
            text = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + rows)
            bounds = profile_bounds(text)
            inside = [b for b in bounds if 1e-5 <= b <= 1]
            # A value on a boundary of the layers as they were may lie off the new ones.
            off = [k for k in ("ThiLayTgt", "ThiLayErs")
                   if not on_boundary(to_float(keyword_value(text, k) or "0") or 0.0, bounds)]
            drawn = {k: max(to_float(keyword_value(text, k) or "1e-5") or 1e-5, 1e-5)
                     for k in off}
    for keyword in off:
        if inside:
            # The boundary nearest to the drawn value (on the log scale).
            value = min(inside, key=lambda b: abs(math.log(b / drawn[keyword])))
            d.values.setdefault(keyword, []).append(value)
            text = set_keyword(text, keyword, "%.12g" % value)
    return text


def representative_channel(text):
    return keyword_value(text, "CallingProgram") == "ZENTRO" and \
        keyword_value(text, "OptWaterSystemType") == "WaterCourse" and \
        keyword_value(text, "OptFloWat") == "Variable"


def bottom_slope(text, files, mend):
    """A representative channel needs a bottom slope above 0 to carry a uniform flow."""
    flat = representative_channel(text) and to_float(keyword_value(text, "SloBotRepCha")) == 0
    if mend is None:
        return NO_BOTTOM_SLOPE if flat else None
    d, _ = mend
    value = d.number("SloBotRepCha", digits=4, chance_edge=0)
    while value <= 0:
        d.values["SloBotRepCha"].pop()
        value = d.number("SloBotRepCha", digits=4, chance_edge=0)
    return set_keyword(text, "SloBotRepCha", fmt(value))


def crest_room(text):
    """What the representative channel's width at the crest's height leaves for the crest:
    the crest and half a metre must lie below it."""
    value = lambda k: to_float(keyword_value(text, k) or "0")
    return value("WidBotRepCha") + 2 * value("HgtCreRepCha") * value("SloSidRepCha") - 0.5


def crest_width(text, files, mend):
    """The crest of a representative channel and half a metre fit within the channel's width
    at the crest's height: a narrower crest, in a wider channel where none fits."""
    wide = representative_channel(text) and \
        to_float(keyword_value(text, "WidCreRepCha")) >= crest_room(text)
    if mend is None:
        return CREST_TOO_WIDE if wide else None
    d, _ = mend
    low = RANGES["WidCreRepCha"].low
    if crest_room(text) < 2 * low:
        # The bottom wide enough for a crest of twice the least width.
        slopes = crest_room(text) + 0.5 - to_float(keyword_value(text, "WidBotRepCha"))
        bottom = d.number("WidBotRepCha", 0.5 + 2 * low - slopes + 1e-3, None, digits=4,
                          chance_edge=0)
        text = set_keyword(text, "WidBotRepCha", fmt(bottom))
    room = float("%.4g" % (crest_room(text) * 0.999))
    crest = d.number("WidCreRepCha", None, room, digits=4, chance_edge=0.1)
    return set_keyword(text, "WidCreRepCha", fmt(min(crest, room)))


def besides_drawn_refusal(files, refusal, d):
    """A case drawn with a refusal of its own (draw_case) keeps no print interval that the
    model refuses first: a month, year or decade off its start prints every day instead
    (seed 10009 case 13), a print interval of part of a day a whole number of days (seed
    10031 case 1); from MENDED_FROM_SEED on no sediment profile of one layer either, from
    HELD_FROM_SEED on none deeper than the model takes."""
    text = files[RUN_ID + ".lmx"]
    if refusal != PRINT_START and print_start(text, files, None):
        text = files[RUN_ID + ".lmx"] = set_keyword(text, "OptDelTimPrn", "Day")
    if refusal != PRINT_WHOLE_DAYS and print_whole_days(text, files, None):
        text = files[RUN_ID + ".lmx"] = print_whole_days(text, files, (d, None))
    if d.seed is not None and d.seed >= MENDED_FROM_SEED:
        # Nor a profile of one layer, which a run of substances refuses at input before the
        # flows (seed 35001 case 28: NumLay 1 beside a system of constant type).
        text = files[RUN_ID + ".lmx"] = two_layers(text, files, d, None)
    # Nor horizons deeper than the model takes, which it refuses when it reads the profile.
    files[RUN_ID + ".lmx"] = profile_within_depth(text, files, d, d.rng)


def print_start(text, files, mend):
    """A print interval of a month, year or decade needs a run that starts at the start of
    one: the cases draw one that does not now and then (draw_case)."""
    every = keyword_value(text, "OptDelTimPrn")
    start = parse_day(keyword_value(text, "TimStart") or "")
    off = (every == "Month" and start.day != 1) or (every == "Decade" and start.day not in (
        1, 11, 21)) or (every == "Year" and (start.day, start.month) != (1, 1))
    return PRINT_START if off else None


def lateral_beside_constant_flow(text, files, mend):
    """Drainage or run-off files beside a constant flow, which does not read them: the cases
    draw them now and then (draw_case). The model refuses them when the substance phase
    starts, which a run of OptHyd or OptTem Only never does (seed 10008 case 12)."""
    loa = keyword_value(text, "OptLoa")
    if "Only" in (keyword_value(text, "OptHyd"), keyword_value(text, "OptTem")):
        return None
    if loa in ("MACRO", "PRZM") and keyword_value(text, "OptFloWat") == "Constant":
        return "OptLoa %s needs OptFloWat Variable" % loa
    return None


def print_whole_days(text, files, mend):
    """DelTimPrn, the print interval of OptDelTimPrn Other, is a whole number of days."""
    every = to_float(keyword_value(text, "DelTimPrn") or "1")
    whole = keyword_value(text, "OptDelTimPrn") != "Other" or every == int(every)
    if mend is None:
        return PRINT_WHOLE_DAYS if not whole else None
    d, _ = mend
    value = max(1.0, float(round(every)))
    d.values.setdefault("DelTimPrn", []).append(value)
    return set_keyword(text, "DelTimPrn", "%d" % value)


def upstream_in_one_segment(text, files, mend):
    """A constant flow towards the upstream end in a single segment: the cases draw it now
    and then (draw_case)."""
    row = (table_rows(text, "WaterBody", 2) or ["0 2"])[0].split()
    if least_segments(text) == 2 and int(to_float(row[1])) == 1:
        return UPSTREAM_ONE_SEGMENT
    return None


DRAWN = (print_start, lateral_beside_constant_flow, upstream_in_one_segment)
CHECKS = (print_whole_days, crest_width, bottom_slope, layer_boundaries, loading_dates)
AT_INPUT = (print_whole_days, crest_width, bottom_slope)


# ---- Mends of runs that would stop on their way or take too long: mend(text, files, d, rng)
# gives the .lmx text.


def heat_balance(text):
    """Whether a temperature phase computes the heat balance (hourly or daily weather): the
    sweep runs an OptTem OffLine case OnLine first, to store the temperatures it replays."""
    return keyword_value(text, "OptHyd") != "Only" and \
        keyword_value(text, "OptMetInp") != "Monthly"


def shallowest(d):
    """The shallowest water the heat balance steps stably in the case's weather."""
    return SHALLOW_WIDE if "met/wide" in d.files or d.wide else SHALLOW


def deep_enough(text, files, d, rng):
    """A constant flow, or a weir course (at least its crest deep), under the heat balance
    deep enough for its hourly step: a metre and more under weather across its whole range;
    or now and then, shallower, under monthly weather. From MENDED_FROM_SEED on a pond of
    variable flow starts so deep (seed 35004 case 8: a Marela pond from DepWatIni 0.001 m)."""
    keyword = "DepWat" if keyword_value(text, "OptFloWat") == "Constant" else \
        "HgtCreWatCrs" if weir_course(text) else None
    if keyword is None and keyword_value(text, "OptWaterSystemType") == "Pond" and \
            d.seed is not None and d.seed >= MENDED_FROM_SEED:
        keyword = "DepWatIni"
    if keyword is None or not heat_balance(text):
        return text
    least = shallowest(d)
    if to_float(keyword_value(text, keyword)) >= least:
        return text
    station = (keyword_value(text, "MeteoStation") or "") + ".met"
    if station in files and rng.random() < SHALLOW_MONTHLY_CHANCE:
        # The water's temperature the air's: no heat balance to keep stable.
        files[station] = monthly_weather(files[station])
        d.files.add("met/monthly")
        return set_keyword(text, "OptMetInp", "Monthly")
    return set_keyword(text, keyword, fmt(d.number(keyword, least, None, digits=4,
                                                   chance_edge=0)))


def monthly_weather(body):
    """Weather of hourly or daily records as monthly records: year, month and the mean air
    temperature of the month's records."""
    months = {}
    for line in body.split("\n"):
        words = line.split()
        if line.startswith("*") or len(words) not in (12, 13):
            continue
        at = 6 if len(words) == 13 else 5
        months.setdefault((int(words[1]), int(words[2])), []).append(float(words[at]))
    rows = ["* Weather drawn by sweep_inputs.py"] + [
        "%d %d %.1f" % (year, month, sum(t) / len(t)) for (year, month), t in sorted(months.items())]
    return "\n".join(rows) + "\n"


def two_layers(text, files, d, rng):
    """A run that simulates substances refuses a sediment profile of one layer when it reads
    its input (docs/limnex.md): the one horizon is divided into two layers."""
    rows = table_rows(text, "SedimentProfile", 2)
    if "Only" in (keyword_value(text, "OptHyd"), keyword_value(text, "OptTem")) or \
            sum(int(to_float(row.split()[1])) for row in rows) >= 2:
        return text
    d.values.setdefault("SedimentProfile.NumLay", []).append(2.0)
    return set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + [
        "%s 2" % rows[0].split()[0]])


def thick_daily_layers(text, files, d, rng):
    """Sediment layers of daily input, whose sediment step is fixed at 600 s too, thick
    enough to be stable in it: fewer of them in a horizon of thinner ones (thin layers run
    under hourly input)."""
    if keyword_value(text, "OptInp") != "Daily":
        return text
    thinnest = math.sqrt(4 * sediment_dispersion(text) * DAILY_WATER_STEP * STABLE_MARGIN)
    rows = table_rows(text, "SedimentProfile", 2)
    mended = []
    for row in rows:
        thickness, layers = to_float(row.split()[0]), int(to_float(row.split()[1]))
        if thickness / layers < thinnest:
            layers = max(2 if len(rows) == 1 else 1, int(thickness / thinnest))
            d.values.setdefault("SedimentProfile.NumLay", []).append(float(layers))
        if thickness / layers < thinnest:
            # A horizon of one layer, or two, too thin: thick enough.
            thickness = float("%.4g" % (thinnest * layers * 1.001))
            d.values.setdefault("SedimentProfile.ThiHor", []).append(thickness)
        mended.append("%s %d" % (fmt(thickness), layers))
    if mended == rows:
        return text
    text = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + mended)
    return layer_boundaries(text, files, (d, rng)) if layer_boundaries(
        text, files, None) else text


def least_segments(text):
    """Water that flows towards the upstream end needs two segments."""
    upstream = keyword_value(text, "OptFloWat") == "Constant" and \
        (to_float(keyword_value(text, "VelWatFlwBas") or "0") or 0) < 0
    return 2 if upstream else 1


# A Marela pond seeps down to DepWatSpgMin: at least this deep, where the sediment lines its
# banks (DepWatDefPer) no higher than a fifth of that, so that it holds water.
POND_SEEPS_TO = 0.05


def pond_holds_water(text, files, d, rng):
    """A Marela pond that seeps down to no less than POND_SEEPS_TO, its banks lined to a fifth
    of that at most: the water stays above the lined banks."""
    if (keyword_value(text, "CallingProgram"), keyword_value(text, "OptWaterSystemType"),
            keyword_value(text, "OptFloWat")) != ("Marela", "Pond", "Variable"):
        return text
    least = to_float(keyword_value(text, "DepWatSpgMin"))
    if least < POND_SEEPS_TO:
        least = d.number("DepWatSpgMin", POND_SEEPS_TO, None, digits=4, chance_edge=0)
        text = set_keyword(text, "DepWatSpgMin", fmt(least))
    row = table_rows(text, "WaterBody", 2)[0].split()
    if to_float(row[4]) > least / 5:
        row[4] = fmt(float("%.3g" % (least / 5 * d.rng.random())))
        d.values.setdefault("WaterBody.DepWatDefPer", []).append(to_float(row[4]))
        text = set_table(text, "WaterBody", table_rows(text, "WaterBody")[:2] + [" ".join(row)])
    return text


def stable_daily_steps(text, files, d, rng, daily=None):
    """A constant flow, or a representative channel's course, under daily input (or where
    daily, as its daily twin runs), whose water step is fixed at 600 s: fewer segments, long
    enough that the water crosses at most half of one, and its dispersion a quarter of its
    square, in a step; then a constant flow slower, or its dispersion of OptDis Input less,
    halved until it is stable."""
    daily = keyword_value(text, "OptInp") == "Daily" if daily is None else daily
    if not daily or not (
            keyword_value(text, "OptFloWat") == "Constant" or representative_channel(text)):
        return text
    row = table_rows(text, "WaterBody", 2)[0].split()
    length, segments = to_float(row[0]), int(to_float(row[1]))
    step = DAILY_WATER_STEP
    across = length / segments
    # The segment length at which the step is stable: both limits grow with it.
    ratio = stable_water_step(text, files) / step
    least = across / min(ratio, math.sqrt(ratio)) if ratio < 1 else 0.0
    fit = max(least_segments(text), min(segments, int(length / least) if least else segments))
    if fit != segments:
        row[1] = "%d" % fit
        d.values.setdefault("WaterBody.NumSeg", []).append(fit)
        text = set_table(text, "WaterBody", table_rows(text, "WaterBody")[:2] + [" ".join(row)])
    for _ in range(100):
        if stable_water_step(text, files) >= step or \
                keyword_value(text, "OptFloWat") != "Constant":
            break
        text = slower_flow(text, d)
    return text


def constant_dispersion(text):
    """The dispersion of a constant flow (m2.s-1): OptDis Input's, or Fischer's, alpha v^2
    W^2 / (depth x shear velocity) with the shear velocity a tenth of v and W the width at
    the surface (alpha 0.028 for VELMOR and SORAM, else 0.273)."""
    if keyword_value(text, "OptDis") == "Input":
        return to_float(keyword_value(text, "CofDisPhsInp")) / 86400
    velocity = abs(to_float(keyword_value(text, "VelWatFlwBas"))) / 86400
    depth = to_float(keyword_value(text, "DepWat"))
    row = table_rows(text, "WaterBody", 2)[0].split()
    width = to_float(row[2]) + 2 * to_float(row[3]) * depth
    alpha = 0.028 if keyword_value(text, "CallingProgram") in ("VELMOR", "SORAM") else 0.273
    return 10 * alpha * velocity * width ** 2 / depth


# The model's scheme, corrected for its numerical dispersion, asks up to a tenth of the
# steps below (seed 10001 case 20: 0.016 s for 0.166 s).
STABLE_MARGIN = 10.0


def stable_water_step(text, files=None):
    """The longest water step a constant flow, or a representative channel's course (at its
    base flow, and that with the most its area upstream drains, where the files are given),
    keeps positive, roughly (s): the water crosses at most half a segment, the dispersion a
    quarter of its square; another variable flow's is the input's."""
    row = table_rows(text, "WaterBody", 2)[0].split()
    across = to_float(row[0]) / int(to_float(row[1]))
    if keyword_value(text, "OptFloWat") == "Constant":
        flows = [(abs(to_float(keyword_value(text, "VelWatFlwBas"))) / 86400,
                  constant_dispersion(text))]
    elif representative_channel(text):
        flows = course_flows(text, files or {})
    else:
        flows = []
    return min([math.inf] + [min(across / (2 * v) if v else math.inf,
                                 across ** 2 / (4 * k) if k else math.inf) for v, k in flows])


def course_flows(text, files):
    """The velocity (m.s-1) and dispersion (m2.s-1) of a representative channel's course at
    the depths of its flows: the water body's cross-section at the channel's uniform depth."""
    value = lambda key: to_float(keyword_value(text, key))
    channel = [value(k) for k in ("WidBotRepCha", "SloSidRepCha", "SloBotRepCha", "CofRghRef",
                                  "WidCreRepCha", "HgtCreRepCha")]
    if channel[2] <= 0:
        return []
    row = table_rows(text, "WaterBody", 2)[0].split()
    bottom, side = to_float(row[2]), to_float(row[3])
    base = value("QBasRepCha") / 86400
    flows = []
    for q in (base, base + value("AreaUpStrRepCha") * 1e4 * lateral_inflow(text, files)):
        why, depth = uniform_flow(channel, q) if q > 0 else (None, 0.0)
        if why or depth <= 0:
            continue
        velocity = q / (depth * (bottom + side * depth))
        if keyword_value(text, "OptDis") == "Input":
            mixing = to_float(keyword_value(text, "CofDisPhsInp")) / 86400
        else:
            mixing = 10 * 0.273 * velocity * (bottom + 2 * side * depth) ** 2 / depth
        flows.append((velocity, mixing))
    return flows


def sediment_dispersion(text):
    """The largest dispersion in the sediment (m2.s-1), roughly: the largest diffusion in
    water of the compounds, and under seepage (Marela's pond) the longest dispersion length
    times the seepage's velocity."""
    names = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    diffusion = max([to_float(keyword_value(text, "CofDifWatRef_" + n) or "0") or 0.0
                     for n in names] + [0.0]) / 86400
    lengths = [to_float(row.split()[1]) or 0.0 for row in table_rows(
        text, "DispersionLength", 2) if len(row.split()) > 1]
    seepage = (to_float(keyword_value(text, "FlwWatSpg") or "0") or 0.0) / 86400 if \
        keyword_value(text, "CallingProgram") == "Marela" else 0.0
    return diffusion + max(lengths + [0.0]) * seepage


def thinnest_layer(text):
    return min(to_float(row.split()[0]) / int(to_float(row.split()[1]))
               for row in table_rows(text, "SedimentProfile", 2))


def stable_sediment_step(text):
    """The longest sediment step that keeps the thinnest layer positive, roughly (s): its
    dispersion a quarter of its square, with a margin of STABLE_MARGIN."""
    dispersion = sediment_dispersion(text)
    return thinnest_layer(text) ** 2 / (4 * dispersion) / STABLE_MARGIN if dispersion \
        else math.inf


# Calc takes no step shorter than this (s): a run that needs shorter ones stops.
SHORTEST_CALC_STEP = 0.01


def work(text, files=None):
    """The seconds a run takes at the model's speed: water steps (no longer than the stable
    step, which the step advice leads to) and a variable flow's hydrology steps, each the
    longer the more segments; sediment steps of every layer (no longer than theirs); no end
    where Calc would need steps below its shortest."""
    calc = keyword_value(text, "OptTimStp") == "Calc"
    drawn = to_float(keyword_value(text, "MaxTimStpWat" if calc else "TimStpWat"))
    wat = min(drawn, stable_water_step(text, files) / STABLE_MARGIN)
    # Advice that shortens the water step shortens the sediment's with it, where that must
    # hold a whole number of water steps.
    sed = min(to_float(keyword_value(text, "MaxTimStpSed" if calc else "TimStpSed")) * wat /
              drawn, stable_sediment_step(text))
    if calc and min(wat, sed) < SHORTEST_CALC_STEP:
        return math.inf
    if keyword_value(text, "OptInp") == "Daily":
        wat = DAILY_WATER_STEP
    hyd = to_float(keyword_value(text, "TimStpHyd") or "3600")
    start = parse_day(keyword_value(text, "TimStart"))
    days = (parse_day(keyword_value(text, "TimEnd")) - start).days + 1
    segments = sum(int(to_float(r.split()[1])) for r in table_rows(text, "WaterBody", 2))
    layers = sum(int(to_float(r.split()[1])) for r in table_rows(text, "SedimentProfile", 2))
    seconds = days * 86400.0
    hydrology = seconds / hyd if keyword_value(text, "OptFloWat") == "Variable" else 0.0
    return (seconds / wat + hydrology) * (1 + segments / 100) / WATER_STEPS_A_SECOND + \
        seconds / sed * segments * layers / LAYER_STEPS_A_SECOND


def within_time(text, files, d, rng):
    """A run whose work exceeds WORK_SECONDS: one of its segments, layers or steps at a time
    (drawn) halved or doubled until it fits; the days, which the files follow, stay. Now and
    then (KEEP_SLOW_CHANCE) it stays as drawn."""
    if work(text, files) > WORK_SECONDS and rng.random() < KEEP_SLOW_CHANCE:
        return text
    for _ in range(200):
        if work(text, files) <= WORK_SECONDS:
            break
        text = rng.choice(LIGHTER)(text, d)
    return text


def fewer_segments(text, d):
    row = table_rows(text, "WaterBody", 2)[0].split()
    fewer = max(least_segments(text), int(to_float(row[1])) // 2)
    row[1] = "%d" % fewer
    d.values.setdefault("WaterBody.NumSeg", []).append(fewer)
    return set_table(text, "WaterBody", table_rows(text, "WaterBody")[:2] + [" ".join(row)])


def fewer_layers(text, d):
    """The layers of the horizon that has most halved (the first horizon's only while a
    boundary stays within a metre); the target and erosion layers kept on a boundary (the
    same depth where it still is one, else the nearest one above it)."""
    rows = table_rows(text, "SedimentProfile", 2)
    counts = [int(to_float(row.split()[1])) for row in rows]
    # The profile keeps two layers: the horizon's count becomes its half.
    fit = [k for k in range(len(rows)) if counts[k] > 1 and
           sum(counts) - counts[k] + counts[k] // 2 >= 2
           and (k > 0 or to_float(rows[0].split()[0]) / (counts[0] // 2) <= 1)]
    if not fit:
        return text
    most = max(fit, key=lambda k: counts[k])
    rows[most] = "%s %d" % (rows[most].split()[0], counts[most] // 2)
    d.values.setdefault("SedimentProfile.NumLay", []).append(float(counts[most] // 2))
    text = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + rows)
    bounds = [b for b in profile_bounds(text) if 1e-5 <= b <= 1]
    for keyword in ("ThiLayTgt", "ThiLayErs"):
        value = to_float(keyword_value(text, keyword) or "0")
        if bounds and not on_boundary(value, bounds):
            above = [b for b in bounds if b <= value] or bounds
            text = set_keyword(text, keyword, "%.12g" % max(above))
    return text


def longer_steps(text, d):
    """The water and sediment steps doubled, the sediment's a whole number of water steps
    still (at most 3600 s: the water's alone then, to the next step the sediment's holds a
    whole number of times), and the hydrology's."""
    for water, sediment in (("TimStpWat", "TimStpSed"), ("MaxTimStpWat", "MaxTimStpSed")):
        wat, sed = (to_float(keyword_value(text, k) or "") for k in (water, sediment))
        if wat is None or sed is None:
            continue
        if 2 * sed <= 3600:
            wat, sed = 2 * wat, 2 * sed
        else:
            times = max(1, round(sed / wat))
            fewer = next((times // k for k in range(2, times + 1) if times % k == 0), 1)
            wat = sed / fewer
        for keyword, value in ((water, wat), (sediment, sed)):
            d.values.setdefault(keyword, []).append(value)
            text = set_keyword(text, keyword, "%.12g" % value)
    hyd = to_float(keyword_value(text, "TimStpHyd") or "")
    if hyd is not None and hyd < 1800:
        d.values.setdefault("TimStpHyd", []).append(2 * hyd)
        text = set_keyword(text, "TimStpHyd", "%.12g" % (2 * hyd))
    return text


def slower_flow(text, d):
    """A constant flow's velocity halved, or the dispersion of OptDis Input where it is what
    limits the stable step (Fischer's follows the velocity)."""
    if keyword_value(text, "OptFloWat") != "Constant":
        return text
    row = table_rows(text, "WaterBody", 2)[0].split()
    across = to_float(row[0]) / int(to_float(row[1]))
    velocity = abs(to_float(keyword_value(text, "VelWatFlwBas"))) / 86400
    dispersion = constant_dispersion(text)
    mixing = across ** 2 / (4 * dispersion) if dispersion else math.inf
    flowing = across / (2 * velocity) if velocity else math.inf
    keyword = "CofDisPhsInp" if mixing < flowing and keyword_value(
        text, "OptDis") == "Input" else "VelWatFlwBas"
    value = float("%.4g" % (to_float(keyword_value(text, keyword)) / 2))
    d.values.setdefault(keyword, []).append(value)
    return set_keyword(text, keyword, fmt(value))


LIGHTER = (fewer_segments, fewer_layers, longer_steps, slower_flow)


def manning(k, h):
    """ZENTRO's roughness of depth h: CofRghRef h^(1/3) from 0.1 m, linear to 0.01 at 0.01 m."""
    if h >= 0.1:
        return k * h ** (1 / 3)
    if h > 0.01:
        return 0.01 + (k * 0.1 ** (1 / 3) - 0.01) / 0.09 * (h - 0.01)
    return 0.01


def uniform_flow(channel, q):
    """The representative channel's uniform flow of q (m3.s-1) as the model searches it: its
    depth, and why it stops the run: "deep" (500 steps of 0.02 m and 0.001 m from the depth
    at the weir do not reach it), "negative" (a depth below 0), "supercritical" (Froude above
    0.9), or None. channel: WidBotRepCha, SloSidRepCha, SloBotRepCha, CofRghRef,
    WidCreRepCha, HgtCreRepCha."""
    b, s, slope, k, crest, height = channel

    def discharge(h):
        area = h * b + h * h * s
        radius = area / (b + 2 * h * math.sqrt(1 + s * s))
        return area * abs(radius) ** (2 / 3) * manning(k, h) * math.sqrt(slope)

    def converged(flow):
        return abs(flow - q) < 0.001 * abs(q)

    def crossed(flow, after):
        return after < q < flow or flow < q < after

    h = height + (q / (1.7 * crest)) ** (2 / 3)
    flow, n = discharge(h), 1
    for step, coarse in ((0.02, True), (0.001, False)):
        stop = False
        while not converged(flow) and not stop:
            if n > 500:
                return "deep", h
            if not coarse and h < 0:
                return "negative", h
            after_h = h + step if flow < q else h - step
            if coarse and after_h < 0.02:
                stop = True
            after = discharge(after_h)
            stop = stop or crossed(flow, after)
            n, h, flow = n + 1, after_h, after
    area = b * h + h * h * s
    froude = (q / area) / math.sqrt(9.81 * area / (b + 2 * s * h)) if area > 0 else math.inf
    return ("supercritical" if froude > 0.8999999761581421 else None), h


def lateral_inflow(text, files):
    """The largest inflow a unit of area upstream gives the representative channel (m.s-1):
    the drainage or run-off water of the first file of table Soil (mm.h-1, both run-off
    columns), or the three drain fluxes of the first soil leaching file (m.d-1)."""
    soil = [row.strip() for row in table_rows(text, "Soil")]
    body = files.get(soil[0], "") if soil else files.get(RUN_ID + "_1.k2l", "")
    leaching = not soil
    most = 0.0
    for line in body.split("\n"):
        words = line.split()
        if not words or line.startswith(("*", "#")):
            continue
        values = [to_float(w) or 0.0 for w in words[1:]]
        if leaching:
            most = max(most, sum(values[1:4]) / 86400)
        else:
            most = max(most, (values[0] + (values[4] if len(values) > 4 else 0)) / 1000 / 3600)
    return most


def channel_flows(text, files, mend):
    """The representative channel carries its base flow, and that with the most its area
    upstream drains, in a uniform flow the model finds, subcritical, and under the heat
    balance at least SHALLOW deep (the course's depth is the channel's at its upstream end):
    else its slope or its flows changed, drawn, until it does."""
    if not representative_channel(text) or \
            (to_float(keyword_value(text, "SloBotRepCha")) or 0) <= 0:
        return None if mend is None else text
    value = lambda key: to_float(keyword_value(text, key))
    least = shallowest(mend[0]) if mend and heat_balance(text) else \
        SHALLOW if heat_balance(text) else 0.0

    def failing():
        channel = [value(k) for k in ("WidBotRepCha", "SloSidRepCha", "SloBotRepCha", "CofRghRef",
                                      "WidCreRepCha", "HgtCreRepCha")]
        base = value("QBasRepCha") / 86400
        most = base + value("AreaUpStrRepCha") * 1e4 * lateral_inflow(text, files)
        for q in (base, most):
            why, depth = uniform_flow(channel, q) if q > 0 else (None, 0.0)
            if why:
                return why
            if q == base and depth < least:
                return "shallow"
        return None
    if mend is None:
        return failing()
    d, rng = mend
    for _ in range(60):
        why = failing()
        if why is None:
            break
        if why == "supercritical" or (why == "shallow" and (
                value("QBasRepCha") > RANGES["QBasRepCha"].high / 2 or rng.random() < 0.5)):
            changes = {"SloBotRepCha": 0.5}
        elif why == "shallow":
            changes = {"QBasRepCha": 2.0}
        elif value("SloBotRepCha") < RANGES["SloBotRepCha"].high / 2 and rng.random() < 0.5:
            changes = {"SloBotRepCha": 2.0}
        else:
            changes = {"QBasRepCha": 0.5, "AreaUpStrRepCha": 0.5}
        for key, factor in changes.items():
            changed = float("%.4g" % (value(key) * factor))
            d.values.setdefault(key, []).append(changed)
            text = set_keyword(text, key, fmt(changed))
    return text


def weir_course_wet(text, files, d, rng):
    """A weir course whose bottom upstream rises no higher than 0.8 of the crest above the
    bottom at the weir: its segments do not lie dry (the bottom rising above the crest runs
    where the slope is gentler or the course shorter)."""
    if not weir_course(text):
        return text
    row = table_rows(text, "WaterBody", 2)[0].split()
    rise = 0.8 * to_float(keyword_value(text, "HgtCreWatCrs")) / (
        to_float(keyword_value(text, "DstWeiWatCrs")) + to_float(row[0]))
    if to_float(keyword_value(text, "SloBotWatCrs")) <= rise:
        return text
    slope = d.number("SloBotWatCrs", None, float("%.4g" % rise), digits=4)
    return set_keyword(text, "SloBotWatCrs", fmt(min(slope, float("%.4g" % rise))))


def velmor_events_a_day_apart(text, files, d, rng):
    """VELMOR follows one loading for a day: a drift of table Loadings within a day after
    another loading is left out (the applications of the files, at 09:00 of their day under
    MACRO and KORVA, stay)."""
    if keyword_value(text, "CallingProgram") != "VELMOR":
        return text
    hour = datetime.timedelta(hours=0 if keyword_value(text, "OptLoa") == "PRZM" else 9)
    events = []
    for row in table_rows(text, "Loadings"):
        words = row.split()
        moment = parse_day(words[0])
        drift = words[1] == "Drift"
        events.append((moment + (hour if not drift and moment.hour == 0 else
                                 datetime.timedelta()), not drift, row))
    kept, last = [], None
    applications = sorted(m for m, application, _ in events if application)
    order = sorted(range(len(events)), key=lambda k: (events[k][0], not events[k][1]))
    for k in order:
        moment, application, row = events[k]
        near = [m for m in applications if abs((m - moment).total_seconds()) < 86400]
        if application or ((last is None or (moment - last).total_seconds() >= 86400) and
                           not near):
            kept.append(k)
            last = moment
    if d.seed is not None and d.seed >= MENDED_FROM_SEED:
        # Each row by its place: two drifts of the same text are two loadings (seed 34004
        # case 11: both of 03-Jan-2000 kept, 0 h apart).
        rows = [events[k][2] for k in sorted(kept)]
    else:
        rows = [row for row in table_rows(text, "Loadings") if row in
                [events[k][2] for k in kept]]
    return text if len(rows) == len(events) else set_table(text, "Loadings", rows)


def channel_carries_flows(text, files, d, rng):
    return channel_flows(text, files, (d, rng))


def held(d):
    return d.seed is not None and d.seed >= HELD_FROM_SEED


def rounded_down(value, digits):
    """value to digits significant digits, rounded towards zero (as printed, no larger)."""
    if value <= 0:
        return 0.0
    unit = 10.0 ** (math.floor(math.log10(value)) - digits + 1)
    return float("%.*g" % (digits, math.floor(value / unit * (1 + 1e-12)) * unit))


# ---- The porosity of OptSedProperties Calculate: 1 - Rho CntOm / 1400 - Rho (1 - CntOm) /
# 2650 (Rho in kg.m-3), the volume the organic and mineral solids leave; the model refuses a
# layer whose porosity is not above 0.
DENSITY_ORGANIC = 1400.0
DENSITY_MINERAL = 2650.0
# The least porosity drawn: the least a porosity of OptSedProperties Input may be.
LEAST_POROSITY = 0.001


def porosity(rho, om):
    return 1.0 - rho * om / DENSITY_ORGANIC - rho * (1.0 - om) / DENSITY_MINERAL


def most_organic(rho, least=LEAST_POROSITY):
    """The largest organic matter content (kg.kg-1, at most 1) that leaves a bulk density of
    rho (kg.m-3) a porosity of least."""
    room = (1.0 - least - rho / DENSITY_MINERAL) / (rho * (1 / DENSITY_ORGANIC -
                                                           1 / DENSITY_MINERAL))
    return min(1.0, room)


def least_porosity_between(upper, lower):
    """The least porosity of a layer between two rows (Rho, CntOm) of an interpolated table
    SedimentProperties: both columns linear in depth, the porosity a parabola between the
    rows, its least at either row or where its slope is zero."""
    (r0, c0), (r1, c1) = upper, lower
    dr, dc = r1 - r0, c1 - c0
    at = [0.0, 1.0]
    organic = 1 / DENSITY_ORGANIC - 1 / DENSITY_MINERAL
    if dr * dc != 0:
        # porosity(t) = 1 - (r0 + dr t) / 2650 - organic (r0 + dr t)(c0 + dc t)
        turn = -(dr / DENSITY_MINERAL + organic * (dr * c0 + r0 * dc)) / (2 * organic * dr * dc)
        if 0 < turn < 1:
            at.append(turn)
    return min(porosity(r0 + dr * t, c0 + dc * t) for t in at)


def porous_rows(rows, d):
    """Rows (depth, Rho, CntOm) of an interpolated table SedimentProperties, each with a
    porosity of LEAST_POROSITY at least, with the organic matter of two rows halved (as
    printed, three digits) until every layer between them has that porosity too."""
    rows = [list(row) for row in rows]
    for k in range(len(rows) - 1):
        while least_porosity_between(rows[k][1:], rows[k + 1][1:]) < LEAST_POROSITY:
            for row in (rows[k], rows[k + 1]):
                row[2] = float("%.3g" % (row[2] / 2))
                d.values.setdefault("SedimentProperties.CntOm", []).append(row[2])
    return rows


# ---- The horizons of table SedimentProfile add up to at most this (m), as the model sums
# them: their printed thicknesses in order.
DEEPEST_PROFILE = 100.0


def profile_depth(thicknesses):
    total = 0.0
    for thickness in thicknesses:
        total += thickness
    return total


def profile_within_depth(text, files, d, rng):
    """From HELD_FROM_SEED on the horizons add up to at most DEEPEST_PROFILE as the model
    sums them (seed 35069 case 13: 0.0591 + 0.04634 + 0.05557 + 99.839 = 100.00001): the
    thickest horizon gives up the excess, printed to six digits, rounded down; the target and
    erosion layers are then kept on a boundary."""
    if not held(d):
        return text
    rows = [row.split() for row in table_rows(text, "SedimentProfile", 2)]
    thick = [to_float(row[0]) for row in rows]
    if profile_depth(thick) <= DEEPEST_PROFILE:
        return text
    k = max(range(len(thick)), key=lambda j: thick[j])
    thick[k] = rounded_down(thick[k] - (profile_depth(thick) - DEEPEST_PROFILE), 6)
    while profile_depth(thick) > DEEPEST_PROFILE:
        thick[k] = rounded_down(thick[k] * (1 - 1e-6), 6)
    rows[k][0] = fmt(thick[k])
    d.values.setdefault("SedimentProfile.ThiHor", []).append(thick[k])
    text = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] +
                     [" ".join(row) for row in rows])
    return layer_boundaries(text, files, (d, rng)) if layer_boundaries(
        text, files, None) else text


# ---- A Marela pond has no outlet: what flows in stays, less evaporation and seepage. The
# hydrology file holds depths of 0 to 1000 m and water fluxes (the seepage) of -0.01 to 0.01
# m.s-1 (docs/limnex.md), and the run stops at a record outside them.
HYD_DEEPEST = 1000.0
HYD_FLUX = 0.01
SECONDS_A_DAY = 86400.0


def run_days(text):
    return (parse_day(keyword_value(text, "TimEnd")) -
            parse_day(keyword_value(text, "TimStart"))).days + 1


def drained_depth(text, files):
    """The water (m3.m-2) the soil leaching file of a KORVA pond drains over the run: its
    three fluxes (m.d-1) of each record over the record's step (a day or an hour)."""
    step = 1.0 if keyword_value(text, "OptInp") == "Daily" else 1 / 24
    total = 0.0
    for line in files.get(RUN_ID + "_1.k2l", "").split("\n"):
        words = line.split()
        if len(words) >= 5 and not line.startswith(("*", "#")):
            total += sum(to_float(w) or 0.0 for w in words[2:5]) * step
    return total


def rain_depth(text, files):
    """The rain (m) of the weather file's records (hourly or daily; a missing value none)."""
    body = files.get((keyword_value(text, "MeteoStation") or "") + ".met", "")
    total = 0.0
    for line in body.split("\n"):
        words = line.split()
        if line.startswith("*") or len(words) not in (12, 13):
            continue
        rain = to_float(words[11 if len(words) == 13 else 10]) or 0.0
        total += max(rain, 0.0) / 1000
    return total


def pond_depth(text, files, area=None):
    """The deepest a Marela pond of KORVA can get in the run were it never to seep nor
    evaporate (m): its volume at DepWatIni with the base flow over the run and the drainage of
    AreaSurPndInp (or area, ha) spread over the pond of table WaterBody (its sides sloping),
    and the rain on top."""
    row = table_rows(text, "WaterBody", 2)[0].split()
    length, width, slope = to_float(row[0]), to_float(row[2]), to_float(row[3])
    start = to_float(keyword_value(text, "DepWatIni"))
    area = to_float(keyword_value(text, "AreaSurPndInp")) if area is None else area
    inflow = (to_float(keyword_value(text, "QBasPndInp")) * run_days(text) +
              area * 1e4 * drained_depth(text, files)) / length
    volume = width * start + slope * start * start + inflow
    depth = (-width + math.sqrt(width * width + 4 * slope * volume)) / (2 * slope) if slope \
        else volume / width
    return depth + rain_depth(text, files)


def pond_holds(text, depth):
    """Whether a Marela pond of that depth (m) stays within the hydrology file's ranges:
    the depth, and its seepage CofRatSpgInp (d-1) x (depth - DepWatSpgMin)."""
    seepage = to_float(keyword_value(text, "CofRatSpgInp")) / SECONDS_A_DAY * (
        depth - to_float(keyword_value(text, "DepWatSpgMin")))
    return depth <= HYD_DEEPEST and abs(seepage) <= HYD_FLUX


def seepage_limit(text, step):
    """The largest CofRatSpgInp (d-1) whose seepage a Marela pond's explicit hydrology step
    of step seconds follows without swinging past DepWatSpgMin: the step's share of a day
    times the coefficient times the wetted perimeter at DepWatDefPer over the surface width
    at most 1, the surface taken at DepWatDefPer (the narrowest the water leaves it)."""
    row = table_rows(text, "WaterBody", 2)[0].split()
    width, slope, lined = to_float(row[2]), to_float(row[3]), to_float(row[4])
    perimeter = width + 2 * lined * math.sqrt(slope * slope + 1)
    return SECONDS_A_DAY / step * (width + 2 * slope * lined) / perimeter


def marela_pond(text):
    return (keyword_value(text, "CallingProgram"), keyword_value(text, "OptWaterSystemType"),
            keyword_value(text, "OptFloWat")) == ("Marela", "Pond", "Variable")


def pond_seeps_in_its_steps(text, d, daily=None):
    """From HELD_FROM_SEED on a Marela pond's CofRatSpgInp within seepage_limit of its
    hydrology step, a day under daily input (or where daily), else an hour (seed 35105 case
    3: 2.804 d-1 in steps of a day swung the depth to -4.936 m; the model advised 1.05)."""
    if not held(d) or not marela_pond(text):
        return text
    daily = keyword_value(text, "OptInp") == "Daily" if daily is None else daily
    most = rounded_down(seepage_limit(text, SECONDS_A_DAY if daily else 3600.0), 4)
    if to_float(keyword_value(text, "CofRatSpgInp")) <= most:
        return text
    value = d.number("CofRatSpgInp", None, most, digits=4, chance_edge=0)
    return set_keyword(text, "CofRatSpgInp", fmt(min(value, most)))


def pond_seeps_stably(text, files, d, rng):
    return pond_seeps_in_its_steps(text, d)


def pond_holds_inflow(text, files, d, rng):
    """From HELD_FROM_SEED on a Marela pond of KORVA (the only one whose depth its drainage
    moves) holds what flows into it within the hydrology file's ranges even if it never
    seeped (seed 35066 case 20: 15.18 ha draining 0.112 m.d-1 into a pond of 14 m2 rose 947
    m in a day, its hourly twin stopped on a seepage of 0.01001 m.s-1): AreaSurPndInp drawn
    anew within the area whose drainage it holds, or where its base flow and rain alone do
    not stay within, CofRatSpgInp within the seepage it holds."""
    if not held(d) or not marela_pond(text) or keyword_value(text, "OptLoa") != "KORVA":
        return text
    if pond_holds(text, pond_depth(text, files)):
        return text
    undrained = pond_depth(text, files, 0.0)
    if not pond_holds(text, undrained):
        least = to_float(keyword_value(text, "DepWatSpgMin"))
        most = HYD_FLUX * SECONDS_A_DAY / max(undrained - least, 1e-9)
        text = set_keyword(text, "CofRatSpgInp", fmt(d.number(
            "CofRatSpgInp", None, rounded_down(most, 4), digits=4, chance_edge=0)))
    # The drainage area that fills the pond to the depth it holds, by bisection.
    low, high = 0.0, to_float(keyword_value(text, "AreaSurPndInp"))
    for _ in range(60):
        middle = (low + high) / 2
        low, high = (middle, high) if pond_holds(text, pond_depth(text, files, middle)) else \
            (low, middle)
    area = d.number("AreaSurPndInp", None, rounded_down(low, 4), digits=4, chance_edge=0)
    return set_keyword(text, "AreaSurPndInp", fmt(min(area, rounded_down(low, 4))))


MENDS = (velmor_events_a_day_apart, channel_carries_flows, weir_course_wet, deep_enough,
         pond_holds_water, pond_seeps_stably, pond_holds_inflow, stable_daily_steps, two_layers,
         thick_daily_layers, profile_within_depth, within_time)
