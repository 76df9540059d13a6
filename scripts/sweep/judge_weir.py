"""Judging a water course under a variable flow (a weir reach, a course of ZENTRO): the depths,
velocities and discharges that .out prints against the records of the hydrology file (.hyd)
that the model writes and reads back. The water surface upstream of a weir is level, so the
depth of segment i is the depth at the weir less the bottom's rise over the distance from the
centre of the segment to the weir; the discharge varies linearly along the reach from the
upstream inflow to the crest's; a course of ZENTRO records each boundary's discharge and one
depth. A row holds the depth and velocity at its moment, and the discharge's mean over its
print interval; a run of the hydrology alone keeps every segment at its start-up depth."""

import bisect
import datetime

from .lmx import RUN_ID, half, keyword_value, parse_day, segment_shapes, trapezium
from .outputs import (course_records, hyd_records, out_values, print_seconds,
                      printed_segments, state_moment, weir_reach)


def interval_records(records, moment, start, half_interval, moments=None):
    """The records of the shell steps whose state a row holding the state at moment covers:
    the start's alone for the start's row, else those after the interval's start up to its
    end. moments, where given, are the records' moments in order (a long run's rows each
    take their records from them instead of sorting every record again)."""
    if moment == start:
        return [records[moment]] if moment in records else []
    begin = moment - 2 * half_interval
    if moments is None:
        moments = sorted(records)
    return [records[at] for at in moments[bisect.bisect_right(moments, begin):
                                          bisect.bisect_right(moments, moment)]]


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
    """Each printed depth of a segment of a course under a variable flow (a weir reach, a
    course of ZENTRO) is its depth by the hydrology file's record at the row's moment, each
    velocity the discharge across its downstream boundary by that record over its
    cross-section, at every row; each discharge the mean over the interval's shell steps of
    the records' discharges across the segment's downstream boundary (seed 10020 case 12: a
    day's row holds the mean of its 24 hours), at any print interval of one length (seed 10100
    case 36: a day's row of OptDelTimPrn Automatic)."""
    course = course_records(folder, text)
    seconds = print_seconds(text)
    start = parse_day(keyword_value(text, "TimStart") or "")
    if course is None or seconds is None or start is None:
        return None
    half_interval = datetime.timedelta(seconds=seconds / 2)
    length, segments, records = course
    printed = printed_segments(folder, text, length, segments)
    shapes = segment_shapes(text)
    if not printed or not records:
        return None
    # A run of the hydrology alone prints what its phase holds: a weir reach's depth at the
    # weir goes into the file, while the segments keep their start-up depth, the depth at the
    # weir at the start, until a later phase reads the file; a course of ZENTRO records the
    # depth before its step's last update. Its velocities and discharges are not the file's.
    alone = keyword_value(text, "OptHyd") == "Only"
    weir = weir_reach(text) is not None
    if alone and not weir:
        return None
    passed = passed_volumes({m: (f[0][0], f[-1][0], None) for m, (f, _) in records.items()},
                            start)
    moments = sorted(records)
    at_weir = hyd_records(folder).get(start) if alone else None
    for (date, name, _, _), values in out_values(folder).items():
        if name not in ("DepWat", "QBou", "VelWatFlw") or len(values) != len(printed) or \
                None in values:
            continue
        if alone and (name != "DepWat" or start not in records or at_weir is None):
            continue
        moment = state_moment(date, start, half_interval)
        covered = interval_records(records, moment, start, half_interval, moments)
        if moment not in records or not covered:
            continue
        flows, depths = records[moment]
        for i, value in zip(printed, values):
            if name == "DepWat" and alone:
                expected = at_weir[2]  # the depth at the weir
                rounding = half(expected)
            elif name == "DepWat":
                expected, rounding = depths[i - 1]
            elif name == "VelWatFlw":
                if not shapes or keyword_value(text, "OptWaterSystemType") != "WaterCourse":
                    continue
                width, slope = shapes[i - 1]
                depth, depth_half = depths[i - 1]
                area, growth = trapezium(depth, width, slope)
                # The velocity over the cross-section carries the boundary's discharge.
                value, expected = value * area / 86400, flows[i][0]
                rounding = flows[i][1] + half(values[printed.index(i)]) * area / 86400 + abs(
                    values[printed.index(i)]) / 86400 * growth * depth_half
            else:
                expected = sum(f[i][0] for f, _ in covered) / len(covered)
                rounding = sum(f[i][1] for f, _ in covered) / len(covered)
                # The mean is the difference of two running totals of the volume passed since
                # the start, each held to a double's digits: a tiny discharge after a large
                # one keeps their rounding (seed 4242 case 46: 7.87875e-12 m3.s-1 for the
                # file's 7.8785e-12 after 11000 m3 had passed).
                rounding += 4.5e-16 * passed.get(moment, 0.0) / seconds
            if abs(value - expected) > 1.01 * (half(value) + rounding) + 1e-12 * abs(expected):
                return ("%s.out: %s at %s, value %d: %s; the hydrology file's records give "
                        "%.6g" % (RUN_ID, name, date, i, values[printed.index(i)],
                                  expected * (86400 / area if name == "VelWatFlw" else 1)))
    return None
