#!/usr/bin/env bash
# Benchmarks of LIMNEX_M (Release build in build-bench), each beside a reference loop of the
# same cells and steps built with the same flags (bench/reference_loop.cpp) and run in turn
# with it, so that the ratio of the two processor times means something on a loaded machine.
#  - ditch N: a one-year run with hourly input of a ditch of N segments of 10 m over 20
#    sediment layers, Freundlich sorption, from the example input with an initial
#    concentration and steady flow; 600 s water and sediment steps.
#  - greenhouse: the greenhouse example extended to whole years from 2000 by
#    scripts/make_long_greenhouse.py (4 segments over 4 layers, 60 s water steps, 600 s
#    sediment steps).
# Each run is repeated REPEAT times (default 3); the script prints the median processor
# time (user + system) of the model and of the reference loop, their ratio, the largest
# peak memory of the model and its cell updates per processor second: water steps x
# (segments + segments x layers) / time.
#   scripts/bench.sh [N ...]            ditch rows for N segments (default 10)
# GREENHOUSE_YEARS=7 sets the years of the greenhouse row (0 leaves it out); DAYS=31 runs a
# shorter ditch period (the cost is linear in the steps).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The program is built as scripts/build.sh builds it: from the counts of a training run.
bash scripts/train_limnex.sh build-bench Release "${launcher[@]}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORAM_BUILD_DESKTOP=OFF \
    -DLIMNEX_PROFILE=use -DLIMNEX_PROFILE_DIR="$root/build-bench/limnex-training/profile" \
    "${launcher[@]}" >/dev/null
cmake --build build-bench --target LIMNEX_M limnex_reference_loop >/dev/null
exe="$root/build-bench/model/main/LIMNEX_M"
reference="$root/build-bench/bench/limnex_reference_loop"
repeat=${REPEAT:-3}
days=${DAYS:-365}
years=${GREENHOUSE_YEARS:-7}

# Runs the model in folder $1 on input $2 and the reference loop with the arguments that
# follow, $repeat times each, and prints the row named $name.
measure() {
    local work=$1 input=$2 steps=$3 cells=$4
    shift 4
    local model_times=() reference_times=() peak=0
    for ((k = 1; k <= repeat; k++)); do
        rm -f "$work/limnex.ok"
        (cd "$work" && /usr/bin/time -f '%M %U %S' -o time.txt "$exe" "$input" >run.txt 2>&1) || true
        if [ ! -f "$work/limnex.ok" ]; then
            echo "$name: the run failed; see $work" >&2
            return 1
        fi
        read -r kb user system <"$work/time.txt"
        model_times+=("$(python3 -c "print($user + $system)")")
        ((kb > peak)) && peak=$kb
        /usr/bin/time -f '%U %S' -o "$work/ref.txt" "$reference" "$@" >/dev/null
        read -r user system <"$work/ref.txt"
        reference_times+=("$(python3 -c "print($user + $system)")")
    done
    python3 - "$name" "$steps" "$cells" "$peak" "${model_times[*]}" "${reference_times[*]}" <<'PY'
import statistics, sys
name, steps, cells, peak = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
model = statistics.median(float(t) for t in sys.argv[5].split())
ref = statistics.median(float(t) for t in sys.argv[6].split())
print('%-16s %12d %12.3e %9.2f %9.2f %7.1f %8.1f %14.3e' % (
    name, steps, steps * cells, model, ref, model / max(ref, 0.005), peak / 1024.0,
    steps * cells / max(model, 1e-3)))
PY
}

printf '%-16s %12s %12s %9s %9s %7s %8s %14s\n' run water_steps cell_updates cpu_s ref_cpu_s ratio \
    peak_MB updates_per_s
for n in "${@:-10}"; do
    work=$(mktemp -d)
    python3 "$root/scripts/make_bench_ditch.py" "$work" "$n" "$days"
    steps=$((days * 24 * 6))
    name="ditch $n"
    measure "$work" bench.lmx "$steps" $((n + n * 20)) "$n" 20 "$steps" 1 && rm -rf "$work"
done
if ((years > 0)); then
    work=$(mktemp -d)
    python3 "$root/scripts/make_long_greenhouse.py" "$years" "$work"
    days_gh=$(python3 -c "import datetime; print((datetime.date(2000 + $years, 1, 1) - datetime.date(2000, 1, 1)).days)")
    steps=$((days_gh * 1440))
    name="greenhouse ${years}y"
    measure "$work" greenhouse.lmx "$steps" 20 4 4 "$steps" 10 && rm -rf "$work"
fi
