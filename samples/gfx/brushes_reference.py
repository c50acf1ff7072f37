#!/usr/bin/python3
"""Draws what samples/gfx/brushes.gfx must look like with Pillow, on its own
terms (the hatch cells tiled from the page origin, the image and mask
pixels enlarged by whole factors), and compares it with the page.

    brushes_reference.py raster|rendered PAGE [REFERENCE.png]

raster: PAGE is the page image as pdfimages extracts it from the PDF; every
pixel is compared. rendered: PAGE is pdftoppm's rendering at 100 dpi, which
smooths the page image where colours change; pixels inside the hatches or
on the border of two areas of the reference are not compared. Prints the
count of compared and differing pixels; exits 1 when any differs by more
than 2 in a channel.
"""
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 850, 1100
RED, YELLOW, BLUE, WHITE = (255, 0, 0), (255, 255, 0), (0, 0, 255), (255, 255, 255)

# The hatch cells: rows of eight pixels, the leftmost in the high bit; the
# lines (clear bits) take the foreground.
HATCHES = {
    2: [0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF],
    3: [0xEF] * 8,
    4: [0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE],
    5: [0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F],
    6: [0xEF, 0xEF, 0xEF, 0x00, 0xEF, 0xEF, 0xEF, 0xEF],
    7: [0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E],
}
RECTANGLES = {2: (50, 50, 250, 250), 3: (300, 50, 500, 250), 4: (550, 50, 750, 250),
              5: (50, 300, 250, 500), 6: (300, 300, 500, 500), 7: (550, 300, 750, 500)}
# Blue, green, red per pixel, as the script writes them.
IMAGE = bytes.fromhex("ff0000 00ff00 0000ff 000000 ffff00 00ffff ff00ff 808080 "
                      "ffffff c00000 00c000 0000c0 404040 ff8000 8000ff 00ff80".replace(" ", ""))
RAMP = bytes.fromhex("00204060 80a0c0e0 00204060 80a0c0e0".replace(" ", ""))
MASK = bytes.fromhex("ffc3a59999a5c3ff")


def reference():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    px = page.load()
    for hatch, (x0, y0, x1, y1) in RECTANGLES.items():
        rows = HATCHES[hatch]
        for y in range(y0, y1):
            for x in range(x0, x1):
                line = not (rows[y % 8] >> (7 - x % 8)) & 1
                px[x, y] = RED if line else YELLOW
    draw = ImageDraw.Draw(page)
    for j in range(4):
        for i in range(4):
            b, g, r = IMAGE[3 * (4 * j + i): 3 * (4 * j + i) + 3]
            draw.rectangle([300 + 50 * i, 550 + 50 * j, 349 + 50 * i, 599 + 50 * j], fill=(r, g, b))
    for j in range(2):
        for i in range(8):
            v = 255 - RAMP[8 * j + i]
            draw.rectangle([550 + 25 * i, 550 + 25 * j, 574 + 25 * i, 574 + 25 * j], fill=(v, v, v))
    for j in range(8):
        for i in range(8):
            if (MASK[j] >> (7 - i)) & 1:
                draw.rectangle([550 + 25 * i, 800 + 25 * j, 574 + 25 * i, 824 + 25 * j], fill=BLUE)
    return page


def main():
    mode, page = sys.argv[1], Image.open(sys.argv[2]).convert("RGB")
    ref = reference()
    if len(sys.argv) > 3:
        ref.save(sys.argv[3])
    if page.size[0] < WIDTH or page.size[1] < HEIGHT:
        print("page too small:", page.size)
        return 1
    got, want = page.load(), ref.load()
    compared = differing = 0
    for y in range(1, HEIGHT - 1):
        for x in range(1, WIDTH - 1):
            w = want[x, y]
            if mode == "rendered":
                if any(x0 - 1 <= x <= x1 and y0 - 1 <= y <= y1 for x0, y0, x1, y1 in RECTANGLES.values()):
                    continue
                if any(want[x + dx, y + dy] != w for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    continue
            compared += 1
            if any(abs(a - b) > 2 for a, b in zip(got[x, y], w)):
                differing += 1
                if differing <= 10:
                    print("differs at", x, y, "page", got[x, y], "reference", w)
    print("compared", compared, "differing", differing)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
