#!/usr/bin/env python3
"""Where the driver puts the pages of sheets that hold several, of posters
and of booklets, and in which order sheets come out: documents whose
every page carries its own number are printed with velprint on a fresh
emulated machine, decoded, and each number is looked for where the
placement rules put its page. A page held in the page store is compared
byte for byte with the same page printed at once.

A page's number is drawn as concentric square rings around the centre of
its printable area (ring k black when bit k of the number is set) inside
a black frame whose top left corner is cut away: readable whichever way
the page is turned, and the cut corner tells the turn.

Environment: VEL_BIN (the built programs), VEL_SAMPLES (the samples);
VEL_LAYOUT_CHANGES (optional: changes for every job, such as PDLKind=PCL
to place the pages through the PCL XL module)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import print_compare  # noqa: E402

# A4 at 600 dpi: the centre of the printable area (4770 x 6818 pixels from
# its corner, where the device's origin lies).
CENTRE = (2385, 3409)
RING = 320          # width of a ring, page dots
RINGS = 6           # numbers 1 to 63
FRAME = (RINGS + 1) * RING
MARGIN = 99         # the printable area's border on the sheet, device pixels


def marker_script(pages):
    """A document of `pages` pages, page n carrying the number n: rings
    inside a black frame whose top left corner is cut away."""
    lines = ["vel-print 1", "resolution 600"]
    x, y = CENTRE
    for n in range(1, pages + 1):
        lines += ["page", "brush solid #000000", f"rect {x - FRAME} {y - FRAME} {x + FRAME} {y + FRAME}"]
        for k in reversed(range(RINGS)):
            colour = "#000000" if n >> k & 1 else "#FFFFFF"
            half = (k + 1) * RING
            lines += [f"brush solid {colour}", f"rect {x - half} {y - half} {x + half} {y + half}"]
        lines += ["brush solid #FFFFFF", f"rect {x - FRAME} {y - FRAME} {x - FRAME + RING} {y - FRAME + RING}"]
    return "\n".join(lines) + "\n"


def dark(image, x, y, radius=2):
    """Whether the pixels around (x, y) are mostly dark."""
    px = image.load()
    w, h = image.size
    values = [px[min(max(x + dx, 0), w - 1), min(max(y + dy, 0), h - 1)]
              for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)]
    return sum(values) / len(values) < 128


def ink_box(image, box):
    """The bounding box (left, top, right, bottom) of the dark pixels inside
    `box`, or None."""
    box = tuple(round(v) for v in box)
    found = image.crop(box).point(lambda v: 255 if v < 128 else 0).getbbox()
    return None if found is None else (box[0] + found[0], box[1] + found[1], box[0] + found[2], box[1] + found[3])


def read_page(image, box):
    """The number and the turn of the page whose frame is `box`: the corner
    cut from the frame is its top left ("upright"), its bottom left ("left":
    the page's top faces the sheet's left edge), its bottom right or top
    right; None where no one corner is cut."""
    left, top, right, bottom = box
    scale = (right - left) / (2 * FRAME)
    inset = RING * scale / 2
    corners = {"upright": (left + inset, top + inset), "left": (left + inset, bottom - inset),
               "turned": (right - inset, bottom - inset), "right": (right - inset, top + inset)}
    cut = [name for name, (x, y) in corners.items() if not dark(image, round(x), round(y))]
    cx, cy = (left + right) / 2, (top + bottom) / 2
    number = sum(1 << k for k in range(RINGS) if dark(image, round(cx + (k + 0.5) * RING * scale), round(cy)))
    return number, cut[0] if len(cut) == 1 else None


# Columns and rows of a sheet, and whether its cells lie turned (the grids
# of 2, 8 and 32 pages turn the pages onto the upright sheet).
GRIDS = {1: (1, 1), 2: (1, 2), 4: (2, 2), 8: (2, 4), 9: (3, 3), 16: (4, 4), 32: (4, 8)}

# The order code by pages per sheet, N-up order and turned cells.
def order_code(pages, order, turned):
    if pages == 1:
        return 4
    if pages == 2:
        group = order in (1, 3, 4)
        return 1 if group == turned else 5
    return ({3: 1, 4: 0, 5: 5, 6: 4} if turned else {3: 4, 4: 5, 5: 6, 6: 7})[order]


def cell_of(code, m, columns, rows):
    """Column and row (row 0 at the sheet's bottom) of the m-th cell."""
    across = (m % columns, m // columns)
    down = (m // rows, m % rows)
    return {
        0: (across[0], across[1]),
        1: (down[0], down[1]),
        2: (columns - 1 - across[0], across[1]),
        3: (columns - 1 - down[0], down[1]),
        4: (across[0], rows - 1 - across[1]),
        5: (down[0], rows - 1 - down[1]),
        6: (columns - 1 - across[0], rows - 1 - across[1]),
        7: (columns - 1 - down[0], rows - 1 - down[1]),
    }[code]


def booklet_page(pages, side, half):
    """The page (from 0) on half `half` of side `side` of a face-down
    booklet of `pages` pages bound by the short edge, without cover."""
    g = 2 * ((pages - 1 + 4) // 4)
    x = (side % 2 == 1) ^ True ^ (half == 1)
    page = 2 * g - side - 1 if x else side
    return page if page < pages else None


# The sample's N-up orders by option (two pages a sheet have their own).
ORDERS = {"Regular_Horz": 3, "Regular_Vert": 4, "Converse_Horz": 5, "Converse_Vert": 6}
TWO_UP_ORDERS = {"Regular_Horz": 1, "Converse_Horz": 2}


class LayoutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.changes = os.environ.get("VEL_LAYOUT_CHANGES", "").split()
        if "PDLKind=PCL" in cls.changes:
            print_compare.LIBRARIES = print_compare.LIBRARIES + ("libvelrendb.so",)
        cls.out = tempfile.mkdtemp(prefix="velprint-layout-")
        cls.machine = print_compare.Machine(os.environ["VEL_BIN"], os.path.join(cls.out, "root"))
        print_compare.install(cls.machine, os.environ["VEL_SAMPLES"], os.path.join(cls.out, "stage"))
        cls.count = 0

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def print_job(self, script, *changes):
        out = self.machine.run("velprint", "print", print_compare.PRINTER, script, *self.changes, *changes)
        found = re.search(r"spooled job (\d+)", out)
        if not found:
            raise RuntimeError(f"velprint print named no job:\n{out}")
        return int(found.group(1))

    def page_stream(self, job):
        """The job's pages: what stands between the job header's last line
        and the trailer's universal exit."""
        spool = os.path.join(self.out, "root", "c", "Windows", "System32", "spool", "PRINTERS", f"{job:05d}.SPL")
        with open(spool, "rb") as f:
            data = f.read()
        start = data.index(b"\n", data.index(b"@PJL ENTER LANGUAGE")) + 1
        return data[start:data.rindex(b"\x1b%-12345X")]

    def test_a_held_page_plays_back_as_it_prints_directly(self):
        # One page held for reverse order goes out from the page store:
        # the same bytes as the page printed at once.
        script = os.path.join(self.out, "held.prn")
        with open(script, "w") as f:
            f.write(marker_script(1))
        direct = self.page_stream(self.print_job(script, "PageOrder=FrontToBack"))
        held = self.page_stream(self.print_job(script, "PageOrder=BackToFront"))
        self.assertGreater(len(direct), 1000)
        self.assertEqual(held, direct)

    def sheets(self, pages, *changes):
        """Prints a marker document; the decoded sheets in grey."""
        LayoutTest.count += 1
        folder = os.path.join(self.out, f"job{self.count}")
        os.makedirs(folder)
        script = os.path.join(folder, "doc.prn")
        with open(script, "w") as f:
            f.write(marker_script(pages))
        job = self.print_job(script, *changes)
        pages = os.path.join(folder, "pages")
        self.machine.run("velprint", "decode", pages, print_compare.PRINTER, str(job), "--mode", "gray")
        sheets = []
        while os.path.exists(os.path.join(pages, f"page-{len(sheets) + 1}.png")):
            sheets.append(Image.open(os.path.join(pages, f"page-{len(sheets) + 1}.png")).convert("L"))
        return sheets

    def check_nup(self, pages, order_name):
        columns, rows = GRIDS[pages]
        turned = pages in (2, 8, 32)
        order = (TWO_UP_ORDERS if pages == 2 else ORDERS)[order_name]
        code = order_code(pages, order, turned)
        count = pages + 1  # the next sheet starts with the page after a full one
        sheets = self.sheets(count, f"MultipleUp={pages}Up", f"ImageOrder={order_name}")
        self.assertEqual(len(sheets), 2)
        for n in range(1, count + 1):
            sheet = sheets[(n - 1) // pages]
            w, h = sheet.size
            cw, ch = (w - 2 * MARGIN) / columns, (h - 2 * MARGIN) / rows
            column, row = cell_of(code, (n - 1) % pages, columns, rows)
            left, top = MARGIN + column * cw, MARGIN + (rows - 1 - row) * ch
            box = ink_box(sheet, (left, top, left + cw, top + ch))
            self.assertIsNotNone(box, f"page {n}: cell ({column}, {row}) is empty")
            # Pages turned onto the sheet face its left edge with their tops.
            self.assertEqual(read_page(sheet, box), (n, "left" if turned else "upright"),
                             f"page {n} in cell ({column}, {row})")

    def check_orders(self, pages):
        for order_name in (TWO_UP_ORDERS if pages == 2 else ORDERS):
            with self.subTest(order=order_name):
                self.check_nup(pages, order_name)

    def test_the_layout_escape_forces_pages_per_sheet(self):
        # The private gate opened, the layout escape asks for 9 pages a
        # sheet: from the first page on they are placed 9-up in reading
        # order. With the gate closed the driver does not take the escape.
        gate = "escape 0x1071 0800000001000111 out 4\n"
        nine = "escape 0x1074 0800000004130900 out 4\n"
        for name, escapes, sheets in (("gate open", gate + nine, 2), ("gate closed", nine, 0)):
            with self.subTest(name):
                LayoutTest.count += 1
                script = os.path.join(self.out, f"escape{self.count}.prn")
                with open(script, "w") as f:
                    f.write(marker_script(10).replace("resolution 600\n", "resolution 600\n" + escapes, 1))
                if not sheets:
                    with self.assertRaisesRegex(RuntimeError, "does not take escape 0x1074"):
                        self.print_job(script)
                    continue
                job = self.print_job(script)
                pages = os.path.join(self.out, f"escape{self.count}")
                self.machine.run("velprint", "decode", pages, print_compare.PRINTER, str(job), "--mode", "gray")
                found = sorted(name for name in os.listdir(pages) if name.startswith("page-"))
                self.assertEqual(len(found), sheets)
                sheet = Image.open(os.path.join(pages, "page-1.png")).convert("L")
                w, h = sheet.size
                cw, ch = (w - 2 * MARGIN) / 3, (h - 2 * MARGIN) / 3
                for n in range(1, 10):
                    column, row = (n - 1) % 3, (n - 1) // 3
                    box = ink_box(sheet, (MARGIN + column * cw, MARGIN + row * ch,
                                          MARGIN + (column + 1) * cw, MARGIN + (row + 1) * ch))
                    self.assertIsNotNone(box, f"page {n}")
                    self.assertEqual(read_page(sheet, box), (n, "upright"), f"page {n}")

    def test_two_up_refuses_the_vertical_orders(self):
        for order_name in ("Regular_Vert", "Converse_Vert"):
            with self.subTest(order=order_name), self.assertRaises(RuntimeError):
                self.sheets(2, "MultipleUp=2Up", f"ImageOrder={order_name}")


    def whole_pages(self, sheets):
        """Number and turn of the one page on each sheet."""
        found = []
        for sheet in sheets:
            w, h = sheet.size
            box = ink_box(sheet, (0, 0, w, h))
            found.append(None if box is None else read_page(sheet, box))
        return found

    def test_reverse_order(self):
        for name, changes, order in (("front to back", ["PageOrder=FrontToBack"], [1, 2, 3]),
                                     ("back to front", ["PageOrder=BackToFront"], [3, 2, 1]),
                                     ("duplex back to front", ["PageOrder=BackToFront", "Duplex=DuplexLongEdge"],
                                      [3, 2, 1])):
            with self.subTest(name):
                # Blank backs the job puts in decode as white sheets in PCL
                # XL; an RQTM job marks them on their page set-up instead.
                pages = [p for p in self.whole_pages(self.sheets(3, *changes)) if p is not None]
                self.assertEqual(pages, [(n, "upright") for n in order])

    def test_poster_tiles_meet_at_the_page_centre(self):
        for grid, tiles, reverse in (("2x2", 2, False), ("3x3", 3, False), ("2x2", 2, True)):
            with self.subTest(grid=grid, reverse=reverse):
                self.check_poster(grid, tiles, reverse)

    def check_poster(self, grid, tiles, reverse):
        changes = ["PageLayout=Poster", f"PosterMode={grid}", "PosterCutMarks=On"]
        if reverse:
            changes.append("PageOrder=BackToFront")
        sheets = self.sheets(1, *changes)
        self.assertEqual(len(sheets), tiles * tiles)
        if reverse:
            sheets.reverse()
        w, h = sheets[0].size
        # The page enlarged over the grid: its centre, where ring 0
        # of number 1 is black and ring 1 white, is the point the
        # middle tiles share; tiles are walked row by row from the
        # top left.
        scale = tiles
        cx, cy = tiles * (w - 2 * MARGIN) / 2, tiles * (h - 2 * MARGIN) / 2
        # The page's printable corner is the first tile's: the
        # frame's top left corner stands there enlarged.
        frame = ink_box(sheets[0], (MARGIN + 250, MARGIN + 250, w - MARGIN - 250, h - MARGIN - 250))
        self.assertIsNotNone(frame)
        self.assertAlmostEqual(frame[0], MARGIN + (CENTRE[0] - FRAME) * tiles, delta=6)
        self.assertAlmostEqual(frame[1], MARGIN + (CENTRE[1] - FRAME) * tiles, delta=6)
        for i, sheet in enumerate(sheets):
            x0, y0 = (i % tiles) * (w - 2 * MARGIN), (i // tiles) * (h - 2 * MARGIN)
            for ring, want in ((0, True), (1, False)):
                # A point of the ring inside this tile, if any.
                for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
                    px = cx + dx * (ring + 0.5) * RING * scale - x0 + MARGIN
                    py = cy + dy * (ring + 0.5) * RING * scale - y0 + MARGIN
                    if MARGIN + 10 < px < w - MARGIN - 10 and MARGIN + 10 < py < h - MARGIN - 10:
                        self.assertEqual(dark(sheet, round(px), round(py)), want,
                                         f"tile {i + 1}: ring {ring} at {px:.0f},{py:.0f}")
            # Cut marks: a dashed mark along each edge from every
            # corner of the sheet's printable area.
            for x, y in ((MARGIN, MARGIN), (w - MARGIN, MARGIN), (MARGIN, h - MARGIN), (w - MARGIN, h - MARGIN)):
                window = (min(x, x + (60 if x == MARGIN else -60)), min(y, y + (60 if y == MARGIN else -60)),
                          max(x, x + (60 if x == MARGIN else -60)), max(y, y + (60 if y == MARGIN else -60)))
                self.assertIsNotNone(ink_box(sheet, window), f"tile {i + 1}: no cut mark at {x},{y}")

    def test_page_frames_around_the_cells(self):
        sheets = self.sheets(4, "MultipleUp=4Up", "DrawOutlines=On")
        sheet = sheets[0]
        w, h = sheet.size
        # A frame line runs between the cells, where no page draws.
        mid_x, mid_y = w // 2, h // 2
        for x, y in ((mid_x, MARGIN + 300), (mid_x, h - MARGIN - 300), (MARGIN + 300, mid_y), (w - MARGIN - 300, mid_y)):
            self.assertIsNotNone(ink_box(sheet, (x - 12, y - 12, x + 12, y + 12)), f"no frame at {x},{y}")
        plain = self.sheets(4, "MultipleUp=4Up", "DrawOutlines=Off")[0]
        self.assertIsNone(ink_box(plain, (mid_x - 12, MARGIN + 288, mid_x + 12, MARGIN + 312)))


    def booklet_sides(self, pages, *changes):
        """Per side of a booklet: the number and turn of the page on the
        sheet's lower half and on its upper half, and the gaps (pixels)
        between the fold and the pages' frames."""
        sides = []
        for sheet in self.sheets(pages, "PageLayout=Booklet", *changes):
            w, h = sheet.size
            halves = []
            for top, bottom in ((h // 2, h), (0, h // 2)):
                box = ink_box(sheet, (0, top, w, bottom))
                halves.append((None, None) if box is None else
                              (read_page(sheet, box), box[1] - h / 2 if top else h / 2 - box[3]))
            sides.append(halves)
        return sides

    def test_booklet_sides_hold_their_pages_on_the_halves(self):
        # Eight pages, face down (the sample's model has no face-up order),
        # bound by the short edge: side c shows on its left half (the
        # sheet's lower half, the opened sheet lying across the upright
        # one) and its right half the pages the booklet order gives.
        pages, sides = 8, 4
        found = self.booklet_sides(pages)
        self.assertEqual(len(found), sides)
        for c, halves in enumerate(found):
            want = [booklet_page(pages, c, half) + 1 for half in (0, 1)]
            (lower, lower_gap), (upper, upper_gap) = halves
            # Both pages stand alike off the fold: each the frame's inset
            # on the page (137 dots) scaled onto its half, about 96 pixels.
            # The gaps are measured from the picture's middle: decoded RQTM
            # pictures are the printable area, whose middle is the fold;
            # PCL XL pictures are the whole paper, whose middle lies half the
            # difference of its top and bottom margins off the fold.
            alike = 10 if "PDLKind=PCL" in self.changes else 8
            self.assertAlmostEqual(lower_gap, upper_gap, delta=alike, msg=f"side {c + 1}")
            self.assertAlmostEqual(lower_gap, 96, delta=10, msg=f"side {c + 1}")
            if lower[1] == "right":
                # A back side turned by 180 degrees: the halves change places.
                self.assertEqual((lower, upper), ((want[1], "right"), (want[0], "right")), f"side {c + 1}")
            else:
                self.assertEqual((lower, upper), ((want[0], "left"), (want[1], "left")), f"side {c + 1}")

    def test_booklet_creep_pushes_the_outer_sheets_pages_from_the_fold(self):
        # Sixteen pages: four sheets, sides 1 and 2 on the outermost one.
        # With creep each sheet outside the innermost pushes its pages out
        # by the creep width (1 mm with "Wide") per sheet it lies outside.
        plain = self.booklet_sides(16, "BookletCreep=Off")
        creep = self.booklet_sides(16, "BookletCreep=On", "CreepWidth=Wide")
        self.assertEqual(len(plain), 8)
        self.assertEqual(len(creep), 8)
        mm = 600 / 25.4
        for c in range(8):
            sheets_outside = 3 - c // 2
            for half in (0, 1):
                with self.subTest(side=c + 1, half=half):
                    self.assertEqual(creep[c][half][0], plain[c][half][0])
                    self.assertAlmostEqual(creep[c][half][1] - plain[c][half][1], sheets_outside * mm, delta=2.5)


    def frames(self, sheet, box):
        """The page frames inside `box`: number, turn and centre of each,
        found where the dark columns and rows of the box cross."""
        mask = sheet.crop(tuple(round(v) for v in box)).point(lambda v: 255 if v < 128 else 0)

        def runs(profile):
            found, start = [], None
            for i, v in enumerate(profile + [0]):
                if v and start is None:
                    start = i
                elif not v and start is not None:
                    if i - start > 100:
                        found.append((start, i))
                    start = None
            return found

        columns = runs(list(mask.resize((mask.width, 1), Image.BOX).getdata()))
        rows = runs(list(mask.resize((1, mask.height), Image.BOX).getdata()))
        found = []
        for top, bottom in rows:
            for left, right in columns:
                frame = ink_box(sheet, (box[0] + left, box[1] + top, box[0] + right, box[1] + bottom))
                if frame is not None:
                    found.append((read_page(sheet, frame), ((frame[0] + frame[2]) / 2, (frame[1] + frame[3]) / 2)))
        return found

    def check_booklet_halves(self, per):
        # Eight half-sides of `per` pages each: every half of a side holds
        # the pages of the half-side the booklet order gives it, placed in
        # the N-up cells of a page that is laid on the half as a booklet
        # page of one page a half is.
        halves = 8
        columns, rows = GRIDS[per]
        turned_cells = per in (2, 8, 32)
        order = (TWO_UP_ORDERS if per == 2 else ORDERS)["Regular_Horz"]
        code = order_code(per, order, turned_cells)
        cell_at = {cell_of(code, m, columns, rows): m for m in range(per)}
        angles = {"upright": 0, "left": 90, "turned": 180, "right": 270}
        sheets = self.sheets(halves * per, "PageLayout=Booklet", f"MultipleUp={per}Up", "ImageOrder=Regular_Horz")
        self.assertEqual(len(sheets), 4)
        for c, sheet in enumerate(sheets):
            w, h = sheet.size
            for half, (top, bottom) in enumerate(((h // 2, h), (0, h // 2))):
                with self.subTest(side=c + 1, lower_half=half == 0):
                    found = self.frames(sheet, (0, top, w, bottom))
                    self.assertEqual(len(found), per, found)
                    turns = {turn for (_, turn), _ in found}
                    self.assertEqual(len(turns), 1, found)
                    # The half's page is turned as a booklet page is; its
                    # cells turn their pages once more.
                    page_angle = angles[turns.pop()]
                    angle = (page_angle - (90 if turned_cells else 0)) % 360
                    self.assertIn(angle, (90, 270), found)
                    xs = [x for _, (x, _) in found]
                    ys = [y for _, (_, y) in found]
                    # A back side turned by 180 degrees puts the halves
                    # in each other's places.
                    first = booklet_page(halves, c, half if angle == 90 else 1 - half) * per
                    for (number, _), (x, y) in found:
                        dx = (x - min(xs)) / (max(xs) - min(xs)) if max(xs) > min(xs) else 0
                        dy = (y - min(ys)) / (max(ys) - min(ys)) if max(ys) > min(ys) else 0
                        # Back from the sheet to the half's own page.
                        vx, vy = (1 - dy, dx) if angle == 90 else (dy, 1 - dx)
                        cell = (round(vx * (columns - 1)), rows - 1 - round(vy * (rows - 1)))
                        self.assertEqual(number, first + cell_at[cell] + 1, f"page at {x:.0f},{y:.0f}")

    def test_booklet_halves_with_several_pages(self):
        for per in (2, 4):
            with self.subTest(pages_a_half=per):
                self.check_booklet_halves(per)

    def test_booklet_halves_frame_their_cells(self):
        # Four pages a half with page frames: the frames go with the pages
        # onto each half, so a frame line runs down the middle of each half
        # between its two columns of pages, where no page draws.
        for frames, want in (("On", True), ("Off", False)):
            with self.subTest(frames=frames):
                sheet = self.sheets(16, "PageLayout=Booklet", "MultipleUp=4Up", f"DrawOutlines={frames}")[0]
                w, h = sheet.size
                for top, bottom in ((h // 2, h), (0, h // 2)):
                    for y in (top + (bottom - top) // 4, bottom - (bottom - top) // 4):
                        found = ink_box(sheet, (w // 2 - 12, y - 12, w // 2 + 12, y + 12)) is not None
                        self.assertEqual(found, want, f"frame at {w // 2},{y}")


# One test for each number of pages a sheet, every N-up order in it.
for _pages in GRIDS:
    if _pages > 1:
        setattr(LayoutTest, f"test_{_pages}_up_in_every_order", lambda self, pages=_pages: self.check_orders(pages))

class SheetChoicesTest(LayoutTest):
    """The layout a user picks in the printing preferences is the one the
    job places: on a machine with the whole driver (tools/install-driver)
    velui-run works the sheet as a user would, OK keeps the choice as the
    printer's preferences, and velprint prints the marker document with no
    changes of its own. The placement checks are LayoutTest's: the changes
    they would print with must be what the sheet saved."""

    @classmethod
    def setUpClass(cls):
        cls.changes = []
        cls.out = tempfile.mkdtemp(prefix="velprint-layout-")
        cls.machine = print_compare.Machine(os.environ["VEL_BIN"], os.path.join(cls.out, "root"))
        cls.machine.run("veladmin", "init")
        installer = os.path.join(os.environ["VEL_SAMPLES"], os.pardir, "tools", "install-driver")
        done = subprocess.run([installer, os.environ["VEL_BIN"], os.path.join(cls.out, "stage")],
                              env=cls.machine.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"install-driver failed:\n{done.stdout}{done.stderr}")
        LayoutTest.count = 0

    def setUp(self):
        # Each test starts from a printer of its own with the model's defaults.
        if print_compare.PRINTER in self.machine.run("veladmin", "printer", "list"):
            self.machine.run("veladmin", "printer", "remove", print_compare.PRINTER)
        self.machine.run("veladmin", "printer", "add", print_compare.PRINTER, "--driver", print_compare.MODEL,
                         "--port", "FILE:")

    def choose(self, script):
        """Works the printing preferences with a velui-run script ending in OK."""
        LayoutTest.count += 1
        path = os.path.join(self.out, f"sheet{self.count}.txt")
        with open(path, "w") as f:
            f.write(script)
        out = self.machine.run("velui-run", "document", print_compare.PRINTER, path,
                               "--out", os.path.join(self.out, f"sheet{self.count}"))
        self.assertIn("sheet closed with OK", out)

    def sheets(self, pages, *changes):
        features = self.machine.run("velctl", "features", print_compare.PRINTER)
        for change in changes:
            name, value = change.split("=", 1)
            self.assertIn(f"\n{name} = {value}\n", features, f"the preferences do not hold {change}")
        return LayoutTest.sheets(self, pages)

    def test_four_up_in_the_order_picked_on_the_layout_tab(self):
        for label, order in (("Top to Bottom", "Regular_Vert"), ("Right to Left", "Converse_Horz")):
            with self.subTest(order=order):
                self.choose(f"tab 3\nselect 1651 4\nselect 1652 {label}\nok\n")
                self.check_nup(4, order)

    def test_a_poster_picked_in_the_poster_and_booklet_dialog(self):
        # Cut marks from the saved preferences, the 2 x 2 poster from the
        # basic tab's poster and booklet dialog.
        self.machine.run("velctl", "set", print_compare.PRINTER, "--save", "preferences", "PosterCutMarks=On")
        self.choose("click 22100\nclick 22042\nselect 22045 2 x 2\nok\nok\n")
        self.check_poster("2x2", 2, False)

    def test_a_booklet_picked_in_the_poster_and_booklet_dialog(self):
        self.choose("click 22100\nclick 22043\nok\nok\n")
        self.test_booklet_sides_hold_their_pages_on_the_halves()


def load_tests(loader, tests, pattern):
    """The whole module: LayoutTest's tests once, and SheetChoicesTest's own."""
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(LayoutTest))
    for name in sorted(vars(SheetChoicesTest)):
        if name.startswith("test_"):
            suite.addTest(SheetChoicesTest(name))
    return suite


if __name__ == "__main__":
    unittest.main()
