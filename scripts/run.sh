#!/usr/bin/env bash
# Installs what is missing, builds, runs LIMNEX_M on the example input, then starts the
# desktop program SoramDesk (on a machine without a display it says how to start it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
root=$PWD
# The installation registers the stand-in substance library for this user, so that
# SoramDesk does not ask for it (a library the user chose before is kept).
"$root/build/standins/voxa/register_voxa" "$root/build/standins/voxa/voxa_dll.so"
work=$(mktemp -d)
# The greenhouse chain: weather, upstream discharge (.s2l) and the greenhouse's emission (.q2l).
for f in greenhouse.lmx greenhouse.q2l Westland_C.s2l Westland.met; do
    cp "model/examples/$f" "$work"/
done
(cd "$work" && "$root/build/model/main/LIMNEX_M" greenhouse.lmx)
if [ ! -f "$work/limnex.ok" ]; then
    echo "LIMNEX_M stopped with an error:" >&2
    cat "$work/greenhouse.ERR" >&2 || true
    exit 1
fi
echo
echo "Results of the greenhouse example in $work:"
echo "  greenhouse.sum    summary report: balances, target percentiles, maximum TWA per target"
echo "  greenhouse_1.xpo  exposure file: hourly concentration and TWA per target of the target year"
echo "  greenhouse.out    output variables; greenhouse.log, greenhouse.WRN: log and warnings"
echo "  greenhouse.hyd, greenhouse.tem: hydrology and water temperature; limnex.ok: success marker"

desk="$root/build/desktop/Projects/Soram/SoramDesk"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo
    echo "No display: SoramDesk was built but not started. Start it in a desktop session with"
    echo "    $desk"
    echo "(or under a virtual display: xvfb-run $desk)"
    exit 0
fi
exec "$desk"
