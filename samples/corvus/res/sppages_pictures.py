#!/usr/bin/env python3
"""The special-pages tab's pictures of the layout library.

Writes 4-bit BMPs (magenta transparent) into OUT_DIR, by default this
folder, where they are kept:
- sppages_up.bmp (65450) and sppages_down.bmp (65451): the move buttons'
  arrows, 16 x 16;
- sppages_up_off.bmp (54448) and sppages_down_off.bmp (54449): the same
  arrows greyed, shown while a button cannot move;
- sppages_covers.bmp (65452), sppages_inserts.bmp (65453) and
  sppages_exceptions.bmp (65454): the add pictures, 16 x 16: a sheet with a
  blue cover, with a yellow sheet between pages, with a red page range.

usage: sppages_pictures.py [OUT_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from finishing_pictures import BLACK, BLUE, GREY, KEY, LIGHT, RED, WHITE, YELLOW, Picture  # noqa: E402


def arrow(up, colour):
    p = Picture(16, 16, KEY)
    for row in range(6):
        y = 3 + row if up else 12 - row
        p.rect(7 - row, y, 9 + row, y + 1, colour)
    if up:
        p.rect(6, 9, 10, 14, colour)
    else:
        p.rect(6, 2, 10, 7, colour)
    return p


def sheet(p, x, y, fill):
    p.rect(x, y, x + 9, y + 12, fill)
    p.frame(x, y, x + 9, y + 12, GREY)


def covers():
    p = Picture(16, 16, KEY)
    sheet(p, 5, 1, WHITE)
    sheet(p, 2, 3, BLUE)
    return p


def inserts():
    p = Picture(16, 16, KEY)
    sheet(p, 6, 1, WHITE)
    sheet(p, 4, 2, YELLOW)
    sheet(p, 2, 3, WHITE)
    return p


def exceptions():
    p = Picture(16, 16, KEY)
    sheet(p, 5, 1, WHITE)
    sheet(p, 2, 3, WHITE)
    p.rect(4, 6, 9, 7, RED)
    p.rect(4, 9, 9, 10, RED)
    p.rect(4, 12, 9, 13, RED)
    return p


PICTURES = [
    ("sppages_up.bmp", arrow(True, BLACK)),
    ("sppages_down.bmp", arrow(False, BLACK)),
    ("sppages_up_off.bmp", arrow(True, LIGHT)),
    ("sppages_down_off.bmp", arrow(False, LIGHT)),
    ("sppages_covers.bmp", covers()),
    ("sppages_inserts.bmp", inserts()),
    ("sppages_exceptions.bmp", exceptions()),
]


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, picture in PICTURES:
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(picture.bmp())


if __name__ == "__main__":
    main(sys.argv)
