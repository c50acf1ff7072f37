#!/usr/bin/env python3
"""The paper/output tab's finisher pictures of the layout library.

Writes one 4-bit BMP for every picture the tab's two finisher pictures
choose into OUT_DIR and OUT_DIR/layout.rc: the layout script given (the
perfect-binding pictures' output) followed by the BITMAP lines of these
pictures. Each picture is 60 x 60 (it fits its control at 144 dpi), magenta
transparent:

- staples and holes: the portrait sheet with its staples or holes, and
  below right the landscape sheet with its own (the positions are named
  P_<portrait>_L_<landscape>);
- Z-fold: the sheet folded in half in a Z (the folded half shaded, the Z
  below), with its staples or holes on the bound edge, left or right;
- folds: the folded sheet seen from its edge, the printed side blue;
- collation: the copies' stacks, each page a colour.

usage: summary_pictures.py LAYOUT.rc OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from finishing_pictures import (BLUE, DARK, GREEN, GREY, KEY, LIGHT, RED, WHITE, Picture,  # noqa: E402
                                write_pictures)

W = H = 60
PORTRAIT = (3, 3, 31, 41)
LANDSCAPE = (34, 37, 58, 55)
ZFOLDED = (8, 3, 52, 42)

# One staple: (portrait corner, landscape corner) by picture.
ONE_STAPLE = {58014: ("TL", "TL"), 55122: ("TL", "TR"), 55120: ("BL", "TL"), 55123: ("TR", "BR"),
              55121: ("BR", "BL")}
# Two and four staples, holes: (portrait edge, landscape edge) by picture.
EDGES = [("L", "T"), ("T", "R"), ("B", "L"), ("R", "B")]
TWO_STAPLES = [55151, 55152, 55153, 55154]
FOUR_STAPLES = [58005, 58007, 58004, 58006]
TWO_HOLES = [55189, 55190, 55191, 55192]
FOUR_HOLES = [55193, 55194, 55195, 55196]
# Z-fold: (bound side, what is on the bound edge).
ZFOLD = {55252: ("L", None), 55239: ("R", None),
         55240: ("L", ("corner", "TL")), 55243: ("L", ("corner", "BL")),
         55241: ("R", ("corner", "TR")), 55242: ("R", ("corner", "BR")),
         55244: ("L", ("staples", 2)), 55245: ("R", ("staples", 2)),
         55246: ("L", ("staples", 4)), 55247: ("R", ("staples", 4)),
         55248: ("L", ("holes", 2)), 55249: ("R", ("holes", 2)),
         55250: ("L", ("holes", 4)), 55251: ("R", ("holes", 4))}
# Folds: (kind, printed side inside, sheets, stapled).
FOLDS = {55678: ("bi", True, 1, False), 55679: ("bi", False, 1, False), 55680: ("bi", True, 3, False),
         55681: ("bi", True, 3, True), 55682: ("c", True, 1, False), 55683: ("c", False, 1, False),
         55684: ("z", True, 1, False), 55685: ("z", False, 1, False)}
COLLATE = {10022: True, 10023: False}


def line(p, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        p.rect(x, y, x + 1, y + 1, colour)


def sheet(p, box, colour=WHITE):
    p.rect(*box, colour)
    p.frame(*box, GREY)


def corner(p, box, where):
    x0, y0, x1, y1 = box
    x = x0 + 2 if where[1] == "L" else x1 - 7
    y = y0 + 2 if where[0] == "T" else y1 - 7
    # A staple across the corner.
    for i in range(5):
        p.rect(x + i, y + (4 - i if where in ("TL", "BR") else i), x + i + 1, y + (5 - i if where in ("TL", "BR") else i + 1),
               DARK)


def along(p, box, edge, count, hole):
    """COUNT staples or holes spread along EDGE of BOX."""
    x0, y0, x1, y1 = box
    vertical = edge in ("L", "R")
    length = (y1 - y0) if vertical else (x1 - x0)
    # Four staples are shorter, so that they stay apart on the short edge.
    half = 3 if count <= 2 else 1
    for k in range(count):
        at = (y0 if vertical else x0) + length * (k + 1) // (count + 1)
        if vertical:
            x = x0 + 4 if edge == "L" else x1 - 5
            if hole:
                p.disc(x, at, 2, DARK)
            else:
                p.rect(x - 1, at - half, x + 1, at + half + 1, DARK)
        else:
            y = y0 + 4 if edge == "T" else y1 - 5
            if hole:
                p.disc(at, y, 2, DARK)
            else:
                p.rect(at - half, y - 1, at + half + 1, y + 1, DARK)


def two_sheets(mark_portrait, mark_landscape):
    p = Picture(W, H, KEY)
    sheet(p, PORTRAIT)
    mark_portrait(p, PORTRAIT)
    sheet(p, LANDSCAPE)
    mark_landscape(p, LANDSCAPE)
    return p


def edge_picture(edges, count, hole):
    portrait, landscape = edges
    return two_sheets(lambda p, b: along(p, b, portrait, count, hole), lambda p, b: along(p, b, landscape, count, hole))


def zfold_picture(side, bound):
    p = Picture(W, H, KEY)
    x0, y0, x1, y1 = ZFOLDED
    sheet(p, ZFOLDED)
    middle = (x0 + x1) // 2
    # The folded half lies away from the bound edge.
    if side == "L":
        p.rect(middle, y0 + 1, x1 - 1, y1 - 1, LIGHT)
    else:
        p.rect(x0 + 1, y0 + 1, middle, y1 - 1, LIGHT)
    for y in range(y0 + 2, y1 - 2, 4):
        p.rect(middle, y, middle + 1, y + 2, GREY)
    # The Z seen from below the sheet.
    zx0, zx1 = (x0, middle) if side == "L" else (middle, x1)
    line(p, x0, 48, x1 - 1, 48, DARK)
    line(p, zx1 - 1 if side == "L" else zx0, 48, zx0 if side == "L" else zx1 - 1, 54, DARK)
    line(p, zx0, 54, zx1 - 1, 54, DARK)
    if bound:
        kind, what = bound
        if kind == "corner":
            corner(p, ZFOLDED, what)
        else:
            along(p, ZFOLDED, side, what, kind == "holes")
    return p


def fold_picture(kind, inside, sheets, stapled):
    p = Picture(W, H, KEY)
    for s in range(sheets):
        d = 3 * s
        top, bottom, left, right = 14 - d, 46 + d, 12 - d, 50
        print_colour, back = (BLUE, GREY)
        if kind == "bi":
            # Folded once: the fold on the left.
            line(p, left, 30, right, top, back)
            line(p, left, 30, right, bottom, back)
            off = 2 if inside else -2
            line(p, left + 3, 30, right, top + off, print_colour)
            line(p, left + 3, 30, right, bottom - off, print_colour)
        elif kind == "c":
            # Both ends folded in over each other.
            line(p, 12, 18, 48, 18, back)
            line(p, 12, 18, 12, 42, back)
            line(p, 12, 42, 48, 42, back)
            line(p, 15, 30, 48, 30, back)
            line(p, 12, 30, 15, 30, back)
            y = 21 if inside else 15
            line(p, 14, y, 46, y, print_colour)
            y = 39 if inside else 45
            line(p, 14, y, 46, y, print_colour)
        else:
            # Folded to and fro.
            line(p, 12, 18, 48, 18, back)
            line(p, 48, 18, 12, 30, back)
            line(p, 12, 30, 48, 42, back)
            y0, y1 = (21, 39) if inside else (15, 45)
            line(p, 14, y0, 46, y0, print_colour)
            line(p, 14, y1, 46, y1, print_colour)
    if stapled:
        p.rect(7, 27, 10, 33, DARK)
    return p


def collate_picture(collated):
    p = Picture(W, H, KEY)
    colours = [RED, GREEN, BLUE]
    stacks = [colours, colours] if collated else [[c, c] for c in colours]
    width = 54 // len(stacks)
    for n, stack in enumerate(stacks):
        x = 2 + n * width
        for k, colour in enumerate(reversed(stack)):
            box = (x + 2 * k, 14 + 3 * k, x + width - 6 + 2 * k, 44 + 3 * k)
            sheet(p, box)
            p.rect(box[0] + 2, box[1] + 2, box[2] - 2, box[1] + 5, colour)
    return p


def pictures():
    for ident, (portrait, landscape) in ONE_STAPLE.items():
        yield ident, two_sheets(lambda p, b, c=portrait: corner(p, b, c), lambda p, b, c=landscape: corner(p, b, c))
    for ids, count, hole in ((TWO_STAPLES, 2, False), (FOUR_STAPLES, 4, False), (TWO_HOLES, 2, True),
                             (FOUR_HOLES, 4, True)):
        for ident, edges in zip(ids, EDGES):
            yield ident, edge_picture(edges, count, hole)
    for ident, (side, bound) in ZFOLD.items():
        yield ident, zfold_picture(side, bound)
    for ident, fold in FOLDS.items():
        yield ident, fold_picture(*fold)
    for ident, collated in COLLATE.items():
        yield ident, collate_picture(collated)


def main(argv):
    write_pictures(argv, pictures(), "summary", "summary_pictures.py", "The paper/output tab's finisher pictures.")


if __name__ == "__main__":
    main(sys.argv)
