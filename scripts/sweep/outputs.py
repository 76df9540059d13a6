"""Reading the files a run writes, one reader per file kind, shared by every judge: .out
(its rows, the positions of its segments, its numbers with the half unit of their last
digit), .sum (its balance, TWA, percentile, exposure and lateral tables), the .xpo files,
.log's event table, the hydrology (.hyd) and temperature (.tem) files and the warnings."""

import datetime
import re

from .lmx import (RUN_ID, half, keyword_number, keyword_value, parse_day, printed, read,
                  scaled, table_rows, to_float)


def fixed_form(text):
    """Whether RealFormat is an f-form: .out then prints absolute decimals."""
    return re.match(r"\s*[fF]", keyword_value(text, "RealFormat") or "") is not None


def out_number(folder):
    """The reader of .out's numbers with the half unit of their last digit, for the
    RealFormat of the run in folder."""
    fixed = fixed_form(read(folder / (RUN_ID + ".lmx")))
    return lambda word: printed(word, fixed)


_OUT_LINES = {}


def read_once(cache, folder, reader):
    """What reader makes of the folder's .out, read once per file as it stands (the judges
    ask for it one after the other)."""
    path = folder / (RUN_ID + ".out")
    stat = path.stat() if path.exists() else None
    key = (str(path), stat and (stat.st_mtime_ns, stat.st_size))
    found = cache.get(key)
    if found is None:
        found = reader(folder)
        if len(cache) > 4:  # the runs of the sweep's jobs, each judged in turn
            cache.clear()
        cache[key] = found
    return found


def out_lines(folder):
    """The lines of .out with every row whole: a row of more than 400 values (segments) goes
    on in records of numbers only, which are joined to the row they continue."""
    return read_once(_OUT_LINES, folder, read_out_lines)


def read_out_lines(folder):
    lines = []
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if lines and words and not line.startswith("*") and \
                all(to_float(w) is not None for w in words):
            lines[-1] += " " + line.strip()
        else:
            lines.append(line)
    return lines


def water_steps(folder):
    """The number of water steps of a finished run, from the steps printed (print_DelTimWat)
    at its print times; None where none were printed."""
    steps = []
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if "DelTimWat" in words:
            value = to_float(words[words.index("DelTimWat") + 1])
            if value:
                steps.append(value)
    if not steps:
        return None
    return sum(1 / s for s in steps) / len(steps)  # steps per day, on average


# The masses and the terms of their balances in .out, per print interval.
WATER_MASS, SEDIMENT_MASS = "AmaWatLay", "AmaSed"


WATER_OUT_TERMS = ("AmaTraWatLay", "AmaVolWatLay", "AmaForWatLay", "AmaSedInWatLay",
                   "AmaSedOutWatLay", "AmaDwnWatLay", "AmaUpsWatLay", "AmaDrfWatLay",
                   "AmaAtmDepWatLay", "AmaDraWatLay", "AmaRnoWatLay")


SEDIMENT_OUT_TERMS = ("AmaTraSed", "AmaForSed", "AmaWatLayInSed", "AmaWatLayOutSed",
                      "AmaDwnSed", "AmaErsSed")


_OUT_ROWS = {}


def read_out(folder):
    """The rows of .out: {(time, name): [values]}; a sediment variable's values of every
    segment printed, in order, without the segment that leads each of its rows."""
    return read_once(_OUT_ROWS, folder, read_out_rows)


def read_out_rows(folder):
    found = {}
    number = out_number(folder)
    for line in out_lines(folder):
        words = line.split()
        if len(words) >= 4 and not line.startswith("*") and re.match(r"[A-Za-z]", words[2]):
            values = [number(w) for w in words[3:]]
            if words[2].partition("_")[0] in SEDIMENT_LAYERS and re.fullmatch(r"\d+", words[3]):
                found.setdefault((words[1], words[2]), []).extend(values[1:])
            else:
                found[(words[1], words[2])] = values
    return found


_OUT_VALUES = {}


def out_values(folder):
    """The data rows of .out: {(date text, name, compound or "", segment or None): values};
    the sediment's rows carry the segment before their values."""
    return read_once(_OUT_VALUES, folder, read_out_values)


def read_out_values(folder):
    found = {}
    number = out_number(folder)
    for line in out_lines(folder):
        words = line.split()
        if len(words) < 4 or line.startswith("*") or not re.match(r"[A-Za-z]", words[2]):
            continue
        name, _, compound = words[2].partition("_")
        rest = words[3:]
        segment = None
        if name in SEDIMENT_LAYERS and re.fullmatch(r"\d+", rest[0]):
            segment, rest = int(rest[0]), rest[1:]
        found[(words[1], name, compound, segment)] = [number(w) for w in rest]
    return found


# Variables printed per sediment layer, after their segment.
SEDIMENT_LAYERS = ("ConSysSed", "ConLiqSed", "CntSorSed")


# Half the print interval: a row of .out is dated in its middle and holds the state at its end.
HALF_INTERVAL = {"Hour": datetime.timedelta(minutes=30), "Day": datetime.timedelta(hours=12)}


def print_seconds(text):
    """The print interval (s) where it is one length throughout: an hour, a day, or a whole
    number of days (Other, Automatic); None for calendar intervals."""
    option = keyword_value(text, "OptDelTimPrn")
    if option in ("Hour", "Day"):
        return {"Hour": 3600.0, "Day": 86400.0}[option]
    if option == "Other":
        days = to_float(keyword_value(text, "DelTimPrn") or "")
    elif option == "Automatic":
        start, end = (parse_day(keyword_value(text, k) or "") for k in ("TimStart", "TimEnd"))
        days = None if start is None or end is None else max(1, int((end - start).days / 1000))
    else:
        return None
    return days * 86400.0 if days and abs(days - round(days)) < 1e-9 else None


def state_moment(date, start, half_interval):
    """The moment whose state a row of .out dated date holds: the start for the row of the
    start, else the end of the print interval it is dated in the middle of."""
    moment = parse_day(date)
    if moment is None:
        return None
    return moment if moment == start else moment + half_interval


def hyd_records(folder):
    """The records of a weir reach's hydrology file: {moment: (upstream inflow, crest
    discharge, depth at the weir)}, as printed."""
    found = {}
    for line in read(folder / (RUN_ID + ".hyd")).split("\n"):
        words = line.split()
        if len(words) == 5 and not line.startswith("*"):
            moment, values = parse_day(words[1]), [printed(w) for w in words[2:]]
            if moment is not None and None not in values:
                found[moment] = values
    return found


def hyd_course_records(folder, count):
    """The records of a hydrology file that holds count values a record after its time and
    date (a course of ZENTRO: the discharges across its NumSeg + 1 boundaries and the depth),
    a record of more than 99 values going on in lines of numbers only: {moment: values}."""
    found, moment, values = {}, None, []
    for line in read(folder / (RUN_ID + ".hyd")).split("\n"):
        words = line.split()
        if not words or line.startswith("*"):
            continue
        if len(words) > 1 and parse_day(words[1]) is not None:
            moment, values = parse_day(words[1]), [printed(w) for w in words[2:]]
        elif moment is not None:
            values += [printed(w) for w in words]
        if moment is not None and len(values) >= count:
            if None not in values[:count]:
                found[moment] = values[:count]
            moment, values = None, []
    return found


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


def course_records(folder, text):
    """The state of a water course under a variable flow as its hydrology file's records give
    it, per record's moment: (discharges across boundaries 0 to NumSeg, depth of each segment),
    each value with its rounding as (value, half unit). A weir reach (VELMOR, SORAM) records
    the upstream inflow, the crest discharge and the depth at the weir: the discharge varies
    linearly along the reach, the water surface is level (a segment lies the bottom's rise
    over its distance to the weir below it). A course of ZENTRO records every boundary's
    discharge and one depth, every segment's, and so does a pond (its inflow and outflow; a
    pond of Marela its seepage and weather after them). (length, segments, {moment: state}) or
    None."""
    reach = weir_reach(text)
    if reach is not None:
        length, segments, weir, slope = reach
        step = length / segments
        found = {}
        for moment, (up, crest, depth) in hyd_records(folder).items():
            flows = [(up + i * step / weir * (crest - up), (1 - i * step / weir) * half(up) +
                      i * step / weir * half(crest)) for i in range(segments + 1)]
            depths = [(depth - slope * (weir - (i - 0.5) * step), half(depth))
                      for i in range(1, segments + 1)]
            found[moment] = (flows, depths)
        return length, segments, found
    kind = keyword_value(text, "OptWaterSystemType")
    if keyword_value(text, "OptFloWat") != "Variable" or not (
            kind == "Pond" or kind == "WaterCourse" and keyword_value(
                text, "CallingProgram") == "ZENTRO"):
        return None
    rows = table_rows(text, "WaterBody", 2)
    words = rows[0].split() if len(rows) == 1 else []
    if len(words) < 2 or None in (to_float(words[0]), to_float(words[1])):
        return None
    length, segments = to_float(words[0]), int(to_float(words[1]))
    found = {}
    for moment, values in hyd_course_records(folder, segments + 2).items():
        found[moment] = ([(q, half(q)) for q in values[:-1]],
                         [(values[-1], half(values[-1]))] * segments)
    return length, segments, found


# The columns of a record of the temperature file after its time and date.
TEM_COLUMNS = ("TemWat AvgDepWat FleRadShoDow FleRadShoDowSed FleRadShoUpw FleRadLonDow "
               "FleRadLonUpw SensHeaFlxAirWat VapHeaFlxAirWat SensHeaFlxWatSed "
               "HeaFlxPrc").split()


def tem_records(folder):
    """The records of the temperature file: [(moment, [values as printed])], TemWat first."""
    found = []
    for line in read(folder / (RUN_ID + ".tem")).split("\n"):
        words = line.split()
        if len(words) > 2 and not line.startswith("*"):
            moment = parse_day(words[1])
            values = [printed(w) for w in words[2:]]
            if moment is not None and None not in values:
                found.append((moment, values))
    return found


def positive_scheme(folder):
    """Whether the water's scheme stayed positive: where the model warns it is not ("Positivity
    condition ... not fulfilled", segments too long for the flow), a segment's concentration
    may swing between its neighbours' within a print hour (seed 9707 case 32: an hour's mean
    above both its ends by a quarter; seed 11 case 14: alternate segments at zero)."""
    return "Positivity condition" not in read(folder / (RUN_ID + ".WRN"))


def out_concentrations(folder, compound):
    """ConLiqWatNLAvg of the compound in .out (ug/L, as the .xpo prints it): {moment: value}."""
    found = {}
    label = "ConLiqWatNLAvg_" + compound
    number = out_number(folder)
    for line in read(folder / (RUN_ID + ".out")).split("\n"):
        words = line.split()
        if len(words) == 4 and words[2] == label:
            moment, value = parse_day(words[1]), number(words[3])
            if moment is not None and value is not None:
                found[moment] = scaled(value, 1000)
    return found


def report_block(folder, title):
    """The lines of the report block of .sum whose head names the title, between its head and
    its end."""
    block = False
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        if "LIMNEX REPORT: " + title in line:
            block = not line.startswith("* End")
        elif block:
            yield line


def exposure_tables(folder):
    """The tables of the exposure block: {(kind, compound): [(label, value text, date text,
    day ordinal text)]}, kind "annual", "PECsw", "TWAECsw", "PECsed" or "TWAECsed"; a dash row
    holds None for value, date and ordinal."""
    found, key = {}, None
    titles = ((r"Annual maximum exposure concentrations in water layer of substance: (\S+)",
               "annual"), (r"PEC in water layer of substance: (\S+)", "PECsw"),
              (r"Maximum Time Weighted Averaged Exposure Concentrations substance: (\S+)",
               "TWAECsw"), (r"PEC in sediment of substance: (\S+)", "PECsed"),
              (r"Maximum Time Weighted Averaged Exposure Content substance: (\S+)", "TWAECsed"))
    for line in report_block(folder, "Exposure in Waterbody"):
        if line.startswith("* Table:"):
            key = next(((kind, m.group(1)) for pattern, kind in titles
                        for m in [re.search(pattern, line)] if m), ("unknown", line))
            found.setdefault(key, [])
            continue
        if not key or line.startswith("*") or not line.strip():
            continue
        m = re.match(r"(\d{4}|Global max|\(incl\. suspend\.solids|PECsw_2 days|\w+)\s+(.*)$",
                     line.strip())
        if not m:
            continue
        label, rest = m.groups()
        words = rest.rstrip(")").split()
        if words and words[0] == "-":
            found[key].append((label, None, None, None))
        elif len(words) >= 3:
            value = " ".join(words[:-2])
            found[key].append((label, value, words[-2], words[-1]))
        elif label.startswith("PECsw") and words == ["-", "-"]:
            found[key].append((label, None, None, None))
    return found


def out_positions(folder):
    """The centres (m) of the segments whose values .out's rows print, in their order (the
    line "X" that opens the rows); [] where it prints none."""
    for line in out_lines(folder):
        words = line.split()
        if len(words) >= 2 and words[1] == "X":
            return [printed(w) for w in words[2:]]
    return []


def printed_segments(folder, text, length, segments):
    """The numbers (from 1) of the segments whose values .out's rows print, in their order:
    every segment under OptOutputDistances All, else those whose centres the line "X" lists;
    None where a centre is none of theirs."""
    if keyword_value(text, "OptOutputDistances") == "All":
        return list(range(1, segments + 1))
    step = length / segments
    found = []
    for x in out_positions(folder):
        i = int(round(x / step + 0.5))
        if not 1 <= i <= segments or abs(x - (i - 0.5) * step) > 1.01 * half(x) + 1e-9 * length:
            return None
        found.append(i)
    return found


def exposure_column(folder):
    """Which of .out's printed segments is the exposure segment (the one the block names,
    "In segment from A to B m"), as an index into a row's values, or None where .out prints
    no distance within it (OptOutputDistances may leave it out)."""
    bounds = re.search(r"In segment from\s+(\S+)\s+to\s+(\S+)\s+m",
                       read(folder / (RUN_ID + ".sum")))
    distances = out_positions(folder)
    if bounds is None or not distances or None in distances:
        return None
    low, high = float(bounds.group(1)), float(bounds.group(2))
    inside = [k for k, x in enumerate(distances) if low - 5e-3 <= x <= high + 5e-3]
    return inside[-1] if inside else None


def out_series(folder, label):
    """The exposure segment's values of a per-segment variable of .out: [(date text, moment,
    value)] in file order; none where .out does not print that segment."""
    found = []
    column = exposure_column(folder)
    if column is None:
        return found
    number = out_number(folder)
    for line in out_lines(folder):
        words = line.split()
        if len(words) >= 4 and words[2] == label and len(words) > 3 + column:
            moment, value = parse_day(words[1]), number(words[3 + column])
            if moment is not None and value is not None:
                found.append((words[1], moment, value))
    return found


def print_intervals(series, start, run_end):
    """The print intervals of a mean .out prints (a row dated in the middle of its interval,
    which starts where the one before ends): [(start, end, mean)] from the start to the run's
    end, each a whole number of hours, or None where the rows do not cover the run so."""
    found, begin = [], start
    for _, middle, value in series:
        if middle <= begin:
            continue
        end = begin + 2 * (middle - begin)
        hours = (end - begin).total_seconds() / 3600
        if abs(hours - round(hours)) > 1e-6 or end > run_end:
            return None
        found.append((begin, end, value))
        begin = end
    return found if found and begin == run_end else None


def lateral_table(folder):
    """The rows of the table of maximum hourly lateral entries of .sum: [(year, type or None,
    "Water" or the compound, value text, unit, date text)]."""
    lines = read(folder / (RUN_ID + ".sum")).split("\n")
    first = next((k for k, line in enumerate(lines)
                  if "Maximum hourly fluxes from lateral entries" in line), None)
    if first is None:
        return None
    found = []
    for line in lines[first + 1:]:
        if not line.strip():
            break
        m = re.match(r"\s+(\d{4})\s+(?:(Drainage|Runoff|Erosion)\s+)?(\S+)\s+(< 1e-6|\S+)\s+"
                     r"(\S+)\s+(\S+)\s*$", line)
        if m:
            found.append(m.groups())
    return found


def sum_twa_rows(folder):
    """The rows of the block of maximum TWAs in .sum: per compound its (name, period, date,
    value text) rows."""
    compound, found = 0, {}
    for line in report_block(folder, "Time weighted average exposure"):
        if line.startswith("* Results for substance"):
            compound += 1
            continue
        words = line.split()
        if compound and len(words) >= 4 and to_float(words[1]) is not None and not \
                line.startswith("*"):
            found.setdefault(compound, []).append((words[0], words[1], words[2],
                                                   " ".join(words[3:])))
    return found


WATER_TERMS = ("DelAma", "AmaIni", "AmaDrf", "AmaAtmDep", "AmaDra", "AmaRnO", "AmaSedIn",
               "AmaSedOut", "AmaDwn", "AmaUps", "AmaTra", "AmaFor", "AmaVol")


SEDIMENT_TERMS = ("DelAmaSed", "AmaIniSed", "AmaErs", "AmaWatIn", "AmaWatOut", "AmaDwnSed",
                  "AmaTraSed", "AmaForSed")


MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


# The columns of the sediment tables, named as the annual head names them (the monthly head
# says AmaTra and AmaFor).
SEDIMENT_COLUMNS = SEDIMENT_TERMS


def balance_tables(folder):
    """The mass balance tables of .sum: {(period, kind, compound): [(label, {term: value})]},
    period "Monthly" or "Annual", kind "water" or "sediment", the label (year, month) or
    (year, None); each value with the half unit of its last digit, one printed as asterisks
    None."""
    found, key, heads = {}, None, None
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        m = re.match(r"\* (Monthly|Annual) mass balance terms \(g\) in (water|sediment) .*"
                     r"for compound:\s+(\S+)", line)
        if m:
            key, heads = m.groups(), None
            found.setdefault(key, [])
            continue
        if "LIMNEX REPORT" in line or line.startswith("* Table"):
            key = None
        if key and heads is None and line.startswith("* Year"):
            heads = line.split()[3 if key[0] == "Monthly" else 2:]
            if key[1] == "sediment":
                heads = list(SEDIMENT_COLUMNS[:len(heads)])
            continue
        words = line.split()
        monthly = key and key[0] == "Monthly"
        if key and heads and words and re.fullmatch(r"\d{4}", words[0]) and (
                not monthly or len(words) > 1 and words[1] in MONTHS) and \
                len(words) - (2 if monthly else 1) == len(heads):
            values = [printed(w) for w in words[2 if monthly else 1:]]
            label = (int(words[0]), MONTHS.index(words[1]) + 1 if monthly else None)
            found[key].append((label, dict(zip(heads, values))))
        elif key and heads and line.strip() and not line.startswith("*") and words and \
                not words[0].startswith("-"):
            key = None
    return found


def start_masses(folder):
    """The masses at the run's start as .sum's balances book them: {(kind, compound): the
    first row's AmaIni (water) or AmaIniSed (sediment)}, from the monthly table where .sum
    prints one, else the annual."""
    found = {}
    for (period, kind, compound), rows in sorted(balance_tables(folder).items(),
                                                 key=lambda item: item[0][0] != "Monthly"):
        if rows and (kind, compound) not in found:
            value = rows[0][1].get("AmaIni" if kind == "water" else "AmaIniSed")
            if value is not None:
                found[(kind, compound)] = value
    return found


def annual_balances(folder):
    """The rows of the annual mass balance tables of .sum: per (kind, compound) the rows of
    (year, {term: value}), kind "water" or "sediment"."""
    return {(kind, compound): [(str(label[0]), terms) for label, terms in rows]
            for (period, kind, compound), rows in balance_tables(folder).items()
            if period == "Annual"}


def percentile_rows(folder):
    """The ranking and the percentile summary of .sum: (ranking rows (rank, percent text,
    value text, year), summary rows (period, date, value text), the result line's value text,
    the project summary's value text, and a pond's totals at its peaks (the text after each
    summary row's value, or None)), per compound in order."""
    found, part, current = [], None, None
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        words = line.split()
        if line.startswith("* Rank"):
            current = {"ranks": [], "periods": [], "result": None, "summary": None}
            found.append(current)
            part = "ranks"
            continue
        if line.startswith("* Percentile summary for substance"):
            index = sum(1 for f in found if f["periods"] or f.get("seen"))
            current = found[index] if index < len(found) else None
            if current is not None:
                current["seen"] = True
            part = "periods"
            continue
        m = re.match(r"\* The .*(?:percentile peak concentration of \S+ is|percentile is)\s+"
                     r"(< 1e-6|\S+) ug/L", line)
        if m and current is not None:
            current["result"] = m.group(1)
            continue
        m = re.match(r"\* Result_(\S+)\s+(< 1e-6|\S+)\s+ug/L", line)
        if m:
            for f in found:
                if f["summary"] is None:
                    f["summary"] = m.group(2)
                    break
            continue
        if line.startswith("*") or not words or current is None:
            continue
        if part == "ranks" and len(words) >= 5 and words[0].isdigit():
            current["ranks"].append((int(words[0]), words[2], " ".join(words[3:-1]), words[-1]))
        elif part == "periods" and len(words) >= 3 and words[0].isdigit():
            # A pond's row (Marela) prints the peak and, after it, the system's total at it.
            current["periods"].append((int(words[0]), words[1], words[2]))
            current.setdefault("totals", []).append(words[3] if len(words) > 3 else None)
    return found


def volume_tables(folder):
    """The water balance tables of .sum (m3): {period: [(label, [values])]}."""
    found, period = {}, None
    for line in read(folder / (RUN_ID + ".sum")).split("\n"):
        m = re.match(r"\* (Monthly|Annual) water balance terms \(m3\)", line)
        if m:
            period = m.group(1)
            found[period] = []
            continue
        words = line.split()
        if period and words and re.fullmatch(r"\d{4}", words[0]) and "BalWatLay" in words:
            at = words.index("BalWatLay")
            month = MONTHS.index(words[1]) + 1 if at == 2 and words[1] in MONTHS else None
            found[period].append(((int(words[0]), month), [to_float(w) for w in words[at + 1:]]))
        elif period and line.strip() and not line.startswith("*"):
            period = None
    return found


def read_xpo(path):
    """(periods of the targets from the head line, rows of (time, date, values)), each value
    with the half unit of its last digit."""
    heads, rows = [], []
    for line in read(path).split("\n"):
        words = line.split()
        if line.startswith("*Time"):
            heads = words[3:]
        elif words and not line.startswith("*") and to_float(words[0]) is not None:
            rows.append((to_float(words[0]), words[1], [printed(w) for w in words[2:]]))
    return heads, rows


def xpo_files(folder):
    """The exposure files of a run in the order of their compounds (run1_1.xpo, run1_2.xpo ...)."""
    found = []
    for path in folder.glob(RUN_ID + "_*.xpo"):
        number = path.stem[len(RUN_ID) + 1:]
        if number.isdigit():
            found.append((int(number), path))
    return [path for _, path in sorted(found)]


def target_year(path):
    """The target year the head line of an .xpo names, or None."""
    words = read(path).split("\n", 1)[0].split()
    return int(words[-1]) if words and words[-1].isdigit() else None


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



class SedimentProfile:
    """The sediment's layers as a run built them: per layer from the top its thickness (m,
    each horizon of table SedimentProfile divided into equal layers, summed as the model sums
    them) and its porosity, dry bulk density (kg.m-3), organic matter (kg.kg-1) and initial
    content (mg.kg-1) from the input's tables (SedimentProperties, CntSysSedIni: at the
    layer's node, linear in depth between the rows about it, or by its horizon), the porosity
    computed from the others under OptSedProperties Calculate; the layers .out prints (the
    log listing's "Yes", in order) and the number of top layers that form the target layer
    (ThiLayTgt on a boundary within 1e-9 m)."""

    def __init__(self, thickness, properties, printed, target):
        self.thickness, self.printed, self.target = thickness, printed, target
        self.theta = properties.get("ThetaSat")
        self.rho = properties.get("Rho")
        self.om = properties.get("CntOm")
        self.initial = properties.get("CntSysSedIni")


# Densities (g.m-3) of organic and of mineral matter, from which a calculated porosity follows.
RHO_OM, RHO_MINERAL = 1.4e6, 2.65e6


def layer_table(text, name):
    """(mode, column names, rows of numbers) of a sediment table of the input: a property
    table has a line of column names and one of units before its rows, a single-column table
    (CntSysSedIni) its unit in its head line."""
    m = re.search(r"^table\s+(interpolate|horizon)\s+%s\b([^\n]*)\n(.*?)^end_table" % name,
                  text, re.MULTILINE | re.DOTALL)
    if not m:
        return None
    lines = [line for line in m.group(3).split("\n") if line.strip()]
    names = None
    if not m.group(2).strip():
        names, lines = lines[0].split(), lines[2:]
    rows = [[to_float(w) for w in line.replace(",", " ").split()] for line in lines]
    return m.group(1), names, rows


def layer_values(table, column, nodes, horizons):
    """The values of a column of a sediment table per layer: at each layer's node (depth m,
    below the surface) linear between the rows about it, the first or the last row's beyond
    them; by mode horizon the first row of the layer's horizon."""
    mode, _, rows = table
    found = []
    for node, horizon in zip(nodes, horizons):
        if mode == "horizon":
            row = next((r for r in rows if r[0] is not None and int(r[0]) == horizon), None)
            if row is None or len(row) <= column or row[column] is None:
                return None
            found.append(row[column])
            continue
        points = [(r[0], r[column]) for r in rows if len(r) > column]
        if not points or None in [v for p in points for v in p]:
            return None
        if node <= points[0][0]:
            found.append(points[0][1])
        elif node >= points[-1][0]:
            found.append(points[-1][1])
        else:
            k = next(j for j in range(1, len(points)) if node <= points[j][0])
            (x0, y0), (x1, y1) = points[k - 1], points[k]
            found.append(y0 + (y1 - y0) * (node - x0) / (x1 - x0) if x1 != x0 else y1)
    return found


def sediment_profile(folder):
    """The run's SedimentProfile, or None where its input lacks a part of it."""
    text = read(folder / (RUN_ID + ".lmx"))
    thickness, horizons = [], []
    for number, row in enumerate(table_rows(text, "SedimentProfile", 2), 1):
        words = row.replace(",", " ").split()
        hor, layers = (to_float(words[0]), to_float(words[1])) if len(words) >= 2 else (
            None, None)
        if hor is None or layers is None:
            return None
        if int(layers) > 0:
            thickness += [hor / int(layers)] * int(layers)
            horizons += [number] * int(layers)
    if not thickness:
        return None
    nodes, bottom = [], 0.0
    for h in thickness:
        nodes.append(bottom + 0.5 * h)
        bottom += h
    properties = {}
    table = layer_table(text, "SedimentProperties")
    if table is not None and table[1]:
        for name in ("Rho", "CntOm", "ThetaSat"):
            if name in table[1][1:]:
                properties[name] = layer_values(table, table[1].index(name), nodes, horizons)
    if keyword_value(text, "OptSedProperties") == "Calculate" and properties.get("Rho") and \
            properties.get("CntOm"):
        properties["ThetaSat"] = [1 - r * 1000 / RHO_OM * om - (1 - om) * r * 1000 / RHO_MINERAL
                                  for r, om in zip(properties["Rho"], properties["CntOm"])]
    initial = layer_table(text, "CntSysSedIni")
    if initial is not None:
        properties["CntSysSedIni"] = layer_values(initial, 1, nodes, horizons) if \
            initial[2] else [0.0] * len(thickness)
        if initial[0] == "horizon" and initial[2]:
            # The last row of a horizon gives its value in the single-column table.
            properties["CntSysSedIni"] = [next((r[1] for r in reversed(initial[2]) if r[0]
                                                is not None and int(r[0]) == h), None)
                                          for h in horizons]
    if any(v is None or None in v for v in properties.values()):
        return None
    shown, listing = [], False
    for line in read(folder / (RUN_ID + ".log")).split("\n"):
        if line.startswith("Sediment Profile:"):
            listing = True
            continue
        words = line.split()
        if listing and words and words[0].isdigit() and words[-1] in ("Yes", "No"):
            if words[-1] == "Yes":
                shown.append(int(words[0]) - 1)
        elif listing and words and words[0].startswith("Waterbody"):
            break
    target_depth = to_float(keyword_value(text, "ThiLayTgt") or "")
    target, bottom = None, 0.0
    for k, h in enumerate(thickness):
        bottom += h
        if target is None and target_depth is not None and abs(bottom - target_depth) < 1e-9:
            target = k + 1
    return SedimentProfile(thickness, properties, shown, target)
