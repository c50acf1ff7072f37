#!/usr/bin/python3
"""Draws what a sample page must look like with Pillow, from the sample's
own values and on its own terms, and compares a rendered page with it.

    page_reference.py [--exact] SAMPLE PAGE.png [REFERENCE.png]

SAMPLE names the drawing: clips, patterns, colours, images, grey, mono, rop3.
PAGE is pdftoppm's rendering at the page's 100 dpi (or a BMP); it is cut to
the page size. Pixels on the border of two areas of the reference (where
its 3 x 3 neighbourhood is not one colour) are not compared: pdftoppm may
smooth there and an edge may fall a pixel either way. Prints the count of
compared and differing pixels; exits 1 when any differs by more than the
tolerance (2 in a channel) or when the page has the wrong size. --exact
compares every pixel (for the page image as pdfimages extracts it).
"""
import os
import shlex
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

WIDTH, HEIGHT = 850, 1100
WHITE = (255, 255, 255)
TOLERANCE = 2


def box(draw, x0, y0, x1, y1, fill):
    """Fills the device pixels x0..x1-1, y0..y1-1 as the library fills a
    rectangle from (x0, y0) to (x1, y1)."""
    if x1 > x0 and y1 > y0:
        draw.rectangle([x0, y0, x1 - 1, y1 - 1], fill=fill)


def grey_of(level):
    """RQ_SetSolidColor's grey values are amounts of black."""
    return (255 - level,) * 3


# clips.gfx: per panel the first clip A, the second B with its mode, the
# panel and its colour. Modes: 1 intersect, 2 replace, 3 subtract, 4 union,
# 5 exclusive or.
CLIP_PANELS = [
    ([(2, (70, 70, 200, 200)), (1, (140, 140, 270, 270))], (50, 50, 290, 290), (255, 0, 0)),
    ([(2, (320, 70, 450, 200)), (2, (390, 140, 520, 270))], (300, 50, 540, 290), (0, 160, 0)),
    ([(2, (570, 70, 700, 200)), (3, (640, 140, 770, 270))], (550, 50, 790, 290), (0, 0, 255)),
    ([(2, (70, 370, 200, 500)), (4, (140, 440, 270, 570))], (50, 350, 290, 590), (255, 128, 0)),
    ([(2, (320, 370, 450, 500)), (5, (390, 440, 520, 570))], (300, 350, 540, 590), (128, 0, 160)),
    ([(2, (570, 370, 690, 490)), (4, (650, 450, 770, 570)), (3, (620, 420, 700, 500)),
      (5, (560, 360, 610, 410)), (1, (565, 365, 765, 565))], (550, 350, 790, 590), grey_of(128)),
]


def clips():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(page)
    for steps, panel, colour in CLIP_PANELS:
        # The clip as a picture of the whole page: 255 inside, 0 outside.
        clip = Image.new("L", (WIDTH, HEIGHT), 255)
        for mode, (x0, y0, x1, y1) in steps:
            figure = Image.new("L", (WIDTH, HEIGHT), 0)
            box(ImageDraw.Draw(figure), x0, y0, x1, y1, 255)
            if mode == 1:
                clip = ImageChops.darker(clip, figure)
            elif mode == 2:
                clip = figure
            elif mode == 3:
                clip = ImageChops.darker(clip, ImageChops.invert(figure))
            elif mode == 4:
                clip = ImageChops.lighter(clip, figure)
            else:
                clip = ImageChops.difference(clip, figure)
        fill = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
        box(ImageDraw.Draw(fill), *panel, colour)
        page.paste(fill, (0, 0), clip)
    box(draw, 50, 650, 790, 1050, (0, 160, 160))
    return page


# patterns.gfx: raster pattern cells of blocks of 4 x 4 pixels (so that
# pdftoppm's page has areas of one colour to compare), pixels written blue,
# green, red (as images are), tiled from the brush origin.
BLOCK = 4
PATTERN_COLOUR = [["0000ff", "00ff00", "ff0000"], ["000000", "ff00ff", "0080ff"]]  # 12 x 8
PATTERN_GREY = [[0x00, 0xC0], [0x40, 0xFF]]  # 8 x 8, amounts of black


def cell_hex(blocks, pixel_hex):
    """The cell's rows as the script writes them."""
    rows = []
    for block_row in blocks:
        row = "".join(pixel_hex(v) * BLOCK for v in block_row)
        rows += [row] * BLOCK
    return rows


def colour_at(blocks, convert):
    def at(i, j):
        return convert(blocks[j // BLOCK][i // BLOCK])
    return at


def bgr(hex_):
    b, g, r = bytes.fromhex(hex_)
    return (r, g, b)


def tile(draw, area, origin, width, height, at):
    x0, y0, x1, y1 = area
    for y in range(y0, y1):
        for x in range(x0, x1):
            draw.point((x, y), fill=at((x - origin[0]) % width, (y - origin[1]) % height))


def patterns():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(page)
    colour = colour_at(PATTERN_COLOUR, bgr)
    grey = colour_at(PATTERN_GREY, grey_of)
    # The colour cell from the page origin, and again from (5, 3).
    tile(draw, (50, 50, 400, 400), (0, 0), 12, 8, colour)
    tile(draw, (450, 50, 800, 400), (5, 3), 12, 8, colour)
    # The grey cell.
    tile(draw, (50, 450, 400, 800), (0, 0), 8, 8, grey)
    # A solid rectangle after the patterns: the brush is replaced.
    box(draw, 450, 450, 800, 800, (0, 160, 0))
    return page


# colours.gfx: swatches of plain colours.
SWATCHES = [(255, 0, 0), (0, 160, 0), (0, 0, 255), (0, 255, 255), (255, 0, 255), (255, 255, 0),
            (0, 0, 0), (128, 128, 128), (200, 100, 50)]


def swatch_boxes():
    for k, colour in enumerate(SWATCHES):
        x, y = 50 + 250 * (k % 3), 50 + 250 * (k // 3)
        yield (x, y, x + 200, y + 200), colour


def modes():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(page)
    for area, colour in swatch_boxes():
        box(draw, *area, colour)
    return page


# images.gfx: the RQ_DrawImage lines of the script itself, drawn by their
# own rules. A source pixel (i, j) lands at (x, y) + M (i, j) with
# M = (1/a 1/c; 1/b 1/d) (a factor 0 adds nothing); every page pixel inside
# the picture's box takes the source pixel under its centre. Grey values
# are amounts of black; colours and palette entries are blue, green, red.
def image_pixels(words, keys):
    x, y, a, b, c, d = (float(v) for v in words[:6])
    width, height, space, depth = (int(v) for v in words[6:10])
    data = bytes.fromhex(keys["data"].replace(" ", ""))
    palette = bytes.fromhex(keys.get("palette", "").replace(" ", ""))
    row = 3 * width if space == 4 else (width * depth + 7) // 8
    def value(i, j):
        at = data[j * row:(j + 1) * row]
        if space == 4:
            b_, g, r = at[3 * i:3 * i + 3]
            return (r, g, b_)
        bit = i * depth
        v = (at[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
        if space == 11:
            b_, g, r = palette[3 * v:3 * v + 3]
            return (r, g, b_)
        return grey_of(v)
    inv = lambda f: 0.0 if abs(f) < 2 ** -23 else 1.0 / f
    m = (inv(a), inv(c), inv(b), inv(d))  # x' = m0 i + m1 j, y' = m2 i + m3 j
    det = m[0] * m[3] - m[1] * m[2]
    corners = [(m[0] * i + m[1] * j, m[2] * i + m[3] * j) for i, j in ((0, 0), (width, 0), (0, height), (width, height))]
    x0, x1 = round(x + min(p[0] for p in corners)), round(x + max(p[0] for p in corners))
    y0, y1 = round(y + min(p[1] for p in corners)), round(y + max(p[1] for p in corners))
    for py in range(y0, y1):
        for px in range(x0, x1):
            u, v = px + 0.5 - x, py + 0.5 - y
            i, j = int((m[3] * u - m[1] * v) // det), int((-m[2] * u + m[0] * v) // det)
            if 0 <= i < width and 0 <= j < height:
                yield px, py, value(i, j)


def images():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    px = page.load()
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images.gfx")
    for line in open(script):
        if not line.startswith("RQ_DrawImage "):
            continue
        words = shlex.split(line)[1:]
        keys = dict(w.split("=", 1) for w in words if "=" in w)
        for x, y, colour in image_pixels([w for w in words if "=" not in w], keys):
            px[x, y] = colour
    return page


# grey.gfx: the swatches on a page of one grey byte a pixel, each colour
# as its grey level (blue, green and red weigh 28, 151 and 77 of 256), and
# four neutral greys below them.
NEUTRALS = [((50, 800, 225, 1000), 32), ((237, 800, 412, 1000), 96), ((425, 800, 600, 1000), 160),
            ((612, 800, 787, 1000), 224)]


def grey_level(colour):
    r, g, b = colour
    return (28 * b + 151 * g + 77 * r) >> 8


def grey():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(page)
    for area, colour in swatch_boxes():
        box(draw, *area, (grey_level(colour),) * 3)
    for area, level in NEUTRALS:
        box(draw, *area, (level,) * 3)
    return page


# mono.gfx: black and white only, so one bit a pixel shows them exactly.
BLACK = (0, 0, 0)
MONO_BOXES = [((50, 50, 400, 400), BLACK), ((450, 50, 800, 400), BLACK), ((100, 100, 350, 350), WHITE),
              ((500, 200, 750, 250), WHITE), ((150, 150, 300, 300), BLACK), ((50, 450, 800, 452), BLACK),
              ((50, 470, 800, 471), BLACK), ((50, 500, 52, 1050), BLACK), ((100, 500, 101, 1050), BLACK),
              ((200, 500, 800, 1050), BLACK), ((250, 550, 750, 1000), WHITE)]


def mono():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(page)
    for area, colour in MONO_BOXES:
        box(draw, *area, colour)
    return page


# rop3.gfx: swatches drawn by ternary raster operations over two colour
# bands. Result bit = bit (p * 4 + s * 2 + d) of the code; a solid brush
# with no source image is both pattern and source.
ROP3_SWATCHES = [(240, (10, 90, 250)), (90, (10, 90, 250)), (160, (250, 200, 40)),
                 (250, (10, 90, 250)), (80, (250, 200, 40)), (165, (10, 90, 250)),
                 (175, (250, 200, 40)), (245, (10, 90, 250)), (95, (250, 200, 40))]


def rop3_bits(code, p, s, d):
    out = 0
    for bit in range(8):
        index = ((p >> bit) & 1) * 4 + ((s >> bit) & 1) * 2 + ((d >> bit) & 1)
        out |= ((code >> index) & 1) << bit
    return out


def rop3():
    page = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    draw = ImageDraw.Draw(page)
    box(draw, 0, 0, 425, HEIGHT, (40, 200, 120))
    box(draw, 0, 400, WIDTH, 650, (200, 60, 30))
    px = page.load()
    for k, (code, colour) in enumerate(ROP3_SWATCHES):
        x0, y0 = 50 + 250 * (k % 3), 50 + 250 * (k // 3)
        for y in range(y0, y0 + 200):
            for x in range(x0, x0 + 200):
                px[x, y] = tuple(rop3_bits(code, c, c, d) for c, d in zip(colour, px[x, y]))
    return page


DRAWINGS = {
    "clips": clips,
    "patterns": patterns,
    "colours": modes,
    "images": images,
    "grey": grey,
    "mono": mono,
    "rop3": rop3,
}


def compare(page, ref, exact):
    """Counts compared and differing pixels away from the reference's edges."""
    edges = ImageChops.difference(ref.filter(ImageFilter.MaxFilter(3)), ref.filter(ImageFilter.MinFilter(3)))
    edges = ImageChops.lighter(ImageChops.lighter(*edges.split()[:2]), edges.split()[2])
    edge_mask = edges.point(lambda v: 0 if exact or not v else 255)
    diff = ImageChops.difference(page, ref)
    diff = ImageChops.lighter(ImageChops.lighter(*diff.split()[:2]), diff.split()[2])
    bad = ImageChops.subtract(diff.point(lambda v: 255 if v > TOLERANCE else 0), edge_mask)
    # Leave out the outermost pixels, where the filters see past the page.
    inner = (1, 1, WIDTH - 1, HEIGHT - 1)
    bad, edge_mask = bad.crop(inner), edge_mask.crop(inner)
    compared = edge_mask.histogram()[0]
    differing = bad.histogram()[255]
    if differing:
        box_ = bad.getbbox()
        print("differing pixels within", (box_[0] + 1, box_[1] + 1, box_[2] + 1, box_[3] + 1))
        x, y = box_[0] + 1, box_[1] + 1
        for yy in range(y, min(y + 40, HEIGHT - 1)):
            for xx in range(x, min(x + 40, WIDTH - 1)):
                if bad.getpixel((xx - 1, yy - 1)):
                    print("differs at", xx, yy, "page", page.getpixel((xx, yy)), "reference", ref.getpixel((xx, yy)))
                    break
            else:
                continue
            break
    return compared, differing


def main():
    args = sys.argv[1:]
    exact = bool(args) and args[0] == "--exact"
    if exact:
        args = args[1:]
    if len(args) < 2 or args[0] not in DRAWINGS:
        print(__doc__)
        return 2
    ref = DRAWINGS[args[0]]()
    if len(args) > 2:
        ref.save(args[2])
    page = Image.open(args[1]).convert("RGB")
    if page.size[0] < WIDTH or page.size[0] > WIDTH + 32 or page.size[1] != HEIGHT:
        print("page size", page.size, "not", (WIDTH, HEIGHT))
        return 1
    page = page.crop((0, 0, WIDTH, HEIGHT))
    compared, differing = compare(page, ref, exact)
    print("compared", compared, "differing", differing)
    return 1 if differing or compared < WIDTH * HEIGHT // 4 else 0


if __name__ == "__main__":
    sys.exit(main())
