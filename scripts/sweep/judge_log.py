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
            found.append(note + (words[0],) + tuple(to_float(w) for w in words[1:7]))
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
            found.append((words[0], words[1], " ".join(words[2:-1]), to_float(words[-1])))
    return found


# The event option of each loading source that reads its applications from a file, and the
# application mass of the event report in the file's unit times this.
FILE_EVENTS = {"MACRO": (2, 1.0), "PRZM": (3, 1.0), "KORVA": (5, 1000.0)}


def applications(folder, text):
    """The application records of the loading file a MACRO, PRZM or KORVA run takes its
    event times from (the first file of table Soil, or <run id>_1.k2l): [(moment, mass,
    crop cover or None)], None where the file gives no count of them. The count follows
    NumApp; after the line that follows it MACRO and PRZM list the records from the first
    line that starts with "#", KORVA on the next lines."""
    loa = keyword_value(text, "OptLoa")
    name = RUN_ID + "_1.k2l" if loa == "KORVA" else next(
        (row.split()[0] for row in table_rows(text, "Soil") if row.split()), None)
    if name is None:
        return None
    lines = read(folder / name).split("\n")
    count = next((k for k, line in enumerate(lines) if re.match(r"[*#]\s*NumApp\b", line)),
                 None)
    if count is None:
        return None
    number = int(to_float(lines[count].split()[-1]) or 0)
    found = []
    first = count + 2 if loa == "KORVA" else next(
        (k for k in range(count + 2, len(lines)) if lines[k].startswith("#")), len(lines))
    for line in lines[first:first + number]:
        words = line.split()
        date = words[2] if len(words) > 3 else ""
        if loa == "MACRO" and len(date) > 1 and date[1] == "-":
            date = "0" + date
        if loa == "PRZM" and len(date) == 16:
            date = "0" + date
        if loa != "PRZM":
            date = date[:11] + "-09h00"  # these files apply at 09:00
        found.append((parse_day(date), to_float(words[3]) if len(words) > 3 else None,
                      to_float(words[4]) if loa == "KORVA" and len(words) > 4 else None))
    return found


def close(a, b, digits=4):
    return a is not None and b is not None and abs(a - b) <= 0.51 * 10 ** -digits * max(
        abs(a), abs(b), 1.0)


def wanted_events(folder, text):
    """The loading events of the run: [(moment, deposition, start, end, option, mass,
    cover)]: every drift of table Loadings (OptLoa DriftOnly, option 1), or one per
    application record of the loading file (MACRO, PRZM, KORVA), dated there, with the
    deposition and stretch of the row of table Loadings of its number, or none (SORAM); None
    where they are not known."""
    loa = keyword_value(text, "OptLoa")
    rows = loadings(text)
    if loa == "DriftOnly":
        return [row + (1, 0.0, 0.0) for row in rows]
    if loa == "SORAM":
        return []  # the greenhouse's loads enter as a flux: no loading events
    if loa not in FILE_EVENTS:
        return None
    applied = applications(folder, text)
    if applied is None or len(applied) > len(rows):
        return None
    option, _ = FILE_EVENTS[loa]
    return [(moment, amount, first, last, option, mass, cover or 0.0)
            for (_, amount, first, last), (moment, mass, cover) in zip(rows, applied)]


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
    return None
