"""Drawing cases."""

import unittest

from sweep.draw import draw_case


class SweepDraw(unittest.TestCase):
    def test_same_seed_same_cases(self):
        first = [draw_case(5, n)["files"] for n in (0, 7)]
        again = [draw_case(5, n)["files"] for n in (0, 7)]
        self.assertEqual(first, again)
        self.assertNotEqual(first[0], draw_case(6, 0)["files"])


if __name__ == "__main__":
    unittest.main()
