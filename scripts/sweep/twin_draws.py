"""Cases drawn to fit a twin (--twin KIND): each case is drawn as any other and then changed,
from a random stream of its own, so that the twin applies to it. Without --twin nothing here
runs: a seed draws the same cases as ever."""

import random
import re
from pathlib import Path

from .draw import Draws, records, weather_file
from .runnable import HELD_FROM_SEED, pond_seeps_in_its_steps, stable_daily_steps
from .lmx import RUN_ID, fmt, keyword_value, set_keyword, set_table, table_rows, weir_course
from .twins import LOADING_FILES, TWIN_FILES, map_loads


# The most sediment layers a case may hold for its split twin to stay within 500.
SPLIT_LAYERS = 250


def fit_twin(case, kind):
    """The case with twins=[kind], made to fit that twin; as it is where the twin applies
    already, and a stagnant case or one the model must refuse as drawn (the twins run beside
    a completed case only)."""
    if case["base"] == "stagnant" or case.get("refusal") or fits(kind, case["files"]):
        return dict(case, twins=[kind])
    d = Draws(random.Random("twin %s %d:%d" % (kind, case["seed"], case["number"])), case["seed"])
    files = FITS[kind](dict(case["files"]), case, d)
    return dict(case, files=files, twins=[kind],
                calc=keyword_value(files[RUN_ID + ".lmx"], "OptTimStp") == "Calc")


def fits(kind, files):
    """Whether the twin of kind applies to the files as they stand; the daily twin where the
    case steps as daily input does, too."""
    return TWIN_FILES[kind](files) is not None and (
        kind != "daily" or daily_steps(files[RUN_ID + ".lmx"]))


def fit_split(files, case, d):
    """At most SPLIT_LAYERS layers: the horizons' layers halved (rounded up) until they fit,
    the target and erosion depths moved to the nearest boundary where they lay on one."""
    text = files[RUN_ID + ".lmx"]
    rows = [r.split() for r in table_rows(text, "SedimentProfile", 2)]
    if sum(int(r[1]) for r in rows) <= SPLIT_LAYERS:
        return files
    before = layer_bounds(rows)
    while sum(int(r[1]) for r in rows) > SPLIT_LAYERS:
        rows = [[r[0], str((int(r[1]) + 1) // 2)] for r in rows]
    after = layer_bounds(rows)
    for keyword in ("ThiLayTgt", "ThiLayErs"):
        value = float(keyword_value(text, keyword) or "nan")
        if any(abs(value - b) <= 1e-9 * b for b in before):
            inside = [b for b in after if 1e-5 <= b <= 1] or after
            text = set_keyword(text, keyword, "%.12g" % min(inside, key=lambda b: abs(b - value)))
    files[RUN_ID + ".lmx"] = set_table(text, "SedimentProfile", ["ThiHor NumLay", "(m)"] + [
        " ".join(r) for r in rows])
    return files


def layer_bounds(rows):
    """The depths (m) of the lower boundaries of the layers of table SedimentProfile."""
    bounds, depth = [], 0.0
    for thickness, layers in ((float(r[0]), int(r[1])) for r in rows):
        bounds += [depth + thickness * j / layers for j in range(1, layers + 1)]
        depth += thickness
    return bounds


def fit_scaled(files, case, d):
    """Linear sorption (every Freundlich exponent 1), and every load a tenth where ten times
    it would leave its range."""
    text = files[RUN_ID + ".lmx"]
    for key in ("ExpFreSusSol", "ExpFreSed"):
        for m in re.finditer(r"^\S+\s+(%s_\w+)" % key, text, re.MULTILINE):
            text = set_keyword(text, m.group(1), "1")
    files[RUN_ID + ".lmx"] = text
    return map_loads(files, lambda value, high: value if value * 10 <= high else value / 10)


def constant_flow(text, d):
    """The case under a constant flow of a drawn velocity and depth: a pond made a water
    course of ZENTRO (whose table WaterBody has no bank column either), drainage and run-off
    files (which a constant flow refuses) left for the drifts alone."""
    text = set_keyword(text, "OptFloWat", "Constant")
    if keyword_value(text, "OptWaterSystemType") == "Pond":
        text = set_keyword(text, "OptWaterSystemType", "WaterCourse")
    if keyword_value(text, "CallingProgram") == "Marela":
        text = set_keyword(text, "CallingProgram", "ZENTRO")
    if keyword_value(text, "OptLoa") in ("MACRO", "PRZM"):
        text = set_keyword(text, "OptLoa", "DriftOnly")
        text = set_table(text, "Loadings", [
            " ".join(w[:1] + ["Drift"] + w[2:]) for w in (r.split() for r in table_rows(
                text, "Loadings"))])
    text = set_keyword(text, "VelWatFlwBas", d.text("VelWatFlwBas", digits=5))
    return set_keyword(text, "DepWat", d.text("DepWat", None if d.rng.random() < 0.1 else 0.05,
                                              digits=4))


def downstream_in_one_segment(text):
    """A constant flow of a single segment towards its downstream end: towards the upstream
    end it needs two segments or more, and the model refuses it (seed 35106 cases 16 and 26:
    the daily twin's weir courses made constant flows of -169 and -1714.3 m.d-1 in one
    segment)."""
    row = table_rows(text, "WaterBody", 2)[0].split()
    velocity = float(keyword_value(text, "VelWatFlwBas"))
    if int(row[1]) == 1 and velocity < 0:
        text = set_keyword(text, "VelWatFlwBas", fmt(-velocity))
    return text


def fit_mirrored(files, case, d):
    """A constant flow over two segments or more, at a velocity other than 0, its segments
    printed all or none (a table of distances selects other segments once mirrored)."""
    text = files[RUN_ID + ".lmx"]
    if keyword_value(text, "OptFloWat") != "Constant":
        text = constant_flow(text, d)
    head = table_rows(text, "WaterBody")[:2]
    row = table_rows(text, "WaterBody", 2)[0].split()
    if int(row[1]) < 2:
        row[1] = "%d" % d.number("WaterBody.NumSeg", 2, 40, integer=True)
        text = set_table(text, "WaterBody", head + [" ".join(row)])
    while float(keyword_value(text, "VelWatFlwBas")) == 0:
        text = set_keyword(text, "VelWatFlwBas", d.text("VelWatFlwBas", digits=5))
    if keyword_value(text, "OptOutputDistances") == "table":
        text = set_keyword(text, "OptOutputDistances", d.rng.choice(("All", "None")))
    files[RUN_ID + ".lmx"] = text
    return files


# The water step of daily input (s), which it fixes.
DAILY_WATER_STEP = 600


STEP_KEYWORDS = ("TimStpWat", "MaxTimStpWat", "TimStpSed", "MaxTimStpSed")


def daily_steps(text):
    """Whether the case steps water and sediment as daily input does, so that a twin under
    the other input step differs from it in that step alone."""
    return keyword_value(text, "OptTimStp") == "Input" and all(
        float(keyword_value(text, k) or 0) == DAILY_WATER_STEP for k in STEP_KEYWORDS)


def fit_daily(files, case, d):
    """The same rates all run long: every discharge and loading file's records hold the means
    of its columns (a discharge not below 0), no loading event (table Loadings and the files'
    applications emptied), no uptake from the air, daily weather for hourly; a weir course,
    which daily input refuses, under a constant flow. The steps of the input are those of
    daily input: where the flow is fast against the segments, the scheme is not positive and
    its concentrations go with the water step (seed 11 case 38: the upstream segment holds
    six times as much at 600 s as at 60 s). From HELD_FROM_SEED on the constant flow of a
    single segment runs downstream, a constant flow is stable in the fixed steps of daily
    input, and a Marela pond seeps no faster than a day's step follows."""
    text = files[RUN_ID + ".lmx"]
    text = set_keyword(text, "OptTimStp", "Input")
    for keyword in STEP_KEYWORDS:
        text = set_keyword(text, keyword, "%d" % DAILY_WATER_STEP)
    if weir_course(text):
        text = constant_flow(text, d)
        if case["seed"] >= HELD_FROM_SEED:
            text = downstream_in_one_segment(text)
    if case["seed"] >= HELD_FROM_SEED:
        # A constant flow (or a representative channel) stable in the fixed steps of daily
        # input, which its twin runs (seed 35108 case 11: -18659 m.d-1 over segments of 634
        # m, stable to 264 s).
        text = stable_daily_steps(text, files, d, None, daily=True)
    # A Marela pond's seepage that a day's step follows (from HELD_FROM_SEED on).
    text = pond_seeps_in_its_steps(text, d, daily=True)
    text = set_keyword(set_table(text, "Loadings", []), "ConAir", "0")
    if keyword_value(text, "OptMetInp") == "Hourly":
        station = keyword_value(text, "MeteoStation") or "Westland"
        files[station + ".met"] = weather_file(d, station, case["period"], "daily")
        text = set_keyword(text, "OptMetInp", "Daily")
    files[RUN_ID + ".lmx"] = text
    for name, body in files.items():
        if Path(name).suffix in LOADING_FILES:
            files[name] = mean_records(body, case["period"], Path(name).suffix == ".s2l")
    return files


def mean_records(body, period, discharge):
    """A loading or discharge file with one record per step of the period, each holding the
    means of the file's columns (where discharge, not below 0), and no applications."""
    header, rows, timed = [], [], False
    for line in body.split("\n"):
        w = line.split()
        at = next((k for k, word in enumerate(w) if re.search(r"\d-\w\w\w-\d", word)), None)
        if line.startswith(("*", "#")) or at is None:
            if not rows and w and not line.startswith("#App"):
                header.append(re.sub(r"^#NumApp\s+\d+", "#NumApp  0", line))
            continue
        rows.append([float(x) for x in w[at + 1:]])
        timed = at > 0
    means = [sum(column) / len(rows) for column in zip(*rows)]
    if discharge:
        means = [max(0.0, m) for m in means]
    return records(header, period, [[float(fmt(m))] * period.steps for m in means], timed)


FITS = {"split": fit_split, "scaled": fit_scaled, "mirrored": fit_mirrored, "daily": fit_daily}
