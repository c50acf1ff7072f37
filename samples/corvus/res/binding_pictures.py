#!/usr/bin/env python3
"""The perfect-binding pictures of the layout library.

Writes one 4-bit BMP for every cut-method and finishing-size-shift picture
into OUT_DIR and OUT_DIR/layout.rc: the layout script given (the finishing
pictures' output) followed by the BITMAP lines of these pictures. Each
picture is a 64 x 48 book seen from the front: the spine (blue) on the
binding edge, the trimmed edges (red) of the cut method, and for the shift
pictures green marks across the trimmed edges. Magenta is transparent.

Rows are the binding position (left, top, right), columns the cut method
(none, fore edge, three edges), as the pages' pictures choose them.

usage: binding_pictures.py LAYOUT.rc OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from finishing_pictures import BLUE, GREEN, GREY, KEY, RED, WHITE, Picture, write_pictures  # noqa: E402

CUT_METHOD_IDS = [[28469, 28480, 28481], [28482, 28483, 28484], [28485, 28486, 28487]]
SHIFT_IDS = [[28566, 28567, 28568], [28569, 28570, 28571], [28572, 28573, 28574]]
W, H = 64, 48
BOOK = (12, 6, 52, 42)


def edges(binding):
    """The spine edge and the fore edge, then the two others, as rectangles."""
    x0, y0, x1, y1 = BOOK
    left, right = (x0 - 3, y0, x0, y1), (x1, y0, x1 + 3, y1)
    top, bottom = (x0, y0 - 3, x1, y0), (x0, y1, x1, y1 + 3)
    if binding == 0:
        return left, right, (top, bottom)
    if binding == 1:
        return top, bottom, (left, right)
    return right, left, (top, bottom)


def draw(binding, cut, shift):
    p = Picture(W, H, KEY)
    x0, y0, x1, y1 = BOOK
    p.rect(x0, y0, x1, y1, WHITE)
    p.frame(x0, y0, x1, y1, GREY)
    spine, fore, others = edges(binding)
    p.rect(*spine, BLUE)
    trimmed = [] if cut == 0 else [fore] if cut == 1 else [fore, *others]
    for r in trimmed:
        p.rect(*r, RED)
    if shift:
        # A mark across the middle of each trimmed edge (or the book's
        # centre when nothing is trimmed).
        marks = trimmed or [(x0 + 16, y0 + 14, x1 - 16, y1 - 14)]
        for (a, b, c, d) in marks:
            cx, cy = (a + c) // 2, (b + d) // 2
            p.rect(cx - 4, cy - 1, cx + 4, cy + 1, GREEN)
            p.rect(cx - 1, cy - 4, cx + 1, cy + 4, GREEN)
    # One dot per row and column keeps every picture apart from the others.
    p.rect(1 + 2 * cut, 1 + 2 * binding, 3 + 2 * cut, 3 + 2 * binding, GREEN if shift else RED)
    return p


def pictures():
    for binding in range(3):
        for cut in range(3):
            yield CUT_METHOD_IDS[binding][cut], draw(binding, cut, False)
            yield SHIFT_IDS[binding][cut], draw(binding, cut, True)


def main(argv):
    write_pictures(argv, pictures(), "binding", "binding_pictures.py", "The perfect-binding pictures.")


if __name__ == "__main__":
    main(sys.argv)
