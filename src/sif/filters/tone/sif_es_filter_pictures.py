"""Turns the device filters' test pages into PNG pictures and checks the
halftone independently.

Arguments: the folder the test wrote into. It holds, per picture, NAME.pgm
(gray, 8 bits of ink: shown inverted, 0 as white paper), NAME.kcmy (raw four-byte pixels in the order K, C, M, Y,
with NAME.size holding "width height") or NAME.pbm (1 bit). Every one
becomes NAME.png. screen.txt holds the halftone's cell ("W H S" and the
thresholds row by row); the gray input dithered with it here must equal
halftone.pbm bit for bit.
"""
import os
import sys

from PIL import Image, ImageOps


def main(folder):
    for name in sorted(os.listdir(folder)):
        base, ext = os.path.splitext(name)
        path = os.path.join(folder, name)
        if ext == ".pgm":
            ImageOps.invert(Image.open(path).convert("L")).save(os.path.join(folder, base + ".png"))
        elif ext == ".pbm":
            Image.open(path).convert("L").save(os.path.join(folder, base + ".png"))
        elif ext == ".kcmy":
            with open(os.path.join(folder, base + ".size")) as f:
                w, h = (int(v) for v in f.read().split())
            with open(path, "rb") as f:
                kcmy = f.read()
            cmyk = bytearray(len(kcmy))
            cmyk[0::4], cmyk[1::4], cmyk[2::4], cmyk[3::4] = kcmy[1::4], kcmy[2::4], kcmy[3::4], kcmy[0::4]
            Image.frombytes("CMYK", (w, h), bytes(cmyk)).convert("RGB").save(os.path.join(folder, base + ".png"))

    with open(os.path.join(folder, "screen.txt")) as f:
        values = [int(v) for v in f.read().split()]
    w, h, s, t = values[0], values[1], values[2], values[3:]
    source = Image.open(os.path.join(folder, "gray-input.pgm"))
    dots = Image.open(os.path.join(folder, "halftone.pbm"))
    width, height = source.size
    src = source.load()
    got = dots.convert("L").load()
    wrong = 0
    for y in range(height):
        r = y % h
        for x in range(width):
            ink = src[x, y] >= t[r * w + (r * s + x) % w]
            # PBM: 1 is black; the filter's 1 bit is ink.
            if (got[x, y] == 0) != ink:
                wrong += 1
    if wrong:
        print("halftone differs from the ordered dither in %d pixels" % wrong)
        return 1
    print("pictures written, halftone checked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
