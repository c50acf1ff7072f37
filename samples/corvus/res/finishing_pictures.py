#!/usr/bin/env python3
"""The finishing preview's pictures of the layout library.

Writes one 4-bit BMP for every id of the preview's layer table into OUT_DIR
and OUT_DIR/layout.rc: the sample's layout script (read from its own
folder) followed by the BITMAP lines of the pictures (read from OUT_DIR).
Magenta is transparent. The sheet, its pages and marks are 80 x 80 pictures
laid at the same corner; the icons are 32 x 32; 24257 is the 8 x 8 pattern
shown where no layer is drawn. The sub-tables follow the table of
ui/finishing/finishing_layer_table.cpp: same rows, same ids.

usage: finishing_pictures.py LAYOUT.rc OUT_DIR
"""
import os
import struct
import sys

PALETTE = [
    (0, 0, 0), (255, 255, 255), (255, 0, 255), (128, 128, 128),
    (192, 192, 192), (0, 120, 215), (220, 40, 40), (40, 160, 60),
    (255, 200, 0), (90, 60, 160), (0, 160, 160), (64, 64, 64),
    (240, 130, 0), (240, 120, 180),
]
BLACK, WHITE, KEY, GREY, LIGHT, BLUE, RED, GREEN, YELLOW, PURPLE, TEAL, DARK, ORANGE, PINK = range(14)


class Picture:
    def __init__(self, w, h, fill=KEY):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 1, colour)
        self.rect(x0, y1 - 1, x1, y1, colour)
        self.rect(x0, y0, x0 + 1, y1, colour)
        self.rect(x1 - 1, y0, x1, y1, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < self.w and 0 <= y < self.h:
                    self.px[y][x] = colour

    def bmp(self):
        stride = ((self.w * 4 + 31) // 32) * 4
        rows = b""
        for y in range(self.h - 1, -1, -1):
            row = bytearray(stride)
            for x in range(self.w):
                v = self.px[y][x]
                row[x // 2] |= v << 4 if x % 2 == 0 else v
            rows += bytes(row)
        colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
        colours += b"\0" * (16 * 4 - len(colours))
        header = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 4, 0, len(rows), 3780, 3780, 16, 0)
        offset = 14 + len(header) + len(colours)
        return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + colours + rows


def digits(row, bases):
    """The row number as digits of the given bases, most significant first."""
    out = []
    for base in reversed(bases):
        out.append(row % base)
        row //= base
    return list(reversed(out))


def sheet_box(landscape):
    return (6, 16, 74, 64) if landscape else (16, 6, 64, 74)


def pages(p, count, landscape, colour, rotated=False):
    x0, y0, x1, y1 = sheet_box(landscape)
    cols = {1: 1, 2: 2, 4: 2, 8: 4, 9: 3, 16: 4, 32: 8}[count]
    rows = max(1, count // cols) if count != 9 else 3
    if not landscape and count in (2, 8, 32):
        cols, rows = rows, cols
    cw, ch = (x1 - x0 - 4) // cols, (y1 - y0 - 4) // rows
    for r in range(rows):
        for c in range(cols):
            left, top = x0 + 2 + c * cw, y0 + 2 + r * ch
            p.rect(left + 1, top + 1, left + cw - 1, top + ch - 1, colour)
            if rotated and cw > 6:
                p.rect(left + 2, top + 2, left + 4, top + 4, BLACK)


def draw_sheet_layer(kind, row):
    """An 80 x 80 layer of the sheet picture."""
    p = Picture(80, 80)
    if kind == "paper":
        x0, y0, x1, y1 = sheet_box(row == 1)
        p.rect(x0, y0, x1, y1, WHITE)
        p.frame(x0, y0, x1, y1, BLACK)
    elif kind in PAGE_KINDS:
        count, bases, colour = PAGE_KINDS[kind]
        d = digits(row, bases)
        if count == 0:  # 4, 8 or 16 by the first digit
            count = (4, 8, 16)[d[0]]
            d = d[1:]
        landscape = d[0] == 1
        pages(p, count, landscape, colour, rotated=d[-1] == 1)
    elif kind.startswith("colourN"):
        d = digits(row, [6, 2, 2, 2])
        pages(p, (2, 4, 8, 16, 32, 9)[d[0]], d[1] == 1, BLUE, rotated=d[3] == 1)
    elif kind.startswith("duplex"):
        landscape = (row // 4) % 2 == 1 if kind.endswith("1") else (row // 8) % 2 == 1
        x0, y0, x1, y1 = sheet_box(landscape)
        p.rect(x0 + 4, y0 + 4, x1 + 4, y1 + 4, LIGHT if "colour" not in kind else TEAL)
        p.rect(x0, y0, x1, y1, KEY)
    elif kind == "binding":
        e, s, d = digits(row, [2, 2, 2])
        x0, y0, x1, y1 = sheet_box(s == 1)
        if (e == 0) == (s == 0):
            p.rect(x1 - 3 if d else x0, y0, x1 if d else x0 + 3, y1, RED)
        else:
            p.rect(x0, y1 - 3 if d else y0, x1, y1 if d else y0 + 3, RED)
    elif kind == "staple":
        cls, s = digits(row, [13, 2])
        x0, y0, x1, y1 = sheet_box(s == 1)
        spots = {0: [(x0 + 4, (y0 + y1) // 2 - 10), (x0 + 4, (y0 + y1) // 2 + 10)], 1: [(x0 + 4, y0 + 4)],
                 2: [((x0 + x1) // 2 - 10, y0 + 4), ((x0 + x1) // 2 + 10, y0 + 4)], 3: [(x1 - 6, y0 + 4)],
                 4: [(x1 - 6, (y0 + y1) // 2 - 10), (x1 - 6, (y0 + y1) // 2 + 10)], 5: [(x1 - 6, y1 - 6)],
                 6: [((x0 + x1) // 2 - 10, y1 - 6), ((x0 + x1) // 2 + 10, y1 - 6)], 7: [(x0 + 4, y1 - 6)]}
        for x, y in spots.get(cls, [((x0 + x1) // 2, (y0 + y1) // 2)]):
            p.rect(x - 2, y - 1, x + 3, y + 2, BLACK)
    elif kind == "punch":
        cls, holes, s = digits(row, [4, 3, 2])
        x0, y0, x1, y1 = sheet_box(s == 1)
        n = (2, 4, 3)[holes]
        for k in range(n):
            if cls in (0, 2):
                along = y0 + (y1 - y0) * (k + 1) // (n + 1)
                p.disc(x0 + 5 if cls == 0 else x1 - 6, along, 2, DARK)
            else:
                along = x0 + (x1 - x0) * (k + 1) // (n + 1)
                p.disc(along, y0 + 5 if cls == 1 else y1 - 6, 2, DARK)
    elif kind in ("bookletSheet", "bookletDivide"):
        landscape = (row // 2) % 2 == 1
        x0, y0, x1, y1 = sheet_box(landscape)
        p.rect(x0, y0, x1, y1, WHITE)
        p.frame(x0, y0, x1, y1, BLACK)
        if landscape:
            p.rect((x0 + x1) // 2, y0, (x0 + x1) // 2 + 1, y1, GREY)
        else:
            p.rect(x0, (y0 + y1) // 2, x1, (y0 + y1) // 2 + 1, GREY)
    elif kind in ("bookletPages", "colourBooklet", "dqz2", "dqz4", "dqz8"):
        landscape = (row // 4) % 2 == 1 if kind != "dqz2" else (row // 8) % 2 == 1
        x0, y0, x1, y1 = sheet_box(landscape)
        colour = BLUE if kind == "colourBooklet" else GREY
        if landscape:
            p.rect(x0 + 3, y0 + 3, (x0 + x1) // 2 - 2, y1 - 3, colour)
            p.rect((x0 + x1) // 2 + 3, y0 + 3, x1 - 3, y1 - 3, colour)
        else:
            p.rect(x0 + 3, y0 + 3, x1 - 3, (y0 + y1) // 2 - 2, colour)
            p.rect(x0 + 3, (y0 + y1) // 2 + 3, x1 - 3, y1 - 3, colour)
    elif kind in ("foldStaple", "divideFoldStaple"):
        landscape = row // 2 == 1
        x0, y0, x1, y1 = sheet_box(landscape)
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        for k in (-12, 12):
            if landscape:
                p.rect(cx - 1, cy + k - 2, cx + 2, cy + k + 3, BLACK)
            else:
                p.rect(cx + k - 2, cy - 1, cx + k + 3, cy + 2, BLACK)
    elif kind == "poster":
        c, o, pm, t = digits(row, [2, 2, 4, 2])
        x0, y0, x1, y1 = sheet_box(o == 1)
        n = (2, 2, 3, 4)[pm]
        tiles_x, tiles_y = (2, 1) if pm == 0 else (n, n)
        w, h = (x1 - x0) // tiles_x, (y1 - y0) // tiles_y
        for i in range(tiles_x):
            for j in range(tiles_y):
                p.rect(x0 + i * w, y0 + j * h, x0 + (i + 1) * w - 1, y0 + (j + 1) * h - 1, BLUE if c else GREY)
    elif kind == "posterOneRow":
        o, four = digits(row, [2, 2])
        x0, y0, x1, y1 = sheet_box(o == 1)
        n = 4 if four else 3
        w = (x1 - x0) // n
        for i in range(1, n):
            p.rect(x0 + i * w, y0, x0 + i * w + 1, y1, RED)
    elif kind == "crop":
        o, pm = digits(row, [2, 4])
        x0, y0, x1, y1 = sheet_box(o == 1)
        for x, y in ((x0, y0), (x1 - 1, y0), (x0, y1 - 1), (x1 - 1, y1 - 1)):
            p.rect(x - 3, y, x + 4, y + 1, BLACK)
            p.rect(x, y - 3, x + 1, y + 4, BLACK)
    elif kind == "perfect":
        x0, y0, x1, y1 = sheet_box(False)
        p.rect(x0, y0, x1, y1, WHITE)
        p.frame(x0, y0, x1, y1, BLACK)
        spine = {0: (x0, y0, x0 + 5, y1), 1: (x0, y0, x1, y0 + 5), 2: (x1 - 5, y0, x1, y1)}[row]
        p.rect(*spine, colour=PURPLE)
    return p


PAGE_KINDS = {
    "pages1": (1, [2, 2], GREY), "pages2": (2, [2, 2, 2, 2], GREY), "pages4816": (0, [3, 2, 4, 2, 2], GREY),
    "pages9": (9, [2, 4, 2, 2], GREY), "pages32": (32, [2, 2, 2], GREY), "colour1": (1, [2, 2], BLUE),
    "pages32up": (32, [2, 4, 2, 2], LIGHT),
}

# The icons' colours are none of the sheet's.
ICON_COLOURS = {"iconOrientation": GREEN, "iconCollation": TEAL, "iconSpecial": YELLOW, "iconOverlays": PURPLE,
                "iconMixed": ORANGE, "iconFolding": PINK}


def draw_icon(kind, row):
    """A 32 x 32 icon: a framed tile in the icon's colour, its row as bars."""
    p = Picture(32, 32, WHITE)
    p.frame(0, 0, 32, 32, GREY)
    colour = ICON_COLOURS[kind]
    if kind == "iconOrientation":
        landscape = row // 4 == 1
        p.rect(6, 10, 26, 22, colour) if landscape else p.rect(10, 6, 22, 26, colour)
        for k in range(row % 4):
            p.rect(4 + 4 * k, 27, 6 + 4 * k, 29, BLACK)
    elif kind == "iconCollation":
        for k in range(3 if row else 1):
            p.rect(6 + 4 * k, 6 + 4 * k, 20 + 4 * k, 22 + 4 * k, colour)
            p.frame(6 + 4 * k, 6 + 4 * k, 20 + 4 * k, 22 + 4 * k, BLACK)
    else:
        p.rect(6, 6, 26, 26, colour)
        for k in range(7):
            if row >> k & 1:
                p.rect(4 + 4 * k, 27, 6 + 4 * k, 29, BLACK)
    return p


# (kind, first id, rows, spill row, spill first id, zero rule) in the table's order.
SUBTABLES = [
    ("paper", 23301, 2, 0, 0, None), ("pages1", 23303, 4, 0, 0, None), ("pages2", 23307, 16, 0, 0, None),
    ("pages4816", 23323, 96, 0, 0, None), ("pages9", 26181, 32, 0, 0, None), ("pages32", 23419, 8, 0, 0, None),
    ("colour1", 23427, 4, 0, 0, None), ("colourN", 23431, 48, 40, 26213, None),
    ("pages32up", 23471, 32, 0, 0, None), ("duplex1", 23503, 16, 0, 0, None), ("duplexN", 23519, 160, 0, 0, None),
    ("duplex9", 26221, 144, 0, 0, "nine"), ("colourDuplex1", 23679, 16, 0, 0, None),
    ("colourDuplexN", 23695, 160, 101, 26253, None), ("colourDuplex9", 26312, 144, 0, 0, "nine"),
    ("binding", 23796, 8, 0, 0, None), ("staple", 23804, 26, 18, 26344, None),
    ("punch", 23822, 24, 12, 26352, None), ("bookletDivide", 23834, 4, 0, 0, None),
    ("divideFoldStaple", 23838, 4, 0, 0, None), ("bookletSheet", 23842, 8, 0, 0, None),
    ("bookletPages", 23850, 32, 28, 26364, None), ("colourBooklet", 23958, 32, 0, 0, None),
    ("dqz2", 23878, 16, 0, 0, None), ("dqz4", 23894, 32, 0, 0, None), ("dqz8", 23926, 32, 0, 0, None),
    ("foldStaple", 24034, 4, 0, 0, None), ("poster", 23990, 32, 0, 0, None),
    ("posterOneRow", 24022, 4, 0, 0, None), ("crop", 24026, 8, 0, 0, None),
    ("iconOrientation", 24157, 8, 0, 0, None), ("iconCollation", 24165, 2, 0, 0, None),
    ("iconSpecial", 24167, 72, 0, 0, "first"), ("iconOverlays", 24238, 8, 0, 0, "first"),
    ("iconMixed", 24245, 2, 0, 0, None), ("iconFolding", 24247, 9, 0, 0, None),
]
PERFECT_BINDING = [28415, 28417, 28416]


def pictures():
    for row, ident in enumerate(PERFECT_BINDING):
        yield ident, draw_sheet_layer("perfect", row)
    for kind, first, rows, spill_at, spill_first, zero in SUBTABLES:
        ident = first
        for row in range(rows):
            if spill_at and row == spill_at:
                ident = spill_first
            if (zero == "first" and row == 0) or (zero == "nine" and row // 16 not in (3, 8)):
                continue
            draw = draw_icon if kind.startswith("icon") else draw_sheet_layer
            yield ident, draw(kind, row)
            ident += 1
    pattern = Picture(8, 8, LIGHT)
    for k in range(8):
        pattern.px[k][k] = WHITE
    yield 24257, pattern


def write_pictures(argv, made, prefix, script_name, title):
    """Writes each (id, picture) of MADE as PREFIX_ID.bmp into OUT_DIR and
    OUT_DIR/layout.rc: LAYOUT.rc followed by the pictures' BITMAP lines."""
    if len(argv) != 3:
        sys.exit(sys.modules["__main__"].__doc__)
    layout, out_dir = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    for ident, picture in made:
        name = "%s_%d.bmp" % (prefix, ident)
        data = picture.bmp()
        path = os.path.join(out_dir, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
        lines.append("BITMAP %d %s" % (ident, name))
    with open(layout, encoding="utf-8") as f:
        script = f.read()
    text = ("// Made by %s from %s; do not edit.\nFOLDER %s\n%s\n"
            "// %s\nFOLDER %s\n%s\n"
            % (script_name, layout, os.path.dirname(layout), script, title, out_dir, "\n".join(lines)))
    with open(os.path.join(out_dir, "layout.rc"), "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    write_pictures(argv, pictures(), "finishing", "finishing_pictures.py", "The finishing preview's pictures.")


if __name__ == "__main__":
    main(sys.argv)
