#!/usr/bin/env bash
# Makes the training counts of a profile-guided LIMNEX_M for the build folder $1 of build type
# $2: builds an instrumented LIMNEX_M in $1/limnex-training with the same type and runs it on
# the greenhouse example, the ditch example and a week of the benchmark ditch. The counts land
# in $1/limnex-training/profile, the folder the build then names in LIMNEX_PROFILE_DIR.
#   scripts/train_limnex.sh BUILD_FOLDER BUILD_TYPE [cmake options ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath -m "$1") type=$2
shift 2
training="$build/limnex-training"
profile="$training/profile"
cmake -S . -B "$training" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DSORAM_BUILD_DESKTOP=OFF \
    -DLIMNEX_PROFILE=generate -DLIMNEX_PROFILE_DIR="$profile" "$@" >/dev/null
cmake --build "$training" --target LIMNEX_M >/dev/null
exe="$training/model/main/LIMNEX_M"
# Counts add up over runs: every training starts from none.
rm -rf "$profile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/greenhouse" "$work/example" "$work/ditch"
cp model/examples/greenhouse.lmx model/examples/greenhouse.q2l model/examples/Westland_C.s2l \
    model/examples/Westland.met "$work/greenhouse/"
cp model/examples/example.lmx model/examples/Westland.met "$work/example/"
python3 scripts/make_bench_ditch.py "$work/ditch" 10 7
for run in greenhouse/greenhouse.lmx example/example.lmx ditch/bench.lmx; do
    folder="$work/$(dirname "$run")"
    if ! (cd "$folder" && "$exe" "$(basename "$run")" >run.txt 2>&1) || [ ! -f "$folder/limnex.ok" ]; then
        echo "train_limnex.sh: the training run $run failed:" >&2
        cat "$folder"/run.txt "$folder"/*.ERR >&2 || true
        exit 1
    fi
done
