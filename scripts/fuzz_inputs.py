#!/usr/bin/env python3
"""Mutation fuzzing of LIMNEX_M's inputs (not part of the test run).

Mutates the example and the test inputs (the .lmx files and the secondary files beside them:
weather, discharge, loading, hydrology and temperature files, and the numbers in them), runs
LIMNEX_M on each mutant in a folder of its own and reports every run that
  - ends without either the success marker limnex.ok or a non-empty <run id>.ERR,
  - ends with a crash, a non-zero exit status, a time-out or a sanitizer report,
  - leaves the marker beside a result file that holds a non-finite number or asterisks (a
    number its report could not print: an input the run should have refused). The one
    documented exception: the VolUps and VolDwn columns of the monthly water balance of .sum.

A number of a .lmx file is set, half of the time, to one of the extreme values of EXTREME.

By default it first builds LIMNEX_M with AddressSanitizer and UndefinedBehaviorSanitizer in
a build folder of its own (build-fuzz); --exe runs an existing program instead.

    python3 scripts/fuzz_inputs.py --count 500 --jobs 4
    python3 scripts/fuzz_inputs.py --exe build/model/main/LIMNEX_M --count 100 --seed 7
    python3 scripts/fuzz_inputs.py --exe build/model/main/LIMNEX_M --sweep --jobs 2

--sweep runs, instead of random mutants, every number of every .lmx that runs to its end
unchanged (the fault cases left out) set to each value of EXTREME, one at a time.

Findings are copied to fuzz-findings/ (the mutated files and what the run printed). The
exit status is 1 when anything was found.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SEED_FOLDERS = [
    ROOT / "model" / "examples",
    ROOT / "model" / "tests" / "e2e" / "fixtures",
    ROOT / "model" / "tests" / "e2e" / "faults",
    ROOT / "model" / "tests" / "properties" / "fixtures",
    ROOT / "model" / "tests" / "waterbody" / "fixtures",
    ROOT / "model" / "tests" / "waterbody" / "fixtures" / "marela",
]
RESULT_SUFFIXES = (".out", ".sum", ".log", ".tem", ".hyd", ".xpo")
NUMBER = re.compile(r"(?<![A-Za-z_])[-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?(?![A-Za-z_])")
NON_FINITE = re.compile(r"(?<![A-Za-z])(nan|inf|infinity)(?![A-Za-z])", re.IGNORECASE)
# Two or more asterisks: a field its number did not fit ("TWA-***d", "**-Jan-1900"). The
# report's comment lines hold single asterisks only.
ASTERISKS = re.compile(r"\*{2,}")
SECONDARY = (".met", ".hyd", ".tem", ".k2l", ".q2l", ".s2l", ".m2l", ".r2l")
SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer")
INTERESTING = ["0", "-0", "-1", "1", "0.5", "1e-308", "1e308", "-1e308", "1e8", "2147483647",
               "2147483648", "-2147483649", "4294967296", "9.9e99", "-99.9", "nan", "inf", "",
               "1e", "0x10", "999999999999999999999", "1e5", "1e30", "-1e3", "500", "5000",
               "2.1e9", "0.0001"]
EXTREME = ["1e6", "1e12", "1e300", "-1", "0", "1e-300", "-1e6"]
# Columns of the monthly water balance of .sum whose asterisks are documented.
VOLUME_COLUMNS = ("VolUps", "VolDwn")


def build_sanitized():
    build = ROOT / "build-fuzz"
    flags = "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                    "-DSORAM_BUILD_DESKTOP=OFF", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DCMAKE_CXX_FLAGS=" + flags, "-DCMAKE_EXE_LINKER_FLAGS=" + flags],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "-j3", "--target", "LIMNEX_M"], check=True)
    return build / "model" / "main" / "LIMNEX_M"


def seeds():
    """Each .lmx with the data files of its folder and of the other seed folders."""
    support = {}
    for folder in SEED_FOLDERS:
        for path in sorted(folder.glob("*")):
            if path.is_file() and path.suffix != ".lmx":
                support.setdefault(path.name, path)
    found = []
    for folder in SEED_FOLDERS:
        for lmx in sorted(folder.glob("*.lmx")):
            files = dict(support)
            files.update({p.name: p for p in folder.glob("*") if p.is_file() and p.suffix != ".lmx"})
            found.append((lmx, files))
    return found


def mutate_lines(lines, rng, numbers_only=0.6, extreme=0.0):
    """One mutation of a text file given as lines; a number in a line with the chance
    numbers_only (an extreme value of EXTREME with the chance extreme), else a line deleted,
    doubled, shuffled or cut."""
    data = [i for i, line in enumerate(lines) if line.strip() and not line.startswith("*")]
    if not data:
        return lines
    # Below 0.6 a number; 0.6 to 1 the other mutations, equally likely.
    kind = rng.uniform(0, 0.6) if rng.random() < numbers_only else rng.uniform(0.6, 1)
    i = rng.choice(data)
    line = lines[i]
    if kind < 0.6:
        numbers = list(NUMBER.finditer(line))
        if numbers:
            m = rng.choice(numbers)
            if rng.random() < extreme:
                value = rng.choice(EXTREME)
            else:
                value = rng.choice(INTERESTING + [repr(rng.uniform(-1e3, 1e3))])
            lines[i] = line[:m.start()] + value + line[m.end():]
            return lines
    if kind < 0.7:
        del lines[i]
    elif kind < 0.8:
        lines.insert(i, line)
    elif kind < 0.9:
        words = line.split()
        rng.shuffle(words)
        lines[i] = " ".join(words)
    else:
        lines[i] = line[:rng.randrange(len(line) + 1)]
    return lines


def seed_files(lmx, support):
    """The seed's .lmx as run1.lmx and its secondary files, as lists of lines."""
    files = {name: path.read_text(errors="replace").split("\n") for name, path in support.items()
             if path.suffix in SECONDARY}
    # The run id of the mutant is run1: the run's own files of the seed follow it.
    stem = lmx.stem
    for name in list(files):
        if name.startswith(stem + ".") or name.startswith(stem + "_"):
            files["run1" + name[len(stem):]] = files[name]
    files["run1.lmx"] = lmx.read_text(errors="replace").split("\n")
    return files


def make_case(number, rng, all_seeds):
    lmx, support = rng.choice(all_seeds)
    files = seed_files(lmx, support)
    secondary = sorted(name for name in files if name != "run1.lmx")
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        if secondary and rng.random() < 0.5:
            target = rng.choice(secondary)
            files[target] = mutate_lines(files[target], rng, numbers_only=0.85)
        else:
            files["run1.lmx"] = mutate_lines(files["run1.lmx"], rng, extreme=0.5)
    return {"number": number, "seed": str(lmx.relative_to(ROOT)),
            "files": {name: "\n".join(lines) for name, lines in files.items()}}


def volume_column_spans(header):
    """The character spans of the VolUps and VolDwn fields under a monthly balance header: a
    value ends one column after its right-aligned name and starts after the name before it."""
    spans = []
    previous_end = 0
    for found in re.finditer(r"\S+", header):
        if found.group() in VOLUME_COLUMNS:
            spans.append((previous_end, found.end() + 1))
        previous_end = found.end()
    return spans


def undocumented_asterisks(name, text):
    """Line number of the first asterisks outside the documented volume columns, or None."""
    spans = []
    for number, line in enumerate(text.split("\n"), start=1):
        if name.endswith(".sum"):
            if line.startswith("* Year Month"):
                spans = volume_column_spans(line)
                continue
            if not line.strip():
                spans = []
        for found in ASTERISKS.finditer(line):
            if not any(start <= found.start() and found.end() <= end for start, end in spans):
                return number
    return None


def sweep_cases(all_seeds):
    """Every number of the .lmx of each seed outside the fault folder set to each value of
    EXTREME, one change a case."""
    cases = []
    for lmx, support in all_seeds:
        if lmx.parent.name == "faults":
            continue
        files = seed_files(lmx, support)
        lines = files["run1.lmx"]
        for i, line in enumerate(lines):
            if not line.strip() or line.startswith("*"):
                continue
            for found in NUMBER.finditer(line):
                for value in EXTREME:
                    changed = dict(files)
                    changed["run1.lmx"] = (lines[:i] + [line[:found.start()] + value +
                                                        line[found.end():]] + lines[i + 1:])
                    cases.append({"number": len(cases), "seed": str(lmx.relative_to(ROOT)),
                                  "files": {name: "\n".join(text)
                                            for name, text in changed.items()}})
    return cases


def judge(folder, completed, output):
    if completed is None:
        return "time-out"
    if SANITIZER.search(output):
        return "sanitizer report"
    if completed.returncode != 0:
        return "exit status %d" % completed.returncode
    marker = (folder / "limnex.ok").exists()
    error = folder / "run1.ERR"
    error_text = error.read_text(errors="replace").strip() if error.exists() else ""
    if not marker and not error_text:
        return "neither limnex.ok nor an error text"
    if marker and error_text:
        return "limnex.ok beside an error text"
    if marker:
        for path in folder.iterdir():
            if path.suffix in RESULT_SUFFIXES and path.is_file():
                text = path.read_text(errors="replace")
                # The reports echo the working folder, whose name is no number ("0nan9").
                for name in {str(folder), str(folder.resolve())}:
                    text = text.replace(name, "")
                if NON_FINITE.search(text):
                    return "limnex.ok beside a non-finite number in " + path.name
                line = undocumented_asterisks(path.name, text)
                if line is not None:
                    return "limnex.ok beside asterisks in %s, line %d" % (path.name, line)
    return None


def run_limnex(exe, folder, timeout, lmx="run1.lmx", preexec_fn=None):
    """Run LIMNEX_M on lmx in folder: (completed process, or None on a time-out; its output).
    preexec_fn runs in the child before LIMNEX_M starts (to set its limits)."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    try:
        completed = subprocess.run([str(exe), lmx], cwd=folder, env=env,
                                   stdin=subprocess.DEVNULL, capture_output=True,
                                   timeout=timeout, preexec_fn=preexec_fn)
        output = completed.stdout.decode(errors="replace") + completed.stderr.decode(
            errors="replace")
    except subprocess.TimeoutExpired:
        completed, output = None, ""
    return completed, output


def run_case(exe, case, timeout):
    with tempfile.TemporaryDirectory(prefix="limnex_fuzz_") as tmp:
        folder = Path(tmp)
        for name, text in case["files"].items():
            (folder / name).write_text(text)
        completed, output = run_limnex(exe, folder, timeout)
        # A run that writes without end is a finding too.
        size = sum(p.stat().st_size for p in folder.iterdir() if p.is_file())
        verdict = judge(folder, completed, output)
        if verdict is None and size > 200 * 1024 * 1024:
            verdict = "%d MB written" % (size // (1024 * 1024))
        return case, verdict, output


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", help="LIMNEX_M to run (default: build one with sanitizers)")
    parser.add_argument("--count", type=int, default=200, help="number of mutants")
    parser.add_argument("--seed", type=int, default=1, help="seed of the random mutations")
    parser.add_argument("--jobs", type=int, default=4, help="runs at the same time")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds per run")
    parser.add_argument("--sweep", action="store_true",
                        help="set each number of the .lmx seeds to each extreme value instead")
    parser.add_argument("--findings", default=str(ROOT / "fuzz-findings"),
                        help="folder for the cases that were found")
    args = parser.parse_args()

    exe = Path(args.exe).resolve() if args.exe else build_sanitized()
    rng = random.Random(args.seed)
    all_seeds = seeds()
    if args.sweep:
        cases = sweep_cases(all_seeds)
    else:
        cases = [make_case(n, rng, all_seeds) for n in range(args.count)]
    findings = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for case, verdict, output in pool.map(lambda c: run_case(exe, c, args.timeout), cases):
            if verdict is None:
                continue
            findings += 1
            where = Path(args.findings) / ("case_%05d" % case["number"])
            where.mkdir(parents=True, exist_ok=True)
            for name, text in case["files"].items():
                (where / name).write_text(text)
            (where / "verdict.txt").write_text(verdict + "\nseed file: " + case["seed"] + "\n\n" +
                                               output)
            print("case %d (%s): %s" % (case["number"], case["seed"], verdict), flush=True)
    print("%d mutants, %d findings" % (len(cases), findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
