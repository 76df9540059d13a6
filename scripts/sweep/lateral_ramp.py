"""How far the water may move beyond the concentrations at the ends of a shell step (an hour,
or a day of daily input) while a loading file's mass flux ramps. The model draws each lateral
flux linearly from the previous record to the new one over the shell step: where the two
differ, the step's mass enters unevenly, and the water may pass an extreme within it (seed
10011 case 11: a drainage pulse that starts after a quiet hour enters late, so the water
washes out first and rises at the end, its mean 9 % below both ends). Within the step the
water can rise above its start, or lie below its end, by at most what enters it: the step's
lateral mass over the water's volume."""

import bisect
import datetime
import re

from .outputs import read_out
from .lmx import keyword_value, parse_day, read
from .twin_ramp import LATERAL_TERMS

# The mass flux of a record of each file kind from its numbers after the date: drainage and
# run-off files carry it (mg.m-2.h-1) after the water flux; soil leaching files the water
# fluxes of run-off, matrix and bypass drainage, then their concentrations; the greenhouse's
# file, after its water, one per substance (g.m-2.h-1), k the substance's place.
RECORD_FLUX = {
    ".m2l": lambda v, k: v[1],
    ".r2l": lambda v, k: v[1],
    ".k2l": lambda v, k: v[0] * v[3] + v[1] * v[4] + v[2] * v[5],
    ".q2l": lambda v, k: v[1 + k],
}
# The header lines that name the compounds a file carries.
COMPOUND_LINE = re.compile(r"\*\s*(?:Compound\s*:|Chemical:|Drain flux and concentration data "
                           r"for substance|Substance name:)\s*(\S+)")
# The shell step of each kind of input.
SHELL_STEPS = {"Hourly": datetime.timedelta(hours=1), "Daily": datetime.timedelta(days=1)}
# The water layer's term of the upstream inflow, which the greenhouse's point source enters by.
UPSTREAM_TERM = "AmaUpsWatLay"
STAMP = re.compile(r"\d\d-\w\w\w-\d{4}(?:-\d\dh\d\d)?$")


def file_fluxes(path):
    """{compound: {moment: mass flux}} of a loading file; None where it is not one that carries
    the mass of named compounds."""
    flux = RECORD_FLUX.get(path.suffix)
    if flux is None:
        return None
    compounds, found = [], {}
    for line in read(path).split("\n"):
        m = COMPOUND_LINE.match(line)
        if m and (path.suffix == ".q2l" or not compounds):
            compounds.append(m.group(1))
        words = line.split()
        if not words or line[0] in "*#":
            continue
        at = next((k for k, w in enumerate(words) if STAMP.match(w)), None)
        moment = parse_day(words[at]) if at is not None else None
        try:
            numbers = [float(w) for w in words[at + 1:]] if moment else []
            for k, compound in enumerate(compounds):
                found.setdefault(compound, {})[moment] = abs(flux(numbers, k))
        except (IndexError, ValueError):
            return None
    return found if compounds else None


def step_fluxes(folder, compound, start, steps, step):
    """The compound's mass flux of the loading files per shell step of the run, step k
    (1..steps) ending k steps (a timedelta each) after start; index 0 the flux before the
    first, which the model takes as none. None where no file carries it or a file lacks a
    record of the run."""
    totals = [0.0] * (steps + 1)
    found = False
    for path in sorted(folder.iterdir()):
        carried = (file_fluxes(path) or {}).get(compound)
        if carried is None:
            continue
        found = True
        for k in range(1, steps + 1):
            value = carried.get(start + k * step)
            if value is None:
                return None
            totals[k] += value
    return totals if found else None


def water_volume(rows, compound):
    """The volume of water (m3) that holds the compound's mass at the concentration of the
    target stretch: the median over the print times of the mass of the whole water layer
    printed for an interval over the stretch's mean at its end (a loading at a print time is
    in the mean but not yet in the mass: the planted-fault drainage case, 0.19 m3 at its
    application against 17.6 m3 at every other hour)."""
    masses = sorted((at, values[0]) for at, values in (
        (parse_day(date), values) for (date, name), values in rows.items()
        if name == "AmaWatLay_" + compound and values and values[0] is not None)
        if at is not None)
    times = [at for at, _ in masses]
    volumes = []
    for (date, name), values in rows.items():
        moment = parse_day(date)
        if name != "ConLiqWatNLAvg_" + compound or not values or not values[0] or not moment:
            continue
        # The last mass printed before the moment.
        k = bisect.bisect_left(times, moment)
        if k and masses[k - 1][1] > 0 and values[0] > 0:
            volumes.append(masses[k - 1][1] / values[0])
    return sorted(volumes)[len(volumes) // 2] if volumes else None


def ramp_allowances(folder, text, compound, start, steps):
    """Per shell step k of the run (index 0 unused): (how far (ug/L) the water of the target
    stretch may lie below the step's end, how far above its start) while a lateral flux of
    the compound ramps over it, (0, 0) where none does (the records before and after agree);
    under a variable flow only, all (0, 0) where the files, or .out's lateral terms and
    masses, are not at hand. At a moment t of the step the water holds at least its end less
    what enters after t, and at most its start and what entered before t: over a ramp from f0
    to f1 the step's mean lies at least c (f0 / 6 + f1 / 3) below the end and at most c (f0 / 3
    + f1 / 6) above the start, c the concentration a flux of one unit over the step gives the
    water: the run's lateral mass of .out over the steps' ramps and the water's volume. With
    OptUpsInp Yes the upstream inflow carries the drainage of the land upstream, and counts
    with it; the greenhouse's point source enters by it (seed 10041 case 30)."""
    none = [(0.0, 0.0)] * (steps + 1)
    step = SHELL_STEPS.get(keyword_value(text, "OptInp"))
    if step is None or keyword_value(text, "OptFloWat") != "Variable" or keyword_value(
            text, "CallingProgram") == "Marela":
        return none
    upstream = keyword_value(text, "OptUpsInp") == "Yes" or keyword_value(text, "OptLoa") == "SORAM"
    terms = LATERAL_TERMS + (UPSTREAM_TERM,) if upstream else LATERAL_TERMS
    fluxes = step_fluxes(folder, compound, start, steps, step)
    rows = read_out(folder)
    lateral = [values for (_, name), values in rows.items()
               if name.partition("_")[0] in terms and name.partition("_")[2] == compound]
    volume = water_volume(rows, compound)
    if fluxes is None or not lateral or not volume:
        return none
    entered = sum(abs(v) for values in lateral for v in values if v is not None)
    ramped = sum(0.5 * (fluxes[k - 1] + fluxes[k]) for k in range(1, steps + 1))
    if ramped <= 0:
        return none
    c = entered / ramped / volume * 1000
    found = [(0.0, 0.0)]
    for f0, f1 in zip(fluxes, fluxes[1:]):
        found.append((c * (f0 / 6 + f1 / 3), c * (f0 / 3 + f1 / 6)) if f0 != f1 else (0.0, 0.0))
    return found


def pulse_starts(folder, text, compound, start, steps):
    """The moments (days since the start) at which a loading file's flux of the compound rises
    from none, the run's start among them where its first record carries mass (the model
    takes the flux before it as none): from there the water may overshoot within a step while
    it fills the stretch, until it first falls (seed 10044 case 22: the greenhouse's second
    hour 5 % above both its ends)."""
    step = SHELL_STEPS.get(keyword_value(text, "OptInp"))
    if step is None or keyword_value(text, "OptFloWat") != "Variable":
        return []
    fluxes = step_fluxes(folder, compound, start, steps, step)
    days = step.total_seconds() / 86400
    return [(k - 1) * days for k in range(1, steps + 1)
            if fluxes and fluxes[k - 1] == 0 < fluxes[k]]
