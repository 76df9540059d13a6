#!/usr/bin/env bash
# Configures and builds everything into build/ with all cores (through ccache when it is there).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# LIMNEX_M is built from the counts of a training run (scripts/train_limnex.sh).
bash scripts/train_limnex.sh build RelWithDebInfo "${launcher[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIMNEX_PROFILE=use \
    -DLIMNEX_PROFILE_DIR="$PWD/build/limnex-training/profile" "${launcher[@]}" >/dev/null
cmake --build build --parallel "$(nproc)"
