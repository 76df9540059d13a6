#!/usr/bin/env python3
"""Runs the sweep's judge against planted faults in the outputs of the built LIMNEX_M:
sweep_planted_test.py --exe build/model/main/LIMNEX_M [--table] (the table of what was planted
and whether it was caught)."""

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
    args = parser.parse_args()
    os.environ["LIMNEX_M"] = str(Path(args.exe).resolve())
    if args.table:
        os.environ["PLANTED_TABLE"] = "1"
    suite = unittest.defaultTestLoader.loadTestsFromName("sweep.tests.test_planted")
    result = unittest.TextTestRunner(verbosity=1).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
