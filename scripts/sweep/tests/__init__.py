"""Tests of the sweep, one module per module of the sweep."""
