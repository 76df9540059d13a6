"""A seeded sweep of valid LIMNEX_M inputs; scripts/sweep_inputs.py is its entry."""
