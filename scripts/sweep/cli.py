"""Seeded sweep of valid LIMNEX_M inputs (standard library only).

Where fuzz_inputs.py breaks inputs, this draws VALID ones. Each case starts from the example
(model/examples/greenhouse.lmx) and makes of it one of the kinds of run: a weir course fed by
a discharge file and a greenhouse (SORAM, hourly or daily records, soil-bound with a soil
leaching file), a weir course of VELMOR, the representative channel of ZENTRO fed by drainage
(.m2l), run-off and erosion (.r2l) or soil leaching (.k2l) files under variable flow (so that
the files are read), a constant flow of any calling program, or a pond (Marela). A case has
one compound, now and then its transformation product. Seeds from 9700 on also draw ponds of
ZENTRO (the only readers of WidCrePnd and AreaErsSurPndInp), Marela under constant flow, three
or four compounds (a chain Sub -> Met -> MetB, a parent of two daughters, or both) and table
Soil naming a file per compound; the seeds below draw the cases they always drew. Seeds from
10000 on draw cases that run (sweep/runnable.py): the combinations the model refuses (a
loading on the last day, a target or erosion layer off a layer boundary, a representative
channel without slope, too narrow for its crest or whose uniform flow the model does not
find, a drying Marela pond) and runs too long for the time-out, too shallow for the heat
balance or unstable in the fixed steps of daily input are mended, each input still across
its range in the cases that combine it otherwise; a documented refusal is kept on purpose now
and then (and named as the case's refusal), and step advice is followed up to four times.
Seeds from 35100 on also keep the porosity derived from Rho and CntOm above zero at every
depth, the horizons within 100 m as the model adds them, a Marela pond that holds its
inflow within the hydrology file's ranges and seeps no faster than its step follows, and a
sediment step of the input that holds a whole number of water steps; their
daily twins' constant flows run downstream in a single segment and are stable in the steps
of daily input.
Every number of the range table (model/shell/lmx_ranges.cpp, docs/lmx_input_reference.md),
keywords and table columns, is drawn across its documented range, log-uniform where the range
spans decades; every option value the model's readers know is drawn (those a kind of run
cannot use excepted); every loading and weather file is written in each of its forms. A case's
draws depend on the seed and its number only: --seed S gives the same case N at every
--count. The report closes with the table of what the runs reached, over which span: an input
counts where its case ran to limnex.ok and the run reads it, with the value the finished run
used (a step set by the advice it followed, not the one drawn; a run of OptHyd or OptTem Only
reads no substance input, the table names them), or where the documented refusal the case ends
on names it; the table ends with the share of cases that completed, that ended on a documented
refusal and that ended otherwise.

Each case runs in a folder of its own. Where the run stops with step advice ("set TimStpWat
to at most 75 s", "take smaller time step for hydrology (TimStpHyd)"), the advice is followed
as a user would: the advised step as printed (at most twice, TimStpHyd's among the
hydrology's four), or where the hydrology names no step a tenth of TimStpHyd (at most four
times). A case fails when
  - its .ERR says "should not occur",
  - it writes limnex.ok beside a mass balance warning in .WRN, a NaN or asterisks
    (fuzz_inputs.judge), or a negative concentration, content, mass or depth in .out, .sum
    or .xpo (the model's three-digit exponents, -0.123456-120, too),
  - its own numbers disagree or are missing, judged against their definitions or other
    printed numbers to the printed digits (sweep/judge_*.py): the balance rows of .sum (a
    row per month that ends in the run and per year, labelled with its period; change of
    mass against the terms, start mass against the previous row, each year against its
    months, the exchange booked alike; a value lost to asterisks) and its water balance rows;
    the balances, amounts, sorbed contents, averages, hourly means, constant flows,
    velocities, temperatures and upward radiation of .out (and of the temperature file), and
    its terms of a year against the annual rows, each to the resolution its printed digits
    give (an f-form RealFormat prints absolute decimals); every .xpo file's
    rows, its concentrations against .out, every TWA against the mean of the concentrations
    over its period (the time before the start counted as none) and each change of a TWA
    from row to row against the steps it adds and drops (past the steps after loadings of
    table Loadings, whose paths the files do not hold); the maximum TWA of every target in
    .sum against the largest TWA of the .xpo within the target's window (both ends inside,
    across the year end too), dated at the start of that TWA's period within the run; the
    percentile block; ZENTRO's exposure block and lateral entries, and the yearly maxima of
    the lateral entries against the drainage, run-off or soil leaching files; the event
    table of .log and the applications of .sum against table Loadings and the loading
    file's applications
    (--known CASE:VERDICT lists a model fault known for a fixed case instead),
  - a twin that must agree does not (a twin follows step advice as the case does): the same
    case with every sediment layer split in two (no new warning, nearly the same water
    concentrations from when the substance reaches one and a half times through the top
    layer, under Freundlich sorption at the sorption of the water's peak concentration, or
    below an exponent of 1 of the larger value compared where it is lower: before, that
    layer is a box whose uptake goes with its thinness), with every
    load scaled by 10 under linear sorption (concentrations times 10), with a constant flow
    mirrored end to end (the segments' concentrations mirrored), or under the other input
    step (daily for hourly and back) where every discharge and load is constant and no
    loading event falls in the run (the files hold the same rates; the day means of .out and
    the whole-day TWAs of .xpo at the ends of days within 5 %; the loading files' lateral
    entries day by day as each mass flux ramps from zero over the first shell step, an hour
    or a day, and the concentrations of the compounds they feed only once the water has
    left, never in a pond; a ZENTRO pond under daily input has each record of its .hyd
    follow from the one before by a day's step of the crest's outflow, divided into the
    sub-steps that keep its head from swinging about the one that passes the inflow; a twin
    whose longer fixed daily steps end in a negative concentration is noted, not judged, and
    so is a split twin whose thinner layers stop with step advice under the case's steps),
  - it stops with a message that names no input of the run (a keyword or table of its .lmx,
    or one of its files), or says of a keyword or table column that it must lie in a range
    its value lies in, or advises a step no shorter than the one it has, or advice that
    followed twice leaves the same stop,
  - it stops at all (every input lies inside its documented range), unless the
    documentation describes the stop: sweep/messages.py lists those stops, each with its doc
    file and the sentence there that documents it (a refusal the case was drawn for is
    judged as such, and one no doc holds is listed there too),
  - with OptTimStp Calc it takes far more water steps (print_DelTimWat) than the steps of
    the input would, where the same case with steps of the input completes,
  - it crashes or exits with another status.
A run out of time with steps of the input (or advised ones) is slow, not wrong: it is
listed, not failed (a
time-out names the case, its steps, days, segments and layers; --fail-time-outs fails it, for
fixed sets of cases that must be judged whole). The time-out counts the run's own processor
time, so that a loaded machine cuts no run that an idle one completes.
Each finding is copied to the findings folder (default sweep-findings/) with the inputs as
last run, so that `LIMNEX_M run1.lmx` there repeats it; a line per class of finding closes
the report. The exit status is 1 when anything was found.

    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --count 200 --seed 1
    python3 scripts/sweep_inputs.py --exe /path/LIMNEX_M --count 3000 --jobs 3 --seed 7
    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --seed 7 --case 123
    python3 scripts/sweep_inputs.py --reach --count 500 --seed 1   (draws only, no runs)
    python3 scripts/sweep_inputs.py --exe build/model/main/LIMNEX_M --seed 1 --count 50 \
        --twin daily   (that twin beside every case, the case made to fit it)
"""

import argparse
import concurrent.futures
from pathlib import Path

from .ranges import ROOT
from .draw import draw_case, stagnant_case
from .run import run_case, time_out_verdict
from .reach import as_run, outcome as run_outcome, reach_table, unreached
from .twin_draws import fit_twin


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", help="LIMNEX_M to run")
    parser.add_argument("--count", type=int, default=100, help="number of cases")
    parser.add_argument("--seed", type=int, default=1, help="seed of the draws")
    parser.add_argument("--first", type=int, default=0, help="number of the first case")
    parser.add_argument("--case", type=int, help="run this case only, and say what it did")
    parser.add_argument("--cases", help="run these cases only (numbers separated by commas)")
    parser.add_argument("--list", action="store_true", help="say what every case did")
    parser.add_argument("--stagnant", action="store_true",
                        help="run the stagnant twins of the cases instead (TWAs equal to the "
                             "constant concentration)")
    parser.add_argument("--twin", choices=("split", "scaled", "mirrored", "daily"),
                        help="run this twin beside every case, the case drawn as ever "
                             "and then made to fit it (from a stream of its own)")
    parser.add_argument("--reach", action="store_true",
                        help="draw the cases, print the table of what was drawn, run nothing")
    parser.add_argument("--jobs", type=int, default=2, help="runs at the same time")
    parser.add_argument("--timeout", type=float, default=60.0,
                        help="seconds of processor time per run")
    parser.add_argument("--fail-time-outs", action="store_true",
                        help="a run cut by --timeout is a finding: every case of a fixed set "
                             "must be judged whole")
    parser.add_argument("--known", action="append", default=[], metavar="CASE:VERDICT",
                        help="a model fault known for a fixed case: its finding, whose verdict "
                             "starts with VERDICT, is listed, not failed (the case may pass "
                             "too, once mended; any other finding fails)")
    parser.add_argument("--findings", default=str(ROOT / "sweep-findings"),
                        help="folder for the cases that were found ('' for none)")
    args = parser.parse_args()
    numbers = [args.case] if args.case is not None else [int(n) for n in args.cases.split(
        ",")] if args.cases else range(args.first, args.first + args.count)
    make = stagnant_case if args.stagnant else draw_case
    cases = [make(args.seed, n) for n in numbers]
    if args.twin:
        cases = [fit_twin(case, args.twin) for case in cases]
    cases = [dict(case, known=[entry.split(":", 1)[1] for entry in args.known
                               if entry.split(":", 1)[0] == str(case["number"])])
             for case in cases]
    if args.reach:
        print("\n".join(reach_table(cases)))
        missing = unreached(cases)
        print("%d cases of seed %d drawn; %d inputs not reached%s" % (
            len(cases), args.seed, len(missing), (": " + "; ".join(missing)) if missing else ""))
        return 0
    if not args.exe:
        parser.error("--exe is needed to run the cases")
    exe = Path(args.exe).resolve()
    classes, outcomes, slow, ended, ran_cases = {}, {}, [], {}, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda c: (c, run_case_as_run(exe, c, args.timeout, args.findings)),
                           cases)
        for case, (ran, (verdict, note, seconds)) in results:
            ran_cases.append(ran)
            if "time-out" in note:
                slow.append("time-out: seed %d case %d (%s): %s" % (args.seed, case["number"],
                                                                  case["base"], note))
            verdict = time_out_verdict(verdict, note, args.fail_time_outs)
            ended[case["number"]] = run_outcome(case, verdict, note)
            if "known fault: " in note:
                slow.append("known: seed %d case %d (%s): %s" % (
                    args.seed, case["number"], case["base"], note.split("known fault: ")[1]))
            if args.case is not None or args.list:
                print("case %d (%s): %s; %s (%.1f s)" % (case["number"], case["base"],
                                                         verdict or "passed", note, seconds))
            if not verdict:
                outcome = "completed" if note.startswith("completed") else note.split(" (")[0]
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
            if verdict:
                classes.setdefault(verdict, []).append(case["number"])
                print("FINDING seed %d case %d (%s): %s; %s" % (args.seed, case["number"],
                                                             case["base"], verdict, note),
                      flush=True)
    total = sum(len(v) for v in classes.values())
    print("What the %d cases of seed %d reached (as far as their runs ran):" % (len(cases),
                                                                             args.seed))
    print("\n".join("  " + line for line in reach_table(ran_cases, ended)))
    for outcome, count in sorted(outcomes.items(), key=lambda item: -item[1]):
        print("passed: %d x %s" % (count, outcome))
    for line in slow:
        print(line)
    for verdict, found in sorted(classes.items(), key=lambda item: -len(item[1])):
        print("class: %d x %s (cases %s)" % (len(found), verdict,
                                             " ".join(map(str, found[:8]))))
    print("%d cases of seed %d, %d findings in %d classes" % (len(numbers), args.seed, total,
                                                              len(classes)))
    return 1 if total else 0


def run_case_as_run(exe, case, timeout, findings):
    """Run the case: ((the case as it ran, its .lmx as last run: the step advice it followed
    counts, not the step drawn), (verdict, note, seconds))."""
    ran = {}
    result = run_case(exe, case, timeout, findings, ran)
    return as_run(case, ran.get("lmx")), result
