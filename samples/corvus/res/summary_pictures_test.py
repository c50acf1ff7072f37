#!/usr/bin/env python3
"""The finisher pictures: each fits its control, shows something, and no two
pictures look alike (each id stands for a different finishing)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import summary_pictures  # noqa: E402
from finishing_pictures import KEY  # noqa: E402


class SummaryPicturesTest(unittest.TestCase):
    def test_every_picture_is_its_own(self):
        made = list(summary_pictures.pictures())
        ids = [ident for ident, _ in made]
        self.assertEqual(len(ids), len(set(ids)))
        self.assertEqual(len(ids), 45)
        seen = {}
        for ident, picture in made:
            self.assertEqual((picture.w, picture.h), (60, 60), ident)
            grid = tuple(tuple(row) for row in picture.px)
            self.assertTrue(any(v != KEY for row in grid for v in row), ident)
            self.assertNotIn(grid, seen, "%d looks like %s" % (ident, seen.get(grid)))
            seen[grid] = ident


if __name__ == "__main__":
    unittest.main()
