#!/usr/bin/env python3
"""Prints a text script as RQTM and as PCL XL (`PDLKind=PCL` and the given
changes, such as TTOption=SubDev for the printer's resident fonts), decodes
both jobs and compares where the text lies.

The two paths draw different glyphs on purpose: RQTM prints the
application's outlines, PCL XL names a resident font that the reader draws
in an installed face of the same design. So pages are not compared pixel
by pixel but line by line: each page's ink is split into lines (bands of
rows with ink between blank rows) and each line's ink bounding box must
match its RQTM counterpart at the left, top and bottom within --tolerance
pixels or --height-tolerance of the RQTM line's height, whichever is more
(the faces' ascenders and side bearings differ with their size), and at the
right within --width-tolerance of the RQTM width, where the resident face's
last glyph ends a little apart.
With --resident-faces a line's right edge may instead match that of the
same line drawn by the reference renderer in the installed stand-ins of
the printer's resident faces (Nimbus Sans, Roman and Mono PS, whose
advances are the published widths of Helvetica, Times and Courier): text
set in a resident font steps by the resident face's widths, not by the
application's face's.
The line's colour (the mean of its darkest ink) must match within --colour.
Text turned off the horizontal does not split into lines: with --split Y
the rows from Y down are taken as one block of ink, compared as one line.
The TrueType fonts the PCL XL job downloaded, rebuilt by the reader, are
compared glyph by glyph with the installed fonts they came from (fontTools,
through --outline-checker); with --min-fonts N the job must have downloaded
at least N of them.

usage: pclxl_text_compare.py --bin DIR --samples DIR --out DIR SCRIPT
                             [--rqtm-origin X,Y] [--pclxl-origin X,Y] [--tolerance N] [--height-tolerance F]
                             [--width-tolerance F] [--colour N] [--split Y]
                             [--outline-checker FILE] [--min-fonts N] [--resident-faces] [CHANGE...]"""

import argparse
import os
import shutil
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import print_compare  # noqa: E402
import rebuilt_fonts  # noqa: E402
from page_renderer import render_script  # noqa: E402
from script_reader import read_script  # noqa: E402

# The installed faces of the scripts and the stand-ins of the resident
# faces that take their text (longest name first).
RESIDENT_STAND_INS = (("DejaVu Sans Mono", "Nimbus Mono PS"), ("DejaVu Serif", "Nimbus Roman"),
                      ("DejaVu Sans", "Nimbus Sans"))

print_compare.LIBRARIES = print_compare.LIBRARIES + ("libvelrendb.so",)


def lines(image, split=None):
    """Ink bounding boxes (left, top, right, bottom) and mean ink colour of
    each band of rows that holds ink; rows from `split` down are one band."""
    rgb = image.convert("RGB")
    w, h = rgb.size
    px = rgb.load()
    rows = []
    for y in range(h):
        xs = [x for x in range(w) if sum(px[x, y]) < 600]
        rows.append(xs)
    out = []
    y = 0
    while y < h:
        if not rows[y]:
            y += 1
            continue
        top = y
        left, right = w, -1
        while y < h and (rows[y] or (split is not None and top >= split)):
            if rows[y]:
                left = min(left, rows[y][0])
                right = max(right, rows[y][-1])
            y += 1
        bottom = y - 1
        while not rows[bottom]:
            bottom -= 1
        inks = [px[x, yy] for yy in range(top, bottom + 1) for x in rows[yy]]
        inks.sort(key=sum)
        dark = inks[: max(1, len(inks) // 4)]
        colour = tuple(sum(c[i] for c in dark) // len(dark) for i in range(3))
        out.append(((left, top, right, bottom), colour))
    return out


def resident_reference(script, size, origin, split):
    """The lines of each page of the script drawn in the resident stand-ins,
    within the area compared (the page less the origin's border)."""
    with open(script, encoding="utf-8") as f:
        text = f.read()
    for face, stand_in in RESIDENT_STAND_INS:
        text = text.replace(f'font "{face}"', f'font "{stand_in}"')
    (w, h), (x, y) = size, origin
    area = (x, y, w - x, h - y)
    return [lines(page.crop(area), split) for page in render_script(read_script(text), 600, size, origin, None, 1)]


def main(argv):
    parser = argparse.ArgumentParser(description="compare where text lies on RQTM and PCL XL pages")
    parser.add_argument("script")
    parser.add_argument("changes", nargs="*")
    parser.add_argument("--bin", required=True)
    parser.add_argument("--samples", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rqtm-origin", default="0,0")
    parser.add_argument("--pclxl-origin", default="0,0")
    parser.add_argument("--tolerance", type=int, default=16)
    parser.add_argument("--height-tolerance", type=float, default=0.15)
    parser.add_argument("--width-tolerance", type=float, default=0.08)
    parser.add_argument("--colour", type=int, default=48)
    parser.add_argument("--split", type=int, default=None)
    parser.add_argument("--outline-checker", default=None)
    parser.add_argument("--min-fonts", type=int, default=0)
    parser.add_argument("--resident-faces", action="store_true")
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
    if args.outline_checker:
        count, problems = rebuilt_fonts.check(os.path.join(args.out, "pclxl"), args.outline_checker)
        for problem in problems:
            print(problem, file=sys.stderr)
        failed += len(problems)
        if count < args.min_fonts:
            print(f"{count} downloaded TrueType fonts, at least {args.min_fonts} expected", file=sys.stderr)
            failed += 1
        print(f"{count} downloaded TrueType fonts compared with their sources, {len(problems)} differ")
    elif args.min_fonts:
        parser.error("--min-fonts needs --outline-checker")
    resident = None
    if args.resident_faces:
        size = Image.open(rqtm[0]).size
        resident = resident_reference(args.script, size, (rx, ry), args.split)
    for number, (mine, theirs) in enumerate(zip(pclxl, rqtm), 1):
        reference = Image.open(theirs)
        w, h = reference.size[0] - 2 * rx, reference.size[1] - 2 * ry
        expected = lines(reference.crop((rx, ry, rx + w, ry + h)), args.split)
        found = lines(Image.open(mine).crop((px, py, px + w, py + h)), args.split)
        if len(found) != len(expected):
            print(f"page {number}: {len(found)} lines of text, RQTM has {len(expected)}", file=sys.stderr)
            failed += 1
            continue
        rights = [[ref[2]] for ref, _ in expected]
        if resident is not None:
            drawn = resident[number - 1] if number <= len(resident) else []
            if len(drawn) != len(expected):
                print(f"page {number}: {len(drawn)} lines in the resident faces, RQTM has {len(expected)}",
                      file=sys.stderr)
                failed += 1
                continue
            for right, (box, _) in zip(rights, drawn):
                right.append(box[2])
        for i, ((box, colour), (ref, ref_colour)) in enumerate(zip(found, expected), 1):
            width, height = ref[2] - ref[0], ref[3] - ref[1]
            slack = max(args.tolerance, args.height_tolerance * height)
            reach = max(args.tolerance, args.width_tolerance * width)
            near = (abs(box[0] - ref[0]) <= slack and abs(box[1] - ref[1]) <= slack
                    and abs(box[3] - ref[3]) <= slack
                    and any(abs(box[2] - right) <= reach for right in rights[i - 1]))
            same_colour = all(abs(a - b) <= args.colour for a, b in zip(colour, ref_colour))
            if not (near and same_colour):
                print(f"page {number} line {i}: PCL XL {box} {colour}, RQTM {ref} {ref_colour}, right edges "
                      f"{rights[i - 1]}", file=sys.stderr)
                failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
