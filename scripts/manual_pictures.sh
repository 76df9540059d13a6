#!/usr/bin/env bash
# Makes the pictures of the user manual (docs/manual/images/*.png) from the program's own
# windows: builds the picture tool in the build folder (default build/, or $1), runs it
# offscreen in a throw-away home and data folder, and replaces the pictures. Check them in
# with the windows they show.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
jobs=${JOBS:-2}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs" --target soramdesk_manual_pictures
tool=$build/desktop/tests/manual_pictures/soramdesk_manual_pictures
images=$root/docs/manual/images
mkdir -p "$images"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tmp"
# The user's settings, substances and report folder of the run stay in the scratch folder.
HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data TMP=$scratch/tmp \
    QT_QPA_PLATFORM=offscreen SORAM_MANUAL_IMAGES=$images SORAM_MANUAL_REPORT=$scratch/report.htm \
    "$tool" --gtest_brief=1 2>&1 | { grep -v "This plugin does not support\|XDG_RUNTIME_DIR" || true; }
# The report as a web browser shows it, where there is one (else the tool's own rendering).
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -n "$browser" ] && [ -f "$scratch/report.htm" ]; then
    HOME=$scratch "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --window-size=900,1000 --screenshot="$images/report.png" "file://$scratch/report.htm" \
        2>/dev/null
fi
ls -l "$images"
