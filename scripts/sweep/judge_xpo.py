"""Judging the .xpo files: every TWA against the mean of the concentrations over its
period, and the stagnant case's TWAs against its constant concentration."""

import bisect
import datetime

from .lmx import RUN_ID, fmt, keyword_value, parse_day, read, table_rows, to_float
from .judge_out import steps_per_day_at_most, water_steps
from .judge_sum import check_twa_maxima


def read_xpo(path):
    """(periods of the targets from the head line, rows of (time, date, values))."""
    heads, rows = [], []
    for line in read(path).split("\n"):
        words = line.split()
        if line.startswith("*Time"):
            heads = words[3:]
        elif words and not line.startswith("*") and to_float(words[0]) is not None:
            rows.append((to_float(words[0]), words[1], [to_float(w) for w in words[2:]]))
    return heads, rows


def read_targets(text):
    """The rows of table Targets: (name, period in days, start dd-Mon, end dd-Mon)."""
    found = []
    for row in table_rows(text, "Targets"):
        words = row.split()
        if len(words) >= 4 and to_float(words[1]) is not None:
            found.append((words[0], to_float(words[1]), words[2], words[3]))
    return found


def cumulative(times, values, start_value):
    """The time integral of the concentration from the start (time 0), by trapezoids between
    the rows (the row before the first holds start_value at time 0); a function of time that
    is 0 before the start."""
    ts, cs = [0.0] + times, [start_value] + values
    integral = [0.0]
    for k in range(1, len(ts)):
        integral.append(integral[-1] + 0.5 * (cs[k] + cs[k - 1]) * (ts[k] - ts[k - 1]))

    def at(t):
        if t <= 0:
            return 0.0
        k = bisect.bisect_left(ts, t)
        if k >= len(ts):
            return integral[-1]
        if ts[k] == t:
            return integral[k]
        f = (t - ts[k - 1]) / (ts[k] - ts[k - 1])
        c = cs[k - 1] + f * (cs[k] - cs[k - 1])
        return integral[k - 1] + 0.5 * (cs[k - 1] + c) * (t - ts[k - 1])

    def slack(a, b):
        """How far a time integral over (a, b] may lie from the trapezoids when the
        concentration moves monotonically within each row's step."""
        total = 0.0
        for k in range(max(1, bisect.bisect_right(ts, a)), len(ts)):
            if ts[k - 1] >= b:
                break
            total += 0.5 * abs(cs[k] - cs[k - 1]) * (ts[k] - ts[k - 1])
        return total

    return at, slack


def check_twa(folder, text):
    """Every TWA of the .xpo files recomputed from their concentration column over its period,
    and the maximum TWA of every target in the .sum within its window and the run."""
    targets = read_targets(text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if not targets or start is None or end is None:
        return None
    run_end = end + datetime.timedelta(days=1)
    initial = 1000 * (to_float(keyword_value(text, "ConSysWatIni") or "0") or 0.0)
    # Within the first step the water moves from ConSysWatIni (or more, where a loading falls
    # at the very start) to the first row by a path no file prints, and not monotonically
    # where a discharge or loading starts with the run (it may peak and fall back within the
    # hour): a TWA whose period reaches into the first step is not judged.
    # A loading of table Loadings enters at once: within the step after it the water may rise
    # far above both rows around it and be washed out again, by a path no file prints either.
    # A TWA whose period holds such a step is not judged.
    loads = [parse_day(row.split()[0]) for row in table_rows(text, "Loadings")]
    loads = [(m - start).total_seconds() / 86400 for m in loads if m is not None]
    # The model's TWA is the change of its time integral since the start over the period: each
    # water step adds to an integral that a peak may have made large, and what a step adds
    # below half of its last digit is lost (a tiny concentration after a large peak reads 0).
    # The integral is at least the largest TWA times its period printed so far.
    per_day = water_steps(folder) or steps_per_day_at_most(text)
    maxima = {}
    for n, path in enumerate(sorted(folder.glob(RUN_ID + "_*.xpo")), 1):
        _, rows = read_xpo(path)
        if not rows:
            continue
        # The times of the rows from their dates: the time column holds three decimals only.
        moments = [parse_day(r[1]) for r in rows]
        if None in moments:
            continue
        times = [(m - start).total_seconds() / 86400 for m in moments]
        step = times[1] - times[0] if len(times) > 1 else times[0]
        # Only a table that starts with the run holds every concentration a TWA needs.
        from_start = abs(times[0] - step) < 1e-9
        at, slack = cumulative(times, [r[2][0] for r in rows], initial if n == 1 else 0.0)
        peaks, peak = [], 0.0
        for _, _, values in rows:
            peak = max([peak] + [abs(v) * tp for v, (_, tp, _, _) in zip(values[1:], targets)])
            peaks.append(peak)
        for t, (name, p, first, last) in enumerate(targets):
            best, best_row = None, None
            for time, peak, (_, date, values) in zip(times, peaks, rows):
                if len(values) <= t + 1:
                    return "%s: row at %s lacks the TWA of target %s" % (path.name, date, name)
                twa = values[t + 1]
                after_load = any(e < time - 1e-9 and e + step > time - p + 1e-9 for e in loads)
                if from_start and n == 1 and time - p >= times[0] - 1e-9 and not after_load:
                    expected = (at(time) - at(time - p)) / p
                    window = [r[2][0] for tm, r in zip(times, rows) if time - p - step < tm <= time]
                    top = max([abs(c) for c in window] + [abs(expected)])
                    allowed = (0.01 * max(abs(expected), abs(twa)) + slack(time - p, time) / p
                               + 1e-3 * top + 1e-9 + 2.3e-16 * peak * per_day)
                    if abs(twa - expected) > allowed:
                        return ("%s: TWA-%sd of %s at %s is %.4g; the concentrations of the file "
                                "give %.4g" % (path.name, fmt(p), name, date, twa, expected))
                day = parse_day(date)
                if in_window(day, first, last) and (best is None or twa > best + 1e-6):
                    best, best_row = twa, (time, date)
            maxima[(n, name)] = (best, best_row, p)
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
