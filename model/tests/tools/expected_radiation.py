#!/usr/bin/env python3
"""Expected radiations of weather records without one (-99.9), worked out from the formula of
the weather module independently of the C++ code: the radiation at a moment is
(FacWatTur1 x sine of the sun's elevation + FacWatTur2) x (1 + FacCldB1 x cloud^FacCldB2),
never below zero, and a record's value is its mean over the record's own period (a daily
record its day, an hourly record of hour h the hour that ends at h), found here by summing
the moments of the period in a million small steps.

Run: python3 model/tests/tools/expected_radiation.py
The numbers it prints are the ones the table of model/tests/weather/meteo_test.cpp holds."""
from expected_heat_balance import day_in_year, sin_elevation


def radiation(case, steps=1_000_000):
    (year, month, day, hour, lat, lon, tz, f1, f2, b1, b2, cloud) = case
    cloud = 0.5 if cloud == -99.9 else cloud
    cloud_factor = 1.0 + b1 * cloud ** b2
    first, length = (0.0, 24.0) if hour == 0 else (hour - 1.0, 1.0)
    doy = day_in_year(year, month, day)
    total = 0.0
    for k in range(steps):
        h = first + (k + 0.5) * length / steps
        total += max(0.0, (f1 * sin_elevation(doy, h, lat, lon, tz) + f2) * cloud_factor)
    return total / steps


# year, month, day, hour (0: a daily record), LocLat, LocLong, TimZone, FacWatTur1,
# FacWatTur2, FacCldB1, FacCldB2, cloud cover of the record
CASES = [
    ("WinterDayAt52North", (2000, 1, 15, 0, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0, 0.6)),
    ("WinterDayClearSky", (2000, 1, 15, 0, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0, 0.0)),
    ("WinterDayMissingCloud", (2000, 1, 15, 0, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0, -99.9)),
    ("PolarNight", (2000, 1, 15, 0, 80.0, 4.3, 1.0, 1000.0, 0.0, -0.65, 2.0, 0.6)),
    ("PolarDay", (2000, 6, 20, 0, 80.0, 0.0, 0.0, 800.0, -20.0, -0.5, 1.0, 0.4)),
    ("EquatorMidsummer", (2000, 6, 20, 0, 0.0, 0.0, -12.0, 100.0, 20.0, -0.5, 2.0, 0.4)),
    ("SouthernSummer", (2000, 1, 15, 0, -35.0, 150.0, 10.0, 1200.0, 10.0, -0.3, 3.0, 0.2)),
    ("LeapDay", (2000, 3, 1, 0, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0, 0.6)),
    ("HourBeforeNoon", (2000, 1, 15, 13, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0, 0.6)),
    ("HourOfSunrise", (2000, 1, 15, 10, 52.0, 4.3, 1.0, 1000.0, 0.0, -0.65, 2.0, 0.6)),
    ("NightHour", (2000, 1, 15, 3, 52.0, 4.3, 1.0, 1000.0, -50.0, -0.65, 2.0, 0.6)),
    ("ShortNightAt30North", (2000, 6, 21, 0, 30.0, -30.0, -3.0, 100.0, 20.0, -0.5, 1.7, 0.1)),
    ("MidnightHour", (2000, 1, 15, 24, 52.0, 4.3, 1.0, 1000.0, 50.0, -0.65, 2.0, 0.6)),
]

if __name__ == "__main__":
    for name, case in CASES:
        print(f"{name:24s} {radiation(case):.9f}")
