#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: LIMNEX_M on the example input.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
work=$(mktemp -d)
cp model/examples/* "$work"/
cd "$work"
"$OLDPWD/build/model/main/LIMNEX_M" example.lmx
echo "Run folder: $work"
ls "$work"
