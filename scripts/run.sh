#!/usr/bin/env bash
# Installs what is missing, builds, runs LIMNEX_M on the example input, then starts the
# desktop program SoramDesk (on a machine without a display it says how to start it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
root=$PWD
work=$(mktemp -d)
cp model/examples/* "$work"/
(cd "$work" && "$root/build/model/main/LIMNEX_M" example.lmx)
echo "Run folder: $work"
ls "$work"

desk="$root/build/desktop/Projects/Soram/SoramDesk"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo
    echo "No display: SoramDesk was built but not started. Start it in a desktop session with"
    echo "    $desk"
    echo "(or under a virtual display: xvfb-run $desk)"
    exit 0
fi
exec "$desk"
