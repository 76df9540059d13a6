"""Judging the exposure block of .sum (ZENTRO): the annual maxima of the water, the PECs after
the global maximum and the moving-window TWAs of water and sediment, against the run's
period and the concentrations .out prints of the exposure segment."""

import datetime
import math
import re

from .lmx import (RUN_ID, compounds_of, half, keyword_value, month_start, parse_day, printed,
                  read, scaled, table_rows, to_float)
from .outputs import exposure_tables, lateral_table, out_series, print_intervals

WINDOWS = (1, 2, 4, 7, 14, 21, 28, 42, 50, 100)
# Four significant digits (the value texts of the block, e12.4 of .out).
MINUTE = datetime.timedelta(minutes=1)


def value_of(text):
    """The number of a value text with half a unit of its last digit ("< 1e-6" is below it:
    0, within 1e-6), or None."""
    if text.startswith("<"):
        value = printed("0")
        value.half = 1e-6
        return value
    return printed(text)


def digit(value):
    """What a value of the block may differ by from the number it prints: half a unit of its
    last digit, and the floating point of the model's own arithmetic."""
    return 1.01 * half(value) + 1e-9 * abs(value)


def beyond(text, expected, allowed):
    """Whether the value text lies further than allowed from expected, its own digits
    included. Asterisks are no number: the check of asterisks names them."""
    value = value_of(text)
    return value is not None and abs(value - expected) > allowed + digit(value)


def figure(number, text):
    """A bound in the digits of the value text it is set against and one more (a TWA of
    415087373.3 against 415087374.60), or four significant digits where the text is no
    fixed-point number."""
    if re.fullmatch(r"-?\d+\.\d+", text.strip()):
        return "%.*f" % (len(text.strip().split(".")[1]) + 1, number)
    return "%.4g" % number


def ordinal(moment, start):
    """The day ordinal of a moment: 1 on the first simulated day."""
    return (moment.date() - start.date()).days + 1


def hourly(series, start, run_end, stamp):
    """The series where it holds every hour of the run (dated at the hour's end, or at its
    middle for interval means, stamp the half hour), else None."""
    hours = int(round((run_end - start).total_seconds() / 3600))
    moments = [start + datetime.timedelta(hours=k + 1) - stamp for k in range(hours)]
    by = {m: v for _, m, v in series}
    if hours < 1 or any(m not in by for m in moments):
        return None
    return [by[m] for m in moments]


def initial_contents(text):
    """(least, most) the target layer's content (g.kg-1) can start from: between the smallest
    and largest of table CntSysSedIni (mg.kg-1), give or take what the start's conversion to
    pore water leaves. Under a Freundlich exponent N the conversion is a fixed-point
    iteration whose map moves by at most L = |N - 1| times its argument's move; it stops
    once a step moves the pore water by less than 1e-4 of it, which leaves it within
    1e-4 L / (1 - L) of the root, and the content formed from it again within max(1, N)
    times that (seed 35131 case 27: 7.7019 mg.kg-1 printed for 7.702 at N 1.272)."""
    values = [to_float(w) for row in table_rows(text, "CntSysSedIni")
              for w in row.split()[1:2]]
    values = [v / 1000 for v in values if v is not None] or [0.0]
    names = compounds_of(text)
    exponent = to_float(keyword_value(text, "ExpFreSed_" + names[0]) or "") if names else None
    share = 0.0
    if exponent is not None and abs(exponent - 1.0) < 1.0:
        move = abs(exponent - 1.0)
        share = 1e-4 * move / (1.0 - move) * max(1.0, exponent)
    return min(values) * (1.0 - share), max(values) * (1.0 + share)


def is_parent(text, compound):
    """Whether the compound is the run's first (the parent: the only one the input gives an
    initial content)."""
    names = compounds_of(text)
    return not names or compound == names[0]


def one_sediment_step_an_hour(text):
    """Whether every hour of the run is one sediment step (hourly input, OptTimStp Input,
    TimStpSed 3600 s of water steps that divide it): .out's hourly mean of the target layer is
    then its content at the hour's start."""
    if keyword_value(text, "OptInp") == "Daily" or keyword_value(text, "OptTimStp") != "Input":
        return False
    wat = to_float(keyword_value(text, "TimStpWat") or "")
    sed = to_float(keyword_value(text, "TimStpSed") or "")
    return bool(wat and sed == 3600 and wat > 0 and abs(3600 / wat - round(3600 / wat)) < 1e-9)


def input_steps(text):
    """(water steps an hour, water steps a sediment step) where the input fixes the steps
    (hourly input, OptTimStp Input), else None. The water steps cover the hour: a TimStpWat
    that does not divide it gives the next whole count above (480 s: 8 steps of 450 s), and
    the sediment step keeps its count of water steps, TimStpSed / TimStpWat (None where the
    input lacks TimStpSed)."""
    if keyword_value(text, "OptInp") == "Daily" or keyword_value(text, "OptTimStp") != "Input":
        return None
    wat = to_float(keyword_value(text, "TimStpWat") or "")
    sed = to_float(keyword_value(text, "TimStpSed") or "")
    if not wat or wat <= 0:
        return None
    share = 3600 / wat
    nearest = round(share)
    count = nearest if abs(share - nearest) <= 1e-9 * nearest else math.ceil(share)
    return max(1, int(count)), max(1, int(round(sed / wat))) if sed and sed > 0 else None


def water_steps_an_hour(text):
    """The water steps of an hour where the input fixes them (input_steps), else None
    (calculated steps: at least one)."""
    steps = input_steps(text)
    return steps[0] if steps else None


def calculated_steps_an_hour(text):
    """The fewest water steps an hour can take where the model calculates its steps (hourly
    input, OptTimStp Calc), else None. Each hour has its own steps, equal within it, the
    sediment step a whole number of water steps that divides the hour; no water step is
    longer than MaxTimStpWat and no sediment step longer than MaxTimStpSed (a limit below
    0.01 s gives 0.01 s): at least 3600 s over the shorter limit (233 s: 16)."""
    if keyword_value(text, "OptInp") == "Daily" or keyword_value(text, "OptTimStp") != "Calc":
        return None
    limits = [to_float(keyword_value(text, k) or "") for k in ("MaxTimStpWat", "MaxTimStpSed")]
    limits = [v for v in limits if v is not None and v > 0]
    if not limits:
        return 1
    return max(1, math.ceil(3600 / max(0.01, min(limits)) * (1 - 1e-6)))


def sediment_step_ends(text, hours):
    """Where input steps make sediment steps that run across the ends of hours (the water
    steps of an hour no whole number of sediment steps: the count of water steps carries on
    from hour to hour, and the run's end closes the step it is in), the water steps from the
    start to the end of the last sediment step completed by the end of each hour k = 0 ..
    hours, the water steps an hour and those of a sediment step; else None."""
    steps = input_steps(text)
    if not steps or not steps[1] or steps[0] % steps[1] == 0:
        return None
    per_hour, per_step = steps
    ends = [per_hour * k // per_step * per_step for k in range(hours)] + [per_hour * hours]
    return ends, per_hour, per_step


class TargetLayer:
    """The content of the target layer under the exposure segment (g.kg-1) as .out's hourly
    means of CntSedTgt tell it. The target layer's time integral books each sediment step
    with the content the step starts from (the refresh that follows the step comes after
    it), up to the end of the last sediment step completed; .out's mean of an hour is the
    integral's change over the change of that end. The model's exposure statistics read the
    content after the latest sediment step: the peaks X(k) at the end of every hour, and
    each hour's mean of samples at the ends of its n water steps. A window's sum of samples
    (times the water step dt) is the integral of the content each water step starts from,
    shifted by one water step: the integral .out's means give over the window, m(k) times
    the span s(k) its sediment steps completed in hour k cover, plus X(b) over the lag l(b)
    of the window's end b behind its last sediment step's end and the water step, less
    X(a) so over its start a:

        TWA = (sum of m(k) s(k) + X(b) (l(b) + dt) - X(a) (l(a) + dt)) / (3600 W),

    W the window's hours. Where the sediment steps end with the hours, s(k) is the hour, l
    0, and the mean telescopes to the hours' means plus (X(b) - X(a)) / (n W). Where the
    model calculates its steps, each hour has its own n(k): the hours' means plus the sum of
    (X(k + 1) - X(k)) / n(k), which no longer telescopes.

    states[k] = (least, most) of X(k), k = 0 (the start: between the smallest and largest
    of table CntSysSedIni) to H. Where every hour is one sediment step, X(k) = m(k + 1) to
    its printed digits and the last hour's end lies within twice the larger change of the
    two hours before it (a content that does not turn sharply in its last hour); else
    X(k) lies between the means beside it (state_bounds), and where the sediment steps run
    across the hours' ends, between the means of the hours that complete the sediment steps
    before and after it: the mean of one step is its start's content, X(k) itself; the last
    hour's end as where every hour is one step."""

    def __init__(self, means, text, parent=True):
        self.means = means
        self.rounding = [1.01 * half(m) for m in means]
        states = [initial_contents(text) if parent else (0.0, 0.0)]
        hours = len(means)
        schedule = sediment_step_ends(text, hours)
        self.spans = self.lags = None
        if one_sediment_step_an_hour(text):
            for k in range(1, hours):
                states.append((means[k] - self.rounding[k], means[k] + self.rounding[k]))
            states.append(self.last_state(list(range(hours))))
        elif schedule:
            ends, per_hour, per_step = schedule
            step = 3600.0 / per_hour
            self.spans = [step * (ends[k + 1] - ends[k]) for k in range(hours)]
            self.lags = [step * (per_hour * k - ends[k]) for k in range(hours + 1)]
            self.water_step = step
            # The hours that complete a sediment step: the others print the mean before.
            held = [k for k in range(hours) if ends[k + 1] > ends[k]]
            for k in range(1, hours):
                after = [j for j, h in enumerate(held) if h >= k]
                if after[0] == 0:
                    # No sediment step completed yet: the content the run starts from.
                    states.append(states[0])
                    continue
                j, h = after[0], held[after[0]]
                if ends[h + 1] - ends[h] <= per_step:
                    # One sediment step in the hour: its mean is the content it starts from.
                    states.append((means[h] - self.rounding[h], means[h] + self.rounding[h]))
                    continue
                rounding = max(self.rounding[h] for h in held[max(0, j - 2):j + 2])
                states.append(state_bounds([means[h] for h in held], j - 1, rounding))
            states.append(self.last_state(held))
        else:
            for k in range(hours):
                states.append(state_bounds(means, k, max(self.rounding[max(0, k - 1):k + 3])))
        self.states = states
        self.steps = water_steps_an_hour(text)
        self.fewest = calculated_steps_an_hour(text)
        if self.fewest:
            # Each hour's own steps: the sums of its falls and rises, as far as the states
            # at its ends let them go (hour k: X(k + 1) - X(k)).
            self.falls, self.rises = [0.0], [0.0]
            for k in range(hours):
                after, before = states[k + 1], states[k]
                self.falls.append(self.falls[-1] + min(after[0] - before[1], 0.0))
                self.rises.append(self.rises[-1] + max(after[1] - before[0], 0.0))

    def last_state(self, held):
        """(least, most) of the content at the run's end: within twice the larger change of
        the last two means before it (of the hours held) of the last mean."""
        means = [self.means[h] for h in held]
        before = [abs(means[j] - means[j - 1]) for j in (len(means) - 1, len(means) - 2)
                  if j >= 1]
        turn = 2 * max(before + [0.0]) + max(self.rounding[h] for h in held[-3:])
        return means[-1] - turn, means[-1] + turn

    def window(self, last, width):
        """(least, most) of the model's mean of the hours last - width + 1 to last (from 0)."""
        first = last - width + 1
        end, begin = self.states[last + 1], self.states[first]
        if self.spans is not None:
            whole = 3600.0 * width
            held = sum(m * s for m, s in zip(self.means[first:last + 1],
                                             self.spans[first:last + 1])) / whole
            rounding = sum(r * s for r, s in zip(self.rounding[first:last + 1],
                                                 self.spans[first:last + 1])) / whole
            after = (self.lags[last + 1] + self.water_step) / whole
            before = (self.lags[first] + self.water_step) / whole
            return (held - rounding + end[0] * after - begin[1] * before,
                    held + rounding + end[1] * after - begin[0] * before)
        mean = sum(self.means[first:last + 1]) / width
        rounding = sum(self.rounding[first:last + 1]) / width
        low, high = end[0] - begin[1], end[1] - begin[0]
        if self.fewest:
            # Calculated steps: hour k adds (X(k + 1) - X(k)) / n(k), n(k) its own water
            # steps, at least the fewest; the hours' changes no longer telescope (a rise over
            # many short steps, then a fall over few long ones: below the hours' mean).
            low = (self.falls[last + 1] - self.falls[first]) / self.fewest
            high = (self.rises[last + 1] - self.rises[first]) / self.fewest
        elif self.steps:
            low, high = low / self.steps, high / self.steps
        else:
            # At least one water step an hour: the change over n steps, n not known.
            low, high = min(low, 0.0), max(high, 0.0)
        return mean + low / width - rounding, mean + high / width + rounding

    def sampled(self, hour):
        """Whether the model's samples of the hour (from 0) may hold more than 0: .out's mean
        of it, or the content at its end (a sediment step completed within it)."""
        return self.means[hour] > 0 or (self.spans is not None and
                                        self.states[hour + 1][1] > 0)


def check_dated_row(where, date, day, start, run_end):
    """A row's date lies in the run (its start included: a peak is the largest of every state
    the run held) and its day ordinal is that date's."""
    moment = parse_day(date or "")
    if moment is None or not start <= moment <= run_end:
        return "%s is dated %s, not within the run" % (where, date)
    if to_float(day or "") != ordinal(moment, start):
        return "%s: day ordinal %s for %s" % (where, day, date)
    return None


def interval_window_bounds(intervals, start, run_end, width):
    """(least, most) the largest mean over a window of width hours can take from the interval
    means of a quantity that is never below zero (its oldest hour above zero): at least the
    mean of consecutive whole intervals of the window's length (the window it is, or one a
    few hours on, which leaves only hours before the first above zero: that of the first
    interval, where the run holds it), at most what the intervals any window meets hold over
    its width; None where no window fits."""
    hours = [(int(round((a - start).total_seconds() / 3600)),
              int(round((b - start).total_seconds() / 3600)), m) for a, b, m in intervals]
    total = hours[-1][1]
    if total < width:
        return None
    least = 0.0
    for i in range(len(hours)):
        held, length = 0.0, 0
        for j in range(i, len(hours)):
            held += hours[j][2] * (hours[j][1] - hours[j][0])
            length = hours[j][1] - hours[i][0]
            if length >= width:
                break
        shift = hours[i][1] - hours[i][0] - 1
        if length == width and hours[i][2] > 0 and hours[i][0] + width + shift <= total:
            least = max(least, held / width)
    most = 0.0
    for last in range(width, total + 1):
        held = sum(m * (b - a) for a, b, m in hours if a < last and b > last - width)
        most = max(most, held / width)
    return least, most


def check_exposure_block(folder, text):
    """The exposure block of a ZENTRO run: its annual maxima, one per year of the run, each
    dated in its year; the global maximum and the PECs N days after it, dated N days later,
    within the run or written as dashes; the moving-window TWAs, one where the run holds the
    window, dated within it; against .out's concentrations of the exposure segment where it
    prints them every hour."""
    tables = exposure_tables(folder)
    if not tables:
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    found = check_exposure_rows(folder, text, tables, start, run_end) or check_peaks(
        folder, text, tables, start, run_end)
    return found


def check_exposure_rows(folder, text, tables, start, run_end):
    """The rows of the exposure block, table by table (check_exposure_block)."""
    hours = int(round((run_end - start).total_seconds() / 3600))
    name = RUN_ID + ".sum"
    for (kind, compound), rows in sorted(tables.items()):
        where = "%s: %s of %s" % (name, kind, compound)
        if kind == "unknown":
            return "%s: a table of the exposure block not known: %s" % (name, compound)
        states = out_series(folder, "ConLiqWatLayCur_" + compound)
        current = hourly(states, start, run_end, datetime.timedelta(0))
        # The peaks take in the state at the start, after the loadings dated then, as .out's
        # first row prints it (seed 9801 case 9: clean water washing out the start's 526.4).
        first = [v for _, m, v in states if m == start][:1]
        # What the rounding of .out's values may have taken off any of them (ug.L-1); an
        # f-form's decimals are absolute.
        coarse = 1000 * max([half(c) for c in (current or []) + first] + [0.0])
        if kind == "annual":
            years = [str(y) for y in range(start.year, (run_end - datetime.timedelta(
                seconds=1)).year + 1)]
            if [r[0] for r in rows] != years:
                return "%s: rows of %s, the run's years %s" % (where, " ".join(
                    r[0] for r in rows), " ".join(years))
            for year, value, date, day in rows:
                found = check_dated_row("%s in %s" % (where, year), date, day, start, run_end)
                if found:
                    return found
                moment = parse_day(date)
                # The step that ends at midnight on 1 January counts for the new year.
                if (moment - datetime.timedelta(seconds=1)).year != int(year) and not (
                        moment == datetime.datetime(int(year), 1, 1)):
                    return "%s in %s is dated %s" % (where, year, date)
                if current is not None:
                    # The step that ends at midnight on 1 January counts for the new year.
                    held = [1000 * c for k, c in enumerate(current)
                            if (start + datetime.timedelta(hours=k + 1)).year == int(year)]
                    held += [1000 * c for c in first if start.year == int(year)]
                    top = max(held) if held else 0.0
                    if beyond(value, top, coarse):
                        return "%s in %s is %s; .out's largest is %.4g" % (where, year, value,
                                                                          top)
            continue
        labelled = {label: (value, date, day) for label, value, date, day in rows}
        if kind in ("PECsw", "PECsed"):
            top = labelled.get("Global max")
            if not top or top[1] is None:
                return "%s: no global maximum" % where
            found = check_dated_row(where + " Global max", top[1], top[2], start, run_end)
            if found:
                return found
            peak = parse_day(top[1])
            if kind == "PECsw" and current is not None:
                highest = max(current + first)
                if beyond(top[0], 1000 * highest, coarse):
                    return "%s: Global max %s; .out's largest is %.4g" % (where, top[0],
                                                                          1000 * highest)
            pecs = [r for r in rows if r[0] not in ("Global max", "(incl. suspend.solids")]
            if len(pecs) != len(WINDOWS):
                return "%s: %d rows after the global maximum" % (where, len(pecs))
            for n, (label, value, date, day) in zip(WINDOWS, pecs):
                moment = peak + datetime.timedelta(days=n)
                if moment > run_end:
                    if value is not None:
                        return "%s: %s is dated %s, after the run" % (where, label, date)
                    continue
                if value is None:
                    return "%s: %s is a dash, its moment %s lies in the run" % (
                        where, label, moment.strftime("%d-%b-%Y-%Hh%M"))
                found = check_dated_row("%s %s" % (where, label), date, day, start, run_end)
                if found:
                    return found
                if parse_day(date) != moment:
                    return "%s: %s is dated %s, %d days after %s" % (where, label, date, n,
                                                                      top[1])
                if kind == "PECsw" and current is not None:
                    k = int(round((moment - start).total_seconds() / 3600)) - 1
                    held = 1000 * current[k]
                    if beyond(value, held, coarse):
                        return "%s: %s is %s; .out prints %.4g at %s" % (where, label, value,
                                                                        held, date)
            continue
        # The moving-window TWAs: the largest mean of 24 N hourly means whose oldest is above
        # zero, dated at the window's end.
        means = hourly(out_series(folder, ("ConLiqWatLay_" if kind == "TWAECsw" else
                                           "CntSedTgt_") + compound),
                       start, run_end, datetime.timedelta(minutes=30))
        scale = 1000.0 if kind == "TWAECsw" else 1e6
        coarse = scale * max([half(c) for c in means or []] + [0.0])
        # The model's hourly value of the water is the plain mean of its samples at the ends
        # of the hour's water steps, .out's hourly mean the integral of the same ends over
        # the hour's equal steps: the same number, to the digits of both (seeds 32001 to
        # 32008: within 1e-4 where .out prints e14.6). The steps are equal also where
        # TimStpWat does not divide the hour: each is shortened to cover it (3.087 s: 1167
        # steps of 3600 / 1167 s; seed 35041 case 23, where .out's means, taken from times
        # kept since 1900 up to this version, printed every hour 3.0e-9 high).
        layer = TargetLayer(means, text, is_parent(text, compound)) \
            if kind == "TWAECsed" and means is not None else None
        if len(rows) != len(WINDOWS):
            return "%s: %d rows" % (where, len(rows))
        for n, (label, value, date, day) in zip(WINDOWS, rows):
            if value is None:
                if hours >= 24 * n and means is not None and means[0] > 0:
                    return "%s: %s is a dash, the run holds %d hours" % (where, label, hours)
                continue
            if hours < 24 * n:
                return "%s: %s of a run of %d hours" % (where, label, hours)
            found = check_dated_row("%s %s" % (where, label), date, day, start, run_end)
            if found:
                return found
            if means is None:
                found = check_window_of_intervals(folder, kind, compound, start, run_end, n,
                                                  value, where, label)
                if found:
                    return found
                continue
            width = 24 * n
            if layer is not None:
                bounds = {k: layer.window(k, width) for k in range(width - 1, len(means))}
            else:
                bounds = {}
                for k in range(width - 1, len(means)):
                    mean = sum(means[k - width + 1:k + 1]) / width
                    bounds[k] = (mean, mean)
            # A mean printed as 0 may hold less than .out prints (below 1e-50): where no
            # window's oldest mean is above zero as printed, any window may be the one.
            valid = [k for k in bounds if (layer.sampled(k - width + 1) if layer else
                                           means[k - width + 1] > 0)] or list(bounds)
            least = scale * max(bounds[k][0] for k in valid)
            most = scale * max(bounds[k][1] for k in valid)
            shown = value_of(value)
            allowed = digit(shown) + coarse if shown is not None else 0.0
            if shown is not None and not least - allowed <= shown <= most + allowed:
                return "%s: %s is %s; .out's hourly means give %s to %s" % (
                    where, label, value, figure(least, value), figure(most, value))
            # The window the row is dated at (its end) reaches the value.
            k = int(round((parse_day(date) - start).total_seconds() / 3600)) - 1
            if shown is not None and k in bounds and scale * bounds[k][1] + allowed < shown:
                return "%s: %s is %s dated %s; .out's hourly means give that window %s at " \
                       "most" % (where, label, value, date, figure(scale * bounds[k][1], value))
    return None


def check_window_of_intervals(folder, kind, compound, start, run_end, n, value, where, label):
    """A moving window's TWA of the water against .out's means of the exposure segment over
    print intervals longer than the shell step (interval_window_bounds)."""
    if kind != "TWAECsw":
        return None
    intervals = print_intervals(out_series(folder, "ConLiqWatLay_" + compound), start, run_end)
    if not intervals:
        return None
    bounds = interval_window_bounds(intervals, start, run_end, 24 * n)
    shown = value_of(value)
    if bounds is None or shown is None:
        return None
    rounding = max(half(m) for _, _, m in intervals)
    least, most = (1000 * (b + sign * 1.01 * rounding) for b, sign in zip(bounds, (-1, 1)))
    allowed = digit(shown)
    if not least - allowed <= shown <= most + allowed:
        return "%s: %s is %s; .out's means over its print intervals give %.4g to %.4g" % (
            where, label, value, least, most)
    return None


def suspended_total(text, compound, peak):
    """The total concentration at the water's peak (ug.L-1), the substance sorbed on suspended
    solids included: peak (1 + ConSus CntOmSusSol KomSusSol (max(peak, 1e-15 g.m-3) /
    ConLiqRefSusSol) ^ (ExpFreSusSol - 1)), ConSus from g.m-3 and KomSusSol from L.kg-1 to kg
    and m3; None where an input lacks."""
    values = [to_float(keyword_value(text, k) or "") for k in (
        "ConSus", "CntOmSusSol", "KomSusSol_" + compound, "ConLiqRefSusSol_" + compound,
        "ExpFreSusSol_" + compound)]
    if None in values or values[3] <= 0:
        return None
    con_sus, om, kom, reference, exponent = values
    concentration = max(peak / 1000, 1e-15)  # g.m-3
    return peak * (1 + con_sus * 1e-3 * om * kom * 1e-3 * (concentration / reference) ** (
        exponent - 1))


def out_states(folder, compound, start, run_end):
    """The states of the water .out prints of the exposure segment in the run (ug.L-1), by
    moment."""
    return {m: scaled(v, 1000) for _, m, v in out_series(
        folder, "ConLiqWatLayCur_" + compound) if start <= m <= run_end}


def check_total_below_micro(where, shown, text, compound, states, peak_at):
    """The total with suspended solids of a global maximum printed "< 1e-6" against the
    states .out prints: the peak lies at or above each of them, and holds the one printed at
    its own moment where .out prints it (seed 32005 case 30: a daughter's 5.92499e-8 ug.L-1
    at 07h00 gives 0.5574 ug.L-1 under a Freundlich exponent of 0.5246). The total rises
    with the peak. A state above the peak's bound contradicts the maximum or its date, which
    their own checks name."""
    value = value_of(shown)
    if value is None or not states:
        return None
    least = max(max(s - 1.01 * half(s) for s in states.values()), 0.0)
    at_peak = states.get(peak_at)
    most = 1e-6 if at_peak is None else min(1e-6, at_peak + 1.01 * half(at_peak))
    if least > most:
        return None
    low, high = (suspended_total(text, compound, p) for p in (least, most))
    if low is None:
        return None
    if not low - digit(value) <= value <= high + digit(value):
        return "%s: the total with suspended solids is %s; the states .out prints put the " \
               "global maximum at %.6g to %.6g ug.L-1, giving %.4g to %.4g" % (
                   where, shown, least, most, low, high)
    return None


def state_bounds(means, k, rounding):
    """(least, most) the state at the end of hour k of a quantity whose hourly means are means
    (k from 0, the first hour's end) can hold: between the means of the hours on either side
    where it moves monotonically over them; the larger change from the hour before them and
    to the hour after them widens it for a turn (a peak at the end of hour k lies above both
    means by less: a third of the fall a parabola makes over an hour, against twice that
    beside; a pulse rising over hour k and falling over the next, to half its peak)."""
    pair = means[k:k + 2]
    beside = [abs(means[j + 1] - means[j]) for j in (k - 1, k + 1) if 0 <= j < len(means) - 1]
    slack = max(beside + [0.0]) + rounding
    return min(pair) - slack, max(pair) + slack


def target_layer(folder, text, compound, start, run_end):
    """The target layer under the exposure segment as .out's hourly means of CntSedTgt tell it
    (TargetLayer), or None where .out does not print them every hour."""
    means = hourly(out_series(folder, "CntSedTgt_" + compound), start, run_end,
                   datetime.timedelta(minutes=30))
    if means is None or keyword_value(text, "OptInp") == "Daily":
        return None
    return TargetLayer(means, text, is_parent(text, compound))


HOUR = datetime.timedelta(hours=1)


def check_zero_peak(where, top, printed_values, start, run_end, moments):
    """A peak of nothing (below 1e-6, where every value .out prints of the quantity over every
    hour of the run is exactly 0) keeps the date of its recorder's first call, the start of the run,
    where the peaks take in the state the run starts from (moments: the dates it may bear)."""
    hours = int(round((run_end - start).total_seconds() / 3600))
    # An f-form's zeros hide what lies below half their last decimal (seed 34003 case 35: a
    # daughter formed all day under f11.5 peaks at the run's end): only a form that prints
    # every value above 0 as such shows nothing.
    if not top[0].startswith("<") or len(printed_values) < hours or any(
            v != 0 or half(v) > 0 for v in printed_values.values()):
        return None
    if parse_day(top[1] or "") not in moments:
        return "%s: Global max %s dated %s; .out prints nothing above 0, the peak's first look " \
               "is at %s" % (where, top[0], top[1], moments[0].strftime("%d-%b-%Y-%Hh%M"))
    return None


def check_annual_dates(where, annual, states):
    """A year's maximum is dated at its largest state, also below 1e-6 ug.L-1 where it prints
    "< 1e-6": where .out prints the state at that moment, no state it prints in the year lies
    above it beyond their digits (seed 32005 case 30: a daughter's 5.925e-8 ug.L-1 at 07h00, one
    hour earlier 5.887e-8)."""
    for label, _, moment in annual:
        state = states.get(moment)
        if state is None:
            continue
        held = [(v, m) for m, v in states.items() if m.year == moment.year]
        top, at = max(held)
        if top > state + 1.01 * (half(top) + half(state)) + 1e-12 * top:
            return "%s: the annual maximum of %s is dated %s, where .out prints %.4g; it " \
                   "prints %.4g at %s" % (where, label, moment.strftime("%d-%b-%Y-%Hh%M"),
                                          state, top, at.strftime("%d-%b-%Y-%Hh%M"))
    return None


def check_peaks(folder, text, tables, start, run_end):
    """The peaks of the exposure block against each other and against every state .out prints
    of the exposure segment, at any print interval. A peak is the largest state the run held
    (its start included): the global maximum of the water is the largest of the annual maxima
    and dated as the year's that holds it, no PEC after it and no state .out prints (the
    current concentration ConLiqWatLayCur, at any print time) lies above it, nor any of a
    year above that year's maximum; where .out prints the state at the moment a row is dated,
    the row holds it. The total with the suspended solids follows from the global maximum.
    The sediment's peaks hold the content of the target layer, which .out's hourly means of
    CntSedTgt bound at the end of every hour (state_bounds)."""
    name = RUN_ID + ".sum"
    for (kind, compound), rows in sorted(tables.items()):
        if kind not in ("PECsw", "PECsed"):
            continue
        where = "%s: %s of %s" % (name, kind, compound)
        labelled = {label: (value, date) for label, value, date, _ in rows}
        top = labelled.get("Global max")
        peak = value_of(top[0] or "") if top else None
        if peak is None:
            continue
        peak_at = parse_day(top[1] or "")
        near = digit(peak)
        dated = [(label, value_of(value or ""), parse_day(date or ""))
                 for label, value, date, _ in rows if label != "(incl. suspend.solids"]
        for label, value, moment in dated:
            if value is not None and value > peak + digit(value) + near:
                return "%s: %s is %.4g, above the global maximum %.4g" % (where, label, value,
                                                                         peak)
        if kind == "PECsw":
            total = labelled.get("(incl. suspend.solids")
            expected = suspended_total(text, compound, peak)
            shown = value_of(total[0] or "") if total else None
            if total and set(total[0] or "") == {"*"}:
                # Asterisks from 1e9 on, as the layout prescribes (docs/limnex.md).
                if expected is not None and suspended_total(
                        text, compound, peak + half(peak)) < FIELD_LIMIT:
                    return "%s: the total with suspended solids is %s; the global maximum " \
                           "%.4g gives %.4g" % (where, total[0], peak, expected)
            elif top[0].startswith("<") and shown is not None:
                # A maximum below 1e-6 ug.L-1: the total grows with it, up to that of 1e-6
                # (under Freundlich sorption far above it: seed 32001 case 15, 1.578 ug.L-1).
                most = suspended_total(text, compound, 1e-6)
                if most is not None and shown > most + digit(shown):
                    return "%s: the total with suspended solids is %s; a global maximum " \
                           "below 1e-6 gives %.4g at most" % (where, total[0], most)
                found = check_total_below_micro(where, total[0], text, compound, out_states(
                    folder, compound, start, run_end), peak_at)
                if found:
                    return found
            # Both to their digits: the total's and the maximum's it follows from (the total
            # rises with the maximum).
            elif total and expected is not None and beyond(total[0] or "", expected, max(
                    abs(suspended_total(text, compound, peak + sign * half(peak)) - expected)
                    for sign in (-1, 1))):
                return "%s: the total with suspended solids is %s; the global maximum %.4g " \
                       "gives %.4g" % (where, total[0], peak, expected)
            annual = [(label, value_of(value or ""), parse_day(date or ""))
                      for label, value, date, _ in tables.get(("annual", compound), [])]
            if annual and None not in (a[1] for a in annual):
                highest = max(a[1] for a in annual)
                if abs(highest - peak) > max(digit(a[1]) for a in annual) + near:
                    return "%s: the global maximum %.4g; the annual maxima reach %.4g" % (
                        where, peak, highest)
                # The year that holds the global maximum reaches it at the same moment (both
                # take a value only when strictly larger), also below 1e-6 (seed 34003 case
                # 35: a daughter formed all day, 3.5e-7 ug.L-1 at the run's end) and where
                # nothing rose above 0 (both keep their first look, the start).
                if not any(abs(v - peak) <= near + digit(v) and m == peak_at
                           for _, v, m in annual):
                    return "%s: the global maximum %s is dated %s, no annual maximum so" % (
                        where, top[0] if top[0].startswith("<") else "%.4g" % peak, top[1])
            # The total with suspended solids is the global maximum's: its date and day.
            rows_of = {r[0]: r for r in rows}
            if total and rows_of["(incl. suspend.solids"][2:] != rows_of["Global max"][2:]:
                return "%s: the total with suspended solids is dated %s (day %s), the global " \
                       "maximum %s (day %s)" % ((where,) + rows_of["(incl. suspend.solids"][2:] +
                                                rows_of["Global max"][2:])
            states = out_states(folder, compound, start, run_end)
            found = check_zero_peak(where, top, states, start, run_end, (start,))
            if found:
                return found
            years = {int(label): v for label, v, _ in annual if v is not None}
            for moment, state in sorted(states.items()):
                slack = 1.01 * half(state) + near
                if state > peak + slack:
                    return "%s: Global max %.4g; .out prints %.4g at %s" % (
                        where, peak, state, moment.strftime("%d-%b-%Y-%Hh%M"))
                # The step that ends at midnight on 1 January counts for the new year.
                if moment.year in years and state > years[moment.year] + 1.01 * half(state) + \
                        digit(years[moment.year]):
                    return "%s: the annual maximum of %d is %.4g; .out prints %.4g at %s" % (
                        where, moment.year, years[moment.year], state,
                        moment.strftime("%d-%b-%Y-%Hh%M"))
            found = check_annual_dates(where, annual, states)
            if found:
                return found
            for label, value, moment in dated + [("annual " + label, v, m)
                                                  for label, v, m in annual]:
                state = states.get(moment)
                if state is not None and value is not None and abs(value - state) > (
                        1.01 * half(state) + digit(value)):
                    return "%s: %s is %.4g; .out prints %.4g at %s" % (
                        where, label, value, state, moment.strftime("%d-%b-%Y-%Hh%M"))
            continue
        layer = target_layer(folder, text, compound, start, run_end)
        if layer is None:
            continue
        # The contents at the end of every hour (the start's only as an upper bound: the
        # model may count it as a peak).
        bounds = [tuple(1e6 * b for b in state) for state in layer.states]
        if layer.states[0] == (0.0, 0.0):
            # Means all 0 leave the last hour's end open: a content that rises there is the
            # peak, dated at the run's end.
            means = {start + datetime.timedelta(hours=k) + 0.5 * HOUR: m
                     for k, m in enumerate(layer.means)}
            found = check_zero_peak(where, top, means, start, run_end, (start, run_end))
            if found:
                return found
        highest = max(b[1] for b in bounds)
        if peak > highest + near:
            return "%s: Global max %.4g; .out's hourly means of CntSedTgt allow %.4g at most" % (
                where, peak, highest)
        lowest = max(b[0] for b in bounds[1:])
        if peak < lowest - near:
            return "%s: Global max %.4g; .out's hourly means of CntSedTgt reach %.4g" % (
                where, peak, lowest)
        for label, value, moment in dated:
            k = int(round((moment - start).total_seconds() / 3600)) if moment else -1
            if value is None or not 0 <= k < len(bounds) or moment != start + \
                    datetime.timedelta(hours=k):
                continue
            low, high = bounds[k]
            if not low - digit(value) <= value <= high + digit(value):
                return "%s: %s is %.4g; .out's hourly means of CntSedTgt give %.4g to %.4g at " \
                       "%s" % (where, label, value, low, high, moment.strftime("%d-%b-%Y-%Hh%M"))
    return None


def loading_records(folder, text):
    """The records of a MACRO or PRZM run's loading files, one per shell step, dated at the
    step's end: {"Water": [(moment, mm.h-1)], compound: [(moment, water, mass flux, erosion
    flux or None)]}. The water is the drain or run-off water entering (PRZM: its second
    water flux times RatInfDir added); the fluxes in mg.m-2.hr-1."""
    loa = keyword_value(text, "OptLoa")
    files = [row.split()[0] for row in table_rows(text, "Soil") if row.split()]
    if loa not in ("MACRO", "PRZM") or not files:
        return None
    share = to_float(keyword_value(text, "RatInfDir") or "0") or 0.0
    found = {}
    for k, name in enumerate(files):
        compound, records = None, []
        for line in read(folder / name).split("\n"):
            m = re.match(r"\*\s+(?:Compound\s*:|Chemical:)\s*(\S+)", line)
            if m:
                compound = m.group(1)
            words = line.split()
            if not words or line.startswith(("*", "#", "$")):
                continue
            moment = parse_day(words[0])
            values = [to_float(w) for w in words[1:]]
            if moment is None or None in values or len(values) < (5 if loa == "PRZM" else 2):
                return None
            water = values[0] + (values[4] * share if loa == "PRZM" else 0.0)
            records.append((moment, water, values[1], values[3] if loa == "PRZM" else None))
        if k == 0:
            found["Water"] = [(moment, water) for moment, water, _, _ in records]
        if compound is None:
            return None
        found[compound] = records
    return found


# A day's water (m.d-1) of a soil leaching file as mm.h-1, and a day's mass (kg.m-3 times
# m.d-1) as mg.m-2.h-1.
DAY_TO_HOUR_MM = 1000 / 24
DAY_TO_HOUR_MG = 1e6 / 24


def korva_headers(folder):
    """The solute files of a soil leaching (KORVA) run: [(file name, compound)] of
    run1_1.k2l .. run1_n.k2l, n the count of the first file's header; None where a header
    lacks its line."""
    files = []
    first = read(folder / (RUN_ID + "_1.k2l"))
    m = re.search(r"^\*  Number of substances:\s*(\d+)", first, re.MULTILINE)
    if m is None:
        return None
    for i in range(1, int(m.group(1)) + 1):
        name = "%s_%d.k2l" % (RUN_ID, i)
        m = re.search(r"^\* Drain flux and concentration data for substance\s+(\S+)",
                      read(folder / name), re.MULTILINE)
        if m is None:
            return None
        files.append((name, m.group(1)))
    return files


def korva_file_records(body, start):
    """The data records of a soil leaching file from the first one dated after start:
    [(moment, [values after the date])]; None where one cannot be read."""
    found, data = [], False
    for line in body.split("\n"):
        words = line.split()
        if not data and (not words or line.startswith(("*", "$", "#"))):
            continue
        data = True
        if not words:
            continue
        moment = parse_day(words[1]) if len(words) > 1 else None
        values = [to_float(w) for w in words[2:]]
        if moment is None or None in values:
            return None
        if moment > start:
            found.append((moment, values))
    return found


def korva_records(folder, text):
    """The records of a soil leaching (KORVA) run as loading_records gives them, one per
    shell step: the water and each compound's drainage mass flux. The solute files are read
    in the order of table compounds, and the water fluxes of the last one read stand for all:
    the water entering (run-off, matrix and bypass drainage) and the drainage water that
    carries each compound's matrix and bypass concentrations. Marela reads the first file
    alone, its run-off water and no drainage: its mass fluxes are 0."""
    if keyword_value(text, "OptLoa") != "KORVA":
        return None
    start = parse_day(keyword_value(text, "TimStart") or "")
    solutes = korva_headers(folder)
    if start is None or not solutes:
        return None
    order = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    solutes.sort(key=lambda s: order.index(s[1]) if s[1] in order else len(order))
    marela = keyword_value(text, "CallingProgram") == "Marela"
    read_files = {name: korva_file_records(read(folder / name), start) for name, _ in solutes}
    fields = 1 + len(order) if marela else 6
    if any(r is None or any(len(v) < fields for _, v in r) for r in read_files.values()):
        return None
    if marela:
        water = [(m, v[0] * DAY_TO_HOUR_MM) for m, v in read_files[solutes[0][0]]]
        found = {"Water": water}
        for _, compound in solutes:
            found[compound] = [(m, w, 0.0, None) for m, w in water]
        return found
    last = read_files[solutes[-1][0]]
    found = {"Water": [(m, sum(v[:3]) * DAY_TO_HOUR_MM) for m, v in last]}
    for name, compound in solutes:
        found[compound] = [(m, sum(q[:3]) * DAY_TO_HOUR_MM,
                            (v[4] * q[1] + v[5] * q[2]) * DAY_TO_HOUR_MG, None)
                           for (m, v), (_, q) in zip(read_files[name], last)]
    return found


def lateral_steps(records, kind, compound, unit, start, steps=None):
    """Per shell step of the loading files: (start, end, least, most) of the largest value
    of a row of the lateral maxima the step's water steps give. The water holds its record
    all the step. A substance flux is taken at the start of each water step (the explicit
    scheme's level): the first at the record before (0 before the first), each later one a
    step's share further towards the step's own record, which the next step starts at; its
    concentration is that flux over the step's water. Where the water steps per shell step
    are known (steps), least and most are that largest value; else it lies between the
    first one and the larger record. The first step starts with the run (start)."""
    if kind is None:
        series = [(m, w, w, 1.0) for m, w in records.get("Water", [])]
    elif compound not in records:
        return None
    else:
        series, previous = [], (0.0, 0.0)
        for moment, water, mass, eroded in records[compound]:
            flux = (previous[1], eroded) if kind == "Erosion" else (previous[0], mass)
            scale = (1000 / water if water > 0 else 0.0) if unit == "ug.L-1" else 1.0
            series.append((moment, flux[0], flux[1], scale))
            previous = (mass, eroded or 0.0)
    found, before = [], start
    for moment, first, last, scale in series:
        if steps:
            top = max(first, first + (steps - 1) / steps * (last - first))
            least, most = top, top
        else:
            least, most = first, max(first, last)
        found.append((before, moment, scale * least, scale * most))
        before = moment
    return found


def water_steps_per_step(text, records, start):
    """The water steps in a shell step of the loading files where the input sets them
    (OptTimStp Input; daily input fixes them at 600 s) and they divide it, else None."""
    daily = keyword_value(text, "OptInp") == "Daily"
    step = 600.0 if daily else to_float(keyword_value(text, "TimStpWat") or "")
    water = records.get("Water", [])
    if not daily and keyword_value(text, "OptTimStp") != "Input" or not step or not water:
        return None
    count = (water[0][0] - start).total_seconds() / step  # the first record's shell step
    return int(round(count)) if abs(count - round(count)) < 1e-6 and count >= 1 else None


# The least value the summary's eleven columns with one decimal cannot hold.
FIELD_LIMIT = 999999999.95


def check_lateral_values(folder, text):
    """Each yearly maximum of the lateral entries of a MACRO, PRZM or soil leaching (KORVA)
    run under a variable flow (which reads the files) against the files' records of the
    steps in its year (the step that ends at midnight on 1 January counted for either): the
    water's the largest record; a compound's mass flux, its concentration in the water and its erosion flux the
    largest their water steps take (lateral_steps). Dated within a step that reaches it."""
    if keyword_value(text, "OptFloWat") != "Variable" or keyword_value(
            text, "CallingProgram") == "SORAM":
        return None
    rows = lateral_table(folder)
    records = loading_records(folder, text) or korva_records(folder, text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if not rows or not records or start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    per_step = water_steps_per_step(text, records, start)
    kinds = (("Drainage", "mg.m-2.hr-1"), ("Drainage", "ug.L-1")) if keyword_value(
        text, "OptLoa") in ("MACRO", "KORVA") else (("Runoff", "mg.m-2.hr-1"), ("Runoff", "ug.L-1"),
                                         ("Erosion", "mg.m-2.hr-1"))
    years = range(start.year, (run_end - datetime.timedelta(seconds=1)).year + 1)
    # Per year, in the order of table compounds, the rows of each compound a file supplies.
    order = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    supplied = sorted((c for c in records if c != "Water"),
                      key=lambda c: order.index(c) if c in order else len(order))
    wanted = [(str(y), kind, compound, unit) for y in years for compound in supplied
              for kind, unit in kinds]
    held = [(year, kind, what, unit) for year, kind, what, _, unit, _ in rows if kind]
    if held != wanted:
        return "%s.sum: lateral entries %s; the loading files' compounds ask for %s" % (
            RUN_ID, ", ".join(" ".join(r) for r in held), ", ".join(" ".join(r) for r in wanted))
    for year, kind, what, value, unit, date in rows:
        steps = lateral_steps(records, kind, what, unit, start, per_step)
        if steps is None:
            continue
        ranged = [r for r in steps if r[1] <= run_end]
        begin = datetime.datetime(int(year), 1, 1)
        finish = datetime.datetime(int(year) + 1, 1, 1)
        # The step that ends at midnight on 1 January may count for either year.
        inside = [r for r in ranged if begin < r[0] and r[1] < finish]
        touching = [r for r in ranged if begin <= r[1] and r[0] <= finish]
        shown = printed(value) if not value.startswith("<") else None
        number, rounding = (0.0, 1e-6) if shown is None else (shown, 1.01 * half(shown))
        least = max([low for _, _, low, _ in inside] + [0.0])
        most = max([high for _, _, _, high in touching] + [0.0])
        where = "%s.sum: lateral entries of %s in %s (%s)" % (RUN_ID, what, year, unit)
        if set(value) == {"*"}:
            # Eleven columns with one decimal hold less than 1e9: asterisks beyond, as the
            # layout prescribes (seed 9702 case 18: 4.8e12 ug.L-1 of run-off in 1.2e-5 mm).
            if least < FIELD_LIMIT:
                return "%s: %s; the loading files give %.6g to %.6g" % (where, value, least, most)
            continue
        if not least - rounding - 1e-9 * least <= number <= most + rounding + 1e-9 * most:
            return "%s: %s; the loading files give %.6g to %.6g" % (where, value, least, most)
        moment = parse_day(date)
        # Nothing above 0 in the year: the maximum was never replaced (the comparisons are
        # strict) and keeps the time of its reset, the previous year end, or in the first
        # year its start value (the run's start; the water's 0, 01-Jan-1900).
        if most == 0 and moment is not None:
            reset = begin if int(year) > start.year else start if kind else \
                datetime.datetime(1900, 1, 1)
            if moment != reset:
                return "%s: %s dated %s; no step of the loading files gives more than 0, " \
                       "its reset is %s" % (where, value, date, reset.strftime("%d-%b-%Y-%Hh%M"))
        # Dated at the end of the water step that gave it, within its shell step (to the
        # minute its date text holds).
        if shown is not None and shown > 0 and moment is not None and not any(
                number <= high + rounding and r0 - MINUTE < moment <= r1
                for r0, r1, _, high in touching):
            return "%s: %s dated %s, no step of the loading files reaches it then" % (
                where, value, date)
        # The maximum is replaced only by more: on a plateau of equal steps it keeps the
        # first (seed 32001 case 8: 0.0016856 mg.m-2.hr-1 every hour from 01h30). Where a
        # step gives one value all through (the water's records; a substance's where the
        # record repeats), no such step of the year that reaches the value of the step the
        # row is dated in ends before that step starts. (Within a step the water steps need
        # not hold the record from the first: under daily input seed 501 case 32's water
        # reaches its day's 1.109 mm.h-1 at 00h30, its third water step.)
        dated = [r for r in touching if r[0] - MINUTE < moment <= r[1] and
                 number <= r[3] + rounding] \
            if shown is not None and shown > 0 and moment is not None else []
        if dated and dated[0][2] == dated[0][3]:
            first = next((r for r in ranged if begin <= r[0] and r[1] <= dated[0][0] and
                          r[2] == r[3] and r[3] >= dated[0][3]), None)
            if first is not None:
                return "%s: %s dated %s; the step to %s gives as much before" % (
                    where, value, date, first[1].strftime("%d-%b-%Y-%Hh%M"))
    return None


def check_lateral_rows(folder, text):
    """The yearly maxima of lateral entries in .sum: a row of the water per year of the run,
    followed by the substances' rows of that year (and none with drift only to carry more
    than nothing), dated in its year, or a dash for a maximum that stayed 0."""
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    table = lateral_table(folder)
    if start is None or end is None or table is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    years = list(range(start.year, (run_end - datetime.timedelta(seconds=1)).year + 1))
    water = []
    drift_only = keyword_value(text, "OptLoa") == "DriftOnly"
    for year, kind, what, value, _, date in table:
        where = "%s.sum: lateral entries of %s in %s" % (RUN_ID, what, year)
        if kind is None and what == "Water":
            water.append(int(year))
        elif not water or int(year) != water[-1]:
            # A year's substance rows follow the water's row of that year.
            return "%s: after the water's row of %s" % (
                where, water[-1] if water else "no year")
        if drift_only and value_of(value) != 0:
            return "%s: %s with drift only" % (where, value)
        if date == "-" and value_of(value) == 0:
            continue
        moment = parse_day(date)
        resets = (datetime.datetime(1900, 1, 1) if int(year) == start.year else
                  datetime.datetime(int(year), 1, 1))
        in_year = moment is not None and month_start(int(year), 0) <= moment <= min(
            run_end, datetime.datetime(int(year) + 1, 1, 1))
        if moment is None or not (moment == resets and value_of(value) == 0 or in_year):
            return "%s is dated %s" % (where, date)
    if water != years:
        return "%s.sum: lateral entries of the water in %s, the run's years %s" % (
            RUN_ID, " ".join(map(str, water)), " ".join(map(str, years)))
    return None
