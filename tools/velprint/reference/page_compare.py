#!/usr/bin/env python3
"""Compares a printed page with its reference picture.

Tolerance: two colours are the same when no channel differs by more than
--colour (default 24). A pixel whose colours differ is accepted when the
other picture has that pixel's colour within --radius pixels (default 2,
horizontally and vertically), in both directions: edges may move by a
rasterisation's rounding, nothing may appear or go missing. The pages
match when no pixel is left over (or at most --allow of them).

On a mismatch it writes DIFF (a PNG: the reference faded, accepted
differences yellow, the others red), prints where the pages differ and
exits 1.

usage: page_compare.py PRINTED REFERENCE [--diff DIFF] [--colour N]
                       [--radius N] [--allow N]"""

import argparse
import os
import sys

from PIL import Image, ImageChops

TILE = 256


def _differ(a, b, tolerance):
    """L mask: 255 where some channel differs by more than tolerance."""
    r, g, b_ = ImageChops.difference(a, b).split()
    worst = ImageChops.lighter(ImageChops.lighter(r, g), b_)
    return worst.point([255 if v > tolerance else 0 for v in range(256)])


def _unmatched(mine, other, other_valid, box, radius, tolerance):
    """Pixels of mine in box whose colour the other picture lacks within radius."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    here = mine.crop(box)
    wide = other.crop((x0 - radius, y0 - radius, x1 + radius, y1 + radius))
    wide_valid = other_valid.crop((x0 - radius, y0 - radius, x1 + radius, y1 + radius))
    found = Image.new("L", (w, h), 0)
    for dy in range(2 * radius + 1):
        for dx in range(2 * radius + 1):
            shifted = wide.crop((dx, dy, dx + w, dy + h))
            valid = wide_valid.crop((dx, dy, dx + w, dy + h))
            same = ImageChops.invert(_differ(here, shifted, tolerance))
            found = ImageChops.lighter(found, ImageChops.darker(same, valid))
    return ImageChops.invert(found)


def _rgb(picture):
    return picture if picture.mode == "RGB" else picture.convert("RGB")


def compare(printed, reference, radius=2, tolerance=24):
    """(bad, accepted): L masks over the page, or raises ValueError on a
    size mismatch."""
    if printed.size != reference.size:
        raise ValueError(f"the printed page is {printed.size[0]} x {printed.size[1]} pixels, "
                         f"the reference {reference.size[0]} x {reference.size[1]}")
    printed, reference = _rgb(printed), _rgb(reference)
    differ = _differ(printed, reference, tolerance)
    bad = Image.new("L", printed.size, 0)
    if differ.getbbox() is None:
        return bad, differ
    valid = Image.new("L", printed.size, 255)
    width, height = printed.size
    for ty in range(0, height, TILE):
        for tx in range(0, width, TILE):
            tile = (tx, ty, min(tx + TILE, width), min(ty + TILE, height))
            inner = differ.crop(tile).getbbox()
            if inner is None:
                continue
            box = (tx + inner[0], ty + inner[1], tx + inner[2], ty + inner[3])
            lost = ImageChops.lighter(_unmatched(printed, reference, valid, box, radius, tolerance),
                                      _unmatched(reference, printed, valid, box, radius, tolerance))
            bad.paste(ImageChops.darker(lost, differ.crop(box)), box[:2])
    return bad, differ


def describe(bad):
    """Where the bad pixels lie: their count, bounds and busiest tiles."""
    count = bad.histogram()[255]
    if count == 0:
        return "no pixel differs beyond the tolerance"
    lines = [f"{count} pixels differ beyond the tolerance, within {bad.getbbox()} (left, top, right, bottom)"]
    tiles = []
    for ty in range(0, bad.size[1], TILE):
        for tx in range(0, bad.size[0], TILE):
            n = bad.crop((tx, ty, tx + TILE, ty + TILE)).histogram()[255]
            if n:
                tiles.append((n, tx, ty))
    for n, tx, ty in sorted(tiles, reverse=True)[:10]:
        lines.append(f"  {n} in the {TILE}-pixel square at ({tx}, {ty})")
    return "\n".join(lines)


def diff_picture(reference, differ, bad):
    faded = Image.blend(reference.convert("RGB"), Image.new("RGB", reference.size, (255, 255, 255)), 0.75)
    faded.paste((255, 200, 0), (0, 0) + reference.size, differ)
    faded.paste((255, 0, 0), (0, 0) + reference.size, bad)
    return faded


def check_page(number, printed, reference, out, radius=2, tolerance=24, allow=0):
    """Compares page `number`, says how it went and leaves OUT/diff-page-N.png
    when more than `allow` pixels differ; True when the page matches."""
    try:
        bad, differ = compare(printed, reference, radius, tolerance)
    except ValueError as e:
        print(f"page {number}: {e}")
        return False
    print(f"page {number}: {describe(bad)}")
    if bad.histogram()[255] <= allow:
        return True
    diff = os.path.join(out, f"diff-page-{number}.png")
    diff_picture(reference, differ, bad).save(diff)
    print(f"  the differences: {diff}")
    return False


def main(argv):
    parser = argparse.ArgumentParser(description="compare a printed page with its reference")
    parser.add_argument("printed")
    parser.add_argument("reference")
    parser.add_argument("--diff")
    parser.add_argument("--colour", type=int, default=24)
    parser.add_argument("--radius", type=int, default=2)
    parser.add_argument("--allow", type=int, default=0)
    args = parser.parse_args(argv)
    try:
        printed, reference = Image.open(args.printed), Image.open(args.reference)
        bad, differ = compare(printed, reference, args.radius, args.colour)
    except (OSError, ValueError) as e:
        print(f"page_compare: {e}", file=sys.stderr)
        return 1
    print(f"{args.printed} against {args.reference}: {describe(bad)}")
    if bad.histogram()[255] <= args.allow:
        return 0
    if args.diff:
        diff_picture(reference, differ, bad).save(args.diff)
        print(f"the differences: {args.diff}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
