#!/usr/bin/env python3
"""Writes samples/print/photo.prn: a photo-like 24-bit picture (sky
gradient, sun, hills, a lake with reflections and fine grain from a fixed
pseudo-random sequence) made the same way on every run, printed stretched
over most of an A5 page and turned, as a photo page is printed.

usage: make_photo.py OUT.prn"""

import math
import sys

WIDTH, HEIGHT = 480, 320


def grain():
    # A linear congruential sequence: the same picture on every machine.
    state = 12345
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield (state >> 16) % 17 - 8


def pixel(x, y, noise):
    horizon = HEIGHT * 0.55
    hill = horizon - 40 * math.sin(x / 57.0) - 25 * math.sin(x / 23.0 + 1.3) - 30
    sun_dx, sun_dy = x - 360, y - 70
    if y < hill:
        t = y / horizon
        r, g, b = 70 + 120 * t, 120 + 90 * t, 230 - 40 * t
        d = math.hypot(sun_dx, sun_dy)
        if d < 34:
            r, g, b = 255, 236, 150
        elif d < 80:
            glow = (80 - d) / 46
            r, g, b = r + (255 - r) * glow * 0.6, g + (230 - g) * glow * 0.6, b + (160 - b) * glow * 0.4
    elif y < horizon + 30:
        shade = (y - hill) / 60.0
        r, g, b = 40 + 30 * shade, 110 - 30 * shade + 20 * math.sin(x / 9.0), 40
    else:
        depth = (y - horizon - 30) / (HEIGHT - horizon - 30)
        ripple = 18 * math.sin(y / 2.5 + x / 31.0)
        r, g, b = 30 + 40 * (1 - depth) + ripple, 80 + 50 * (1 - depth) + ripple, 140 + 60 * (1 - depth)
        if abs(x - 360) < 30 - 20 * depth and math.sin(y * 1.7) > 0:
            r, g, b = 240, 220, 150  # the sun's reflection
    n = next(noise)
    return tuple(max(0, min(255, int(v + n))) for v in (r, g, b))


def main(argv):
    noise = grain()
    lines = [
        "vel-print 1",
        "# A photo page: a photo-like picture of 480 x 320 pixels at 24 bits",
        "# (written by tools/velprint/reference/make_photo.py), stretched over",
        "# most of an A5 page at 300 dpi and turned onto a parallelogram below it.",
        "resolution 300",
        f"image photo {WIDTH} {HEIGHT} 24",
    ]
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y, noise)
            row += bytes((b, g, r))
        lines.append("row " + row.hex().upper())
    lines += [
        "end",
        "page",
        "stretch photo 94 120 1560 1040",
        "plg photo 400 1300 1400 1500 250 2050",
        "",
    ]
    with open(argv[0], "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
