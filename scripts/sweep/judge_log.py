"""Judging the loadings the run echoes: the event table of .log, its note of each loading as
the run applies it, and the application rows of .sum against table Loadings of the input."""

import datetime
import math
import re

from .lmx import (FILE_EVENTS, RUN_ID, half, keyword_value, parse_day, printed, read,
                  table_rows, to_float, wanted_events)
from .outputs import application_rows, event_rows
from .reach import phases


def close(a, b, digits=4):
    return a is not None and b is not None and abs(a - b) <= 0.51 * 10 ** -digits * max(
        abs(a), abs(b), 1.0)


def check_events(folder, text):
    """Every loading event, in order, in the event table of .log (its day, its deposition
    and stretch, its option, the mass and crop cover of its application) and in the
    application rows of .sum (its date and hour, the mass applied on the field, its
    deposition); no other. A drift's note in .log is dated on its own day; the events of a
    loading file are dated by its application records (MACRO and KORVA at 09:00)."""
    wanted = wanted_events(folder, text)
    if wanted is None:
        return None
    events = event_rows(folder)
    if events is not None:
        profiles = [parse_day(row.split()[0]) for row in table_rows(text, "HorizontalProfiles")
                    if row.split()]
        if len(events) != len(wanted) + len(profiles):
            return "%s.log: %d rows in the event table for %d loadings and %d profiles" % (
                RUN_ID, len(events), len(wanted), len(profiles))
        # The profile dates follow the loadings, each with no load, option 4.
        for k, (moment, event) in enumerate(zip(profiles, events[len(wanted):]), 1):
            if moment is not None and (event[2] != moment.strftime("%d-%b-%Y") or
                                       list(event[3:]) != [0, 0, 0, 4, 0, 0]):
                return "%s.log: profile %d is the row %s, its date %s" % (
                    RUN_ID, k, " ".join(str(w) for w in event[2:]), moment.strftime("%d-%b-%Y"))
        # The event table keeps the mass and crop cover of the soil leaching model's
        # applications only (the deposition after an application is taken from them); the
        # application rows of .sum show every file's mass.
        kept = keyword_value(text, "OptLoa") == "KORVA"
        for k, (loading, event) in enumerate(zip(wanted, events), 1):
            moment, amount, first, last, option, mass, cover = loading
            mass = mass if kept else 0.0
            note_day, note_amount, day = event[:3]
            values = list(event[3:]) + [None] * (9 - len(event))
            where = "%s.log: event %d" % (RUN_ID, k)
            if moment is None:
                continue
            shown = moment.strftime("%d-%b-%Y")
            if day != shown or note_day not in (None, shown):
                return "%s is dated %s, its loading %s" % (where, day, shown)
            # Six values of four significant digits (g15.4); the note's loading of f10.4.
            if not all(close(v, w, 3) for v, w in zip(values, (
                    amount, first, last, option, mass, cover))) or \
                    note_amount is not None and not close(note_amount, amount):
                return "%s holds %s, its loading %s" % (
                    where, " ".join(str(v) for v in values),
                    " ".join(str(w) for w in (amount, first, last, option, mass, cover)))
    applied = application_rows(folder)
    if applied:
        if len(applied) != len(wanted):
            return "%s.sum: %d application rows for %d loadings" % (RUN_ID, len(applied),
                                                                   len(wanted))
        scale = FILE_EVENTS.get(keyword_value(text, "OptLoa"), (1, None))[1]
        for k, (loading, (number, date, field, deposition)) in enumerate(
                zip(wanted, applied), 1):
            moment, amount, mass = loading[0], loading[1], loading[5]
            # A drift applies no known mass on the field; a file's application its own.
            if number != str(k) or moment is not None and parse_day(date) != moment or \
                    not close(deposition, amount) or not (
                        field == "not known" if scale is None else close(
                            to_float(field), mass * scale)):
                return ("%s.sum: application %s at %s of %s on the field, %s mg.m-2; its "
                        "loading %s of %s mg.m-2" % (RUN_ID, number, date, field, deposition,
                                                     moment, amount))
    if "substance" not in phases(text):
        return None
    step = 24.0 if keyword_value(text, "OptInp") == "Daily" else 1.0
    return check_drift_notes(folder, wanted, parse_day(keyword_value(text, "TimStart") or ""),
                             step)


def drift_notes(folder):
    """The notes .log takes of the loadings as the run applies them: [(the date of " Loading on
    the waterbody at", the number text of " Cumulative substance input from spray drift is")]."""
    found, date = [], None
    for line in read(folder / (RUN_ID + ".log")).split("\n"):
        m = re.match(r" Loading on the waterbody at (\S+)$", line)
        if m:
            date = m.group(1)
            continue
        m = re.match(r" Cumulative substance input from spray drift is (.*) mg/m2$", line)
        if m:
            found.append((date, m.group(1).strip()))
            date = None
    return found


def cumulative_differs(shown, total):
    """Whether the note's number text is not the cumulative input total (mg.m-2) as the model
    writes it: "0" where it is 0 (within 1e-9), "< 1e-7" below 1e-4, eleven asterisks from
    1e7 on (F11.3), else the number to its decimals (F11.6 to F11.3 by its size)."""
    if shown == "0":
        return abs(total) >= 1e-9
    if shown == "< 1e-7":
        return not abs(total) < 1e-4 * (1 + 1e-9)
    if set(shown) == {"*"}:
        return total < 9999999.9995
    value = printed(shown)
    return value is None or abs(value - total) > 1.01 * half(value) + 1e-9 * abs(total)


def check_drift_notes(folder, wanted, start, step=1.0):
    """The two lines .log writes as each loading is applied, in the order the run applies
    them (by time, rows of one time in their order): its date, and the input of every
    loading so far (the depositions of table Loadings summed, mg.m-2). A loading is applied
    where it falls on the end of a shell step of the run (step hours, within 1e-4 d); an
    application of a loading file (option other than 1, a drift) that falls within a step at
    the end of that step (seed 34007 case 15: MACRO's 09:00 under daily input); a drift
    dated between two ends, or any loading before the start, is never applied (the run warns
    of it)."""
    if not (folder / (RUN_ID + ".log")).exists():
        return None  # OptDelOutFiles took it
    notes = drift_notes(folder)
    if start is None or any(e[0] is None for e in wanted):
        return None
    def applied(event):
        moment = event[0]
        steps = (moment - start).total_seconds() / 3600 / step
        if moment < start:
            return None
        if abs(steps - round(steps)) * step < 24e-4:
            return moment
        if event[4] == 1:
            return None
        return start + datetime.timedelta(hours=math.ceil(steps) * step)
    events = sorted(((applied(e),) + tuple(e[1:]) for e in wanted if applied(e)),
                    key=lambda e: e[0])
    if len(notes) != len(events):
        return "%s.log: %d notes of loadings applied for %d loadings" % (RUN_ID, len(notes),
                                                                        len(events))
    total = 0.0
    for k, ((date, shown), event) in enumerate(zip(notes, events), 1):
        total += event[1] or 0.0
        where = "%s.log: loading %d applied" % (RUN_ID, k)
        if date != event[0].strftime("%d-%b-%Y"):
            return "%s on %s, its loading at %s" % (where, date, event[0].strftime(
                "%d-%b-%Y-%Hh%M"))
        if cumulative_differs(shown, total):
            return "%s: cumulative input %s mg/m2, the loadings give %.6g" % (where, shown, total)
    return None
