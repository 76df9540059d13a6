#!/usr/bin/env python3
"""Seeded sweep of valid LIMNEX_M inputs: the entry of the package sweep/ (sweep/cli.py says
what it draws and judges; `sweep_inputs.py --help` prints it)."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from sweep.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
