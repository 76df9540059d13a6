#!/usr/bin/env bash
# Benchmark of LIMNEX_M: a one-year run with hourly input of a ditch of N segments of 10 m
# over 20 sediment layers, from the example input with an initial concentration and steady
# flow. For each N (default 10 100 1000) it prints the wall time, the processor time (user +
# system; on a loaded machine the wall time also counts waiting), the peak memory and the
# cell updates per second: water steps x (segments + segments x layers) / wall time.
#   scripts/bench.sh [N ...]
# DAYS=31 scripts/bench.sh 1000 runs a shorter period (the cost is linear in the steps).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORAM_BUILD_DESKTOP=OFF >/dev/null
cmake --build build-bench --target LIMNEX_M >/dev/null
exe="$root/build-bench/model/main/LIMNEX_M"
layers=20
days=${DAYS:-365}
printf '%8s %12s %10s %10s %10s %14s\n' segments water_steps wall_s cpu_s peak_MB updates_per_s
for n in "${@:-10 100 1000}"; do
    work=$(mktemp -d)
    python3 - "$root/model/examples/example.lmx" "$work" "$n" "$days" <<'PY'
import datetime, re, sys
source, work, n, days = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
text = open(source).read()
def value(keyword, v):
    global text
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
PY
    (cd "$work" && /usr/bin/time -f '%e %M %U %S' -o time.txt "$exe" bench >run.txt 2>&1) || true
    if [ ! -f "$work/limnex.ok" ]; then
        echo "run with $n segments failed; see $work" >&2
        continue
    fi
    read -r wall kb user system <"$work/time.txt"
    steps=$((days * 24 * 6))
    python3 -c "import sys; n=$n; w=$wall; print('%8d %12d %10.2f %10.2f %10.1f %14.3e' % (n, $steps, w, $user + $system, $kb/1024.0, $steps*(n+n*$layers)/max(w,1e-3)))"
    rm -rf "$work"
done
