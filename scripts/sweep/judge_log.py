"""Judging the loadings the run echoes: the event table of .log and the application rows of
.sum against table Loadings of the input."""

import re

from .lmx import RUN_ID, keyword_value, parse_day, read, table_rows, to_float


def loadings(text):
    """The rows of table Loadings: (moment, deposition mg.m-2, start m, end m)."""
    found = []
    for row in table_rows(text, "Loadings"):
        words = row.split()
        if len(words) >= 5:
            found.append((parse_day(words[0]), to_float(words[2]), to_float(words[3]),
                          to_float(words[4])))
    return found


def event_rows(folder):
    """The event table of .log: (the note's date, the note's loading, the row's date, its
    deposition, start and end)."""
    found, note = [], (None, None)
    lines = read(folder / (RUN_ID + ".log")).split("\n")
    if "Event table :" not in lines:
        return None
    for line in lines[lines.index("Event table :") + 1:]:
        m = re.match(r"\* Loading on the waterbody at (\S+); loading =\s+(\S+) mg\.m-2", line)
        if m:
            note = (m.group(1), to_float(m.group(2)))
            continue
        words = line.split()
        if len(words) >= 4 and parse_day(words[0]) is not None:
            found.append(note + (words[0],) + tuple(to_float(w) for w in words[1:4]))
            note = (None, None)
        elif line.startswith("---"):
            break
    return found


def application_rows(folder):
    """The application rows of .sum (ZENTRO, VELMOR): (number, date/hour, deposition)."""
    found, inside = [], False
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        if line.startswith("* Appl.No"):
            inside = True
            continue
        if inside:
            words = line.split()
            if line.startswith("*") or len(words) < 3:
                break
            found.append((words[0], words[1], to_float(words[-1])))
    return found


def close(a, b, digits=4):
    return a is not None and b is not None and abs(a - b) <= 0.51 * 10 ** -digits * max(
        abs(a), abs(b), 1.0)


def check_events(folder, text):
    """Every drift of table Loadings (OptLoa DriftOnly), in order, in the event table of .log
    (its day, its deposition, its stretch) and in the application rows of .sum (its date and
    hour, its deposition); no other."""
    if keyword_value(text, "OptLoa") != "DriftOnly":
        return None  # the events are the applications of the loading files: dated there
    wanted = loadings(text)
    events = event_rows(folder)
    if events is not None:
        profiles = [parse_day(row.split()[0]) for row in table_rows(text, "HorizontalProfiles")
                    if row.split()]
        if len(events) != len(wanted) + len(profiles):
            return "%s.log: %d rows in the event table for %d loadings and %d profiles" % (
                RUN_ID, len(events), len(wanted), len(profiles))
        # The profile dates follow the loadings, each with no load.
        for k, (moment, event) in enumerate(zip(profiles, events[len(wanted):]), 1):
            if moment is not None and (event[2] != moment.strftime("%d-%b-%Y") or
                                       any(v != 0 for v in event[3:])):
                return "%s.log: profile %d is the row %s, its date %s" % (
                    RUN_ID, k, " ".join(str(w) for w in event[2:]), moment.strftime("%d-%b-%Y"))
        for k, ((moment, amount, first, last), event) in enumerate(zip(wanted, events), 1):
            note_day, note_amount, day, deposition, start, end = event
            where = "%s.log: event %d" % (RUN_ID, k)
            if moment is None:
                continue
            shown = moment.strftime("%d-%b-%Y")
            if day != shown or note_day not in (None, shown):
                return "%s is dated %s, its loading %s" % (where, day, shown)
            if not (close(deposition, amount, 3) and close(start, first, 3) and
                    close(end, last, 3)) or note_amount is not None and not close(
                        note_amount, amount):
                return "%s holds %s %s %s, its loading %s %s %s" % (
                    where, deposition, start, end, amount, first, last)
    applied = application_rows(folder)
    if applied:
        if len(applied) != len(wanted):
            return "%s.sum: %d application rows for %d loadings" % (RUN_ID, len(applied),
                                                                   len(wanted))
        for k, ((moment, amount, _, _), (number, date, deposition)) in enumerate(
                zip(wanted, applied), 1):
            if number != str(k) or moment is not None and parse_day(date) != moment or \
                    not close(deposition, amount):
                return "%s.sum: application %s at %s of %s mg.m-2, its loading %s of %s" % (
                    RUN_ID, number, date, deposition, moment, amount)
    return None
