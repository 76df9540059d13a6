#!/usr/bin/env python3
"""Writes the greenhouse example extended to a number of whole years from 1 January 2000.

The hourly loading (.q2l) and discharge (.s2l) files and the daily weather of the example
cover January 2000; the longer run repeats them: hour h of the period takes the values of
hour h modulo the example's hours, day d the weather of day d modulo the example's days.
Dates and the time column are those of the longer period. The output is the same on every
call, so runs over it can be compared.

    scripts/make_long_greenhouse.py YEARS FOLDER
"""
import datetime
import re
import sys
from pathlib import Path

EXAMPLES = Path(__file__).resolve().parent.parent / "model" / "examples"
START = datetime.datetime(2000, 1, 1)


def split(path):
    """Comment lines at the top, then the data lines of a file."""
    lines = path.read_text().splitlines()
    head = [line for line in lines if line.startswith("*")]
    data = [line.split() for line in lines if line.strip() and not line.startswith("*")]
    return head, data


def hourly(name, end, folder):
    head, data = split(EXAMPLES / name)
    hours = int((end - START).total_seconds() // 3600)
    with open(folder / name, "w", newline="\n") as out:
        for line in head:
            out.write(line + "\n")
        for h in range(1, hours + 1):
            values = data[(h - 1) % len(data)][2:]
            when = START + datetime.timedelta(hours=h)
            date = when.strftime("%d-%b-%Y-%Hh00")
            out.write("%10.4f  %s  %s\n" % (h / 24.0, date, "  ".join(values)))


def weather(end, folder):
    head, data = split(EXAMPLES / "Westland.met")
    days = [row for row in data if int(row[1]) == 2000]  # the example's days of 2000
    first = START.date() - datetime.timedelta(days=1)
    last = end.date() + datetime.timedelta(days=1)
    with open(folder / "Westland.met", "w", newline="\n") as out:
        for line in head:
            out.write(line + "\n")
        day, k = first, -1  # the day before the start takes the last day of the example
        while day <= last:
            values = days[k % len(days)][4:]
            out.write("Westland %d %d %d %s\n" % (day.year, day.month, day.day, " ".join(values)))
            day += datetime.timedelta(days=1)
            k += 1


def main():
    years, folder = int(sys.argv[1]), Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    end = datetime.datetime(2000 + years, 1, 1)
    last_day = (end - datetime.timedelta(days=1)).strftime("%d-%b-%Y")
    text = (EXAMPLES / "greenhouse.lmx").read_text()
    text, n = re.subn(r"(?m)^\S+(\s+TimEnd\b)", last_day + r"\g<1>", text, count=1)
    if n != 1:
        sys.exit("no TimEnd record in greenhouse.lmx")
    (folder / "greenhouse.lmx").write_text(text)
    hourly("greenhouse.q2l", end, folder)
    hourly("Westland_C.s2l", end, folder)
    weather(end, folder)


if __name__ == "__main__":
    main()
