#!/usr/bin/env python3
"""The sample scripts of samples/print as both readers see them: the
print host (`velprint check`) and the reference's own reader find the same
pages with the same number of commands; the reference draws something on
every page that has drawing commands; the photo page is what its generator
makes now.

Environment: VEL_BIN (the folder of velprint), VEL_SAMPLES (samples/)."""

import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page_compare import compare  # noqa: E402
from page_renderer import render_script  # noqa: E402
from script_reader import read_script  # noqa: E402

BIN = os.environ["VEL_BIN"]
SAMPLES = os.environ["VEL_SAMPLES"]
DRAWING = {"fill", "stroke", "strokefill", "rect", "text", "draw", "stretch", "plg", "transparent", "blend"}


def scripts():
    found = sorted(glob.glob(os.path.join(SAMPLES, "print", "*.prn")))
    assert found, "no sample scripts"
    return found


class SampleScripts(unittest.TestCase):
    def test_both_readers_find_the_same_pages(self):
        for path in scripts():
            with self.subTest(os.path.basename(path)):
                run = subprocess.run([os.path.join(BIN, "velprint"), "check", path], capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                host = [int(n) for n in re.findall(r"^  page \d+ \(line \d+\): (\d+) commands?$", run.stdout, re.M)]
                with open(path, encoding="utf-8") as f:
                    script = read_script(f.read())
                self.assertEqual(host, [len(page) for page in script.pages])

    def test_the_reference_draws_every_page(self):
        for path in scripts():
            with self.subTest(os.path.basename(path)):
                with open(path, encoding="utf-8") as f:
                    script = read_script(f.read())
                # A small device resolution keeps this quick; the drawing is the same.
                pages = render_script(script, 100, (827, 1169))
                for page, commands in zip(pages, script.pages):
                    drawn = page.convert("L").getextrema()[0] < 255
                    self.assertEqual(drawn, any(c.name in DRAWING for c in commands))

    def test_the_photo_page_is_what_its_generator_makes(self):
        with tempfile.TemporaryDirectory() as folder:
            made = os.path.join(folder, "photo.prn")
            subprocess.run([sys.executable, os.path.join(HERE, "make_photo.py"), made], check=True)
            with open(made, "rb") as a, open(os.path.join(SAMPLES, "print", "photo.prn"), "rb") as b:
                self.assertTrue(a.read() == b.read(), "samples/print/photo.prn differs from make_photo.py's")


class TheComparisonFindsFaults(unittest.TestCase):
    """A fault of the kind a driver makes, put into each area's script, is
    found by the comparison at the stated tolerance; moving the whole page by
    a pixel is not a fault."""

    DPI, SIZE = 300, (1748, 2480)  # A5 at half the device's resolution keeps this quick
    FAULTS = [
        ("paths.prn", "the winding rule ignored", "fillmode winding", "fillmode alternate"),
        ("paths.prn", "a clip ten dots too wide", "clip rect 300 3300 1700 4700", "clip rect 300 3300 1710 4700"),
        ("pens.prn", "a dashed line drawn solid", "pen 0 dash #000000\nstroke M 300 3600", "pen 0 solid #000000\nstroke M 300 3600"),
        ("pens.prn", "a mix ignored", "mix=7", ""),
        ("brushes.prn", "the wrong hatch", "hatch horizontal", "hatch vertical"),
        ("rops.prn", "a code's pattern and destination swapped", "rop=0x50", "rop=0x0A"),
        ("rops.prn", "a code with source read as another", "rop=0xB8", "rop=0xE2"),
        ("text.prn", "italic lost", "18 italic", "18"),
        ("text.prn", "a turn the wrong way", "angle=45", "angle=-45"),
        ("bitmaps.prn", "a mirrored bitmap drawn unmirrored", "plg mono 1600 1900 1000 1900 1600 2200",
         "plg mono 1000 1900 1600 1900 1000 2200"),
        ("bitmaps.prn", "a palette's colours swapped", "palette #000080 #FFE000", "palette #FFE000 #000080"),
        ("blends.prn", "a transparent colour drawn", "transparent sprite 100 150 400 400 #FF00FF",
         "stretch sprite 100 150 400 400"),
        ("blends.prn", "a bitmap's own alpha ignored", "blend badge 100 650 400 400 255 perpixel",
         "blend badge 100 650 400 400 255"),
        ("blends.prn", "a constant alpha drawn opaque", "blend sprite 100 1300 400 400 128",
         "blend sprite 100 1300 400 400 255"),
        ("photo.prn", "the photo a little small", "stretch photo 94 120 1560 1040", "stretch photo 94 120 1550 1035"),
    ]

    def pages(self, text, offset=(0, 0)):
        return render_script(read_script(text), self.DPI, self.SIZE, offset)

    def test_each_fault_is_found(self):
        originals = {}
        for name, fault, old, new in self.FAULTS:
            with self.subTest(f"{name}: {fault}"):
                if name not in originals:
                    with open(os.path.join(SAMPLES, "print", name), encoding="utf-8") as f:
                        text = f.read()
                    originals[name] = (text, self.pages(text))
                text, good = originals[name]
                self.assertIn(old, text)
                broken = self.pages(text.replace(old, new, 1))
                bad, _ = compare(broken[0], good[0])
                self.assertIsNotNone(bad.getbbox())

    def test_a_page_moved_by_a_pixel_matches(self):
        with open(os.path.join(SAMPLES, "print", "rops.prn"), encoding="utf-8") as f:
            text = f.read()
        bad, _ = compare(self.pages(text, (1, -1))[0], self.pages(text)[0])
        self.assertIsNone(bad.getbbox())


if __name__ == "__main__":
    unittest.main()
