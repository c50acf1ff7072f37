#!/usr/bin/python3
"""The mixed-size previews' pictures against their rows: each picture shows
what the codes naming it mean, and pictures of different meanings differ."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mix_pictures as mp  # noqa: E402


class MixPictures(unittest.TestCase):
    def test_codes_that_differ_in_what_shows_have_different_pictures(self):
        pictures = dict(mp.all_pictures())
        by_picture = {}
        for code, ident in mp.mix_rows():
            by_picture.setdefault(pictures[ident], set()).add(code)
        for codes in by_picture.values():
            self.assertEqual(len({self.view(c) for c in codes}), 1, [hex(c) for c in codes])
        self.assertEqual(len(by_picture), len({self.view(c) for c, _ in mp.mix_rows()}))

    @staticmethod
    def view(code):
        """What a picture must show of its code: the sheets, their pages'
        turn, staples, holes, and the Z-fold with its side."""
        if code >= 0x1000:
            return code
        o = mp.decode_mix(code)
        land, mix = o["orientation"], o["mix"]
        return (o["big"], land, mix, mp.turned(o["rotation"], land), mp.turned(o["rotation"], mix), o["staple"],
                o["punch"], o["zfold"], o["zfold"] and o["side"])

    def test_second_pattern_shares_pictures_only_between_equal_views(self):
        pictures = dict(mp.all_pictures())
        views = {}
        for code, ident in mp.second_rows():
            views.setdefault(ident, set()).add(mp.decode_second(code))
        self.assertTrue(all(len(v) == 1 for v in views.values()))
        drawn = {pictures[i] for i in views}
        self.assertEqual(len(drawn), len(views))
        # Fitting with the first pattern's binding looks like no fitting.
        rows = dict(mp.second_rows())
        self.assertEqual(rows[0x21111], rows[0x111111])
        self.assertNotEqual(rows[0x21111], rows[0x211111])

    def test_every_piece_the_tables_place_is_drawn_or_shared(self):
        ids = {i for i, _ in mp.all_pictures()} | mp.SHARED
        placed = {row[0] for t in (mp.T0, mp.T1, mp.T2, mp.T3, mp.T4, mp.T5, mp.T6, mp.T7) for row in t if row[0]}
        placed |= {ident for _, ident, _, _ in mp.KEYED}
        self.assertEqual(placed - ids, set())

    def test_pieces_lie_within_the_picture(self):
        for table in (mp.T1, mp.T3, mp.T4):
            for ident, x, y in table:
                if ident:
                    w, h = mp.piece_size(mp.PIECES[ident])
                    self.assertTrue(0 <= x and x + w <= 154 and y + h <= 143 + 8, (ident, x, y, w, h))

    def test_rows_file_is_current(self):
        here = os.path.dirname(os.path.abspath(__file__))
        path = os.path.join(here, "..", "..", "ui", "paperout", "mixpreview", "mix_rows.inc")
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read(), mp.cpp_rows())


if __name__ == "__main__":
    unittest.main()
