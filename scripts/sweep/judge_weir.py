"""Judging a weir reach under a variable flow: the depths and discharges that .out prints
against the records of the hydrology file (.hyd) that the model writes and reads back. The
water surface upstream of the weir is level, so the depth of segment i is the depth at the
weir less the bottom's rise over the distance from the centre of the segment to the weir; the
discharge varies linearly along the reach from the upstream inflow to the crest's."""

import datetime

from .judge_out import keyword_number, out_values
from .lmx import RUN_ID, half, keyword_value, parse_day, printed, read, table_rows, to_float

# Half the print interval: a row of .out is dated in its middle and holds the state at its end.
HALF_INTERVAL = {"Hour": datetime.timedelta(minutes=30), "Day": datetime.timedelta(hours=12)}


def hyd_records(folder):
    """The records of the hydrology file: {moment: (upstream inflow, crest discharge, depth
    at the weir)}, as printed."""
    found = {}
    for line in read(folder / (RUN_ID + ".hyd")).split("\n"):
        words = line.split()
        if len(words) == 5 and not line.startswith("*"):
            moment, values = parse_day(words[1]), [printed(w) for w in words[2:]]
            if moment is not None and None not in values:
                found[moment] = values
    return found


def weir_reach(text):
    """(length, segments, distance of the weir from the upstream end, bottom slope) of a weir
    reach under a variable flow whose every segment .out prints; None for any other run."""
    if keyword_value(text, "CallingProgram") not in ("VELMOR", "SORAM") or keyword_value(
            text, "OptWaterSystemType") != "WaterCourse" or keyword_value(
            text, "OptFloWat") != "Variable" or keyword_value(text, "OptOutputDistances") != "All":
        return None
    rows = table_rows(text, "WaterBody", 2)
    words = rows[0].split() if len(rows) == 1 else []
    weir, slope = keyword_number(text, "DstWeiWatCrs"), keyword_number(text, "SloBotWatCrs")
    if len(words) < 2 or None in (weir, slope, to_float(words[0]), to_float(words[1])):
        return None
    length, segments = to_float(words[0]), int(to_float(words[1]))
    return length, segments, length + weir, slope


def state_moment(date, start, half_interval):
    """The moment whose state a row of .out dated date holds: the start for the row of the
    start, else the end of the print interval it is dated in the middle of."""
    moment = parse_day(date)
    if moment is None:
        return None
    return moment if moment == start else moment + half_interval


def check_weir_reach(folder, text):
    """Each printed depth of a segment is the depth at the weir of the hydrology file's record
    of that moment less the bottom's rise over the distance to the weir, and each discharge
    across the downstream boundary of a segment the upstream inflow and that part of the
    difference to the crest's discharge its distance along the reach gives."""
    reach = weir_reach(text)
    half_interval = HALF_INTERVAL.get(keyword_value(text, "OptDelTimPrn"))
    start = parse_day(keyword_value(text, "TimStart") or "")
    if reach is None or half_interval is None or start is None:
        return None
    length, segments, weir, slope = reach
    records = hyd_records(folder)
    step = length / segments
    for (date, name, _, _), values in out_values(folder).items():
        if name not in ("DepWat", "QBou") or len(values) != segments or None in values:
            continue
        record = records.get(state_moment(date, start, half_interval))
        if record is None:
            continue
        upstream, crest, depth = record
        for i, value in enumerate(values, 1):
            if name == "DepWat":
                expected = depth - slope * (weir - (i - 0.5) * step)
                rounding = half(depth)
            else:
                share = i * step / weir
                expected = upstream + share * (crest - upstream)
                rounding = (1 - share) * half(upstream) + share * half(crest)
            if abs(value - expected) > 1.01 * (half(value) + rounding) + 1e-12 * abs(expected):
                return ("%s.out: %s at %s, value %d: %s; the hydrology file's record gives "
                        "%.6g" % (RUN_ID, name, date, i, value, expected))
    return None
