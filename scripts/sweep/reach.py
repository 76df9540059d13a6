"""What the cases drew: every documented input, option value and file form, over which span."""

import collections
import math

from .ranges import FILE_KINDS, OPTIONS, OPTIONS_NOT_DRAWN, RANGES
from .draw import spans_decades


def reach_table(cases):
    """Lines of the table of what the cases drew: every documented input with its count and
    span, the option values and the file forms; never drawn ones are marked."""
    values, options, files = {}, {}, collections.Counter()
    for case in cases:
        d = case["draws"]
        for key, drawn in d.values.items():
            values.setdefault(key, []).extend(drawn)
        for name, drawn in d.options.items():
            for value in drawn:
                options[(name, value)] = options.get((name, value), 0) + 1
        files.update(d.files)
    lines = ["%-32s %6s  %-24s %s" % ("input", "draws", "documented", "drawn span")]
    for key, r in RANGES.items():
        drawn = values.get(key, [])
        span = ("%.4g to %.4g" % (min(drawn), max(drawn))) if drawn else "NEVER DRAWN"
        lines.append("%-32s %6d  %-24s %s" % (key, len(drawn), "%.4g to %.4g" % (
            r.low, r.high), span))
    for name, known in sorted(OPTIONS.items()):
        for value in known:
            count = options.get((name, value), 0)
            lines.append("%-32s %6d  option%s" % (name + " " + value, count, "" if count else (
                " not drawn: " + OPTIONS_NOT_DRAWN[(name, value)] if (name, value) in
                OPTIONS_NOT_DRAWN else " NEVER DRAWN")))
    for kind in FILE_KINDS:
        lines.append("%-32s %6d  file%s" % (kind, files[kind], "" if files[kind] else
                                             " NEVER DRAWN"))
    return lines


def unreached(cases, edge=0.1):
    """The documented inputs, option values and file forms the cases never drew, or whose
    draws keep away from an end of the range (by more than edge of it, on the log scale where
    the range spans decades)."""
    table = reach_table(cases)
    missing = [line.split("  ")[0].strip() for line in table[1:] if "NEVER DRAWN" in line]
    values = {}
    for case in cases:
        for key, drawn in case["draws"].values.items():
            values.setdefault(key, []).extend(drawn)
    for key, r in RANGES.items():
        drawn = values.get(key)
        if not drawn:
            continue
        low, high = min(drawn), max(drawn)
        if spans_decades(r.low, r.high):
            span = math.log(r.high / r.low)
            near_low = math.log(max(low, 1e-300) / r.low) <= edge * span
            near_high = math.log(r.high / max(high, 1e-300)) <= edge * span
        else:
            span = r.high - r.low
            near_low = low - r.low <= edge * span or (r.low == 0 and low <= r.high * 1e-5)
            near_high = r.high - high <= edge * span
        if not (near_low and near_high):
            missing.append("%s (drawn %.4g to %.4g of %.4g to %.4g)" % (key, low, high, r.low,
                                                                        r.high))
    return missing
