#!/usr/bin/env python3
"""Writes the benchmark ditch: the example input as a ditch of N segments of 10 m over 20
sediment layers with Freundlich sorption, an initial concentration and steady flow, run for
a number of days from 1 January 2001 (600 s water and sediment steps), with a synthetic
daily weather file. The output is the same on every call.

    scripts/make_bench_ditch.py FOLDER SEGMENTS DAYS
"""
import datetime
import re
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent / "model" / "examples" / "example.lmx"


def main():
    work, n, days = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    text = SOURCE.read_text()

    def value(keyword, v):
        nonlocal text
        text = re.sub(r'(?m)^\S+(\s+)' + re.escape(keyword) + r'\b', v + r'\g<1>' + keyword, text, count=1)

    value('TimStart', '01-Jan-2001')
    value('TimEnd', (datetime.date(2001, 1, 1) + datetime.timedelta(days=days - 1)).strftime('%d-%b-%Y'))
    value('ConSysWatIni', '1.0')
    value('OutputDepths', 'None')
    text = re.sub(r'(?m)^100\s+4\s+1\.0', '%d %d 1.0' % (10 * n, n), text)
    text = re.sub(r'(?m)^0\.01    2\n0\.04    2', '0.01    10\n0.04    10', text)
    text = re.sub(r'(?m)^All(\s+)OptOutputDistances', r'None\1OptOutputDistances', text)
    open(work + '/bench.lmx', 'w').write(text)
    station = re.search(r'(?m)^(\S+)\s+MeteoStation', text).group(1)
    with open(work + '/' + station + '.met', 'w') as met:
        met.write('* Synthetic daily weather of the benchmark\n* Station Year Month Day Radiation '
                  'TemAir Humidity CloudCover Wind AirPressure Precipitation Evaporation\n')
        day = datetime.date(2000, 12, 31)
        while day <= datetime.date(2002, 1, 1):
            met.write('%s %d %d %d 8000 10.0 0.8 0.6 3.5 101.3 1.5 1.5\n' % (station, day.year, day.month, day.day))
            day += datetime.timedelta(days=1)


if __name__ == "__main__":
    main()
