"""Running a case: the model in a folder of its own, step advice followed, the judges of
its outputs and its twins, findings kept."""

import math
import resource
import shutil
import signal
import tempfile
import time
from pathlib import Path
import fuzz_inputs  # noqa: E402  (the checks of a finished run are shared)

from .lmx import RUN_ID, keyword_value, parse_day, read, set_keyword, table_rows, to_float
from .messages import (HYD_ADVICE, HYD_FOLLOWS, STEP_ADVICE, STEP_FOLLOWS, blank_numbers,
                       classify, documented_stop, follow_advice, flat, names_an_input,
                       wrong_range)
from .judge_out import (check_files_read, check_out_amounts, check_out_balances, check_profiles,
                        check_out_against_sum, check_out_current, check_out_hydrology,
                        check_out_radiation, check_out_sorption, check_sediment_layers,
                        check_target_against_layers, check_target_layer,
                        check_water_current, negative_in_results)
from .judge_exposure import check_exposure_block, check_lateral_rows, check_lateral_values
from .judge_log import check_events
from .judge_sum import (balance_row_asterisks, check_balance_asterisks, check_balances,
                        check_percentiles, check_report_echo, check_start_masses,
                        check_volume_terms, check_volumes)
from .judge_weir import check_weir_reach
from .outputs import water_steps
from .judge_xpo import check_stagnant, check_twa, check_xpo_concentrations, check_xpo_rows
from .twins import (twin_not_judged, twin_notes, twin_verdict, twins_of,
                    unresolved_top_layer)


# A Calc run takes far more water steps than the steps of the input beyond this factor.
SLOWER_FACTOR = 10


# A run that has not used up its processor time after this many times as much wall time waits
# for something other than the processor: it is cut all the same.
WALL_GUARD = 10


def run_folder(exe, folder, timeout):
    """Run the case in folder; (completed process or None on time-out, output, seconds).
    The time-out counts the run's own processor time, not the wall clock: a run is cut
    alike on an idle machine and on a loaded one (the wall clock only guards against a run
    that waits without computing)."""
    for stale in list(folder.iterdir()):
        if stale.suffix in (".ERR", ".WRN") or stale.name == "limnex.ok":
            stale.unlink()
    began = time.monotonic()
    limit = max(1, int(math.ceil(timeout)))

    def cpu_limit():
        resource.setrlimit(resource.RLIMIT_CPU, (limit, limit + 5))

    completed, output = fuzz_inputs.run_limnex(exe, folder, WALL_GUARD * limit, RUN_ID + ".lmx",
                                               preexec_fn=cpu_limit)
    if completed is not None and completed.returncode in (-signal.SIGXCPU, -signal.SIGKILL):
        completed, output = None, ""
    return completed, output, time.monotonic() - began


def run_size(text):
    """What makes a run long, as its input has it: the steps, the days, the segments and the
    sediment layers ("OptTimStp Input, TimStpWat 60 s, ..., 3 days, 12 segments, 40 layers")."""
    calc = keyword_value(text, "OptTimStp") == "Calc"
    daily = keyword_value(text, "OptInp") == "Daily"
    parts = ["OptTimStp %s" % keyword_value(text, "OptTimStp")]
    if daily:
        parts.append("OptInp Daily")
    for keyword in (("MaxTimStpWat", "MaxTimStpSed") if calc else ("TimStpWat", "TimStpSed")) \
            + ("TimStpHyd",):
        value = keyword_value(text, keyword)
        if value is not None:
            parts.append("%s %s s" % (keyword, value))
    start = parse_day(keyword_value(text, "TimStart") or "")
    end = parse_day(keyword_value(text, "TimEnd") or "")
    if start and end:
        parts.append("%d days" % ((end - start).days + 1))
    segments = sum(int(to_float(row.split()[1]) or 0) for row in table_rows(
        text, "WaterBody", 2) if len(row.split()) > 1)
    layers = sum(int(to_float(row.split()[1]) or 0) for row in table_rows(
        text, "SedimentProfile", 2) if len(row.split()) > 1)
    return ", ".join(parts + ["%d segments" % segments, "%d layers" % layers])


def judge(exe, case, folder, timeout):
    """Run the case (following step advice at most twice, or as often as the case says, the
    hydrology's, which names no step, at most HYD_FOLLOWS times); (verdict or None, note,
    seconds)."""
    follows = []
    error = ""
    steps = case.get("step_follows", STEP_FOLLOWS)
    for attempt in range(steps + HYD_FOLLOWS + 1):
        completed, output, seconds = run_folder(exe, folder, timeout)
        verdict = fuzz_inputs.judge(folder, completed, output)
        if verdict and balance_row_asterisks(folder, verdict):
            verdict = None
        if verdict:
            return verdict, " / ".join(follows), seconds
        previous, error = error, read(folder / (RUN_ID + ".ERR"))
        text = read(folder / (RUN_ID + ".lmx"))
        if not error:
            break
        if "should not occur" in error:
            return "should not occur: " + classify(error), " / ".join(follows), seconds
        if "not a finite number" in error:
            return "valid input ends in a non-finite state: " + classify(error), " / ".join(
                follows), seconds
        changed, note = follow_advice(error, text)
        if changed is None:
            if note:
                return note, " / ".join(follows), seconds
            if not names_an_input(error, folder):
                return "message names no input: " + classify(error), " / ".join(follows), seconds
            wrong = wrong_range(error, text)
            if wrong:
                return "message blames a value in range: " + wrong, " / ".join(follows), seconds
            # Every input lies inside its documented range: a stop is a finding unless the
            # documentation describes it (messages.DOCUMENTED_STOPS).
            documented = documented_stop(error)
            if documented is None:
                return "valid input stops: " + classify(error), " / ".join(follows), seconds
            return None, "stopped as documented (%s): %s" % (documented.doc, classify(error)), \
                seconds
        hydrology = HYD_ADVICE.search(error) is not None
        if sum(f.startswith("TimStpHyd") == hydrology for f in follows) == (
                HYD_FOLLOWS if hydrology else steps):
            if hydrology and classify(error) == classify(previous):
                return ("TimStpHyd advice does not help: " + classify(error),
                        " / ".join(follows), seconds)
            return None, "advice followed %s: %s" % (
                "%d times" % HYD_FOLLOWS if hydrology else "twice" if steps == 2 else
                "%d times" % steps, classify(error)), seconds
        follows.append(note)
        (folder / (RUN_ID + ".lmx")).write_text(changed)
    warnings = read(folder / (RUN_ID + ".WRN"))
    if "Mass balance error" in warnings or "not consistent" in warnings:
        first = next(line for line in warnings.split("\n")
                     if "Mass balance error" in line or "not consistent" in line)
        return "limnex.ok beside a balance warning: " + classify(first), " / ".join(follows), seconds
    verdict, found = judge_outputs(folder)
    if verdict:
        return verdict, found, seconds
    return None, "completed" + (" after " + " / ".join(follows) if follows else ""), seconds


def lmx_check(check):
    """A check of the outputs against the run's input: check(folder, its .lmx text)."""
    return lambda folder: check(folder, read(folder / (RUN_ID + ".lmx")))


# The checks of a finished run's outputs, each against its definition or another printed
# number, in order.
OUTPUT_CHECKS = (negative_in_results, check_balances, check_out_balances, check_files_read,
                 lmx_check(check_out_amounts), lmx_check(check_out_sorption),
                 lmx_check(check_sediment_layers), lmx_check(check_target_layer),
                 lmx_check(check_target_against_layers), lmx_check(check_water_current),
                 lmx_check(check_profiles),
                 lmx_check(check_out_hydrology), lmx_check(check_weir_reach),
                 lmx_check(check_out_radiation),
                 lmx_check(check_out_against_sum),
                 lmx_check(check_out_current), lmx_check(check_xpo_rows),
                 lmx_check(check_xpo_concentrations), lmx_check(check_twa),
                 lmx_check(check_percentiles), lmx_check(check_exposure_block),
                 lmx_check(check_lateral_rows), lmx_check(check_lateral_values),
                 lmx_check(check_events),
                 lmx_check(check_volumes), lmx_check(check_report_echo),
                 lmx_check(check_start_masses), lmx_check(check_volume_terms),
                 check_balance_asterisks)


def judge_outputs(folder):
    """(verdict, what was found) of the outputs of a finished run, or (None, None)."""
    for check in OUTPUT_CHECKS:
        found = check(folder)
        if found:
            if check is negative_in_results:
                return "limnex.ok beside a negative value: " + found.split(":")[0], found
            return "own check: " + blank_numbers(found)[:120], found
    return None, None


def input_twin(text):
    """The case with steps of the input: the largest steps Calc may take."""
    text = set_keyword(text, "OptTimStp", "Input")
    text = set_keyword(text, "TimStpWat", keyword_value(text, "MaxTimStpWat"))
    return set_keyword(text, "TimStpSed", keyword_value(text, "MaxTimStpSed"))


def keep_finding(findings, case, folder, verdict, note):
    if not findings:
        return
    where = Path(findings) / ("seed%d_case%05d" % (case["seed"], case["number"]))
    if where.exists():
        shutil.rmtree(where)
    where.mkdir(parents=True)
    for path in folder.iterdir():
        if path.is_file():
            shutil.copy(path, where / path.name)
    (where / "verdict.txt").write_text(
        "%s\nbase: %s\nnote: %s\nrepeat: LIMNEX_M %s.lmx in this folder, or "
        "scripts/sweep_inputs.py --seed %d --case %d%s\n" % (
            verdict, case["base"], note, RUN_ID, case["seed"], case["number"],
            " --stagnant" if case["base"] == "stagnant" else ""))


def write_files(folder, files):
    for name, text in files.items():
        (folder / name).write_text(text)


def run_case(exe, case, timeout, findings, ran=None):
    """Run and judge the case: (verdict or None, note, seconds). Where ran is a dict, it
    receives the input the run ended with ("lmx": the .lmx as last run, step advice
    followed) and, where ran["keep"] names a folder, the case's folder is copied there."""
    with tempfile.TemporaryDirectory(prefix="limnex_sweep_") as tmp:
        folder = Path(tmp) / "case"
        result = judge_case(exe, case, timeout, findings, folder, tmp)
        if ran is not None:
            ran["lmx"] = read(folder / (RUN_ID + ".lmx"))
            if ran.get("keep"):
                shutil.rmtree(ran["keep"], ignore_errors=True)
                shutil.copytree(folder, ran["keep"])
        return result


def judge_case(exe, case, timeout, findings, folder, tmp):
    """Run the case in folder (within the temporary folder tmp) and judge it and its
    twins: (verdict or None, note, seconds)."""
    folder.mkdir()
    write_files(folder, case["files"])
    text = case["files"][RUN_ID + ".lmx"]
    if case["calc"] and not case.get("refusal"):
        text = set_keyword(text, "print_DelTimWat", "Yes")
        (folder / (RUN_ID + ".lmx")).write_text(text)
    if keyword_value(text, "OptHyd") in ("OffLine", "Stationary") or \
            keyword_value(text, "OptTem") == "OffLine":
        # The stored files an OffLine (or Stationary) run replays: made by the same run
        # OnLine first. A refusal met when the substance phase starts comes after they
        # are stored (seed 10017 case 39: a run-off file beside a constant flow).
        online = set_keyword(set_keyword(text, "OptHyd", "OnLine"), "OptTem", "OnLine")
        online = set_keyword(online, "OptDelOutFiles", "No")
        (folder / (RUN_ID + ".lmx")).write_text(online)
        run_folder(exe, folder, timeout)
        if (folder / "limnex.ok").exists() or case.get("refusal"):
            (folder / (RUN_ID + ".lmx")).write_text(text)
        # else the OnLine run, which stored nothing to replay, is the one judged
    if case.get("refusal"):
        verdict, note, seconds = judge_refusal(exe, folder, case["refusal"], timeout)
        if verdict:
            keep_finding(findings, case, folder, verdict, note)
        return verdict, note, seconds
    verdict, note, seconds = judge(exe, case, folder, timeout)
    if verdict and any(verdict.startswith(known) for known in case.get("known", [])):
        # A model fault known for this fixed case: listed, and its twins still judged.
        verdict, note = None, "completed; known fault: %s" % verdict
    if verdict == "time-out":
        note = "(%s%s)" % (run_size(read(folder / (RUN_ID + ".lmx"))),
                           ", after " + note if note else "")
    if verdict == "time-out" and not case["calc"]:
        # Steps of the input (or those advised) may be short and runs long: only a Calc
        # run is judged by its steps, against its twin.
        verdict, note = None, "time-out with steps of the input " + note
    if verdict is None and case["base"] == "stagnant" and note.startswith("completed"):
        verdict = check_stagnant(folder, case["level"])
    if verdict in (None, "time-out") and case["calc"]:
        verdict, note = judge_calc(exe, folder, verdict, note, timeout, Path(tmp))
    if verdict is None and note.startswith("completed"):
        for kind, files in twins_of(case):
            twin = Path(tmp) / kind
            twin.mkdir()
            write_files(twin, files)
            (twin / (RUN_ID + ".lmx")).write_text(
                twin_input(read(folder / (RUN_ID + ".lmx")), files[RUN_ID + ".lmx"]))
            completed, follows = run_twin(exe, twin, timeout)
            if follows:
                note += "; twin %s after %s" % (kind, follows)
            reason = "time-out" if completed is None else twin_not_judged(kind, twin, folder)
            base = folder
            if not reason and follows:
                base, reason = case_at_twin_steps(exe, folder, twin,
                                                  Path(tmp) / ("steps_" + kind), timeout)
            if reason:
                note += "; twin %s not judged: %s" % (kind, reason)
                continue
            verdict = twin_verdict(kind, base, twin)
            if verdict:
                note = "twin in folder twin_%s" % kind + (
                    ", against the case under its steps" if base != folder else "")
                twin_copy = folder / ("twin_" + kind)
                shutil.copytree(twin, twin_copy)
                for path in twin.iterdir():
                    shutil.copy(path, folder / ("twin_%s_%s" % (kind, path.name)))
                shutil.rmtree(twin_copy)
            else:
                unresolved = kind == "split" and unresolved_top_layer(folder)
                note += ("; twin split adds no warning, its concentrations not judged: " +
                         unresolved) if unresolved else "; twin %s agrees" % kind
                left = twin_notes(kind, base)
                if left:
                    note += " (%s)" % left
    if verdict and any(verdict.startswith(known) for known in case.get("known", [])):
        verdict, note = None, "completed; known fault: %s" % verdict
    if verdict:
        keep_finding(findings, case, folder, verdict, note)
    return verdict, note, seconds


def judge_refusal(exe, folder, refusal, timeout):
    """A case the model must refuse at input with the documented text: (verdict or None,
    note, seconds); any other stop, or a run that goes on, is a finding."""
    completed, output, seconds = run_folder(exe, folder, timeout)
    error = read(folder / (RUN_ID + ".ERR"))
    if flat(refusal) in flat(error) and not (folder / "limnex.ok").exists():
        if documented_stop(error) is None:
            return None, "refused as drawn, no doc holds it: " + classify(error), seconds
        return None, "refused as documented: " + classify(error), seconds
    found = classify(error) if error else ("limnex.ok" if (folder / "limnex.ok").exists()
                                           else "no message")
    return "documented refusal not given: " + found, "expected: " + refusal, seconds


def run_twin(exe, twin, timeout):
    """Run a twin, following step advice as the case does (thinner layers may need shorter
    steps), at most twice: (completed process or None on a time-out, the advice followed)."""
    follows = []
    for attempt in range(STEP_FOLLOWS + 1):
        completed, _, _ = run_folder(exe, twin, timeout)
        error = read(twin / (RUN_ID + ".ERR"))
        if completed is None or attempt == STEP_FOLLOWS or not STEP_ADVICE.search(error):
            break
        changed, note = follow_advice(error, read(twin / (RUN_ID + ".lmx")))
        if changed is None:
            break
        follows.append(note)
        (twin / (RUN_ID + ".lmx")).write_text(changed)
    return completed, " / ".join(follows)


def case_at_twin_steps(exe, folder, twin, where, timeout):
    """The case again under the steps its twin took on advice of its own (the case's steps
    were too long for the twin's thinner layers), so that the two differ in what the twin
    changes alone: (its folder, None), or (None, why it cannot stand beside the twin). Seed
    10003 case 21: the hour after a drift prints 0.742 g.m-3 at steps of 15 s and 0.916 at
    the twin's 3 s, split or not."""
    shutil.copytree(folder, where)
    (where / (RUN_ID + ".lmx")).write_text(
        twin_input(read(twin / (RUN_ID + ".lmx")), read(folder / (RUN_ID + ".lmx"))))
    completed, _, _ = run_folder(exe, where, timeout)
    if completed is None:
        return None, "the case under its steps times out"
    if not (where / "limnex.ok").exists():
        return None, "the case under its steps stops: " + classify(read(where / (RUN_ID +
                                                                                 ".ERR")))
    return where, None


def twin_input(as_run, twin_text):
    """The twin's input with the steps the case ran with (advice followed); it computes its
    own flow and temperatures (OffLine or Automatic would replay or reuse none, or another's:
    Automatic does not see that the input changed)."""
    for keyword in ("OptHyd", "OptTem"):
        if keyword_value(twin_text, keyword) in ("OffLine", "Automatic", "Stationary"):
            twin_text = set_keyword(twin_text, keyword, "OnLine")
    for keyword in ("TimStpWat", "TimStpSed", "MaxTimStpWat", "MaxTimStpSed", "TimStpHyd"):
        value = keyword_value(as_run, keyword)
        if value is not None:
            twin_text = set_keyword(twin_text, keyword, value)
    return twin_text


def judge_calc(exe, folder, verdict, note, timeout, tmp):
    """A Calc run against steps of the input: far more water steps than the input's, where
    the input's complete, is a finding. The count is the run's own (print_DelTimWat): no load
    of the machine changes it."""
    text = read(folder / (RUN_ID + ".lmx"))
    per_day = water_steps(folder) if verdict is None else None
    input_per_day = 86400 / float(keyword_value(text, "MaxTimStpWat"))
    if verdict is None and (per_day is None or per_day <= SLOWER_FACTOR * input_per_day):
        return verdict, note
    twin = tmp / "input"
    shutil.copytree(folder, twin)
    (twin / (RUN_ID + ".lmx")).write_text(input_twin(text))
    completed, _, _ = run_folder(exe, twin, timeout)
    twin_completed = (twin / "limnex.ok").exists()
    shutil.rmtree(twin, ignore_errors=True)
    if twin_completed and per_day is not None:
        return ("Calc takes far more steps than the input steps",
                note + " (Calc %.0f water steps a day, Input %.0f)" % (per_day, input_per_day))
    if verdict:
        return None, "time-out with Calc %s; its twin with steps of the input %s" % (
            note, "completed" if twin_completed else "timed out too" if completed is None
            else "stopped")
    return verdict, note


def time_out_verdict(verdict, note, fail_time_outs):
    """The verdict of a case whose run or twin may have been cut by the time-out: a finding
    only where every case must be judged whole (--fail-time-outs)."""
    if verdict is None and fail_time_outs and "time-out" in note:
        return "time-out, not judged whole"
    return verdict
