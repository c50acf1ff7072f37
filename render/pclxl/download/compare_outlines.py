"""Compares glyphs of a font rebuilt from a PCL XL job with its source font.

Usage: compare_outlines.py REBUILT SOURCE [--metrics] GLYPH_ID...

Each named glyph must have the same contours, points, on-curve flags,
components and instructions in both fonts; with --metrics also the same
advance width and left side bearing. Prints one line per difference and
exits 1 when there is any.
"""
import sys

from fontTools.ttLib import TTFont


def describe(font, gid):
    glyf = font["glyf"]
    name = font.getGlyphOrder()[gid]
    g = glyf[name]
    g.expand(glyf)
    if g.numberOfContours == 0:
        return ("empty",)
    program = g.program.getBytecode() if hasattr(g, "program") and g.program else b""
    if g.isComposite():
        parts = []
        for c in g.components:
            transform = getattr(c, "transform", None)
            parts.append((font.getGlyphID(c.glyphName), c.x, c.y, c.flags,
                          None if transform is None else [list(row) for row in transform]))
        return ("composite", parts, program)
    coords, ends, flags = g.getCoordinates(glyf)
    return ("simple", list(coords), list(ends), [f & 1 for f in flags], program)


def main(argv):
    metrics = "--metrics" in argv
    args = [a for a in argv[1:] if a != "--metrics"]
    rebuilt, source = TTFont(args[0]), TTFont(args[1])
    ids = [int(a) for a in args[2:]]
    if not ids:
        print("no glyphs named")
        return 1
    bad = 0
    for gid in ids:
        a, b = describe(rebuilt, gid), describe(source, gid)
        if a != b:
            print(f"glyph {gid}: rebuilt {a!r} differs from source {b!r}")
            bad += 1
        if metrics:
            name_a, name_b = rebuilt.getGlyphOrder()[gid], source.getGlyphOrder()[gid]
            ma, mb = rebuilt["hmtx"][name_a], source["hmtx"][name_b]
            if tuple(ma) != tuple(mb):
                print(f"glyph {gid}: metrics {ma} differ from source {mb}")
                bad += 1
    print(f"{len(ids)} glyphs compared, {bad} differences")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
