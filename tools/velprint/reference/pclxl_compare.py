#!/usr/bin/env python3
"""Prints a drawing script twice through the driver, once as RQTM and once
as PCL XL (`PDLKind=PCL`), decodes both jobs and compares the PCL XL pages
with the RQTM pages: the two render paths check each other.

The printable area is compared: the RQTM pages hold the whole sheet with
the device origin at --rqtm-origin (the printable corner), the PCL XL
pages at --pclxl-origin; the area is the RQTM page (or the paper, --paper
W,H in device pixels, where the decoded rows are padded past it) less that
border on every side.

With --average N both pages are first reduced to the mean colours of N x
N blocks: patterns anchored apart in the two languages (RQTM at the sheet
corner, PCL XL at the device origin) then compare by what they cover.

With --leave L,T,R,B a box of the compared area (its own pixels) is left
out of both pages: a place where the two languages are meant to differ.

Tolerance: page_compare's (a pixel matches a pixel of its colour within
--radius, colours within --colour per channel); up to --allow pixels a page
may still differ (edges that the two rasterisers round apart). Differing
pages leave OUT/diff-page-N.png. Exit 0 when every page matches.

usage: pclxl_compare.py --bin DIR --samples DIR --out DIR SCRIPT
                        [--rqtm-origin X,Y] [--pclxl-origin X,Y] [--average N]
                        [--paper W,H] [--leave L,T,R,B] [--radius N] [--colour N] [--allow N]
                        [CHANGE...]"""

import argparse
import os
import shutil
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import print_compare  # noqa: E402
from page_compare import check_page  # noqa: E402

# The PCL XL module beside the package's other libraries.
print_compare.LIBRARIES = print_compare.LIBRARIES + ("libvelrendb.so",)


def main(argv):
    parser = argparse.ArgumentParser(description="print a script as RQTM and as PCL XL and compare the pages")
    parser.add_argument("script")
    parser.add_argument("changes", nargs="*")
    parser.add_argument("--bin", required=True)
    parser.add_argument("--samples", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--radius", type=int, default=2)
    parser.add_argument("--colour", type=int, default=24)
    parser.add_argument("--allow", type=int, default=0)
    parser.add_argument("--average", type=int, default=1)
    parser.add_argument("--rqtm-origin", default="0,0")
    parser.add_argument("--pclxl-origin", default="0,0")
    parser.add_argument("--paper")
    parser.add_argument("--leave")
    args = parser.parse_args(argv)
    rx, ry = (int(v) for v in args.rqtm_origin.split(","))
    px, py = (int(v) for v in args.pclxl_origin.split(","))

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    machine = print_compare.Machine(args.bin, os.path.join(args.out, "root"))
    try:
        print_compare.install(machine, args.samples, os.path.join(args.out, "stage"))
        rqtm = print_compare.print_and_decode(machine, args.script, ["PDLKind=RQTM", *args.changes],
                                              os.path.join(args.out, "rqtm"))
        pclxl = print_compare.print_and_decode(machine, args.script, ["PDLKind=PCL", *args.changes],
                                               os.path.join(args.out, "pclxl"))
    except RuntimeError as e:
        print(e, file=sys.stderr)
        return 1
    if len(pclxl) != len(rqtm) or not rqtm:
        print(f"{len(pclxl)} PCL XL pages, {len(rqtm)} RQTM pages", file=sys.stderr)
        return 1
    failed = 0
    for number, (mine, theirs) in enumerate(zip(pclxl, rqtm), 1):
        reference = Image.open(theirs).convert("RGB")
        paper = tuple(int(v) for v in args.paper.split(",")) if args.paper else reference.size
        w, h = paper[0] - 2 * rx, paper[1] - 2 * ry
        reference = reference.crop((rx, ry, rx + w, ry + h))
        printed = Image.open(mine).convert("RGB").crop((px, py, px + w, py + h))
        if args.leave:
            box = tuple(int(v) for v in args.leave.split(","))
            for image in (reference, printed):
                image.paste((255, 255, 255), box)
        if args.average > 1:
            reference, printed = reference.reduce(args.average), printed.reduce(args.average)
        if not check_page(number, printed, reference, args.out, args.radius, args.colour, args.allow):
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
