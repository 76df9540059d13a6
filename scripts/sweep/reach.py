"""What the cases drew: every documented input, option value and file form, over which span."""

import collections
import datetime
import math
import re

from .ranges import FILE_KINDS, FILES_NOT_RUN, OPTIONS, OPTIONS_NOT_DRAWN, RANGES
from .draw import REFUSED_EROSION, REFUSED_FLOWS, REFUSED_POND_EROSION, spans_decades
from .runnable import KEPT_NAMES
from .lmx import RUN_ID, keyword_value, parse_day, table_rows, to_float, weir_course


# The text of the model's refusal of a weir course under daily input.
DAILY_WEIR_REFUSAL = "A weir course (CallingProgram"


# Where each table column of the range table stands in its rows, and how many header lines
# come first: {table: (header lines, {column: word index})}; tables that head their columns
# by name find them there.
TABLE_COLUMNS = {"CntSysSedIni": (0, {"CntSysSedIni": 1}), "FraPrtDauWat": (0, {"Fraction": 0}),
                 "FraPrtDauSed": (0, {"Fraction": 0}),
                 "Loadings": (0, {"Deposition": 2, "Start": 3, "End": 4}),
                 "Targets": (0, {"TWA period": 1})}


# Tables only some calling programs read: {table: programs}.
TABLES_READ_BY = {"Targets": ("VELMOR", "SORAM")}


# The inputs of the pond that one calling program alone reads, beside those every pond reads.
POND_READ_BY = {"WidCrePnd": "ZENTRO", "AreaErsSurPndInp": "ZENTRO", "DepWatIni": "Marela",
                "DepPnd": "Marela", "CofRatSpgInp": "Marela", "DepWatSpgMin": "Marela"}
POND_INPUTS = ("AreaSurPndInp", "QBasPndInp", "HgtCrePnd") + tuple(POND_READ_BY)


# The inputs only the substance phase reads (every compound's keywords besides): a run of
# OptHyd Only (the hydrology alone) or OptTem Only (hydrology and water temperature) reads
# none of them.
SUBSTANCE_INPUTS = ("TargetPercentile StaDstTgtCon EndDstTgtCon TimStpWat MaxTimStpWat TimStpSed "
                    "MaxTimStpSed FlwWatSpg ConWatSpg ThiLayErs ThiLayTgt ConSus CntOmSusSol "
                    "AmaMphWatLay CofDisPhsInp ConAir FraAtmDepCum24h ConSysWatIni").split()
SUBSTANCE_TABLES = ("SedimentProperties", "DispersionLength", "CntSysSedIni", "FraPrtDauWat",
                    "FraPrtDauSed", "Loadings", "Targets")
# The inputs of the weather's records past the air temperature, which monthly weather does
# not have: the heights of the wind, read with every record (also by Marela's hydrology, the
# only one that reads weather); the place and the clock, read by the heat balance (the
# temperature phase) for the sun's height and wherever a record's radiation is missing
# (-99.9) to compute it, which alone reads the radiation's factors; the long-wave factor,
# read by the heat balance alone; the water's first temperature, read by the temperature and
# the substance phases.
WEATHER_INPUTS = ("MetLvlRef", "MetLvlObs")
PLACE_INPUTS = ("TimZone", "LocLat", "LocLong")
RADIATION_INPUTS = ("FacWatTur1", "FacWatTur2", "FacCldB1", "FacCldB2")
HEAT_INPUTS = ("FacCldC2",)
TEMPERATURE_INPUTS = ("TemWatIni",)
# A Marela run transforms nothing in the sediment: it reads none of its rate's keywords.
SEDIMENT_RATE_INPUTS = ("DT50SedRef", "TemRefTraSed", "MolEntTraSed")
# Read by a ZENTRO water course fed from upstream (OptUpsInp Yes) alone, and there only of
# the compounds the first one forms in the water.
UPSTREAM_FORMED = "FraMetForUps"


def phases(text):
    """The phases the run goes through: of "hydrology", "temperature" and "substance" (the
    hydrology's own phase runs where OptHyd is OnLine or Only; others replay it)."""
    hyd, tem = keyword_value(text, "OptHyd"), keyword_value(text, "OptTem")
    if hyd == "Only":
        return {"hydrology"}
    return {"hydrology", "temperature"} | (set() if tem == "Only" else {"substance"})


def heat_balance(text):
    """Whether the temperature phase computes the water's heat balance: it runs (OptTem
    OffLine replays the stored temperatures) on weather of hourly or daily records."""
    return "temperature" in phases(text) and keyword_value(text, "OptTem") != "OffLine" and \
        keyword_value(text, "OptMetInp") != "Monthly"


def weather_records_read(text):
    """Whether a phase reads the weather's records past the air temperature: any phase but
    the hydrology's (Marela's hydrology too), of hourly or daily weather."""
    return ("temperature" in phases(text) or keyword_value(text, "CallingProgram") == "Marela") \
        and keyword_value(text, "OptMetInp") != "Monthly"


def radiation_missing(text, files):
    """Whether a record the run reads gives no radiation (-99.9): each phase reads one record
    a day from the first day, or one an hour from hour 24 of the day before."""
    if not weather_records_read(text):
        return False
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    body = files.get((keyword_value(text, "MeteoStation") or "") + ".met", "")
    if start is None or end is None:
        return False
    days = (end - start).days + 1
    hourly = keyword_value(text, "OptMetInp") == "Hourly"
    step = datetime.timedelta(hours=1 if hourly else 24)
    read = set()
    for k in range(days * 24 if hourly else days):
        t = start + step * k
        # The record of hour h ends at t: hour 24 of the day before at midnight.
        shown = t - datetime.timedelta(days=1) if hourly and t.hour == 0 else t
        read.add((shown.year, shown.month, shown.day) + ((t.hour or 24,) if hourly else ()))
    fields = 5 if hourly else 4
    for line in body.split("\n"):
        words = line.split()
        if line.startswith("*") or len(words) <= fields:
            continue
        try:
            moment = tuple(int(w) for w in words[1:fields])
        except ValueError:
            continue
        if moment in read and to_float(words[fields]) == -99.9:
            return True
    return False


def read_by_run(r, text, files):
    """Whether the run reads the input of range entry r, where its .lmx holds it (and, for
    the radiation's factors, its weather file where given)."""
    run = phases(text)
    program = keyword_value(text, "CallingProgram")
    if r.table:
        return r.table not in SUBSTANCE_TABLES or "substance" in run
    if r.name in SEDIMENT_RATE_INPUTS and program == "Marela":
        return False
    if r.per_compound or r.name in SUBSTANCE_INPUTS:
        return "substance" in run
    if r.name in WEATHER_INPUTS:
        return weather_records_read(text)
    if r.name in PLACE_INPUTS:
        return heat_balance(text) or radiation_missing(text, files)
    if r.name in RADIATION_INPUTS:
        return radiation_missing(text, files)
    if r.name in HEAT_INPUTS:
        return heat_balance(text)
    if r.name in TEMPERATURE_INPUTS:
        return "temperature" in run and keyword_value(text, "OptMetInp") != "Monthly"
    if r.name in POND_INPUTS:
        pond = keyword_value(text, "OptWaterSystemType") == "Pond" and \
            keyword_value(text, "OptFloWat") == "Variable"
        return pond and POND_READ_BY.get(r.name, program) == program
    return True


def compounds_read(r, text, compounds):
    """The compounds whose keyword of range entry r the run reads: all, but those of
    FraMetForUps only where a ZENTRO water course is fed from upstream, and only of the
    compounds that the first forms in the water (a fraction above 0 in table FraPrtDauWat)."""
    if r.name != UPSTREAM_FORMED:
        return compounds
    if (keyword_value(text, "CallingProgram"), keyword_value(text, "OptWaterSystemType"),
            keyword_value(text, "OptUpsInp")) != ("ZENTRO", "WaterCourse", "Yes"):
        return []
    formed = {words[3] for words in (row.split() for row in table_rows(text, "FraPrtDauWat"))
              if len(words) == 4 and compounds and words[1] == compounds[0] and
              (to_float(words[0]) or 0) > 0}
    return [name for name in compounds if name in formed]


def not_read_by_only_runs():
    """The inputs of the range table that a run of OptHyd or OptTem Only does not read."""
    return [key for key, r in RANGES.items() if r.table in SUBSTANCE_TABLES or r.per_compound
            or r.name in SUBSTANCE_INPUTS]


# The inputs a documented refusal names (its message names these keywords and options):
# a case refused so reaches them alone.
REFUSAL_NAMES = {REFUSED_EROSION: ("WidFldErs", "WidFldRnf"),
                 REFUSED_POND_EROSION: ("AreaErsSurPndInp", "AreaSurPndInp"),
                 DAILY_WEIR_REFUSAL: ("OptInp", "CallingProgram", "OptWaterSystemType",
                                      "OptFloWat")}
REFUSAL_NAMES.update(KEPT_NAMES)
REFUSAL_NAMES.update({text: ("OptWaterSystemType", "OptFloWat") + (
    ("CallingProgram",) if "CallingProgram" in text else ()) for text in REFUSED_FLOWS.values()})


def outcome(case, verdict, note):
    """How a run of the case ended: "completed" (limnex.ok, its outputs judged sound),
    "refused" (the refusal the case was drawn for, or a daily weir course's, which the
    documentation describes), or "other" (any other stop, a time-out or a finding)."""
    if verdict:
        return "other"
    if note.startswith("completed"):
        return "completed"
    if note.startswith(("refused as documented", "refused as drawn")) or (
            note.startswith("stopped as documented") and DAILY_WEIR_REFUSAL in note and
            refused_before_reading(case["files"][RUN_ID + ".lmx"])):
        return "refused"
    return "other"


def as_run(case, lmx):
    """The case with the .lmx its run ended with (lmx, where the run left one): what the
    finished run used counts, the steps advice set, not those drawn (seed 31001 case 29 drew
    TimStpWat 3600 s and ran at 0.02 s)."""
    if not lmx:
        return case
    return dict(case, files=dict(case["files"], **{RUN_ID + ".lmx": lmx}))


def refusal_of(case):
    """The documented refusal the case ends on where it is refused: its text."""
    return case.get("refusal") or (DAILY_WEIR_REFUSAL if refused_before_reading(
        case["files"][RUN_ID + ".lmx"]) else None)


def written(case, ended=None):
    """What the files of a case give the model: ({range key: [values]}, {option: value},
    {file kind/form}), read back from its .lmx and its loading and weather files, as far as
    the run reads them. A case refused at input before its files are read (a daily weir
    course) reads none of them. Where the run's outcome is given (outcome()), a completed run
    reaches all of it, a refused one only the inputs its refusal names, any other nothing."""
    files = case["files"]
    text = files[RUN_ID + ".lmx"]
    if ended == "other":
        return {}, {}, set()
    named = REFUSAL_NAMES.get(refusal_of(case), ()) if ended == "refused" else None
    values = {}
    compounds = [row.split()[0] for row in table_rows(text, "compounds") if row.split()]
    program = keyword_value(text, "CallingProgram")
    for key, r in RANGES.items():
        found = []
        if r.table in TABLES_READ_BY and program not in TABLES_READ_BY[r.table]:
            continue
        if not read_by_run(r, text, files) or (named is not None and key not in named):
            continue
        if not r.table:
            names = ["%s_%s" % (key, c) for c in compounds_read(r, text, compounds)] \
                if r.per_compound else [key]
            found = [to_float(keyword_value(text, name) or "") for name in names]
        else:
            header, columns = TABLE_COLUMNS.get(r.table, (2, None))
            rows = [row.split() for row in table_rows(text, r.table)]
            if columns is None:
                heads = rows[0] if rows else []
                columns = {name: heads.index(name) for name in heads}
            at = columns.get(r.name)
            if at is not None:
                found = [to_float(row[at]) for row in rows[header:] if len(row) > at]
        found = [v for v in found if v is not None]
        if found:
            values[key] = found
    options = {name: keyword_value(text, name) for name in OPTIONS}
    if options.get("OutputDepths") is None and re.search(r"^table\s+OutputDepths", text,
                                                         re.MULTILINE):
        options["OutputDepths"] = "table"
    if named is not None:
        options = {name: value for name, value in options.items() if name in named}
    if refused_before_reading(text) or named is not None:
        return values, options, set()
    return values, options, files_read(files, text)


def files_read(files, text):
    """The file kinds and forms the run reads: the weather where a phase reads it, the
    discharge and greenhouse files, the first file of table Soil and of the soil leaching
    files (the hydrology's), and under variable flow, where the substance phase runs, the
    other files of table Soil and as many soil leaching files as the first names substances."""
    run = phases(text)
    read = {RUN_ID + ".q2l", (keyword_value(text, "FilSOBEK") or "") + ".s2l"}
    if run != {"hydrology"} or keyword_value(text, "CallingProgram") == "Marela":
        read.add((keyword_value(text, "MeteoStation") or "") + ".met")
    soil = [row.strip() for row in table_rows(text, "Soil")]
    leaching = sorted(name for name in files if name.endswith(".k2l"))
    read |= set(soil[:1] + leaching[:1])
    if "substance" in run and keyword_value(text, "OptFloWat") == "Variable":
        m = re.search(r"^\*  Number of substances:\s+(\d+)", files.get(RUN_ID + "_1.k2l", ""),
                      re.MULTILINE)
        read |= set(soil) | {RUN_ID + "_%d.k2l" % k for k in range(
            1, int(m.group(1)) + 1 if m else 1)}
    return {kind + "/" + file_form(body) for name, body in files.items()
            for kind in [name.rsplit(".", 1)[-1]] if name in read and kind in (
                "met", "s2l", "q2l", "m2l", "r2l", "k2l")}


def refused_before_reading(text):
    """Whether the model refuses the case at input, before it reads a file: a weir course
    under daily input, a variable flow through a system of constant type or a water course
    of Marela."""
    system = keyword_value(text, "OptWaterSystemType")
    return (keyword_value(text, "OptInp") == "Daily" and weir_course(text)) or (
        keyword_value(text, "OptFloWat") == "Variable" and (system == "Constant" or (
            system == "WaterCourse" and keyword_value(text, "CallingProgram") == "Marela")))


def file_form(body):
    """hourly, daily or monthly: the step between a file's first two records (weather by the
    fields of its records)."""
    rows = [line.split() for line in body.split("\n") if line.strip() and not
            line.startswith(("*", "#"))]
    if rows and re.fullmatch(r"\d{4}", rows[0][0]):
        return "monthly"
    if rows and len(rows[0]) > 1 and rows[0][1].isdigit():  # station year month day [hour]
        return "hourly" if len(rows[0]) == 13 else "daily"
    moments = [m for m in (parse_day(w) for row in rows[:3] for w in row[:2]) if m]
    if len(moments) > 1 and (moments[1] - moments[0]).total_seconds() < 86400:
        return "hourly"
    return "daily"


def shapes(case, ended=None):
    """The kinds of run that no single input makes, which the case's run reads: two rows of
    table Soil or more, three compounds or more, a daughter that has a daughter, a parent of
    two daughters, a pond of ZENTRO, a constant flow of Marela."""
    text = case["files"][RUN_ID + ".lmx"]
    if ended in ("other", "refused") or refused_before_reading(text):
        return set()
    found = set()
    if len([f for f in files_read(case["files"], text) if f.startswith(("m2l", "r2l"))]) and \
            len(table_rows(text, "Soil")) > 1 and "substance" in phases(text) and \
            keyword_value(text, "OptFloWat") == "Variable":
        found.add("Soil with two rows or more")
    if "substance" in phases(text):
        if len(table_rows(text, "compounds")) > 2:
            found.add("three compounds or more")
        pairs = [row.split() for row in table_rows(text, "FraPrtDauWat")]
        parents = [words[1] for words in pairs if len(words) == 4]
        daughters = {words[3] for words in pairs if len(words) == 4}
        if daughters & set(parents):
            found.add("a daughter's daughter")
        if any(parents.count(name) > 1 for name in parents):
            found.add("a parent of two daughters")
    system = (keyword_value(text, "CallingProgram"), keyword_value(text, "OptWaterSystemType"),
              keyword_value(text, "OptFloWat"))
    if system == ("ZENTRO", "Pond", "Variable"):
        found.add("pond of ZENTRO")
    if system[0] == "Marela" and system[2] == "Constant":
        found.add("constant flow of Marela")
    return found


SHAPES = ("Soil with two rows or more", "three compounds or more", "a daughter's daughter",
          "a parent of two daughters", "pond of ZENTRO", "constant flow of Marela")


OUTCOMES = (("completed", "ran to limnex.ok"), ("refused", "ended on a documented refusal"),
            ("other", "ended otherwise (stopped, time-out or finding)"))


def reach_table(cases, outcomes=None):
    """Lines of the table of what the cases' files give the model: every documented input
    with its count and span, the option values, the file forms and the kinds of run; never
    written ones are marked. Where the runs' outcomes are given ({case number: outcome()}),
    only what the runs reached counts, and the share of each outcome closes the table."""
    values, options, files, kinds = {}, {}, collections.Counter(), collections.Counter()
    for case in cases:
        ended = outcomes.get(case["number"]) if outcomes is not None else None
        held, chosen, read = written(case, ended)
        for key, drawn in held.items():
            values.setdefault(key, []).extend(drawn)
        for name, value in chosen.items():
            if value is not None:
                options[(name, value)] = options.get((name, value), 0) + 1
        files.update(read)
        kinds.update(shapes(case, ended))
    never = "NEVER DRAWN" if outcomes is None else "NEVER REACHED"
    lines = ["%-32s %6s  %-24s %s" % ("input", "draws", "documented", "drawn span")]
    for key, r in RANGES.items():
        drawn = values.get(key, [])
        span = ("%.4g to %.4g" % (min(drawn), max(drawn))) if drawn else never
        lines.append("%-32s %6d  %-24s %s" % (key, len(drawn), "%.4g to %.4g" % (
            r.low, r.high), span))
    for name, known in sorted(OPTIONS.items()):
        for value in known:
            count = options.get((name, value), 0)
            lines.append("%-32s %6d  option%s" % (name + " " + value, count, "" if count else (
                " not drawn: " + OPTIONS_NOT_DRAWN[(name, value)] if (name, value) in
                OPTIONS_NOT_DRAWN else " " + never)))
    rows = sum(bool(table_rows(case["files"][RUN_ID + ".lmx"], "HorizontalProfiles"))
               for case in cases if outcomes is None or outcomes.get(case["number"]) ==
               "completed")
    lines.append("%-32s %6d  table rows%s" % ("HorizontalProfiles", rows, "" if rows else
                                               " " + never))
    for kind in FILE_KINDS:
        lines.append("%-32s %6d  file%s" % (kind, files[kind], "" if files[kind] else (
            " " + FILES_NOT_RUN[kind] if kind in FILES_NOT_RUN else " " + never)))
    for kind in SHAPES:
        lines.append("%-32s %6d  run%s" % (kind, kinds[kind], "" if kinds[kind] else
                                           " " + never))
    only = sum(phases(case["files"][RUN_ID + ".lmx"]) != {"hydrology", "temperature",
                                                           "substance"} for case in cases)
    lines.append("%-32s %6d  runs that read no compound keyword and none of: %s" % (
        "OptHyd or OptTem Only", only, " ".join(
            key for key in not_read_by_only_runs() if not RANGES[key].per_compound)))
    if outcomes is not None:
        for ended, meaning in OUTCOMES:
            count = sum(outcomes.get(case["number"]) == ended for case in cases)
            lines.append("%-32s %6d  cases (%.0f %%) %s" % (
                "outcome " + ended, count, 100.0 * count / max(1, len(cases)), meaning))
    return lines


def unreached(cases, edge=0.1, outcomes=None):
    """The documented inputs, option values, file forms and kinds of run the cases never
    drew (never reached, where the runs' outcomes are given), or whose draws keep away from
    an end of the range (by more than edge of it, on the log scale where the range spans
    decades)."""
    table = reach_table(cases, outcomes)
    missing = [line.split("  ")[0].strip() for line in table[1:] if "NEVER " in line]
    values = {}
    for case in cases:
        ended = outcomes.get(case["number"]) if outcomes is not None else None
        for key, drawn in written(case, ended)[0].items():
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
