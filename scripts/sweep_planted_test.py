#!/usr/bin/env python3
"""Runs the sweep's judge against faults planted in the outputs of cases the sweep draws, run
by the built LIMNEX_M: sweep_planted_test.py --exe build/model/main/LIMNEX_M [--table] (the
planted / caught table per family, and every plant missed) [--seed S --cases 0-39
--per-family 4 --jobs 2] (other cases and plants than the fixed ones of CTest; --cases also
takes groups of several seeds, "32001:0-29 32005:30,52")."""

import argparse
import os
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True, help="LIMNEX_M to run")
    parser.add_argument("--table", action="store_true", help="print the planted-fault table")
    parser.add_argument("--seed", help="seed of the cases and of the plants")
    parser.add_argument("--cases", help="case numbers, as 0-39 or 3,5,8-12 (of --seed), or "
                        "seed:cases groups, as '32001:0-29 32005:30,52'")
    parser.add_argument("--per-family", help="plants per family")
    parser.add_argument("--jobs", help="runs and judges at the same time")
    args = parser.parse_args()
    os.environ["LIMNEX_M"] = str(Path(args.exe).resolve())
    for name, value in (("PLANTED_TABLE", "1" if args.table else None),
                        ("PLANTED_SEED", args.seed), ("PLANTED_CASES", args.cases),
                        ("PLANTED_PER_FAMILY", args.per_family), ("PLANTED_JOBS", args.jobs)):
        if value:
            os.environ[name] = value
    suite = unittest.defaultTestLoader.loadTestsFromName("sweep.tests.test_planted")
    result = unittest.TextTestRunner(verbosity=1).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
