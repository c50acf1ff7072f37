#!/usr/bin/env python3
"""Prints a drawing script through the driver and compares every printed
page with the reference rendering of the same script.

On a fresh emulated machine in OUT/root it installs the sample model with
the package's libraries (as tools/main-job does), prints SCRIPT in colour
(`velprint print ... OutputColor=Color`), decodes the spooled job
(`velprint decode`) into OUT/printed, renders OUT/reference at the decoded
pages' size and compares page by page (page_compare.py); differing pages
leave OUT/diff-page-N.png. Exit 0 when every page matches, 1 otherwise.

With --average N both pages are first reduced to the mean colours of N x
N blocks: hatches and patterns, which the device draws in its own cells at
its pattern resolution (anchored at the sheet corner), then compare by
what they cover rather than by their lines. --pattern-scale N and
--pattern-origin X,Y draw the reference's pattern brushes as the device
does: each pattern pixel N device pixels a side, the tiles from X,Y on the
page. --paper W,H is the paper's size in device pixels when the decoded
page is wider (its rows padded). --page-modes MODE,... checks each page's
colour mode as the job's page information names it (MONOCHROME, COLOR).

usage: print_compare.py --bin DIR --samples DIR --out DIR SCRIPT
                        [--dpi N] [--offset X,Y] [--radius N] [--colour N]
                        [--allow N] [--average N] [--pattern-scale N]
                        [--pattern-origin X,Y] [--paper W,H]
                        [--page-modes MODE,...] [CHANGE...]
       print_compare.py --bin DIR --samples DIR --out DIR --install-only [--with-pclxl]
(the machine alone, with the printer "Reference", for timing prints)"""

import argparse
import os
import re
import shutil
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_compare import check_page  # noqa: E402
from page_renderer import render_script  # noqa: E402
from script_reader import read_script  # noqa: E402

PRINTER = "Reference"
MODEL = "VEL Corvus C40"
MODEL_FILES = ("corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc",
               "corvus.cfg", "corvus.gpd", "corvus.ini", "corvus.ddd", "corvus.cdd")
LIBRARIES = ("libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so", "libvelrenda.so", "libvelres.so")


class Machine:
    def __init__(self, bin_dir, root):
        self.bin = bin_dir
        self.env = dict(os.environ, VEL_SYSROOT=root)

    def run(self, tool, *args):
        done = subprocess.run([os.path.join(self.bin, tool), *args], env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{tool} {' '.join(args)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
        return done.stdout


def install(machine, samples, stage):
    """The sample model with the package's libraries: the graphics and output
    libraries under the names the description's template derives, and a core
    driver file named as the Unidrv core's, whose folder the render module
    finds the graphics library in."""
    os.makedirs(stage)
    for source, name in (("libvelspool.so", "unidrv.dll"), ("libvelgfx.so", "libvelzd.so"),
                         ("libvelspool.so", "libvelIS.so")):
        shutil.copyfile(os.path.join(machine.bin, source), os.path.join(stage, name))
    corvus = os.path.join(samples, "corvus")
    files = []
    for name in MODEL_FILES:
        files += ["--file", os.path.join(corvus, name)]
    for name in LIBRARIES:
        files += ["--file", os.path.join(machine.bin, name)]
    for name in ("libvelzd.so", "libvelIS.so"):
        files += ["--file", os.path.join(stage, name)]
    core = os.path.join(stage, "unidrv.dll")
    machine.run("veladmin", "init")
    machine.run("veladmin", "driver", "add", MODEL, "--driver", core, "--ui", core, "--data",
                os.path.join(corvus, "corvus.dxd"), *files)
    with open(os.path.join(corvus, "device_public_key.hex")) as f:
        machine.run("veladmin", "setting", "set", "crypt.device.public_key", f.read().strip())
    machine.run("veladmin", "printer", "add", PRINTER, "--driver", MODEL, "--port", "FILE:")


def print_and_decode(machine, script, changes, folder, modes=None):
    """The decoded pages of SCRIPT printed with CHANGES; with a list `modes`
    it also receives each page's colour mode as the job's page information
    names it (MONOCHROME, COLOR)."""
    out = machine.run("velprint", "print", PRINTER, script, "OutputColor=Color", *changes)
    found = re.search(r"spooled job (\d+)", out)
    if not found:
        raise RuntimeError(f"velprint print named no job:\n{out}")
    machine.run("velprint", "decode", folder, PRINTER, found.group(1), "--mode", "colour")
    if modes is not None:
        job = os.path.join(folder, "job.spl")
        machine.run("veladmin", "job", "dump", PRINTER, found.group(1), "--out", job)
        with open(job, "rb") as f:
            modes.extend(m.decode() for m in re.findall(rb"PAGEINFO=[^\r\n]*?:MODE\[([A-Z]+)\]", f.read()))
    pages = []
    while os.path.exists(os.path.join(folder, f"page-{len(pages) + 1}.png")):
        pages.append(os.path.join(folder, f"page-{len(pages) + 1}.png"))
    return pages


def main(argv):
    parser = argparse.ArgumentParser(description="print a script and compare it with its reference")
    parser.add_argument("script", nargs="?")
    parser.add_argument("changes", nargs="*")
    parser.add_argument("--bin", required=True)
    parser.add_argument("--samples", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--dpi", type=int, default=600)
    parser.add_argument("--offset", default="0,0")
    parser.add_argument("--radius", type=int, default=2)
    parser.add_argument("--colour", type=int, default=24)
    parser.add_argument("--allow", type=int, default=0)
    parser.add_argument("--average", type=int, default=1)
    parser.add_argument("--pattern-scale", type=int, default=1)
    parser.add_argument("--pattern-origin")
    parser.add_argument("--paper")
    parser.add_argument("--page-modes")
    parser.add_argument("--install-only", action="store_true")
    parser.add_argument("--with-pclxl", action="store_true", help="install the PCL XL module too")
    parser.add_argument("--with-ui", action="store_true", help="install the UI plug-in too (document events)")
    args = parser.parse_args(argv)
    if not args.script and not args.install_only:
        parser.error("give SCRIPT or --install-only")

    global LIBRARIES
    if args.with_pclxl:
        LIBRARIES = LIBRARIES + ("libvelrendb.so",)
    if args.with_ui:
        LIBRARIES = LIBRARIES + ("libvelui.so",)
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    machine = Machine(args.bin, os.path.join(args.out, "root"))
    try:
        install(machine, args.samples, os.path.join(args.out, "stage"))
        if args.install_only:
            return 0
        modes = [] if args.page_modes else None
        printed = print_and_decode(machine, args.script, args.changes, os.path.join(args.out, "printed"), modes)
    except RuntimeError as e:
        print(e, file=sys.stderr)
        return 1
    if args.page_modes and modes != args.page_modes.split(","):
        print(f"the pages' colour modes are {','.join(modes) or 'not named'}, not {args.page_modes}", file=sys.stderr)
        return 1
    with open(args.script, encoding="utf-8") as f:
        script = read_script(f.read())
    if len(printed) != len(script.pages):
        print(f"{len(printed)} pages printed, the script has {len(script.pages)}", file=sys.stderr)
        return 1
    if not printed:
        return 0
    size = Image.open(printed[0]).size
    offset = tuple(int(v) for v in args.offset.split(","))
    pattern_origin = tuple(int(v) for v in args.pattern_origin.split(",")) if args.pattern_origin else None
    references = render_script(script, args.dpi, size, offset, pattern_scale=args.pattern_scale,
                               pattern_origin=pattern_origin)
    # The device prints only within its printable area, which the device
    # origin's offset borders on every side (the sample model's border is
    # the same all round) of the paper (--paper; decoded rows may be padded
    # past it): the reference is paper outside it.
    paper = tuple(int(v) for v in args.paper.split(",")) if args.paper else size
    if offset != (0, 0):
        for reference in references:
            clipped = Image.new(reference.mode, reference.size, "white")
            box = (offset[0], offset[1], paper[0] - offset[0], paper[1] - offset[1])
            clipped.paste(reference.crop(box), box[:2])
            reference.paste(clipped)
    os.makedirs(os.path.join(args.out, "reference"))
    failed = 0
    for number, (path, reference) in enumerate(zip(printed, references), 1):
        reference.save(os.path.join(args.out, "reference", f"page-{number}.png"), compress_level=1)
        page = Image.open(path).convert("RGB")
        if args.average > 1:
            page, reference = page.reduce(args.average), reference.reduce(args.average)
        if not check_page(number, page, reference, args.out, args.radius, args.colour, args.allow):
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
