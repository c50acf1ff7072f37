#!/usr/bin/python3
"""The layout tab's preview pictures, drawn from what each picture id means.

The preview control picks a picture by a code of the layout options (pages
a sheet and their order, outlines, the sheet's orientation, the page
rotation, colour; a booklet's finishing, binding edge, subsets and staples;
a poster's tiles and crop marks). Each id of the layout library stands for
one such code; this script decodes the id back into those options and draws
them, so the pictures stay true to their codes without hundreds of
hand-made files.

  layout_pictures.py SOURCE.rc OUT.rc OUT_DIR

writes the pictures into OUT_DIR and OUT.rc: the source script, its file
names made absolute, followed by one BITMAP line per picture.
"""

import os
import struct
import sys

import mix_pictures

WIDTH, HEIGHT = 64, 48

# Pages a sheet of the N-up pictures by their count letter, with the grid
# they make on a portrait sheet (columns, rows); a landscape sheet turns it.
NUP_COUNTS = [("1", 1), ("2", 2), ("4", 4), ("6", 6), ("8", 8), ("9", 9), ("A", 16), ("C", 32)]
GRIDS = {1: (1, 1), 2: (1, 2), 3: (1, 3), 4: (2, 2), 6: (2, 3), 8: (2, 4), 9: (3, 3), 16: (4, 4), 32: (4, 8)}
ORDERS_2UP = ["N", "R"]
BOOKLET_GRIDS_P = {2: (2, 1), 4: (2, 2), 6: (2, 3), 8: (2, 4)}
BOOKLET_GRIDS_L = {2: (2, 1), 4: (2, 2), 6: (3, 2), 8: (4, 2)}
ORDERS = ["N", "C", "R", "Q"]

# Sixteen colours, so a picture takes 4 bits a pixel: the dialog's grey, the
# sheet, lines, staples, the shadow of a second booklet, and five tints of
# colour and of grey for the pages in their order.
PALETTE = [(236, 236, 236), (255, 255, 255), (0, 0, 0), (96, 96, 96), (200, 30, 30), (200, 200, 200)]
PALETTE += [(40 + k * 30, 90 + k * 25, 200 + k * 10) for k in range(5)]
PALETTE += [(50 + k * 38, 50 + k * 38, 50 + k * 38) for k in range(5)]
BACKGROUND, WHITE, BLACK, EDGE, STAPLE, SHADOW = range(6)
CROP = BLACK
TINTS = 5


def nup_table():
    """(id, options) of every N-up code, in the numbering of the table."""
    rows = []
    ident = 40300
    for colour in "CM":
        for letter, count in NUP_COUNTS:
            for orientation in "PL":
                orders = ["N"] if count == 1 else ORDERS_2UP if count == 2 else ORDERS
                outlines = ["N"] if count == 1 else ["N", "B"]
                for order in orders:
                    for outline in outlines:
                        for rotation in "NR":
                            rows.append((ident, dict(kind="nup", colour=colour, count=count, orientation=orientation,
                                                     order=order, outline=outline, rotation=rotation)))
                            ident += 1
    assert ident == 40724, ident
    return rows


def booklet_table():
    """(id, options) of every booklet code: the weights run colour,
    orientation, finishing, bind, subsets, stapling, rotation, outline."""
    rows = []
    for n in range(256):
        bits = [(n >> shift) & 1 for shift in (7, 6, 5, 4, 3, 2, 1, 0)]
        colour, orientation, finishing, bind, subsets, stapling, rotation, outline = bits
        rows.append((40028 + n, dict(kind="booklet", colour="CM"[colour], orientation="PL"[orientation],
                                     finishing="BH"[finishing], bind="LR"[bind], subsets="CS"[subsets],
                                     stapling="NH"[stapling], rotation="NR"[rotation], outline="NB"[outline])))
    # The booklet creation dialog's pictures while no booklet is laid out.
    rows.append((40284, dict(kind="fold", staple=False)))
    rows.append((40285, dict(kind="fold", staple=True)))
    return rows


def poster_table():
    rows = []
    ident = 21000
    for colour in ("CP", "MB"):
        for orientation in "PL":
            for tiles in (2, 3, 4, 12, 13, 14):
                for crop in ("N", "C") if tiles not in (13, 14) else ("N",):
                    for rotation in "NR":
                        rows.append((ident, dict(kind="poster", colour=colour[0], orientation=orientation,
                                                 tiles=tiles, crop=crop, rotation=rotation)))
                        ident += 1
    assert ident == 21080, ident
    return rows


def booklet_nup_table():
    """The booklet N-up pictures: 2-up has only the horizontal orders."""
    rows = []
    ident = 14000
    for count in (2, 4, 6, 8):
        for order in ORDERS:
            if count == 2 and order in ("C", "Q"):
                continue
            for orientation in "PL":
                for finishing in ("Off", "FoldAndStaple", "Fold"):
                    for outline in "NB":
                        rows.append((ident, dict(kind="booklet_nup", colour="C", count=count, order=order,
                                                 orientation=orientation, finishing=finishing, outline=outline)))
                        ident += 1
    assert ident == 14168, ident
    return rows


def all_pictures():
    return booklet_nup_table() + poster_table() + booklet_table() + nup_table()


class Canvas:
    def __init__(self):
        self.pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(y0, 0), min(y1, HEIGHT)):
            row = self.pixels[y]
            for x in range(max(x0, 0), min(x1, WIDTH)):
                row[x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1):
            self.put(x, y0, colour)
            self.put(x, y1 - 1, colour)
        for y in range(y0, y1):
            self.put(x0, y, colour)
            self.put(x1 - 1, y, colour)

    def dashed_vertical(self, x, y0, y1, colour):
        for y in range(y0, y1):
            if (y // 2) % 2 == 0:
                self.put(x, y, colour)

    def bmp(self):
        rows = []
        for row in reversed(self.pixels):
            packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, WIDTH, 2))
            rows.append(packed + b"\0" * (-len(packed) % 4))
        image = b"".join(rows)
        colours = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
        header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(image), 2835, 2835, 16, 0)
        offset = 14 + len(header) + len(colours)
        return b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset) + header + colours + image


def page_tint(colour, index, total):
    """Page `index` of `total`: the first page darkest, so the order shows."""
    step = 0 if total <= 1 else index * (TINTS - 1) // (total - 1)
    return (6 if colour == "C" else 6 + TINTS) + step


def sheet_box(orientation, width=None, height=None):
    """The sheet centred on the canvas: portrait taller than wide."""
    w, h = (30, 42) if orientation == "P" else (58, 42)
    if width:
        w, h = width, height
    x0, y0 = (WIDTH - w) // 2, (HEIGHT - h) // 2
    return x0, y0, x0 + w, y0 + h


def order_cells(columns, rows, order):
    """Cells (column, row) in the order the pages fill them."""
    if order in ("N", "R"):
        cells = [(c, r) for r in range(rows) for c in range(columns)]
    else:
        cells = [(c, r) for c in range(columns) for r in range(rows)]
    if order in ("R", "Q"):
        cells = [(columns - 1 - c, r) for c, r in cells]
        # Pages stacked in one column: the converse order starts at the foot.
        if columns == 1:
            cells = [(c, rows - 1 - r) for c, r in cells]
    return cells


def draw_top_mark(canvas, x0, y0, x1, y1, rotation):
    """The head of the page: a bar at its top, or at its left when the
    page is turned on the sheet."""
    if x1 - x0 < 2 or y1 - y0 < 2:
        return
    # Tiny pages have the bar on their edge.
    inset = 1 if x1 - x0 >= 4 and y1 - y0 >= 4 else 0
    if rotation == "R":
        canvas.fill(x0 + inset, y0 + inset, x0 + inset + 1, y1 - inset, WHITE)
    else:
        canvas.fill(x0 + inset, y0 + inset, x1 - inset, y0 + inset + 1, WHITE)


def draw_pages(canvas, box, count, order, outline, rotation, colour, landscape, grid=None):
    x0, y0, x1, y1 = box
    columns, rows = grid or GRIDS[count]
    if landscape and not grid:
        columns, rows = rows, columns
    cells = order_cells(columns, rows, order)
    cw, ch = (x1 - x0 - 2) / columns, (y1 - y0 - 2) / rows
    for index, (c, r) in enumerate(cells):
        px0 = x0 + 1 + int(c * cw) + 1
        py0 = y0 + 1 + int(r * ch) + 1
        px1 = x0 + 1 + int((c + 1) * cw) - 1
        py1 = y0 + 1 + int((r + 1) * ch) - 1
        canvas.fill(px0, py0, px1, py1, page_tint(colour, index, count))
        draw_top_mark(canvas, px0, py0, px1, py1, rotation)
        if outline == "B":
            canvas.frame(px0 - 1, py0 - 1, px1 + 1, py1 + 1, BLACK)


def draw_nup(options):
    canvas = Canvas()
    box = sheet_box(options["orientation"])
    canvas.fill(*box, WHITE)
    canvas.frame(*box, EDGE)
    draw_pages(canvas, box, options["count"], options["order"], options["outline"], options["rotation"],
               options["colour"], options["orientation"] == "L")
    return canvas


def draw_spread(canvas, orientation, colour, pages_per_half, order, outline, rotation, bind):
    """An opened booklet: two halves either side of the fold."""
    half_w, h = (20, 30) if orientation == "P" else (28, 22)
    x0, y0 = WIDTH // 2 - half_w, (HEIGHT - h) // 2
    for side in (0, 1):
        box = (x0 + side * half_w, y0, x0 + (side + 1) * half_w, y0 + h)
        canvas.fill(*box, WHITE)
        canvas.frame(*box, EDGE)
        # Reading from the bound edge: the half nearer it carries the first pages.
        first = (side == 0) == (bind == "L")
        if pages_per_half:
            # Every booklet page holds the pages a sheet, at least two
            # across, so the order shows.
            grids = BOOKLET_GRIDS_P if orientation == "P" else BOOKLET_GRIDS_L
            draw_pages(canvas, box, pages_per_half, order, outline, rotation, colour, orientation == "L",
                       grids[pages_per_half])
        else:
            inner = (box[0] + 3, box[1] + 3, box[2] - 3, box[3] - 3)
            canvas.fill(*inner, page_tint(colour, 0 if first else 1, 2))
            draw_top_mark(canvas, *inner, rotation)
            if outline == "B":
                canvas.frame(inner[0] - 1, inner[1] - 1, inner[2] + 1, inner[3] + 1, BLACK)
    # The binding edge is drawn heavy.
    edge_x = x0 if bind == "L" else x0 + 2 * half_w - 1
    canvas.fill(edge_x - 1, y0, edge_x + 1, y0 + h, BLACK)
    return x0 + half_w, y0, h


def draw_fold(canvas, fold_x, y0, h, folded, stapled):
    if folded:
        canvas.dashed_vertical(fold_x, y0 - 3, y0 + h + 3, BLACK)
    if stapled:
        for y in (y0 + h // 4, y0 + 3 * h // 4):
            canvas.fill(fold_x - 1, y - 3, fold_x + 2, y + 3, STAPLE)


def draw_booklet(options):
    canvas = Canvas()
    if options["subsets"] == "S":
        # Subsets: a second booklet behind the first.
        canvas.fill(4, 2, WIDTH - 4, 7, SHADOW)
    fold_x, y0, h = draw_spread(canvas, options["orientation"], options["colour"], 0, "N", options["outline"],
                                options["rotation"], options["bind"])
    draw_fold(canvas, fold_x, y0, h, options["finishing"] == "H", options["stapling"] == "H")
    return canvas


def draw_booklet_nup(options):
    canvas = Canvas()
    fold_x, y0, h = draw_spread(canvas, options["orientation"], options["colour"], options["count"],
                                options["order"], options["outline"], "N", "L")
    draw_fold(canvas, fold_x, y0, h, options["finishing"] != "Off", options["finishing"] == "FoldAndStaple")
    return canvas


def draw_fold_only(options):
    canvas = Canvas()
    box = (WIDTH // 2 - 20, 8, WIDTH // 2 + 20, 40)
    canvas.fill(*box, WHITE)
    canvas.frame(*box, EDGE)
    draw_fold(canvas, WIDTH // 2, 8, 32, True, options["staple"])
    return canvas


POSTER_GRIDS = {2: (2, 2), 3: (3, 3), 4: (4, 4), 12: (1, 2), 13: (1, 3), 14: (1, 4)}


def draw_poster(options):
    """One page spread over sheets: the tiles with a gap between them."""
    canvas = Canvas()
    columns, rows = POSTER_GRIDS[options["tiles"]]
    if options["orientation"] == "L":
        columns, rows = rows, columns
    x0, y0, x1, y1 = sheet_box(options["orientation"])
    cw, ch = (x1 - x0) // columns, (y1 - y0) // rows
    for r in range(rows):
        for c in range(columns):
            tx0, ty0 = x0 + c * cw + 1, y0 + r * ch + 1
            tx1, ty1 = x0 + (c + 1) * cw - 1, y0 + (r + 1) * ch - 1
            canvas.fill(tx0, ty0, tx1, ty1, page_tint(options["colour"], 0, 1))
            if options["crop"] == "C":
                for cx, cy, dx, dy in ((tx0, ty0, 1, 1), (tx1 - 1, ty0, -1, 1), (tx0, ty1 - 1, 1, -1),
                                       (tx1 - 1, ty1 - 1, -1, -1)):
                    for k in range(3):
                        canvas.put(cx + dx * k, cy, CROP)
                        canvas.put(cx, cy + dy * k, CROP)
    # The head of the whole page.
    draw_top_mark(canvas, x0, y0, x1, y1, options["rotation"])
    return canvas


DRAW = {"nup": draw_nup, "booklet": draw_booklet, "booklet_nup": draw_booklet_nup, "fold": draw_fold_only,
        "poster": draw_poster}


def picture(options):
    return DRAW[options["kind"]](options).bmp()


def absolute_files(line, folder):
    """A BITMAP or ICON line of the source script with its file absolute."""
    words = line.split()
    if len(words) == 3 and words[0] in ("BITMAP", "ICON") and not os.path.isabs(words[2]):
        return "%s %s %s" % (words[0], words[1], os.path.join(folder, words[2]))
    return line


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: layout_pictures.py SOURCE.rc OUT.rc OUT_DIR\n")
        return 2
    source, out_rc, out_dir = argv[1:]
    folder = os.path.dirname(os.path.abspath(source))
    os.makedirs(out_dir, exist_ok=True)
    with open(source, encoding="utf-8") as f:
        lines = [absolute_files(line.rstrip("\n"), folder) for line in f]
    lines.append("")
    lines.append("// The layout previews: N-up, booklet, booklet N-up and poster pictures.")
    for ident, options in all_pictures():
        path = os.path.join(os.path.abspath(out_dir), "preview_%d.bmp" % ident)
        data = picture(options)
        # Unchanged pictures keep their time, so the library is not relinked.
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)
        lines.append("BITMAP %d %s" % (ident, path))
    lines.append("")
    lines.append("// The mixed paper sizes previews: single pictures and the pieces of the layered one.")
    for ident, data in mix_pictures.all_pictures():
        path = os.path.join(os.path.abspath(out_dir), "mix_%d.bmp" % ident)
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)
        lines.append("BITMAP %d %s" % (ident, path))
    text = "\n".join(lines) + "\n"
    if not os.path.exists(out_rc) or open(out_rc, encoding="utf-8").read() != text:
        with open(out_rc, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
