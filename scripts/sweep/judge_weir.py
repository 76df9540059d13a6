"""Judging a weir reach under a variable flow: the depths and discharges that .out prints
against the records of the hydrology file (.hyd) that the model writes and reads back. The
water surface upstream of the weir is level, so the depth of segment i is the depth at the
weir less the bottom's rise over the distance from the centre of the segment to the weir; the
discharge varies linearly along the reach from the upstream inflow to the crest's. A row holds
the depth at its moment, and the discharge's mean over its print interval; a run of the
hydrology alone keeps every segment at its start-up depth."""

from .lmx import RUN_ID, half, keyword_number, keyword_value, parse_day, table_rows, to_float
from .outputs import HALF_INTERVAL, hyd_records, out_values, printed_segments, state_moment


def weir_reach(text):
    """(length, segments, distance of the weir from the upstream end, bottom slope) of a weir
    reach under a variable flow; None for any other run."""
    if keyword_value(text, "CallingProgram") not in ("VELMOR", "SORAM") or keyword_value(
            text, "OptWaterSystemType") != "WaterCourse" or keyword_value(
            text, "OptFloWat") != "Variable":
        return None
    rows = table_rows(text, "WaterBody", 2)
    words = rows[0].split() if len(rows) == 1 else []
    weir, slope = keyword_number(text, "DstWeiWatCrs"), keyword_number(text, "SloBotWatCrs")
    if len(words) < 2 or None in (weir, slope, to_float(words[0]), to_float(words[1])):
        return None
    length, segments = to_float(words[0]), int(to_float(words[1]))
    return length, segments, length + weir, slope


def interval_records(records, moment, start, half_interval):
    """The records of the shell steps whose state a row holding the state at moment covers:
    the start's alone for the start's row, else those after the interval's start up to its
    end."""
    if moment == start:
        return [records[moment]] if moment in records else []
    begin = moment - 2 * half_interval
    return [values for at, values in sorted(records.items()) if begin < at <= moment]


def passed_volumes(records, start):
    """The most volume (m3) that has passed a boundary of the reach since the start, at each
    record's moment: each shell step's upstream inflow or crest discharge, the larger, over
    its length."""
    found, total, before = {}, 0.0, start
    for moment, (up, crest, _) in sorted(records.items()):
        if before is not None and moment > before:
            total += max(abs(up), abs(crest)) * (moment - before).total_seconds()
        found[moment], before = total, moment
    return found


def check_weir_reach(folder, text):
    """Each printed depth of a segment is the depth at the weir of the hydrology file's record
    at the row's moment less the bottom's rise over the distance to the weir; each discharge
    across the downstream boundary of a segment the mean over the interval's shell steps of
    the upstream inflow and that part of the difference to the crest's discharge its distance
    along the reach gives (seed 10020 case 12: a day's row holds the mean of its 24 hours)."""
    reach = weir_reach(text)
    half_interval = HALF_INTERVAL.get(keyword_value(text, "OptDelTimPrn"))
    start = parse_day(keyword_value(text, "TimStart") or "")
    if reach is None or half_interval is None or start is None:
        return None
    length, segments, weir, slope = reach
    records = hyd_records(folder)
    step = length / segments
    printed = printed_segments(folder, text, length, segments)
    if not printed:
        return None
    # A run of the hydrology alone prints what its phase holds: the depth at the weir goes
    # into the file, while the segments keep their start-up depth, the depth at the weir at
    # the start, until a later phase reads the file.
    alone = keyword_value(text, "OptHyd") == "Only"
    passed = passed_volumes(records, start)
    for (date, name, _, _), values in out_values(folder).items():
        if name not in ("DepWat", "QBou") or len(values) != len(printed) or None in values:
            continue
        if alone and (name == "QBou" or start not in records):
            continue
        moment = state_moment(date, start, half_interval)
        covered = interval_records(records, moment, start, half_interval)
        if moment not in records or not covered:
            continue
        for i, value in zip(printed, values):
            if name == "DepWat" and alone:
                expected = records[start][2]
                rounding = half(expected)
            elif name == "DepWat":
                depth = records[moment][2]
                expected = depth - slope * (weir - (i - 0.5) * step)
                rounding = half(depth)
            else:
                share = i * step / weir
                expected = sum(up + share * (crest - up) for up, crest, _ in covered) / len(
                    covered)
                rounding = sum((1 - share) * half(up) + share * half(crest)
                               for up, crest, _ in covered) / len(covered)
                # The mean is the difference of two running totals of the volume passed since
                # the start, each held to a double's digits: a tiny discharge after a large
                # one keeps their rounding (seed 4242 case 46: 7.87875e-12 m3.s-1 for the
                # file's 7.8785e-12 after 11000 m3 had passed).
                rounding += 4.5e-16 * passed.get(moment, 0.0) / (
                    2 * half_interval.total_seconds())
            if abs(value - expected) > 1.01 * (half(value) + rounding) + 1e-12 * abs(expected):
                return ("%s.out: %s at %s, value %d: %s; the hydrology file's records give "
                        "%.6g" % (RUN_ID, name, date, i, value, expected))
    return None
