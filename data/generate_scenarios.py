#!/usr/bin/env python3
"""Builds the scenario texts of the template database and the water-flow model's
installation files from the sources in data/scenarios and a small weather generator.

    generate_scenarios.py SQL_FILE MODELS_DIR

SQL_FILE receives the UPDATE statements that put the scenario templates, weather, lower
boundary and discharge texts into the scenario rows of template_rows.sql. MODELS_DIR is the
models folder beside the program: WATERMODEL/ receives meteo.dat, watertypes.xml, one model
file per scenario (<MODELFILENAME>.xml) and XML_files/ with one model file per row of
WATERMODELFILES.

The weather and discharge series are synthetic and illustrative: seasonal temperature and
radiation, rain from a two-state (wet/dry) chain with exponential amounts, and upstream
discharges from a linear reservoir fed by that rain. They come from a generator with a fixed
seed of its own (not Python's random module) and are written with fixed decimals, so every
build writes the same bytes.
"""

import datetime
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIOS = os.path.join(HERE, "scenarios")
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]

# Simulated years of the crops (CROP_SCENARIOS.STARTYEAR and ENDYEAR in template_rows.sql).
FIRST_YEAR, LAST_YEAR = 2000, 2006
# The soil leaching model starts six years before the crop's first year.
WARM_UP_YEARS = 6
STATION = "Westland"
SEED = 20001


class Generator:
    """64-bit linear congruential generator (Knuth's MMIX constants)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def uniform(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return ((self.state >> 11) + 0.5) / float(1 << 53)

    def normal(self):
        # Box-Muller; uniform() never returns 0.
        return math.sqrt(-2.0 * math.log(self.uniform())) * math.cos(2.0 * math.pi * self.uniform())


def days(first, last):
    d = first
    while d <= last:
        yield d
        d += datetime.timedelta(days=1)


def weather(first, last, seed):
    """Daily weather records (date, radiation kJ.m-2, air temperature C, humidity -, cloud
    cover -, wind m.s-1, air pressure kPa, precipitation mm, evaporation mm)."""
    g = Generator(seed)
    wet = False
    anomaly = 0.0
    rows = []
    for d in days(first, last):
        season = 2.0 * math.pi * (d.timetuple().tm_yday - 1) / 365.25
        summer = math.sin(season - 2.0 * math.pi * 80 / 365.25)  # +1 late June, -1 December
        wet = g.uniform() < (0.62 if wet else 0.38)
        mean_rain = 3.5 + 1.5 * max(summer, 0.0)
        rain = -mean_rain * math.log(g.uniform()) if wet else 0.0
        anomaly = 0.7 * anomaly + 1.6 * g.normal()
        temperature = 10.5 - 7.0 * math.cos(season - 2.0 * math.pi * 20 / 365.25) + anomaly
        cloud = 0.65 + 0.35 * g.uniform() if wet else 0.1 + 0.6 * g.uniform()
        clear_sky = 16000.0 + 12000.0 * summer
        radiation = clear_sky * (1.0 - 0.7 * cloud)
        humidity = min(0.98, 0.74 + 0.15 * cloud - 0.06 * summer + 0.03 * g.normal())
        wind = 1.0 + 6.0 * g.uniform() * (1.2 if wet else 0.8)
        pressure = 101.3 + 0.8 * g.normal() - (0.6 if wet else 0.0)
        evaporation = 0.4 * radiation / 2450.0
        rows.append((d, radiation, temperature, humidity, cloud, wind, pressure,
                     round(rain, 1), evaporation))
    return rows


def meteo_text(rows):
    lines = ["* Daily weather of station %s (synthetic and illustrative)" % STATION,
             "* Station Year Month Day Radiation(kJ.m-2) TemAir(C) Humidity(-) CloudCover(-) "
             "Wind(m.s-1) AirPressure(kPa) Precipitation(mm) Evaporation(mm)"]
    for d, rad, tem, hum, cld, wnd, prs, prc, evp in rows:
        lines.append("%s %d %d %d %.0f %.1f %.2f %.2f %.1f %.1f %.1f %.1f"
                     % (STATION, d.year, d.month, d.day, rad, tem, hum, cld, wnd, prs, prc, evp))
    return "\n".join(lines) + "\n"


def date_text(d):
    return "%02d-%s-%d" % (d.day, MONTHS[d.month - 1], d.year)


def rain_text(rows):
    """Daily rain of the water-flow model's meteo.dat."""
    lines = ["* Daily rain (mm) of station %s (synthetic and illustrative)" % STATION]
    for row in rows:
        lines.append("%s %.1f" % (date_text(row[0]), row[7]))
    return "\n".join(lines) + "\n"


def discharge_text(rows, area_ha, base, reservoir_days, name):
    """Hourly upstream discharge (m3.s-1) in SOBEK format from the first to the last day of the
    rows: a linear reservoir over the catchment, fed by the rain less 80 % of the evaporation,
    and a base flow. The daily outflow is reached at the end of each day, linearly in time."""
    storage = 0.0  # mm
    daily = []
    for row in rows:
        storage = max(0.0, storage + row[7] - 0.8 * row[8])
        outflow = storage / reservoir_days
        storage -= outflow
        daily.append((row[0], base + outflow * 1.0e-3 * area_ha * 1.0e4 / 86400.0))
    lines = ["* Discharge at the upstream end of the water course %s (synthetic and illustrative)"
             % name, "* Time  Date  Q (m3.s-1)"]
    start = datetime.datetime.combine(daily[1][0], datetime.time())
    for k in range(1, len(daily) - 1):
        before, after = daily[k - 1][1], daily[k][1]
        for h in range(1, 25):
            t = datetime.datetime.combine(daily[k][0], datetime.time()) + datetime.timedelta(hours=h)
            q = before + (after - before) * h / 24.0
            elapsed = (t - start).total_seconds() / 86400.0
            lines.append("%.4f %s-%02dh00 %.6f" % (elapsed, date_text(t.date()), t.hour, q))
    return "\n".join(lines) + "\n"


def read(name):
    with open(os.path.join(SCENARIOS, name), encoding="utf-8") as f:
        return f.read()


def strongly_sorbing(template):
    """The scenario for strongly sorbing substances: the same water course over a finer
    sediment profile at the top, where such substances stay."""
    coarse = "0.01    2\n0.04    2\n"
    fine = "0.01    5\n0.04    4\n"
    if coarse not in template:
        raise SystemExit("sediment profile not found in the LIMNEX template")
    return template.replace(coarse, fine).replace(
        "* ---- Sediment ---",
        "* Strongly sorbing substances: layers of 2 mm at the top.\n* ---- Sediment ---", 1)


def lower_boundary_text():
    return ("* Lower boundary of the soil leaching scenario Westland (synthetic and illustrative)\n"
            "* Free drainage at the bottom of the profile\n"
            "FreeDrainage     OptLowerBoundary\n")


def quote(text):
    return "'" + text.replace("'", "''") + "'"


def update(table, key, key_value, columns):
    sets = ", ".join("%s=%s" % (column, quote(value)) for column, value in columns)
    return "UPDATE %s SET %s WHERE %s=%d;" % (table, sets, key, key_value)


# Water-flow model files: per scenario (SCENARIOS_HYDROVAN.MODELFILENAME) the basin capacity
# (m3.m-2) and the crop's water uptake (mm.d-1); a period with reused filter water holds its
# filter water in a larger basin, the later period has larger basins.
HYDROVAN_SCENARIOS = [("FruitVegetables", 0.004, 3.0), ("CutFlowers", 0.003, 2.5),
                      ("PotPlants", 0.005, 2.0)]
PERIODS = [("2015-2017", 1.0), ("2015-2017_reused", 2.0),
           ("2018-2020", 1.25), ("2018-2020_reused", 2.5)]


def model_file(name, capacity, uptake):
    first = datetime.date(FIRST_YEAR, 1, 1)
    count = (datetime.date(LAST_YEAR, 12, 31) - first).days + 1
    return ("<?xml version=\"1.0\"?>\n"
            "<!-- Greenhouse water-flow model file %s (synthetic and illustrative) -->\n"
            "<model>\n"
            "  <StartDate>%s</StartDate>\n"
            "  <Days>%d</Days>\n"
            "  <BasinCapacity>%.4f</BasinCapacity>\n"
            "  <Uptake>%.2f</Uptake>\n"
            "</model>\n" % (name, date_text(first), count, capacity, uptake))


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    sql_file, models_dir = argv[1], argv[2]

    # One weather series for the station, from the soil leaching model's first year to the
    # day after the last simulated year (the surface-water model reads one day on each side).
    all_days = weather(datetime.date(FIRST_YEAR - WARM_UP_YEARS, 1, 1),
                       datetime.date(LAST_YEAR + 1, 1, 1), SEED)
    limnex_days = [r for r in all_days if r[0] >= datetime.date(FIRST_YEAR - 1, 12, 31)]
    korva_days = [r for r in all_days if r[0].year <= LAST_YEAR]
    meteo = meteo_text(limnex_days)
    # Discharges start one day early: the day before the first hour is the reservoir's start.
    flux_c = discharge_text(limnex_days, 5.0, 0.0005, 6.0, "Westland_C")
    flux_d = discharge_text(limnex_days, 8.0, 0.0008, 8.0, "Westland_D")

    soilless = read("limnex_soilless.lmx")
    soil_bound = read("limnex_soilbound.lmx")
    statements = ["-- Scenario texts generated by data/generate_scenarios.py; do not edit."]
    limnex = [(1, soilless, flux_c), (2, strongly_sorbing(soilless), flux_c),
              (3, soil_bound, flux_d), (4, strongly_sorbing(soil_bound), flux_d)]
    for key, template, flux in limnex:
        statements.append(update("SCENARIOS_LIMNEX", "SCENARIO_LIMNEX_ID", key,
                                 [("LIMNEX_DATA", template), ("LIMNEX_METEO", meteo),
                                  ("LIMNEX_FLUX", flux)]))
    korva_meteo = meteo_text(korva_days)
    for key, source in [(1, "korva_surfacewater.krv"), (2, "korva_groundwater.krv")]:
        statements.append(update("SCENARIOS_KORVA", "SCENARIO_KORVA_ID", key,
                                 [("KORVA_DATA", read(source)), ("KORVA_METEO", korva_meteo),
                                  ("KORVA_BOT", lower_boundary_text())]))
    for key, source in [(1, "substrate_slabs.inp"), (2, "substrate_pots.inp")]:
        statements.append(update("SCENARIOS_SUBSTRATE", "SCENARIOS_SUBSTRATE_ID", key,
                                 [("SUBSTRATE_DATA", read(source))]))
    for key in (1, 2, 3):
        statements.append(update("SCENARIOS_HYDROVAN", "SCENARIOS_HYDROVAN_ID", key,
                                 [("HYDROVAN_DATA", read("hydrovan_input.xml"))]))
    write(sql_file, "\n".join(statements) + "\n")

    water = os.path.join(models_dir, "WATERMODEL")
    write(os.path.join(water, "meteo.dat"),
          rain_text([r for r in limnex_days if r[0].year >= FIRST_YEAR]))
    write(os.path.join(water, "watertypes.xml"), read("watertypes.xml"))
    for name, capacity, uptake in HYDROVAN_SCENARIOS:
        write(os.path.join(water, name + ".xml"), model_file(name, capacity, uptake))
        for period, factor in PERIODS:
            file_name = "%s_%s" % (name, period)
            write(os.path.join(water, "XML_files", file_name + ".xml"),
                  model_file(file_name, capacity * factor, uptake))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
