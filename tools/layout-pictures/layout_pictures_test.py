#!/usr/bin/python3
"""The preview pictures' ids against the codes they stand for: the codes the
preview control builds name these ids, so each picture must show its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout_pictures as lp  # noqa: E402
import mix_pictures  # noqa: E402


def code(o):
    """The preview control's code of a picture's options."""
    if o["kind"] == "nup":
        letter = dict((n, l) for l, n in lp.NUP_COUNTS)[o["count"]]
        pair = "NN" if o["count"] == 1 else o["order"] + o["outline"]
        return o["colour"] + letter + o["orientation"] + pair + o["rotation"]
    if o["kind"] == "booklet":
        return (o["colour"] + o["finishing"] + o["orientation"] + o["bind"] + o["subsets"] + o["stapling"] +
                o["rotation"] + ("B" if o["outline"] == "B" else ""))
    if o["kind"] == "poster":
        return ("CP" if o["colour"] == "C" else "MB") + o["orientation"] + str(o["tiles"]) + o["crop"] + o["rotation"]
    return None


class PictureIds(unittest.TestCase):
    def setUp(self):
        self.table = dict(lp.all_pictures())

    def test_examples_of_the_codes(self):
        by_code = {code(o): i for i, o in self.table.items() if code(o)}
        cases = [("C1PNNN", 40300), ("C4PCNN", 40324), ("M1PNNN", 40512), ("MCLQBR", 40723), ("CAPQBN", 40462),
                 ("CBPLCNN", 40028), ("CBPLCNNB", 40029), ("CHPLCNN", 40060), ("MHLRSHRB", 40283),
                 ("CPP2NN", 21000), ("CPP2CN", 21002), ("MBL14NR", 21079)]
        for text, ident in cases:
            self.assertEqual(by_code.get(text), ident, text)

    def test_every_id_once(self):
        ids = sorted(self.table)
        expected = (list(range(14000, 14168)) + list(range(21000, 21080)) + list(range(40028, 40286)) +
                    list(range(40300, 40724)))
        self.assertEqual(ids, expected)
        codes = [code(o) for o in self.table.values() if code(o)]
        self.assertEqual(len(codes), len(set(codes)))

    def test_booklet_nup_numbering(self):
        # 2-up has the horizontal orders only; then 48 pictures a count.
        self.assertEqual(self.table[14000]["count"], 2)
        self.assertEqual(self.table[14023]["order"], "R")
        for m, count in ((1, 4), (2, 6), (3, 8)):
            for order_index, order in enumerate(lp.ORDERS):
                for o_index, orientation in enumerate("PL"):
                    for f_index, finishing in enumerate(("Off", "FoldAndStaple", "Fold")):
                        for outline_index, outline in enumerate("NB"):
                            ident = 14024 + 48 * (m - 1) + 12 * order_index + 6 * o_index + 2 * f_index + outline_index
                            o = self.table[ident]
                            self.assertEqual((o["count"], o["order"], o["orientation"], o["finishing"], o["outline"]),
                                             (count, order, orientation, finishing, outline), ident)

    def test_pictures_differ_by_what_they_show(self):
        # Two codes that differ in one letter never share a picture.
        pictures = {}
        for ident, options in self.table.items():
            data = lp.picture(options)
            self.assertEqual(data[:2], b"BM")
            pictures.setdefault(data, []).append(ident)
        shared = [ids for ids in pictures.values() if len(ids) > 1]
        self.assertEqual(shared, [])

    def test_script_keeps_the_source_and_adds_the_pictures(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "src", "layout.rc")
            os.makedirs(os.path.dirname(source))
            with open(source, "w") as f:
                f.write("BITMAP 301 auto.bmp\n2001 DIALOGEX 0, 0, 10, 10\n")
            out = os.path.join(folder, "out.rc")
            self.assertEqual(lp.main(["", source, out, os.path.join(folder, "pics")]), 0)
            lines = open(out).read().splitlines()
            self.assertEqual(lines[0], "BITMAP 301 " + os.path.join(folder, "src", "auto.bmp"))
            self.assertEqual(lines[1], "2001 DIALOGEX 0, 0, 10, 10")
            pictures = 931 + len(mix_pictures.all_pictures())
            self.assertEqual(sum(1 for line in lines if line.startswith("BITMAP ")), pictures)


if __name__ == "__main__":
    unittest.main()
