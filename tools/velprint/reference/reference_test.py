#!/usr/bin/env python3
"""Checks of the reference renderer and the page comparison: raster
operations against the published truth tables, pixels worked out by hand
for small drawings, the script reader's refusals, and what the comparison
accepts and refuses."""

import os
import random
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page_compare import compare  # noqa: E402
from page_renderer import render_script  # noqa: E402
from raster_ops import apply_rop3, rop2_to_rop3, rop3_value, uses_pattern, uses_source  # noqa: E402
from script_reader import ScriptError, read_script  # noqa: E402

WHITE, BLACK, RED, BLUE = (255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 0, 255)


def render(body, size=(40, 40), dpi=72, resolution=72, **options):
    """The first page of a script of body at resolution, on a device of dpi."""
    text = f"vel-print 1\nresolution {resolution}\n{body}"
    return render_script(read_script(text), dpi, size, **options)[0]


def covered(picture, colour):
    """The set of pixels that have colour."""
    w, h = picture.size
    data = picture.load()
    return {(x, y) for y in range(h) for x in range(w) if data[x, y] == colour}


def box_pixels(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1)}


class RasterOperations(unittest.TestCase):
    # Named codes and what their names say, per bit.
    TERNARY = [
        ("BLACKNESS", 0x00, lambda p, s, d: 0),
        ("WHITENESS", 0xFF, lambda p, s, d: 255),
        ("SRCCOPY", 0xCC, lambda p, s, d: s),
        ("NOTSRCCOPY", 0x33, lambda p, s, d: ~s & 255),
        ("SRCAND", 0x88, lambda p, s, d: s & d),
        ("SRCPAINT", 0xEE, lambda p, s, d: s | d),
        ("SRCINVERT", 0x66, lambda p, s, d: s ^ d),
        ("SRCERASE", 0x44, lambda p, s, d: s & ~d & 255),
        ("NOTSRCERASE", 0x11, lambda p, s, d: ~(s | d) & 255),
        ("MERGECOPY", 0xC0, lambda p, s, d: p & s),
        ("MERGEPAINT", 0xBB, lambda p, s, d: ~s & 255 | d),
        ("PATCOPY", 0xF0, lambda p, s, d: p),
        ("PATINVERT", 0x5A, lambda p, s, d: p ^ d),
        ("DSTINVERT", 0x55, lambda p, s, d: ~d & 255),
        ("PATPAINT", 0xFB, lambda p, s, d: p | (~s & 255) | d),
        ("transparent copy through the pattern", 0xB8, lambda p, s, d: (p & ~s | d & s) & 255),
        ("copy where the pattern is set", 0xCA, lambda p, s, d: (s & p | d & ~p) & 255),
    ]
    BINARY = [
        ("R2_BLACK", 1, 0x00), ("R2_NOTMERGEPEN", 2, 0x05), ("R2_MASKNOTPEN", 3, 0x0A), ("R2_NOTCOPYPEN", 4, 0x0F),
        ("R2_MASKPENNOT", 5, 0x50), ("R2_NOT", 6, 0x55), ("R2_XORPEN", 7, 0x5A), ("R2_NOTMASKPEN", 8, 0x5F),
        ("R2_MASKPEN", 9, 0xA0), ("R2_NOTXORPEN", 10, 0xA5), ("R2_NOP", 11, 0xAA), ("R2_MERGENOTPEN", 12, 0xAF),
        ("R2_COPYPEN", 13, 0xF0), ("R2_MERGEPENNOT", 14, 0xF5), ("R2_MERGEPEN", 15, 0xFA), ("R2_WHITE", 16, 0xFF),
    ]

    def samples(self):
        rng = random.Random(7)
        values = [0, 255, 0x0F, 0xF0, 0x55, 0xAA]
        triples = [(p, s, d) for p in values for s in values for d in values]
        return triples + [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(64)]

    def test_named_ternary_codes_do_what_their_names_say(self):
        for name, code, meaning in self.TERNARY:
            with self.subTest(name):
                for p, s, d in self.samples():
                    self.assertEqual(rop3_value(code, p, s, d), meaning(p, s, d), (p, s, d))

    def test_binary_mixes_are_the_ternary_codes_without_source(self):
        for name, mix, code in self.BINARY:
            with self.subTest(name):
                self.assertEqual(rop2_to_rop3(mix), code)
                self.assertFalse(uses_source(code))

    def test_what_a_code_reads(self):
        self.assertEqual([uses_source(c) for c in (0xCC, 0xF0, 0x55, 0xB8)], [True, False, False, True])
        self.assertEqual([uses_pattern(c) for c in (0xCC, 0xF0, 0x55, 0xB8)], [False, True, False, True])

    def test_every_code_on_pictures_matches_the_bit_by_bit_definition(self):
        triples = self.samples()
        n = len(triples)

        def picture(index):
            img = Image.new("RGB", (n, 1))
            for x, t in enumerate(triples):
                img.putpixel((x, 0), (t[index], t[(index + 1) % 3], t[(index + 2) % 3]))
            return img

        pattern, source, dest = picture(0), picture(1), picture(2)
        # A pattern of two colours takes the per-colour tables; both forms are checked.
        two = Image.new("RGB", (n, 1), (0x3C, 0xA5, 0x0F))
        for x in range(0, n, 3):
            two.putpixel((x, 0), (0xF0, 0x18, 0x81))
        for code in range(256):
            for pat in (pattern, two):
                out = apply_rop3(code, pat, source, dest)
                for x in range(n):
                    want = tuple(rop3_value(code, pat.getpixel((x, 0))[c], source.getpixel((x, 0))[c],
                                            dest.getpixel((x, 0))[c]) for c in range(3))
                    if out.getpixel((x, 0)) != want:
                        self.fail(f"code 0x{code:02X} at {x}: {out.getpixel((x, 0))} != {want}")


class HandCheckedPixels(unittest.TestCase):
    def test_rectangles_exclude_their_right_and_bottom_edges(self):
        page = render("page\nbrush solid #FF0000\nrect 2 3 6 8\n")
        self.assertEqual(covered(page, RED), box_pixels(2, 3, 6, 8))

    def test_fill_rules(self):
        # A pentagram: the alternate rule leaves the middle open, winding fills it.
        star = "M 20 2 L 31 36 L 2 14 L 38 14 L 9 36 Z"
        cases = [("alternate", WHITE), ("winding", RED)]
        for rule, middle in cases:
            with self.subTest(rule):
                page = render(f"page\nbrush solid #FF0000\nfillmode {rule}\nfill {star}\n")
                self.assertEqual(page.getpixel((20, 20)), middle)
                self.assertEqual(page.getpixel((20, 6)), RED)
                self.assertEqual(page.getpixel((2, 30)), WHITE)

    def test_a_figure_is_filled_to_its_pixel_centres(self):
        page = render("page\nbrush solid #0000FF\nfill M 0 0 L 10 0 L 10 10 L 0 10 Z\n", size=(12, 12))
        self.assertEqual(covered(page, BLUE), box_pixels(0, 0, 10, 10))

    def test_pens(self):
        cases = [
            # name, pen, path, pixels that must carry the ink, pixels that must not
            ("one-pixel line", "pen 0 solid #000000", "M 2 5 L 12 5",
             box_pixels(2, 5, 12, 6), {(5, 4), (5, 6)}),
            ("wide pen", "pen 5 solid #000000", "M 10 20 L 30 20",
             box_pixels(10, 18, 30, 23), {(20, 17), (20, 23)}),
            ("round cap", "pen 9 solid #000000", "M 10 20 L 20 20",
             {(22, 20), (7, 20)}, {(26, 20), (24, 16)}),
            ("no ink", "pen 5 null #000000", "M 10 20 L 30 20", set(), box_pixels(10, 18, 30, 23)),
            # Wider than a pixel, a dashed pen is solid.
            ("wide dashed pen", "pen 3 dash #000000", "M 2 20 L 38 20", box_pixels(2, 19, 38, 22), set()),
        ]
        for name, pen, path, ink, clear in cases:
            with self.subTest(name):
                page = render(f"page\n{pen}\nstroke {path}\n")
                black = covered(page, BLACK)
                self.assertLessEqual(ink, black)
                self.assertFalse(clear & black)

    def test_styles_run_along_the_major_axis_with_opaque_gaps(self):
        cases = [
            ("dash", [1] * 6 + [0] * 2),
            ("dot", [1, 0]),
            ("dashdot", [1] * 3 + [0] * 2 + [1] + [0] * 2),
            ("dashdotdot", [1] * 3 + [0, 1, 0, 1, 0]),
        ]
        for style, period in cases:
            with self.subTest(style):
                # Over red: the gaps come out in the background colour.
                page = render(f"page\nbrush solid #FF0000\nrect 0 0 40 10\npen 0 {style} #000000\nstroke M 0 5 L 32 5\n",
                              style_unit=1)
                row = [page.getpixel((x, 5)) for x in range(32)]
                want = [BLACK if period[x % len(period)] else WHITE for x in range(32)]
                self.assertEqual(row, want)
                # Along a diagonal the style counts steps of the major axis.
                page = render(f"page\npen 0 {style} #000000\nstroke M 0 0 L 32 32\n", style_unit=1)
                diagonal = [page.getpixel((x, x)) for x in range(1, 31)]
                self.assertEqual(diagonal, [BLACK if period[x % len(period)] else WHITE for x in range(1, 31)])

    def test_mixes_combine_with_what_lies_below(self):
        cases = [(7, (255, 0, 255)), (6, (0, 255, 255)), (9, (0, 0, 0)), (15, (255, 0, 255)), (11, RED)]
        for mix, colour in cases:
            with self.subTest(mix=mix):
                page = render(f"page\nbrush solid #FF0000\nrect 0 0 40 40\nbrush solid #0000FF\n"
                              f"fill M 10 10 L 20 10 L 20 20 L 10 20 Z mix={mix}\n")
                self.assertEqual(page.getpixel((15, 15)), colour)
                self.assertEqual(page.getpixel((5, 5)), RED)

    def test_hatches_repeat_every_eight_pixels_from_the_device_origin(self):
        cases = [
            ("horizontal", lambda x, y: y % 8 == 0),
            ("vertical", lambda x, y: x % 8 == 0),
            ("fdiagonal", lambda x, y: x % 8 == y % 8),
            ("bdiagonal", lambda x, y: (x + y) % 8 == 7),
            ("cross", lambda x, y: x % 8 == 0 or y % 8 == 0),
            ("diagcross", lambda x, y: x % 8 == y % 8 or (x + y) % 8 == 7),
        ]
        for kind, inked in cases:
            with self.subTest(kind):
                page = render(f"page\nbrush solid #0000FF\nrect 0 0 40 40\nbrush hatch {kind} #FF0000\nrect 3 5 35 37\n")
                for y in range(5, 37):
                    for x in range(3, 35):
                        self.assertEqual(page.getpixel((x, y)), RED if inked(x, y) else WHITE, (x, y))
                self.assertEqual(page.getpixel((1, 1)), BLUE)

    def test_clips_narrow_and_go_back_to_the_page(self):
        body = ("page\nclip rect 5 5 30 30\nclip path M 0 0 L 41 0 L 0 40 Z\nbrush solid #FF0000\nrect 0 0 40 40\n"
                "clip none\nbrush solid #0000FF\nrect 36 36 40 40\n")
        page = render(body)
        # The slanted edge passes no pixel centre: 40 (x + 1/2) + 41 (y + 1/2) < 1640.
        inside = {(x, y) for x, y in box_pixels(5, 5, 30, 30) if 40 * x + 41 * y < 1599.5}
        self.assertEqual(covered(page, RED), inside)
        self.assertEqual(covered(page, BLUE), box_pixels(36, 36, 40, 40))

    def test_coordinates_scale_to_the_device_and_move_by_the_offset(self):
        page = render("page\nbrush solid #FF0000\nrect 1 2 3 4\n", dpi=600, resolution=300, offset=(5, 1))
        self.assertEqual(covered(page, RED), box_pixels(7, 5, 11, 9))

    BITMAPS = """image mono 4 2 1
palette #FF0000 #0000FF
row A0
row 50
end
image nib 2 1 4
palette #000000 #00FF00 #FFFF00
row 12
end
image idx 2 1 8
palette #000000 #808080 #FFFFFF
row 0201
end
image bgr 2 1 24
row 0000FFFF0000
end
image bgrx 2 1 32
row 00FF0000FF000000
end
image alpha 2 1 32
row 0000FFFF00000000
end
"""

    def test_bitmaps_of_every_depth(self):
        cases = [
            ("mono", "draw mono 0 0", [(0, 0, BLUE), (1, 0, RED), (2, 0, BLUE), (0, 1, RED), (1, 1, BLUE)]),
            ("4 bits, high nibble first", "draw nib 0 0", [(0, 0, (0, 255, 0)), (1, 0, (255, 255, 0))]),
            ("8 bits", "draw idx 0 0", [(0, 0, WHITE), (1, 0, (128, 128, 128))]),
            ("24 bits blue green red", "draw bgr 0 0", [(0, 0, RED), (1, 0, BLUE)]),
            ("32 bits with the unused byte", "draw bgrx 0 0", [(0, 0, (0, 255, 0)), (1, 0, BLUE)]),
            ("stretched by nearest pixel", "stretch bgr 0 0 4 2",
             [(0, 0, RED), (1, 1, RED), (2, 0, BLUE), (3, 1, BLUE), (4, 0, WHITE)]),
            ("source inverted", "draw bgr 0 0 rop=0x33", [(0, 0, (0, 255, 255)), (1, 0, (255, 255, 0))]),
            # Upper-left at (1, 0), upper-right at (1, 2), lower-left at (0, 0): turned a quarter clockwise.
            ("turned onto a parallelogram", "plg bgr 1 0 1 2 0 0", [(0, 0, RED), (0, 1, BLUE), (1, 0, WHITE)]),
            ("mirrored", "plg bgr 2 0 0 0 2 1", [(1, 0, RED), (0, 0, BLUE)]),
        ]
        for name, draw, pixels in cases:
            with self.subTest(name):
                page = render(self.BITMAPS + "page\n" + draw + "\n", size=(8, 8))
                for x, y, colour in pixels:
                    self.assertEqual(page.getpixel((x, y)), colour, (x, y))

    def test_transparent_and_blended_bitmaps(self):
        green = (0, 255, 0)
        cases = [
            ("a colour left out, stretched", "transparent bgr 0 0 4 1 #FF0000",
             [(0, 0, green), (1, 0, green), (2, 0, BLUE), (3, 0, BLUE)]),
            ("a colour the bitmap lacks", "transparent bgr 0 0 2 1 #00FF00", [(0, 0, RED), (1, 0, BLUE)]),
            ("the bitmap's own alpha", "blend alpha 0 0 2 1 255 perpixel", [(0, 0, RED), (1, 0, green)]),
            ("own alpha scaled by the constant", "blend alpha 0 0 2 1 128 perpixel",
             [(0, 0, (128, 127, 0)), (1, 0, green)]),
            ("a constant alpha over every pixel", "blend bgr 0 0 2 1 128", [(0, 0, (128, 127, 0)), (1, 0, (0, 127, 128))]),
        ]
        for name, draw, pixels in cases:
            with self.subTest(name):
                page = render(self.BITMAPS + "page\nbrush solid #00FF00\nrect 0 0 8 8\n" + draw + "\n", size=(8, 8))
                for x, y, colour in pixels:
                    got = page.getpixel((x, y))
                    self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(got, colour)), (x, y, got, colour))

    def test_a_small_bitmap_over_a_long_parallelogram_keeps_its_edges(self):
        # 2 x 1 pixels sheared over 1600 rows: the left edge runs a quarter
        # pixel a row (drifted by pixels when the transform stepped coarsely).
        page = render(self.BITMAPS + "page\nplg bgr 0 0 1600 0 400 1600\n", size=(2000, 1600))
        for y in (0, 401, 1201, 1597):
            first = next(x for x in range(2000) if page.getpixel((x, y)) != WHITE)
            self.assertLessEqual(abs(first - (y + 0.5) / 4), 1, y)

    def test_pattern_brushes_at_the_device_pattern_scale_and_origin(self):
        page = render(self.BITMAPS + "page\nbrush pattern bgr\nrect 0 0 12 1\n", size=(16, 4), pattern_scale=3,
                      pattern_origin=(1, 0))
        # Cells of 3 pixels from x = 1: red 1-3, blue 4-6, red 7-9 ...; x = 0 ends the cell before.
        self.assertEqual([page.getpixel((x, 0)) for x in range(12)],
                         [BLUE] + [RED] * 3 + [BLUE] * 3 + [RED] * 3 + [BLUE] * 2)

    def test_a_pattern_brush_tiles_from_the_device_origin(self):
        page = render(self.BITMAPS + "page\nbrush pattern bgr\nrect 1 1 7 3\n", size=(8, 8))
        for x in range(1, 7):
            self.assertEqual(page.getpixel((x, 1)), RED if x % 2 == 0 else BLUE)

    def test_a_monochrome_pattern_takes_the_text_and_background_colours(self):
        page = render(self.BITMAPS + "page\ntextcolor #00FF00\nbrush pattern mono\nrect 0 0 4 2\n", size=(8, 8))
        # Bits 1010 over 0101: 0 bits in the text colour, 1 bits white, whatever the palette says.
        self.assertEqual([page.getpixel((x, 0)) for x in range(4)], [WHITE, (0, 255, 0), WHITE, (0, 255, 0)])
        self.assertEqual([page.getpixel((x, 1)) for x in range(4)], [(0, 255, 0), WHITE, (0, 255, 0), WHITE])

    def test_text_hangs_from_its_top_left_and_turns_counter_clockwise(self):
        cases = [
            ("upright", 0, lambda box, x, y: box[0] >= x and box[1] >= y and box[2] - box[0] > box[3] - box[1]),
            ("a quarter turn", 90, lambda box, x, y: box[0] >= x - 1 and box[3] <= y + 1 and box[3] - box[1] > box[2] - box[0]),
            ("upside down", 180, lambda box, x, y: box[2] <= x + 1 and box[3] <= y + 1),
        ]
        for name, angle, where in cases:
            with self.subTest(name):
                page = render(f'page\nfont "DejaVu Sans" 12 angle={angle}\ntextcolor #FF0000\ntext 100 100 "HHHHHH"\n',
                              size=(200, 200))
                mask = ImageChops.difference(page, Image.new("RGB", page.size, WHITE)).convert("L")
                box = mask.getbbox()
                self.assertIsNotNone(box)
                self.assertTrue(where(box, 100, 100), box)
                self.assertEqual(page.getpixel(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)) in (RED, WHITE), True)

    def test_state_carries_from_page_to_page(self):
        script = read_script("vel-print 1\nresolution 72\nbrush solid #FF0000\npage\npage\nrect 0 0 2 2\n")
        pages = render_script(script, 72, (4, 4))
        self.assertEqual(len(pages), 2)
        self.assertEqual(covered(pages[1], RED), box_pixels(0, 0, 2, 2))


class ScriptReader(unittest.TestCase):
    def test_faults_are_refused_with_their_line(self):
        cases = [
            ("not a script", "hello\npage\n"),
            ("resolution after a command", "vel-print 1\npage\nresolution 300\n"),
            ("resolution out of range", "vel-print 1\nresolution 71\n"),
            ("path without a move", "vel-print 1\npage\nfill L 1 2\n"),
            ("short path element", "vel-print 1\npage\nfill M 1 2 L 3\n"),
            ("bad colour", "vel-print 1\npage\nbrush solid #12345\n"),
            ("unknown pen style", "vel-print 1\npage\npen 1 wavy #000000\n"),
            ("short bitmap row", "vel-print 1\nimage a 3 1 24\nrow 00\nend\n"),
            ("missing rows", "vel-print 1\nimage a 1 2 24\nrow 000000\nend\n"),
            ("too many palette colours", "vel-print 1\nimage a 1 1 1\npalette #000000 #FFFFFF #FF0000\nrow 00\nend\n"),
            ("unknown bitmap", "vel-print 1\npage\ndraw nothing 0 0\n"),
            ("mix out of range", "vel-print 1\npage\nfill M 0 0 L 1 1 mix=17\n"),
            ("unterminated quote", 'vel-print 1\npage\ntext 0 0 "open\n'),
            ("unknown command", "vel-print 1\npage\nsplat\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                with self.assertRaises(ScriptError):
                    read_script(text)

    def test_quoted_words_and_decimals(self):
        script = read_script('vel-print 1\npage\nfont "Deja \\"Vu\\" \\\\" 10.5 angle=-22.5 bold\n')
        args = script.pages[0][0].args
        self.assertEqual((args["face"], args["tenths"], args["angle"], args["bold"], args["italic"]),
                         ('Deja "Vu" \\', 105, -225, True, False))


class Comparison(unittest.TestCase):
    def setUp(self):
        self.reference = Image.new("RGB", (60, 60), WHITE)
        self.reference.paste(RED, (10, 10, 40, 30))
        self.reference.paste(BLACK, (5, 50, 55, 51))  # a one-pixel line

    def variant(self, change):
        picture = self.reference.copy()
        change(picture)
        return picture

    def test_what_the_tolerance_accepts_and_refuses(self):
        cases = [
            ("the same page", lambda p: None, True),
            ("moved by one pixel", lambda p: p.paste(ImageChops.offset(self.reference, 1, 0)), True),
            ("moved by two pixels", lambda p: p.paste(ImageChops.offset(self.reference, 2, -2)), True),
            ("moved by three pixels", lambda p: p.paste(ImageChops.offset(self.reference, 3, 0)), False),
            ("a thin line missing", lambda p: p.paste(WHITE, (5, 50, 55, 51)), False),
            ("a spot added", lambda p: p.paste(BLUE, (50, 5, 52, 7)), False),
            ("colours within the tolerance", lambda p: p.paste((235, 20, 10), (10, 10, 40, 30)), True),
            ("colours beyond it", lambda p: p.paste((200, 0, 0), (10, 10, 40, 30)), False),
        ]
        for name, change, accepted in cases:
            with self.subTest(name):
                bad, _ = compare(self.variant(change), self.reference)
                self.assertEqual(bad.getbbox() is None, accepted, bad.getbbox())

    def test_pages_of_different_sizes_do_not_compare(self):
        with self.assertRaises(ValueError):
            compare(Image.new("RGB", (60, 61), WHITE), self.reference)

    def test_the_command_reports_and_draws_where_pages_differ(self):
        with tempfile.TemporaryDirectory() as folder:
            printed, reference, diff = (os.path.join(folder, n) for n in ("p.png", "r.png", "d.png"))
            self.variant(lambda p: p.paste(WHITE, (5, 50, 55, 51))).save(printed)
            self.reference.save(reference)
            run = subprocess.run([sys.executable, os.path.join(HERE, "page_compare.py"), printed, reference,
                                  "--diff", diff], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("50 pixels differ", run.stdout)
            marked = Image.open(diff).convert("RGB")
            self.assertEqual(marked.getpixel((30, 50)), (255, 0, 0))
            self.assertNotEqual(marked.getpixel((20, 20)), (255, 0, 0))
            same = subprocess.run([sys.executable, os.path.join(HERE, "page_compare.py"), reference, reference],
                                  capture_output=True, text=True)
            self.assertEqual(same.returncode, 0, same.stdout + same.stderr)


class PdfOfTheReference(unittest.TestCase):
    """The PDF a program that prints PDF is given holds the same pages:
    qpdf checks the file, Ghostscript draws it back pixel for pixel."""

    def test_the_pdf_draws_back_to_the_reference(self):
        script = ("vel-print 1\nresolution 100\npage\nbrush solid #FF0000\nrect 10 10 60 40\n"
                  "page\nbrush hatch cross #0000FF\nrect 5 5 70 90\n")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "s.prn")
            with open(path, "w") as f:
                f.write(script)
            tool = os.path.join(HERE, "render_reference.py")
            for args in (["--pdf", os.path.join(folder, "s.pdf")], [os.path.join(folder, "pages")]):
                subprocess.run([sys.executable, tool, path, *args, "--dpi", "100", "--size", "80x100"], check=True)
            check = subprocess.run(["qpdf", "--check", os.path.join(folder, "s.pdf")], capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
            subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r100",
                            "-o", os.path.join(folder, "back-%d.png"), os.path.join(folder, "s.pdf")], check=True)
            for number in (1, 2):
                with self.subTest(page=number):
                    back = Image.open(os.path.join(folder, f"back-{number}.png")).convert("RGB")
                    reference = Image.open(os.path.join(folder, "pages", f"page-{number}.png")).convert("RGB")
                    self.assertIsNone(ImageChops.difference(back, reference).getbbox())


class VectorPdfOfTheScript(unittest.TestCase):
    """The PDF an application's PDF printer would write of a script holds
    the drawing itself: its text is text, its bitmaps are pictures, and
    Ghostscript draws it back to the reference's pages (to a rasteriser's
    rounding of edges)."""

    SAMPLES = os.path.join(HERE, "..", "..", "..", "samples", "print")
    DPI, SIZE = 100, (827, 1169)

    def test_the_vector_pdf_draws_back_to_the_reference(self):
        tool = os.path.join(HERE, "render_reference.py")
        # Samples without raster operations, which PDF cannot say.
        for name in ("paths.prn", "text.prn", "photo.prn", "bitmaps.prn"):
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                pdf = os.path.join(folder, "v.pdf")
                subprocess.run([sys.executable, tool, os.path.join(self.SAMPLES, name), os.path.join(folder, "pages"),
                                "--vector-pdf", pdf, "--dpi", str(self.DPI), "--size", "%dx%d" % self.SIZE], check=True)
                check = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
                subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r%d" % self.DPI,
                                "-o", os.path.join(folder, "back-%d.png"), pdf], check=True)
                back = Image.open(os.path.join(folder, "back-1.png")).convert("RGB")
                reference = Image.open(os.path.join(folder, "pages", "page-1.png")).convert("RGB")
                if name == "text.prn":
                    # Two rasterisers hint small glyphs each their own way: a
                    # few of the ink's pixels may find no match nearby.
                    bad, _ = compare(back, reference, radius=3, tolerance=40)
                    ink = sum(1 for v in reference.convert("L").getdata() if v < 200)
                    self.assertLess(sum(1 for v in bad.getdata() if v), ink // 10)
                else:
                    bad, _ = compare(back, reference, radius=2, tolerance=40)
                    self.assertIsNone(bad.getbbox())
                if name == "text.prn":
                    words = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
                    self.assertIn("Serif italic: Grüße, déjà vu", words)
                    self.assertIn("Turned by 90 degrees", words)
                if name == "photo.prn":
                    listed = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                                            check=True).stdout
                    self.assertEqual(len(listed.splitlines()[2:]), 2)  # the stretched and the turned photo
                    self.assertIn(" 480   320 ", listed)  # at the bitmap's own size


if __name__ == "__main__":
    unittest.main()
