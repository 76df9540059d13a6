"""Judging the .xpo files: every TWA against the mean of the concentrations over its
period, and the stagnant case's TWAs against its constant concentration."""

import bisect
import datetime
import math

from .lmx import (RUN_ID, compounds_of, daughters, fmt, half, keyword_value, out_digits,
                  parse_day, read, read_targets, steps_per_day_at_most, table_rows, to_float,
                  wanted_events)
from .lateral_ramp import pulse_starts, ramp_allowances
from .outputs import (out_concentrations, positive_scheme, read_xpo, sum_twa_rows, target_year,
                      water_steps, xpo_files)


# How far beyond its ends the water may pass within a step, as a part of their difference: a
# small extreme (a metabolite formed while its parent washes out; seed 10017 case 34, a
# daughter under daily input whose day, by .out's day means of its segments, lies 10 % below
# both its ends as the temperature moves within it).
EXTREME = 0.25


def cumulative(times, values, start_value, first=None, beyond=None):
    """The time integral of the concentration from the start (time 0), by trapezoids between
    the rows (the row before the first holds start_value at time 0, or the first step's
    integral is first where known); a function of time that is 0 before the start. beyond[k]:
    how far the water may lie below the end of step k and above its start (a ramped lateral
    flux, ramp_allowances)."""
    ts, cs = [0.0] + times, [start_value] + values
    integral = [0.0]
    for k in range(1, len(ts)):
        integral.append(integral[-1] + (first if k == 1 and first is not None else
                                        0.5 * (cs[k] + cs[k - 1]) * (ts[k] - ts[k - 1])))

    def at(t):
        if t <= 0:
            return 0.0
        k = bisect.bisect_left(ts, t)
        if k >= len(ts):
            return integral[-1]
        if ts[k] == t:
            return integral[k]
        f = (t - ts[k - 1]) / (ts[k] - ts[k - 1])
        if k == 1 and first is not None:
            return f * first
        c = cs[k - 1] + f * (cs[k] - cs[k - 1])
        return integral[k - 1] + 0.5 * (cs[k - 1] + c) * (t - ts[k - 1])

    def slack(a, b):
        """How far a time integral over (a, b] may lie from the trapezoids when the
        concentration moves within each row's step as check_twa_steps allows: between its
        ends (step_range) and a quarter of their difference beyond."""
        total = 0.0
        for k in range(max(1, bisect.bisect_right(ts, a)), len(ts)):
            if ts[k - 1] >= b:
                break
            if k > 1 or first is None:
                low, high = step_range(cs[k - 1], cs[k], beyond[k] if beyond else (0.0, 0.0))
                trapezoid = 0.5 * (cs[k] + cs[k - 1])
                total += (max(trapezoid - low, high - trapezoid) + EXTREME * abs(
                    cs[k] - cs[k - 1])) * (ts[k] - ts[k - 1])
        return total

    return at, slack


def run_clock(text):
    """(start, end of the run, the step of its rows as a timedelta), or None."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if start is None or end is None:
        return None
    daily = keyword_value(text, "OptInp") == "Daily"
    return start, end + datetime.timedelta(days=1), datetime.timedelta(
        days=1 if daily else 0, hours=0 if daily else 1)


def check_xpo_rows(folder, text):
    """Every .xpo file holds one row per step of its target year within the run, in order,
    each dated at its time (days since the start) and holding the concentration and a TWA per
    target; one file per compound."""
    clock = run_clock(text)
    targets = read_targets(text)
    files = xpo_files(folder)
    if clock is None or not files:
        return None
    start, run_end, step = clock
    compounds = compounds_of(text)
    if compounds and len(files) != len(compounds):
        return "%d .xpo files for %d compounds" % (len(files), len(compounds))
    for path in files:
        year = target_year(path)
        _, rows = read_xpo(path)
        if year is None:
            return "%s: its head line names no target year" % path.name
        first = max(start + step, datetime.datetime(year, 1, 1))
        last = min(run_end, datetime.datetime(year + 1, 1, 1) - step)
        expected = first
        for time, date, values in rows:
            moment = parse_day(date)
            if moment != expected:
                return "%s: the row after %s is dated %s" % (
                    path.name, (expected - step).strftime("%d-%b-%Y-%Hh%M"), date)
            if abs(time - (moment - start).total_seconds() / 86400) > 6e-4:
                return "%s: the row of %s has time %.3f" % (path.name, date, time)
            if len(values) != 1 + len(targets) or None in values:
                return "%s: the row of %s holds %d numbers for %d targets" % (
                    path.name, date, len(values), len(targets))
            expected = moment + step
        if expected - step != last:
            return "%s: its rows end at %s, the run's target year at %s" % (
                path.name, rows[-1][1] if rows else "no row", last.strftime("%d-%b-%Y-%Hh%M"))
    return None


# Four significant digits (g12.4 of .xpo, e12.4 of .out): half a unit of the last digit.
PRINTED = 5e-4


def check_xpo_concentrations(folder, text):
    """The concentration column of every .xpo against ConLiqWatNLAvg of .out at the same
    moments (the same average of the target stretch), to the digits printed."""
    relative = PRINTED + out_digits(text)
    for compound, path in zip(compounds_of(text), xpo_files(folder)):
        printed = out_concentrations(folder, compound)
        for _, date, values in read_xpo(path)[1]:
            other = printed.get(parse_day(date))
            if other is None or not values or values[0] is None:
                continue
            if abs(values[0] - other) > relative * max(abs(values[0]), abs(other)) + \
                    1.01 * half(other) + 1e-12:
                return "%s: ConWatTgt at %s is %.4g; .out prints ConLiqWatNLAvg_%s %.4g" % (
                    path.name, date, values[0], compound, other)
    return None


# A discharge or depth of the hydrology that changes more than tenfold from one record to the
# next: a weir reach that starts to flow again flushes what it stored past the target within
# the hour (seed 9709 case 21: 2052 g out in an hour, the hour's mean eight times the
# concentrations at its ends), a path no file prints.
FLUSH = 10.0


def flow_jumps(folder, start):
    """The moments (days since the start), an hour apart, of the intervals of the .hyd over
    which a discharge or depth changes more than FLUSH times."""
    records = []
    for line in read(folder / (RUN_ID + ".hyd")).split("\n"):
        words = line.split()
        moment = parse_day(words[1]) if len(words) > 2 and not line.startswith("*") else None
        values = [to_float(w) for w in words[2:]] if moment else []
        if moment and values and None not in values:
            records.append(((moment - start).total_seconds() / 86400, values))
    moments = []
    for (t0, a), (t1, b) in zip(records, records[1:]):
        if any(max(abs(x), abs(y)) > FLUSH * min(abs(x), abs(y)) + 1e-12 for x, y in zip(a, b)):
            moments += [t0 + k / 24 for k in range(max(1, int(round((t1 - t0) * 24))))]
    return moments


def loaded_steps(folder, text, start):
    """The moments (days since the start) at which the run applies its loadings: a drift at
    the date of its row of table Loadings, a loading file's application at the date of its
    record (drainage and soil leaching at 09:00 of its day); the rows of table Loadings
    where the file's records are not known."""
    events = wanted_events(folder, text)
    loads = [row.split()[0] for row in table_rows(text, "Loadings")] if events is None else []
    moments = [e[0] for e in events or []] + [parse_day(word) for word in loads]
    return [(m - start).total_seconds() / 86400 for m in moments if m is not None]


def step_range(a, b, beyond):
    """The least and the most the mean of the water over a step from a to b can be: between
    them where it moves monotonically; where a lateral flux ramps over it, down to beyond[0]
    below its end and up to beyond[1] above its start (ramp_allowances)."""
    return min(a, b, b - beyond[0]), max(a, b, a + beyond[1])


def hourly_brackets(times, values, loads, first=None, beyond=None):
    """Per step k (from times[k-1] to times[k], times[0] = 0 the start): the least and the
    most its integral of the concentration can be (step_range, beyond[k] the ramp's
    allowances) (None where a loading falls in it: the water may rise and wash out within the
    step; from none where one falls at its end); step 1's own integral where known (first)."""
    brackets = [None]
    for k in range(1, len(times)):
        dt = times[k] - times[k - 1]
        if k == 1 and first is not None:
            brackets.append((first, first))
        elif any(times[k - 1] - 1e-9 <= e < times[k] - 1e-9 for e in loads) or \
                values[k - 1] is None:
            brackets.append(None)
        else:
            a, b = values[k - 1], values[k]
            # Each end as printed may lie half a unit of its last digit from the water's.
            rounding = max(half(a), half(b))
            low, high = step_range(a, b, beyond[k] if beyond else (0.0, 0.0))
            if any(abs(e - times[k]) <= 1e-9 for e in loads):
                # A loading at the step's end is in its printed end but not in its integral:
                # the water before it lies between none and that end (seed 10007 case 26: a
                # drift at 13h00 after an hour that washed out below both printed ends).
                brackets.append((0.0, (high + rounding) * dt))
                continue
            brackets.append(((low - rounding) * dt, (high + rounding) * dt))
    return brackets


def rising_after_loads(times, values, loads):
    """The steps k (from times[k-1] to times[k]) that begin after a loading while the
    concentration has not fallen from one step's end to the next since it: a daughter formed
    of a loaded parent rises to a peak it may pass within any of them (seed 10019 case 39: 3.8 %
    above both ends of the second hour after a drift)."""
    found = set()
    for e in loads:
        first = next((j for j, t in enumerate(times) if t > e + 1e-9), None)
        if first is None:
            continue
        for k in range(first + 1, len(times)):
            if values[k - 1] is None or k - 1 > first and (
                    values[k - 2] is None or values[k - 1] < values[k - 2]):
                break
            found.add(k)
    return sorted(found)


def target_steps(p, step):
    """The steps a target's period of p days holds, or None where they are not whole."""
    n = p / step
    return int(round(n)) if abs(n - round(n)) <= 1e-6 and round(n) >= 1 else None


def shown_integrals(index, brackets, rows, targets, step, before):
    """Per step j (index of the grid): the integral of the water over it that the changes of
    two targets' TWAs or more show alike, where the step they drop is known (their bracket,
    or before the grid): (least, most), to the digits of both. The water may pass a peak
    within a step that its printed ends do not show (seed 4242 case 418: a drift carried
    back through the stretch under strong dispersion peaks inside an hour, 21.24 g.m-3 over
    it between ends of 18.31 and 20.14, and the TWAs of 7 days and of 2 days rise by what that
    hour holds); a single TWA changed alone disagrees with the others."""
    found = {}
    for (t0, _, v0, _), (t1, _, v1, lost) in zip(rows, rows[1:]):
        j = index.get(round(t1 * 86400))
        if j is None or index.get(round(t0 * 86400)) != j - 1:
            continue
        ranges = []
        for t, (_, p, _, _) in enumerate(targets):
            n = target_steps(p, step)
            if n is None or len(v1) <= t + 1 or len(v0) <= t + 1:
                continue
            old = before if j - n <= 0 else brackets[j - n]
            if old is None:
                continue
            change = p * (v1[t + 1] - v0[t + 1])
            digits = PRINTED * p * (abs(v1[t + 1]) + abs(v0[t + 1])) + 2 * lost * p + 1e-12
            ranges.append((change + old[0] - digits, change + old[1] + digits))
        if len(ranges) >= 2 and max(r[0] for r in ranges) <= min(r[1] for r in ranges):
            found[j] = (max(r[0] for r in ranges), min(r[1] for r in ranges))
    return found


def check_twa_steps(path, times, brackets, rows, targets, step, before=(0.0, 0.0)):
    """Each change of a TWA from one row to the next, times its period, is the integral of the
    step just ended less that of the step that left the period (before the grid: before, 0
    where the grid starts with the run, None where a step is not known): both lie within their
    brackets. A TWA raised at one row, or a concentration, leaves its bracket."""
    index = {round(t * 86400): k for k, t in enumerate(times)}
    shown = shown_integrals(index, brackets, rows, targets, step, before)
    for t, (name, p, _, _) in enumerate(targets):
        n = p / step
        if abs(n - round(n)) > 1e-6 or round(n) < 1:
            continue
        n = int(round(n))
        for (t0, _, v0, _), (t1, date, v1, lost) in zip(rows, rows[1:]):
            j = index.get(round(t1 * 86400))
            if j is None or index.get(round(t0 * 86400)) != j - 1:
                continue
            new = brackets[j]
            if new is not None and j in shown:
                new = (min(new[0], shown[j][0]), max(new[1], shown[j][1]))
            old = before if j - n <= 0 else brackets[j - n]
            if new is None or old is None or len(v1) <= t + 1 or len(v0) <= t + 1:
                continue
            change = p * (v1[t + 1] - v0[t + 1])
            low, high = new[0] - old[1], new[1] - old[0]
            # The water may pass a small extreme within an hour (a metabolite formed while
            # its parent washes out): a quarter of the brackets' width and 2 % of the steps'.
            slack = (PRINTED * p * (abs(v1[t + 1]) + abs(v0[t + 1])) + 2 * lost * p +
                     0.02 * (abs(new[1]) + abs(old[1])) + EXTREME * (high - low) + 1e-12)
            if not low - slack <= change <= high + slack:
                return ("%s: TWA-%sd of %s changes by %.4g from the row before %s; the "
                        "concentrations allow %.4g to %.4g" % (
                            path.name, fmt(p), name, change / p, date, low / p, high / p))
    return None


def check_later_twa_steps(folder, text, compound, path, times, rows, targets, step, loads):
    """The changes of the TWAs of an .xpo file whose rows begin after the run's first step,
    against its own concentrations (check_twa_steps): a grid from the step before its first
    row, whose step is not known."""
    offset = int(round(times[0] / step)) - 1
    grid = [times[0] - step] + times
    own = [None] + [r[2][0] for r in rows]
    shell = 1.0 if keyword_value(text, "OptInp") == "Daily" else 1 / 24
    beyond = None
    if abs(step - shell) < 1e-9:
        allowed = ramp_allowances(folder, text, compound, parse_day(keyword_value(
            text, "TimStart")), offset + len(rows))
        beyond = [(0.0, 0.0)] + allowed[offset + 1:]
    brackets = hourly_brackets(grid, own, loads, None, beyond)
    starts = loads if compound in daughters(text) else []
    if beyond:
        starts = starts + pulse_starts(folder, text, compound, parse_day(keyword_value(
            text, "TimStart")), offset + len(rows))
    for k in rising_after_loads(grid, own, starts):
        brackets[k] = None
    peaks, peak = [], 0.0
    for _, _, values in rows:
        peak = max([peak] + [abs(v) * tp for v, (_, tp, _, _) in zip(values[1:], targets)])
        peaks.append(peak)
    per_day = water_steps(folder) or steps_per_day_at_most(text)
    return check_twa_steps(path, grid, brackets, [
        (tm, date, values, 2.3e-16 * pk * per_day) for tm, (_, date, values), pk in zip(
            times, rows, peaks)], targets, step, before=None)


def exact(value):
    """Half a unit of the last digit of a value of the .xpo: its g-form prints a value that
    is not zero in four significant digits (0.1 and above fixed, below in exponent form), so a
    0.000 there is zero itself."""
    return 0.0 if value == 0 else half(value)


def step_integrals(cs, brackets, means, step, widen, zero=lambda j: False):
    """Per step j (from cs[j-1] to cs[j], cs[0] the start): the least and the most its
    integral of the water can be, where known: its bracket (hourly_brackets), widened where
    the water may pass an extreme within it (widen(j): a quarter of its ends' difference,
    and 2 % of the larger where it turns or a parent forms it), and narrowed to the mean the
    TWAs give (twa_step_means), or None. A step with a bracket whose ends are both none
    itself (zero(j): the water at the end of step j is printed as 0 by a form that prints any
    other value) holds none: no water reached the stretch within it."""
    found = {}
    for j in range(1, len(brackets)):
        low, high = brackets[j] if brackets[j] is not None else (None, None)
        if low is not None and zero(j - 1) and zero(j) and low <= 0.0 <= high:
            found[j] = (0.0, 0.0)
            continue
        if low is not None and cs[j - 1] is not None and cs[j] is not None and \
                (low, high) != (0.0, 0.0):
            more = EXTREME * abs(cs[j] - cs[j - 1]) * step
            if widen(j):
                more += 0.02 * max(abs(cs[j]), abs(cs[j - 1])) * step
            low, high = low - more, high + more
        mean = means.get(j)
        if mean is not None and mean[0] is not None:
            low = mean[0] * step if low is None else max(low, mean[0] * step)
            high = mean[1] * step if high is None else min(high, mean[1] * step)
        if low is not None:
            found[j] = (low, high)
    return found


def dropped_span(j, q, integrals, linear=True):
    """The span of a step that leaves a period of q steps at row j: the integral grows
    linearly within a step (linear: the file's step is the hour the model keeps it at), so
    (1 - f) of step m and f of step m + 1, where j - q = m + f (0 <= f < 1), each step's
    integral none before the start: (least, most), or None where a step of it is not known
    (or f is not 0 and the file's step is not linear)."""
    m = int(math.floor(j - q + 1e-9))
    f = j - q - m
    if f < 1e-9:
        f = 0.0
    if f and not linear:
        return None
    parts = [((0.0, 0.0) if k <= 0 else integrals.get(k), w)
             for k, w in ((m, 1.0 - f), (m + 1, f)) if w > 0.0]
    if None in [part for part, _ in parts]:
        return None
    return sum(w * part[0] for part, w in parts), sum(w * part[1] for part, w in parts)


def refine_integrals(integrals, rows, targets, step, lost, linear=True):
    """The step integrals (step_integrals, of a file that starts with the run) narrowed, from
    the first step on, by what each target's TWA adds at the step: its change times its period
    plus the span that left it (dropped_span), to the digits of both rows and what the running
    integral loses. A target of a short period, whose TWA is a step's mean at four digits,
    pins a step that a loading leaves unknown to the others. Ranges that do not meet are left
    as they were (the other checks judge them)."""
    found = dict(integrals)
    for j in range(1, len(rows) + 1):
        for t, (_, p, _, _) in enumerate(targets):
            now = rows[j - 1][2]
            before = rows[j - 2][2] if j > 1 else None
            if len(now) <= t + 1 or before is not None and len(before) <= t + 1:
                continue
            old = before[t + 1] if before is not None else 0.0
            span = dropped_span(j, p / step, found, linear)
            if span is None:
                continue
            digits = p * (exact(now[t + 1]) + (exact(old) if before is not None else 0.0)) + \
                2 * lost[j - 1] * p
            low = p * (now[t + 1] - old) + span[0] - digits
            high = p * (now[t + 1] - old) + span[1] + digits
            if j in found:
                low, high = max(low, found[j][0]), min(high, found[j][1])
            if low <= high:
                found[j] = (low, high)
    return found


def twa_changes(rows, p, t, integrals, step, lost, linear=True):
    """Per row of a file that starts with the run (j from 1, its step): the least and the
    most its TWA of target t (period p days) can lie above the row before it: the step just
    ended less the span of a step that left its period (dropped_span), over the period
    (integrals: refine_integrals), to what the running integral loses (lost[j - 1], nothing
    where both hold no water), and to the digits both rows print."""
    found = {}
    q = p / step
    for j in range(2, len(rows) + 1):
        now, before = rows[j - 1][2], rows[j - 2][2]
        if len(now) <= t + 1 or len(before) <= t + 1:
            continue
        low = now[t + 1] - before[t + 1] - exact(now[t + 1]) - exact(before[t + 1])
        high = now[t + 1] - before[t + 1] + exact(now[t + 1]) + exact(before[t + 1])
        new = integrals.get(j)
        old = dropped_span(j, q, integrals, linear)
        if new is not None and old is not None:
            loss = 0.0 if new == old == (0.0, 0.0) else 2 * lost[j - 1]
            low = max(low, (new[0] - old[1]) / p - loss)
            high = min(high, (new[1] - old[0]) / p + loss)
        found[j] = (low, high)
    return found


def check_twa(folder, text):
    """Every TWA of the .xpo files recomputed from the concentrations over its period (those
    of .out where it prints them at every step, else those of the file where it starts with
    the run), the time before the start counted as none; each change of a TWA from row to
    row against the steps it adds and drops; and the maximum TWA of every target in the .sum
    within its window and the run."""
    targets = read_targets(text)
    clock = run_clock(text)
    if not targets or clock is None:
        return None
    start, run_end, step_delta = clock
    step = step_delta.total_seconds() / 86400
    # The running integral is kept at every hour and grows linearly within it.
    hourly = abs(step - 1 / 24) < 1e-9
    initial = 1000 * (to_float(keyword_value(text, "ConSysWatIni") or "0") or 0.0)
    # A loading enters at once: within the step after it the water may rise far above both
    # rows around it and be washed out again, by a path no file prints.
    applied = loaded_steps(folder, text, start)
    loads = applied + flow_jumps(folder, start)
    # The model's TWA is the change of its time integral since the start over the period: each
    # water step adds to an integral that a peak may have made large, and what a step adds
    # below half of its last digit is lost (a tiny concentration after a large peak reads 0).
    # The integral is at least the largest TWA times its period printed so far.
    per_day = water_steps(folder) or steps_per_day_at_most(text)
    maxima = {}
    for n, (compound, path) in enumerate(zip(compounds_of(text) or ["?"] * 99,
                                             xpo_files(folder)), 1):
        _, rows = read_xpo(path)
        if not rows:
            continue
        moments = [parse_day(r[1]) for r in rows]
        if None in moments:
            continue
        times = [(m - start).total_seconds() / 86400 for m in moments]
        # The concentrations at every step from the start: of .out where it prints them all,
        # else of the file where it starts with the run.
        printed = out_concentrations(folder, compound)
        steps = int(round(times[-1] / step))
        every = [start + step_delta * k for k in range(1, steps + 1)]
        if every and all(m in printed for m in every):
            # Each step's concentration as the more precise of the two files prints it (the
            # .xpo's agrees with .out's to .out's digits): an f-form of .out may print a
            # whole stretch as 0 (seed 10100 case 35: f14.8 beside 2.4e-6 ug/L).
            own = {m: r[2][0] for m, r in zip(moments, rows)}
            series = [own[m] if m in own and half(own[m]) < half(printed[m]) else printed[m]
                      for m in every]
        elif abs(times[0] - step) < 1e-9:
            series = [r[2][0] for r in rows]
        else:
            series = None
        first = None
        if abs(times[0] - step) < 1e-9:
            # The first step's integral, from the first row's TWAs: the model counts the time
            # before the start as none, so a period reaching before it holds that step whole.
            # (Its path is printed nowhere: a discharge starting with the run, or a loading at
            # the start, may lift the water above both its ends within it.)
            known = [p * v for (_, p, _, _), v in zip(targets, rows[0][2][1:]) if p >= step]
            if known:
                first = max(known)
                if any(abs(k - first) > 2 * PRINTED * first + 1e-12 for k in known):
                    return ("%s: the TWAs of the first row give the first step's integral as "
                            "%.4g to %.4g" % (path.name, min(known) / step, first / step))
        peaks, peak = [], 0.0
        for _, _, values in rows:
            peak = max([peak] + [abs(v) * tp for v, (_, tp, _, _) in zip(values[1:], targets)])
            peaks.append(peak)
        integrals = None
        if series is not None:
            grid = [k * step for k in range(len(series) + 1)]
            # A lateral flux that ramps within a shell step may carry the water past its ends.
            shell = 1.0 if keyword_value(text, "OptInp") == "Daily" else 1 / 24
            beyond = ramp_allowances(folder, text, compound, start, len(series)) if abs(
                step - shell) < 1e-9 else None
            brackets = hourly_brackets(grid, [initial] + series, loads, first, beyond)
            # A daughter of a loaded parent, and the water a loading file's pulse fills, may
            # pass a peak within any step before it first falls.
            pulses = pulse_starts(folder, text, compound, start, len(series)) if beyond else []
            starts = pulses + (loads if compound in daughters(text) else [])
            for k in rising_after_loads(grid, [initial] + series, starts):
                brackets[k] = None
            # What the running integral loses to its digits, per TWA.
            lost = [2.3e-16 * pk * per_day for pk in peaks]
            # The brackets hold where the water moves monotonically within a step.
            found = check_twa_steps(path, grid, brackets, [(tm, date, values, loss) for tm, (
                _, date, values), loss in zip(times, rows, lost)], targets,
                step) if positive_scheme(folder) else None
            if found:
                return found
            at, slack = cumulative(grid[1:], series, initial, first, beyond)
            if abs(times[0] - step) < 1e-9:
                cs = [initial] + series
                daughter = compound in daughters(text)
                integrals = refine_integrals(step_integrals(
                    cs, brackets, twa_step_means(rows, targets, step, lost), step,
                    lambda j: daughter or moves_both_ways(cs[max(0, j - 2):j + 2]),
                    lambda j: rows[j - 1][2][0] == 0.0 if j else initial == 0.0), rows,
                    targets, step, lost, hourly)
        elif positive_scheme(folder):
            # A target year after the run's first, and .out not printed at every step: each
            # change of a TWA against the file's own concentrations, once its period lies
            # within the file.
            found = check_later_twa_steps(folder, text, compound, path, times, rows, targets,
                                          step, loads)
            if found:
                return found
        if abs(times[0] - step) < 1e-9:
            # The file's own concentrations against the step means its TWAs give, away from
            # what makes the water jump within a step (a scheme that is not positive, whose
            # stretch may swing within a step, moves the means about it alike).
            shell = 1.0 if keyword_value(text, "OptInp") == "Daily" else 1 / 24
            beyond = ramp_allowances(folder, text, compound, start, len(rows)) if abs(
                step - shell) < 1e-9 else None
            jumps = loads + (pulse_starts(folder, text, compound, start, len(rows))
                             if beyond else [])
            skipped = {k for k in range(1, len(rows) + 1) if any(
                times[k - 1] - step - 1e-9 <= e <= times[k - 1] + 1e-9 for e in jumps)}
            # A loading at the end of a step, and nothing else that moves the water at once
            # within it or the step before: the water before it ends a smooth stretch.
            loaded = {k for k in skipped if any(abs(times[k - 1] - e) <= 1e-9 for e in applied)
                      and not any(times[k - 1] - 3 * step - 1e-9 <= e < times[k - 1] - 1e-9 or
                                  abs(times[k - 1] - e) <= 1e-9 and e not in applied
                                  for e in jumps)}
            found = check_concentrations_by_twas(path, times, rows, targets, step, skipped, [
                2.3e-16 * pk * per_day for pk in peaks], beyond, positive_scheme(folder),
                loaded)
            if found:
                return found
        for t, (name, p, first_day, last_day) in enumerate(targets):
            best, best_row, window_rows = None, None, []
            changes = twa_changes(rows, p, t, integrals, step, [
                2.3e-16 * pk * per_day for pk in peaks], hourly) if integrals is not None else {}
            for time, peak, (_, date, values) in zip(times, peaks, rows):
                if len(values) <= t + 1:
                    return "%s: row at %s lacks the TWA of target %s" % (path.name, date, name)
                twa = values[t + 1]
                after_load = any(e < time - 1e-9 and e + step > time - p + 1e-9 for e in loads)
                # Within the first step the water moves from ConSysWatIni (or more, where a
                # loading falls at the very start) by a path no file prints: a period that
                # reaches into it is judged where the first row gives that step's integral.
                reaches_first = time - p < step - 1e-9
                if series is not None and not after_load and (first is not None or
                                                               not reaches_first):
                    expected = (at(time) - at(time - p)) / p
                    # The steps whose ends lie in (time - p - step, time]: grid ascends.
                    window = series[max(1, bisect.bisect_right(grid, time - p - step)) - 1:
                                    max(0, bisect.bisect_right(grid, time) - 1)]
                    top = max([abs(c) for c in window] + [abs(expected)])
                    allowed = (0.01 * max(abs(expected), abs(twa)) + slack(time - p, time) / p
                               + 1e-3 * top + 1e-9 + 2.3e-16 * peak * per_day +
                               1.01 * max([half(c) for c in window] + [0.0]))
                    if abs(twa - expected) > allowed:
                        return ("%s: TWA-%sd of %s at %s is %.4g; the concentrations of the run "
                                "give %.4g" % (path.name, fmt(p), name, date, twa, expected))
                day = parse_day(date)
                if in_window(day, first_day, last_day):
                    j = int(round(time / step))
                    window_rows.append((day, twa, changes[j] + (parse_day(rows[j - 2][1]),)
                                        if j in changes else None))
                    if best is None or twa > best:
                        best, best_row = twa, (time, date)
            maxima[(n, name)] = (best, best_row, p, window_rows)
    return check_twa_maxima(folder, maxima, start, run_end)


def in_window(moment, first, last):
    """Whether the day of the moment (the day a row's date text names) lies in the window of
    dd-Mon dates, both ends inside, across the year end where the end comes first."""
    if moment is None:
        return False
    key = (moment.month, moment.day)
    a = datetime.datetime.strptime(first + "-2000", "%d-%b-%Y")
    b = datetime.datetime.strptime(last + "-2000", "%d-%b-%Y")
    a, b = (a.month, a.day), (b.month, b.day)
    return a <= key <= b if a <= b else key >= a or key <= b


def check_stagnant(folder, level):
    """Every TWA whose period lies in the run equals the constant concentration."""
    text = read(folder / (RUN_ID + ".lmx"))
    targets = read_targets(text)
    for path in sorted(folder.glob(RUN_ID + "_*.xpo"))[:1]:
        _, rows = read_xpo(path)
        for time_, date, values in rows:
            if abs(values[0] - level) > 1e-3 * level:
                return "stagnant: %s holds ConWatTgt %.4g at %s, not %.4g" % (
                    path.name, values[0], date, level)
            for t, (name, p, _, _) in enumerate(targets):
                if time_ >= p - 1e-9 and abs(values[t + 1] - level) > 2e-3 * level:
                    return "stagnant: TWA-%sd at %s is %.4g, the constant %.4g" % (
                        fmt(p), date, values[t + 1], level)
    return None


def check_twa_maxima(folder, maxima, start, run_end):
    """The maximum TWA of every target in .sum: its period, its value against the largest TWA
    of the .xpo within the target's window, and its date, the start of the period of a row of
    the .xpo that holds it (of those equal to the printed digits), whose end lies in the run.
    maxima: {(compound number, target): (largest TWA, its (time, date), period, the rows of the
    window as (moment, TWA))}."""
    rows = sum_twa_rows(folder)
    if not rows:
        return None  # no exposure report
    half_hour = datetime.timedelta(minutes=31)  # a start within the half hour of a row's
    minute = datetime.timedelta(minutes=1)  # the start is printed to the minute
    for (n, name), (best, best_row, p, window) in sorted(maxima.items()):
        found = [r for r in rows.get(n, []) if r[0] == name[:11]]
        if not found:
            return "%s.sum: no maximum TWA of target %s of compound %d" % (RUN_ID, name, n)
        _, period, date, value = found[0]
        if abs((to_float(period) or 0.0) - p) > 0.0051:
            return "%s.sum: target %s has the period %s, its input %.4g" % (RUN_ID, name,
                                                                              period, p)
        if date == "no" and value.startswith("TWA above zero"):
            # "no TWA above zero in its time window": only where every row of it is zero.
            if best is None or best > 0.0:
                return ("%s.sum: target %s prints no TWA above zero in its window; the .xpo "
                        "holds %s" % (RUN_ID, name, "no row of it" if best is None else
                                      "%.4g (at %s)" % (best, best_row[1])))
            continue
        if date == "no":
            # "no TWA of the run in its time window": only where none of its rows is there.
            if best is not None:
                return ("%s.sum: target %s prints no TWA in its window; the .xpo holds %.4g at "
                        "%s" % (RUN_ID, name, best, best_row[1]))
            continue
        printed_start = parse_day(date)
        number = to_float(value) if not value.startswith("<") else 0.0
        if printed_start is None or not (start < printed_start + datetime.timedelta(days=p)
                                         <= run_end + minute):
            return ("%s.sum: maximum TWA of %s is dated %s: its period does not end within "
                    "the run" % (RUN_ID, name, date))
        if best is None:
            if number is None or value.startswith("<"):
                return ("%s.sum: target %s has no TWA of the run in its window, yet prints "
                        "%s %s" % (RUN_ID, name, date, value))
            continue
        if number is None:
            return "%s.sum: target %s prints %s" % (RUN_ID, name, value)
        if abs(number - best) > 2e-3 * max(abs(best), abs(number)) + 1.1e-6:
            return ("%s.sum: maximum TWA of %s in its window is %s; the .xpo holds %.4g "
                    "(at %s)" % (RUN_ID, name, value, best, best_row[1]))
        if best > 0:
            # Below 1e-6 .sum prints "< 1e-6", yet its start is the .xpo's largest TWA's (seed
            # 32001 case 5: 3.469e-8 ug.L-1 at the run's end, 3.168e-8 an hour before).
            ends = [r[0] for r in window
                    if r[1] >= best - 2e-3 * best - (1e-6 if best > 1e-6 else 0.0)]
            if not any(abs(printed_start + datetime.timedelta(days=p) - m) <= half_hour
                       for m in ends):
                return ("%s.sum: maximum TWA of %s is dated %s; the .xpo holds it at the end "
                        "of %s" % (RUN_ID, name, date, best_row[1]))
            found = check_maximum_among_equals(window, printed_start + datetime.timedelta(
                days=p))
            if found:
                return "%s.sum: maximum TWA of %s is dated %s; %s" % (RUN_ID, name, date, found)
    return None


def check_maximum_among_equals(window, end):
    """The row whose period ends at end (within the half hour) against the rows of the window
    whose TWAs its four digits do not tell from it: the model keeps the first TWA of the window
    and takes a later one where it is larger by more than 1e-9 of its size, so the row the
    maximum is dated by lies above every row before it and below every row after it but by
    that much. The changes of the TWA from row to row tell the rows apart, summed over the rows
    between them; a row whose change is not known ends the comparison (window: (moment, TWA,
    (least, most, the moment of the row before) or None))."""
    at = min(range(len(window)), key=lambda k: abs(window[k][0] - end))
    if abs(window[at][0] - end) > datetime.timedelta(minutes=31):
        return None
    size = abs(window[at][1])

    def change(k):
        row = window[k]
        if len(row) < 3 or row[2] is None or k == 0 or window[k - 1][0] != row[2][2]:
            return None
        return row[2]

    # Earlier rows: the maximum's row lies above each (by the sum of the changes up to it).
    low, high = 0.0, 0.0
    for k in range(at, 0, -1):
        step = change(k)
        if step is None:
            break
        low, high = low + step[0], high + step[1]
        if high <= 0.0:
            return "the TWA ending at %s is not below it" % window[k - 1][0].strftime(
                "%d-%b-%Y-%Hh%M")
    # Later rows: none lies above it by more than 1e-9 of its size.
    low, high = 0.0, 0.0
    for k in range(at + 1, len(window)):
        step = change(k)
        if step is None:
            break
        low, high = low + step[0], high + step[1]
        if low > 1e-9 * size:
            return "the TWA ending at %s lies above it by %.3g to %.3g" % (
                window[k][0].strftime("%d-%b-%Y-%Hh%M"), low, high)
    return None


def twa_step_means(rows, targets, step, lost):
    """Per step j (1 to the file's rows, the file starting with the run): the least and the
    most the water's mean over it can be by the TWAs alone. A TWA of n steps changes from row
    to row by the step just ended less the step that left its period, over its period (none
    before the start): so each step's integral is the sum of the changes times the period at
    it, n steps before it and so on back to the start, each to the digits of its two TWAs and
    what the running integral lost (lost[j]). The targets' ranges are intersected; two that do
    not meet give (None, None) at that step."""
    means = {}
    for t, (_, p, _, _) in enumerate(targets):
        n = target_steps(p, step)
        integral, error = {}, {}
        for j in range(1, len(rows) + 1):
            if n is None and j * step > p + 1e-9:
                break  # a period of no whole number of steps: known while it reaches the start
            now = rows[j - 1][2]
            before = rows[j - 2][2] if j > 1 else None
            if len(now) <= t + 1 or before is not None and len(before) <= t + 1:
                break
            old = before[t + 1] if before is not None else 0.0
            change = p * (now[t + 1] - old)
            rounding = p * (half(now[t + 1]) + (half(old) if before is not None else 0.0)) + \
                2 * lost[j - 1] * p
            integral[j] = change + integral.get(j - (n or j), 0.0)
            error[j] = rounding + error.get(j - (n or j), 0.0)
            low, high = (integral[j] - error[j]) / step, (integral[j] + error[j]) / step
            if j in means:
                low, high = max(low, means[j][0] or low), min(high, means[j][1] or high)
                if low > high:
                    means[j] = (None, None)
                    continue
            if means.get(j) != (None, None):
                means[j] = (low, high)
    return means


def turns(rows, j):
    """Whether the water turns about step j (from row j-1 to row j): its ends and the rows
    beside them do not move one way. The water passes an extreme within a step where it turns
    (seed 4242 case 418: a drift pulse through the stretch peaks inside an hour 5 % above both
    ends; 10019 case 39, 10044 case 22: a filling or a daughter's peak; 10017 case 34: a
    daughter's day below both ends)."""
    return moves_both_ways([rows[k][2][0] for k in range(max(0, j - 3), min(len(rows), j + 1))])


def moves_both_ways(values):
    """Whether a run of values rises somewhere and falls somewhere (None taken for a turn)."""
    if None in values:
        return True
    moves = [b - a for a, b in zip(values, values[1:])]
    return any(m > 0 for m in moves) and any(m < 0 for m in moves)


def check_concentrations_by_twas(path, times, rows, targets, step, skipped, lost, beyond,
                                 positive=True, loaded=frozenset()):
    """The concentrations of an .xpo file that starts with the run against the means of the
    steps about them that its TWAs give (twa_step_means): the water at the end of a step lies
    between the means of the step it ends and of the step it begins, widened by how far those
    means and the one before move (a smooth peak at the step's end lies within that); not
    where a loading, a jump of the flow or a lateral flux that rises from none falls within
    the two steps (skipped: their indices), where the water may pass far beyond any mean. Two
    targets whose TWAs give a step's mean apart disagree by themselves. Where a loading falls
    at the end of a step (loaded: its index, nothing else moving the water in the steps
    before), the printed water there holds at least what the steps before it lead to."""
    if not rows or abs(times[0] - step) > 1e-9:
        return None
    means = twa_step_means(rows, targets, step, lost)
    for j, (low, high) in sorted(means.items()):
        if low is None:
            return "%s: the TWAs of its targets give the step to %s apart" % (
                path.name, rows[j - 1][1])
    for j in range(2, len(rows) + 1):
        # The step's mean by the TWAs against its ends: the water lies between them, passing
        # a small extreme as check_twa_steps allows it (a quarter of their difference and 2 %
        # of the larger), a scheme that is not positive swinging the stretch by a quarter of
        # them within a step (seed 9707 case 32), and a ramped lateral flux as far as its
        # allowances. A TWA changed by 5 % moves the means of the steps about it by 5 % of the
        # TWA times the steps of its period.
        if j not in means or j in skipped or turns(rows, j):
            continue
        ends = [rows[j - 2][2][0], rows[j - 1][2][0]]
        larger = max(abs(e) for e in ends)
        allowed = EXTREME * abs(ends[1] - ends[0]) + (0.02 if positive else 0.25) * larger + \
            1.01 * max(half(e) for e in ends) + sum(beyond[j] if beyond else (0.0, 0.0)) + \
            1e-12
        if means[j][1] < min(ends) - allowed or means[j][0] > max(ends) + allowed:
            return ("%s: its TWAs give the step to %s a mean of %.4g to %.4g; its "
                    "concentrations at the step's ends are %.4g and %.4g" % (
                        path.name, rows[j - 1][1], means[j][0], means[j][1], ends[0],
                        ends[1]))
    for j in sorted(loaded):
        # A loading at the end of step j only adds to the water the step leaves: the water
        # before it ends the smooth stretch of the steps before, no lower than their means
        # less how far they move (the printed end holds the loading as well).
        if not {j - 2, j - 1, j} <= set(means) or j - 2 < 1 or \
                beyond and any(beyond[k] != (0.0, 0.0) for k in (j - 2, j - 1, j)):
            continue
        c = rows[j - 1][2][0]
        mid = [0.5 * (means[k][0] + means[k][1]) for k in (j - 2, j - 1, j)]
        moved = abs(mid[2] - mid[1]) + abs(mid[1] - mid[0])
        low = min(means[j][0], means[j - 1][0]) - moved - 1.01 * half(c) - 1e-12 - (
            0.0 if positive else 0.25 * max(abs(m) for m in mid))
        if c < low:
            return ("%s: ConWatTgt at %s is %.4g, below the water before the loading there: "
                    "its TWAs give the steps before it means of %.4g and %.4g" % (
                        path.name, rows[j - 1][1], c, mid[1], mid[2]))
    for j in range(2, len(rows)):
        if j not in means or j + 1 not in means or j - 1 not in means or \
                {j, j + 1} & skipped or beyond and (beyond[j] != (0.0, 0.0) or
                                                    beyond[j + 1] != (0.0, 0.0)):
            continue
        c = rows[j - 1][2][0]
        (a0, a1), (b0, b1), (p0, p1) = means[j], means[j + 1], means[j - 1]
        mid = [0.5 * (x + y) for x, y in (means[j - 1], means[j], means[j + 1])]
        moved = abs(mid[2] - mid[1]) + abs(mid[1] - mid[0])
        low, high = min(a0, b0) - moved, max(a1, b1) + moved
        slack = 1.01 * half(c) + 1e-12
        if not low - slack <= c <= high + slack:
            return ("%s: ConWatTgt at %s is %.4g; its TWAs give the steps about it means of "
                    "%.4g to %.4g and %.4g to %.4g" % (path.name, rows[j - 1][1], c, a0, a1,
                                                       b0, b1))
    return None
