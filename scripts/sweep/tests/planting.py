"""Fixed small runs of the built LIMNEX_M, the families of numbers their output files print,
and one planted change per family (or several) that the judge must flag.

The families are read from the files themselves: each label of .out, each .xpo file's
concentrations, TWAs and rows, each table and block of .sum, the event table of .log. A family
the files print that no rule below plants in is named by families_without_rules."""

import datetime
import re
import shutil
from pathlib import Path

from sweep.draw import EXAMPLES
from sweep.judge_exposure import exposure_tables
from sweep.lmx import RUN_ID, day_stamp, hour_stamp, set_keyword, set_table

# The substance's variables of .out and the hydrology's judged, all printed every hour.
PRINTED = ("ConSysWatLay ConLiqWatLay ConLiqWatNLAvg ConLiqWatLayCur CntSorMph CntSorSusSol "
           "ConSysSed ConLiqSed CntSorSed CntSedTgt ConLiqSedTgt CntSorSedTgt AmaWatLay "
           "AmaLiqWatLay AmaSorSusSol AmaSorMph AmaSed AmaLiqSed AmaSorSed AmaTraWatLay "
           "AmaVolWatLay AmaForWatLay AmaSedInWatLay AmaSedOutWatLay AmaDwnWatLay AmaUpsWatLay "
           "AmaDrfWatLay AmaAtmDepWatLay AmaDraWatLay AmaRnoWatLay AmaErrWatLay AmaTraSed "
           "AmaForSed AmaWatLayInSed AmaWatLayOutSed AmaDwnSed AmaErsSed AmaErrSed DepWat QBou "
           "TemWat VelWatFlw FleRadShoUpw").split()


def weather(first, last):
    """A daily weather file of the example station from first to last (dates)."""
    rows = ["* Daily weather drawn for the planted-fault runs",
            "* Station Year Month Day Radiation TemAir Humidity CloudCover Wind AirPressure "
            "Precipitation Evaporation"]
    day = first
    while day <= last:
        rows.append("Westland %d %d %d 3120 5.1 0.85 0.6 3.5 101.3 %.1f 0.3" % (
            day.year, day.month, day.day, 2.0 if day.day % 3 else 0.0))
        day += datetime.timedelta(days=1)
    return "\n".join(rows) + "\n"


def case_files(program, days, real="e14.6"):
    """The example of a SORAM (or ZENTRO) ditch under a constant flow from 30-Dec-1999 for
    days, two drifts, three targets, linear sorption with macrophytes, every variable printed
    every hour with six digits (or as real says), percentiles and exposure reports."""
    text = (EXAMPLES / "example.lmx").read_text()
    start = datetime.datetime(1999, 12, 30)
    for keyword, value in (("TimStart", day_stamp(start)),
                           ("TimEnd", day_stamp(start + datetime.timedelta(days=days - 1))),
                           ("OptDelTimPrn", "Hour"), ("PercentileReport", "Yes"),
                           ("ExposureReport", "Yes"), ("TargetPercentile", "90"),
                           ("StaTimPrdTgt", "01-Jan"), ("EndTimPrdTgt", "31-Dec"),
                           ("ConSysWatIni", "0.001"), ("ExpFreSusSol_Sub", "1.0"),
                           ("ExpFreSed_Sub", "1.0"), ("CofSorMph_Sub", "50"),
                           ("AmaMphWatLay", "5"), ("CallingProgram", program),
                           ("RealFormat", real)):
        text = set_keyword(text, keyword, value)
    for name in PRINTED:
        text = set_keyword(text, "print_" + name, "Yes")
    text = set_table(text, "Loadings", ["31-Dec-1999-05h00 Drift 100 0 100",
                                        "01-Jan-2000-10h00 Drift 50 20 60"])
    text = set_table(text, "Targets", ["Fish 1 01-Jan 31-Dec", "Alg 0.5 15-Dec 15-Jan",
                                       "Dap 2 01-Jan 31-Dec"])
    if program == "ZENTRO":
        text = set_table(text, "WaterBody", [
            "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer", "(m) (-) (m) (-) (m)",
            "100 4 1.0 1.0 0.3"])
        text = set_keyword(text, "ApplicationScheme", "Scheme1")
    return {RUN_ID + ".lmx": text,
            "Westland.met": weather(start - datetime.timedelta(days=31),
                                    start + datetime.timedelta(days=days + 31))}


def drainage_files():
    """A VELMOR ditch under a variable flow fed by a drainage file (MACRO) of four days across
    the year end, its drainage water changing every hour and its substance from the second
    day on; one application, its deposition from table Loadings."""
    files = case_files("VELMOR", 4)
    text = files[RUN_ID + ".lmx"]
    for keyword, value in (("OptFloWat", "Variable"), ("OptLoa", "MACRO"), ("WidFldDra", "10"),
                           ("ExposureReport", "No"), ("FraAtmDepCum24h", "0.5"),
                           ("RatInfDir", "0.3")):
        text = set_keyword(text, keyword, value)
    text = set_table(text, "Soil", ["drain.m2l"])
    text = set_table(text, "WaterBody", ["Len NumSeg WidWatSys SloSidWatSys DepWatDefPer "
                                         "DepWatSysBot", "(m) (-) (m) (-) (m) (m)",
                                         "100 4 1.0 1.0 0.05 0.05"])
    files[RUN_ID + ".lmx"] = set_table(text, "Loadings", ["31-Dec-1999 Drain 20 0 100"])
    start = datetime.datetime(1999, 12, 30)
    rows = ["* Drainage drawn for the planted-fault runs", "*   Compound : Sub", "#NumApp  1",
            "* No  Date  Mass", "#App 1 31-Dec-1999 0.8"]
    for k in range(1, 4 * 24 + 1):
        water = 0.05 + 0.01 * (k % 7)
        mass = 0.0 if k < 30 else 0.002 * ((k * 37) % 11) / (1 + k % 5)
        rows.append("%s %.6g %.6g" % (hour_stamp(start + datetime.timedelta(hours=k)), water,
                                      mass))
    files["drain.m2l"] = "\n".join(rows) + "\n"
    return files


def leaching_files():
    """The ditch of drainage_files fed by a soil leaching file (KORVA) instead: its water
    changing every hour, its substance in the drainage from the second day on."""
    files = drainage_files()
    del files["drain.m2l"]
    text = set_keyword(files[RUN_ID + ".lmx"], "OptLoa", "KORVA")
    files[RUN_ID + ".lmx"] = set_table(set_table(text, "Loadings", []), "Soil", [])
    start = datetime.datetime(1999, 12, 30)
    rows = ["* Soil leaching drawn for the planted-fault runs", "*  Number of substances:   1",
            "*  NumApp    0", "* No   Date         Mass (kg.ha-1)  Crop cover (-)",
            "* Drain flux and concentration data for substance Sub",
            "* Time Date Q1 Q2 Q3 (m.d-1) ConRun ConMic ConByp (kg.m-3)"]
    for k in range(1, 4 * 24 + 1):
        q = (0.001 * (k % 5), 0.0021 + 0.001 * (k % 7), 0.0005 * (k % 3))
        mic = 0.0 if k < 30 else 1e-5 * ((k * 37) % 11) / (1 + k % 5)
        rows.append("%.4f %s %.6g %.6g %.6g 2e-05 %.6g 3e-05" % (
            k / 24, hour_stamp(start + datetime.timedelta(hours=k)), q[0], q[1], q[2], mic))
    files[RUN_ID + "_1.k2l"] = "\n".join(rows) + "\n"
    return files


# The fixed runs: a SORAM ditch across the year end (monthly and annual rows, two years of
# percentiles, TWAs reaching before the start), the same printed with fixed decimals, a
# ZENTRO ditch of eleven days (its exposure block, whose PECs after the global maximum all
# lie within the run or after it by more than two days) and a VELMOR ditch fed by drainage
# or by soil leaching.
CASES = {"soram": lambda: case_files("SORAM", 4), "zentro": lambda: case_files("ZENTRO", 11),
         "soram_fixed": lambda: case_files("SORAM", 4, "f13.7"), "drainage": drainage_files,
         "leaching": leaching_files}
# The families a case plants in, where not all it prints: the drainage case stands for its
# loading file's events, lateral entries and applications, the hydrology of its weir reach, the
# current concentrations its uneven segments weigh into the stretch's average, the system
# concentration its macrophytes hold at the start-up perimeter and the .xpo files of a water
# fed by ramped lateral fluxes. The leaching case's sediment terms, a planted change at the
# last digit .sum prints, are left out.
PLANTED_ONLY = {"drainage": ("log events", "sum lateral entries", "sum applications",
                             "out VelWatFlw", "out DepWat", "out QBou", "out ConLiqWatLayCur",
                             "out ConSysWatLay", "xpo"),
                "leaching": ("sum lateral entries", "out DepWat", "out QBou",
                             "out ConLiqWatLayCur", "out ConSysWatLay")}


def planted_families(name, folder):
    """The families of a finished fixed run to plant in."""
    return sorted(f for f in families(folder) if name not in PLANTED_ONLY or
                  f.startswith(PLANTED_ONLY[name]))


def families(folder):
    """The families of printed numbers of a finished run, from its files."""
    found = set()
    for line in (folder / (RUN_ID + ".out")).read_text(errors="replace").split("\n"):
        words = line.split()
        if len(words) >= 4 and not line.startswith("*") and re.match(r"[A-Za-z]", words[2]):
            found.add("out " + words[2].split("_")[0])
    for path in sorted(folder.glob(RUN_ID + "_*.xpo")):
        found |= {"xpo concentrations", "xpo TWAs", "xpo rows"}
    summary = (folder / (RUN_ID + ".sum")).read_text(errors="replace")
    blocks = (("Monthly mass balance terms (g) in water", "sum monthly water balance"),
              ("Monthly mass balance terms (g) in sediment", "sum monthly sediment balance"),
              ("Annual mass balance terms (g) in water", "sum annual water balance"),
              ("Annual mass balance terms (g) in sediment", "sum annual sediment balance"),
              ("Monthly water balance terms (m3)", "sum monthly water volumes"),
              ("Annual water balance terms (m3)", "sum annual water volumes"),
              ("Concentration summary per summary period", "sum ranking"),
              ("LIMNEX REPORT: Target percentiles water layer", "sum percentiles"),
              ("LIMNEX REPORT: Time weighted average exposure", "sum maximum TWAs"),
              ("LIMNEX REPORT: Project_Summary", "sum project summary"),
              ("Maximum hourly fluxes from lateral entries", "sum lateral entries"),
              ("Application pattern and deposition by drift", "sum applications"),
              ("Summary for the following substances", "sum substance properties"),
              ("* Simulation Period", "sum header"))
    for text, family in blocks:
        if text in summary:
            found.add(family)
    known = ("Key to the table", "Mass balance of substance", "Water balance of the waterbody")
    for line in summary.split("\n"):
        if line.startswith("* Table") and not any(k in line for k in known) and \
                "exposure" not in line.lower() and "PEC in" not in line:
            found.add("sum table " + line[2:].strip())
    for kind, _ in exposure_tables(folder):
        found.add("sum exposure " + kind)
    if "Event table :" in (folder / (RUN_ID + ".log")).read_text(errors="replace"):
        found.add("log events")
    if re.search(r"^\s+\d{4}\s+(Drainage|Runoff|Erosion)\s", summary, re.MULTILINE):
        found.add("sum lateral entries of " + (
            "soil leaching" if "Simulated by: KORVA" in summary else "substance"))
    if re.search(r"^\* Appl\.No.*\n\s+\d+\s+\S+\s+\d", summary, re.MULTILINE):
        found.add("sum applications from a file")
    tem = folder / (RUN_ID + ".tem")
    if tem.exists() and any(len(line.split()) == 13 for line in tem.read_text().split("\n")
                            if not line.startswith("*")):
        found.add("tem radiation")
    return found


def edit(path, pick, change, where=0.5):
    """Change one line of the file: of the lines pick accepts, the one at the fraction where;
    change takes the line's words and gives the line. Whether a line was changed."""
    lines = path.read_text(errors="replace").split("\n")
    chosen = [k for k, line in enumerate(lines) if pick(line)]
    if not chosen:
        return False
    k = chosen[min(len(chosen) - 1, int(where * len(chosen)))]
    changed = change(lines[k].split())
    if changed is None:
        del lines[k]
    else:
        lines[k] = changed
    path.write_text("\n".join(lines))
    return True


def scale_word(index, factor, fmt="%.4E"):
    """A change that multiplies word index of the line (a nonzero number) by factor."""
    def change(words):
        words[index] = fmt % (float(words[index]) * factor)
        return "  " + " ".join(words)
    return change


def add_to_word(index, amount, fmt="%.4f"):
    def change(words):
        words[index] = fmt % (float(words[index]) + amount)
        return "  " + " ".join(words)
    return change


def shift_date(index, days):
    """A change that moves the date of word index (None: the first date of the line) by days
    (a year: 365 or 366)."""
    def change(words):
        at = index if index is not None else next(
            k for k, w in enumerate(words) if re.match(r"\d\d-\w\w\w-\d{4}", w))
        text = words[at]
        m = re.match(r"(\d\d-\w\w\w-\d{4})(.*)$", text)
        moment = datetime.datetime.strptime(m.group(1), "%d-%b-%Y") + datetime.timedelta(
            days=days)
        words[at] = moment.strftime("%d-%b-%Y") + m.group(2)
        return " ".join(words)
    return change


def out_label(name):
    """Data rows of .out of the variable name with a nonzero first value."""
    def pick(line):
        words = line.split()
        if len(words) < 4 or line.startswith("*") or words[2].split("_")[0] != name:
            return False
        value = words[4] if len(words) > 4 and words[3].isdigit() and name in (
            "ConSysSed", "ConLiqSed", "CntSorSed") else words[3]
        try:
            return abs(float(value)) > 1e-20
        except ValueError:
            return False
    return pick


# Variables planted in at the first print time: a variable flow judges the velocity where
# the discharge printed beside it is the current one.
FIRST = {"VelWatFlw": 0.0}


def out_rule(name):
    """A value of the variable by 5 % (the first of its row; the sediment's after its
    segment), midway through the run; a balance error raised to 1 % of the mass."""
    sediment = name in ("ConSysSed", "ConLiqSed", "CntSorSed")

    def plant(folder):
        if name == "FleRadShoUpw":
            return set_to_flux(folder)
        if name.startswith("AmaErr"):
            return set_to_mass(folder, name, 0.01)
        if name.startswith("Ama") and raise_term(folder, name):
            return True
        if edit(folder / (RUN_ID + ".out"), out_label(name),
                scale_word(4 if sediment else 3, 1.05), where=FIRST.get(name, 0.6)):
            return True
        return name.startswith("Ama") and set_to_mass(folder, name, 0.05)
    if name == "FleRadShoUpw":
        return [("FleRadShoUpw at 3/5 of the run set to the flux of the temperature file",
                 plant)]
    if name in FIRST:
        return [("%s x1.05 at the first print time" % name, plant)]
    return [("%s x1.05 at 3/5 of the run (a term: by 5 %% or 1e-4 of its mass, the more; one "
             "that stays 0: 5 %% of the mass)" % name if not name.startswith("AmaErr") else
             "%s set to 1 %% of the mass" % name, plant)]


def raise_term(folder, name):
    """A term of a balance at 3/5 of the run raised by 5 %, or by 1e-4 of its mass where
    5 % lies below the printed digits of the mass; False where it stays 0."""
    path = folder / (RUN_ID + ".out")
    lines = path.read_text().split("\n")
    mass_name = "AmaSed" if name.endswith("Sed") else "AmaWatLay"
    masses = {tuple(line.split()[1:3]): float(line.split()[3]) for line in lines
              if len(line.split()) == 4 and line.split()[2].split("_")[0] == mass_name}
    chosen = [k for k, line in enumerate(lines) if len(line.split()) == 4 and
              line.split()[2].split("_")[0] == name and float(line.split()[3]) != 0]
    if not chosen or name in (mass_name, "AmaLiqWatLay", "AmaSorSusSol", "AmaSorMph",
                              "AmaLiqSed", "AmaSorSed"):
        return False
    k = chosen[int(0.6 * len(chosen))]
    words = lines[k].split()
    value = float(words[3])
    mass = masses.get((words[1], mass_name + "_" + words[2].split("_", 1)[1]), 0.0)
    change = max(0.05 * abs(value), 1e-4 * abs(mass))
    lines[k] = "  %s %s %s %.6E" % (words[0], words[1], words[2], value + change)
    path.write_text("\n".join(lines))
    return True


def set_to_flux(folder):
    """FleRadShoUpw of .out at 3/5 of the run set to the flux the temperature file holds at
    the end of its interval (what a print of the current flux would give)."""
    flux = {line.split()[1]: line.split()[6] for line in
            (folder / (RUN_ID + ".tem")).read_text().split("\n")
            if len(line.split()) == 13 and not line.startswith("*")}
    path = folder / (RUN_ID + ".out")
    lines = path.read_text().split("\n")
    chosen = [k for k, line in enumerate(lines) if len(line.split()) == 4 and
              line.split()[2] == "FleRadShoUpw"]
    if not chosen:
        return False
    k = chosen[int(0.6 * len(chosen))]
    words = lines[k].split()
    end = datetime.datetime.strptime(words[1], "%d-%b-%Y-%Hh%M") + datetime.timedelta(
        minutes=30)
    value = flux.get(hour_stamp(end) if end.hour else day_stamp(end))
    if value is None:
        return False
    lines[k] = "  %s %s %s %.6E" % (words[0], words[1], words[2], float(value))
    path.write_text("\n".join(lines))
    return float(value) != 0


def set_to_mass(folder, name, fraction):
    """A term of .out that the run leaves 0, set at 3/5 of the run to a fraction of the water
    layer's mass beside it."""
    path = folder / (RUN_ID + ".out")
    lines = path.read_text().split("\n")
    masses = {tuple(line.split()[1:3]): float(line.split()[3]) for line in lines
              if len(line.split()) == 4 and line.split()[2].startswith("AmaWatLay_")}
    chosen = [k for k, line in enumerate(lines) if len(line.split()) == 4 and
              line.split()[2].split("_")[0] == name]
    if not chosen:
        return False
    k = chosen[int(0.6 * len(chosen))]
    words = lines[k].split()
    mass = masses.get((words[1], "AmaWatLay_" + words[2].split("_", 1)[1]), 0.0)
    lines[k] = "  %s %s %s %.4E" % (words[0], words[1], words[2], fraction * mass)
    path.write_text("\n".join(lines))
    return mass > 0


def xpo_rows(line):
    return bool(line.strip()) and not line.startswith("*")


def sum_row(pattern):
    return lambda line: re.match(pattern, line) is not None


def in_block(title, pattern):
    """Lines matching pattern after the line holding title."""
    state = {"inside": False}

    def pick(line):
        if title in line:
            state["inside"] = True
            return False
        if state["inside"] and line.startswith("*") and ("terms" in line or "Table" in line or
                                                         "REPORT" in line):
            state["inside"] = False
        return state["inside"] and re.match(pattern, line) is not None
    return pick


def rule(path_name, pick, change, where=0.5):
    return lambda folder: edit(folder / path_name.replace("RUN", RUN_ID), pick, change, where)


SUM, LOG, XPO = "RUN.sum", "RUN.log", "RUN_1.xpo"
YEAR_ROW = r"  \d{4}\s+-?\d"
RULES = {
    "xpo concentrations": [("one hourly concentration x1.5",
                            rule(XPO, xpo_rows, scale_word(2, 1.5, "%.4g")))],
    "xpo TWAs": [("a TWA x1.05 at 3/4 of the year", rule(XPO, xpo_rows,
                                                         scale_word(3, 1.05, "%.4g"), 0.75)),
                 ("a TWA of the last target x1.05 at 3/4 of the year",
                  rule(XPO, xpo_rows, lambda w: scale_word(len(w) - 1, 1.05, "%.4g")(w), 0.75))],
    "xpo rows": [("a row dropped", rule(XPO, xpo_rows, lambda w: None))],
    "sum monthly water balance": [
        ("a water term +0.01 g", rule(SUM, in_block("Monthly mass balance terms (g) in water",
                                                    r"  \d{4}\s+\w\w\w\s"), add_to_word(4, 0.01))),
        ("its month a month later", rule(SUM, in_block("Monthly mass balance terms (g) in water",
                                                       r"  \d{4}\s+Dec\s"),
                                         lambda w: "  %d Jan %s" % (int(w[0]) + 1,
                                                                    " ".join(w[2:]))))],
    "sum monthly sediment balance": [
        ("a sediment term +5 %", rule(SUM, in_block("Monthly mass balance terms (g) in sediment",
                                                    r"  \d{4}\s+\w\w\w\s"),
                                      lambda w: add_to_word(6, 0.05 * float(w[6]))(w)))],
    "sum annual water balance": [
        ("a water term +0.01 g", rule(SUM, in_block("Annual mass balance terms (g) in water",
                                                    YEAR_ROW), add_to_word(10, 0.01), 0.9)),
        ("a row's year a year earlier", rule(SUM, in_block(
            "Annual mass balance terms (g) in water", YEAR_ROW),
            lambda w: "  %d %s" % (int(w[0]) - 1, " ".join(w[1:])), 0.9)),
        ("a row dropped", rule(SUM, in_block("Annual mass balance terms (g) in water",
                                             YEAR_ROW), lambda w: None, 0.0))],
    "sum annual sediment balance": [
        ("a sediment term +5 %", rule(SUM, in_block("Annual mass balance terms (g) in sediment",
                                                    YEAR_ROW),
                                      lambda w: add_to_word(5, 0.05 * float(w[5]))(w), 0.0))],
    "sum monthly water volumes": [
        ("its month a month earlier", rule(SUM, sum_row(r"  \d{4} \w\w\w\s+BalWatLay"),
                                           lambda w: "  %s Nov %s" % (w[0], " ".join(w[2:]))))],
    "sum annual water volumes": [
        ("VolUps +5 %", rule(SUM, sum_row(r"  \d{4}\s+BalWatLay"),
                             lambda w: add_to_word(6, 0.05 * float(w[6]))(w), 0.0))],
    "sum ranking": [("a percentile +1", rule(SUM, in_block("Concentration summary", r"\s+\d+\s+"
                                                           r"ConWatLay_"),
                                             lambda w: add_to_word(2, 1.0, "%.2f")(w), 0.0))],
    "sum percentiles": [
        ("a peak x1.05", rule(SUM, in_block("Percentile summary for substance",
                                            r"\s+\d+\s+\d\d-\w\w\w-\d{4}\s+\d"),
                              lambda w: scale_word(2, 1.05, "%.4g")(w), 0.9)),
        ("a peak's date a year later", rule(SUM, in_block("Percentile summary for substance",
                                                          r"\s+\d+\s+\d\d-\w\w\w-\d{4}"),
                                            shift_date(1, 366), 0.9))],
    "sum project summary": [("the result x1.05", rule(SUM, sum_row(r"\* Result_"), lambda w: (
        "* %s %.4g ug/L" % (w[1], float(w[2]) * 1.05))))],
    "sum maximum TWAs": [
        ("a maximum TWA x1.05", rule(SUM, sum_row(r"Fish\s+1\.00"),
                                     lambda w: scale_word(3, 1.05, "%.4g")(w).strip())),
        ("a maximum TWA's date a day earlier", rule(SUM, sum_row(r"Dap\s+2\.00"),
                                                    shift_date(2, -1)))],
    "sum lateral entries": [("the water's flux of a year set to 0.5 mm",
                             rule(SUM, sum_row(r"  \d{4}\s+Water\s"),
                                  lambda w: "  %s Water 0.5000 %s" % (w[0], " ".join(w[-2:]))))],
    "sum lateral entries of substance": [
        ("a mass flux x1.05", rule(SUM, sum_row(r"  \d{4}\s+(Drainage|Runoff)\s.*mg\.m-2"),
                                   scale_word(3, 1.05, "%.5f"))),
        ("a concentration x1.05", rule(SUM, sum_row(r"  \d{4}\s+(Drainage|Runoff)\s.*ug\.L-1"),
                                       scale_word(3, 1.05, "%.5g"))),
        ("a mass flux dated in the run's first hour, before the substance came", rule(
            SUM, sum_row(r"  \d{4}\s+(Drainage|Runoff)\s.*mg\.m-2"),
            lambda w: "  " + " ".join(w[:-1] + ["30-Dec-1999-01h00"]), 0.0)),
        ("a concentration row dropped", rule(SUM, sum_row(
            r"  \d{4}\s+(Drainage|Runoff)\s.*ug\.L-1"), lambda w: None, 0.0))],
    "sum applications from a file": [
        ("the mass on the field x1.05", rule(SUM, in_block("* Appl.No", r"\s+\d+\s+\d"),
                                             scale_word(2, 1.05, "%.4f")))],
    "tem radiation": [("FleRadShoUpw of a sunlit hour x1.05", rule(
        "RUN.tem", lambda line: len(line.split()) == 13 and not line.startswith("*") and
        float(line.split()[5]) > 0, scale_word(6, 1.05, "%.4f")))],
    "sum applications": [("a deposition x1.05", rule(SUM, in_block("* Appl.No", r"\s+\d+\s+\d"),
                                                     scale_word(-1, 1.05, "%.4f")))],
    "sum substance properties": [("the molar mass x1.05", rule(SUM, sum_row(r"\* Molar mass"), (
        lambda w: "* Molar mass (g.mol-1)           : %.1f" % (float(w[-1]) * 1.05))))],
    "sum header": [("the simulation period's start a day later",
                    rule(SUM, sum_row(r"\* Simulation Period"), shift_date(4, 1)))],
    "sum exposure annual": [
        ("a year's maximum x1.05", rule(SUM, in_block("Annual maximum exposure", YEAR_ROW),
                                        scale_word(1, 1.05, "%.4g"), 0.0)),
        ("a year's date a day later", rule(SUM, in_block("Annual maximum exposure", YEAR_ROW),
                                           shift_date(2, 1), 0.0))],
    "sum exposure PECsw": [
        ("PECsw_1_day x1.05", rule(SUM, sum_row(r"PECsw_1_day\s+\d"),
                                   scale_word(1, 1.05, "%.4g"))),
        ("the global maximum's date a day later", rule(SUM, in_block(
            "PEC in water layer", r"Global max"), shift_date(None, 1)))],
    "sum exposure TWAECsw": [("TWAECsw_2_days x1.05", rule(SUM, sum_row(r"TWAECsw_2_days\s+\d"),
                                                           scale_word(1, 1.05, "%.4g")))],
    "sum exposure PECsed": [("the global maximum's date a day later", rule(SUM, in_block(
        "PEC in sediment", r"Global max"), shift_date(None, 1)))],
    "sum exposure TWAECsed": [("TWAECsed_1_day x1.05", rule(SUM, sum_row(r"TWAECsed_1_day\s+\d"),
                                                            scale_word(1, 1.05, "%.4g")))],
    "log events": [("a deposition x1.05", rule(LOG, sum_row(r"\d\d-\w\w\w-\d{4}\s+\d"),
                                               scale_word(1, 1.05, "%.4g"))),
                   ("the mass applied on the field +0.5", rule(
                       LOG, sum_row(r"\d\d-\w\w\w-\d{4}\s+[1-9]"), add_to_word(5, 0.5, "%.4g"))),
                   ("a loading's option 1 more", rule(
                       LOG, sum_row(r"\d\d-\w\w\w-\d{4}\s+[1-9]"), add_to_word(4, 1.0, "%.4g"))),
                   ("an event's date a day later", rule(LOG, sum_row(r"\d\d-\w\w\w-\d{4}\s+\d"),
                                                        shift_date(0, 1)))],
}


# Soil leaching files print the rows of drainage files: the same changes, a judge of their own.
RULES["sum lateral entries of soil leaching"] = RULES["sum lateral entries of substance"]


def rules_of(family):
    """The planted changes of a family: [(what, plant(folder) -> applied)], or None."""
    if family.startswith("out "):
        return out_rule(family[4:])
    return RULES.get(family)


def copy_run(source, target):
    if target.exists():
        shutil.rmtree(target)
    shutil.copytree(source, target)
    return Path(target)
