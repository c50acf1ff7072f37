#!/usr/bin/env python3
"""Renders a velprint drawing script as the reference pictures of its
pages (DIR/page-N.png), or as a PDF of the same drawing (--pdf: one PDF
page a page picture, at the device's size) for programs that print PDF.

usage: render_reference.py SCRIPT DIR [--dpi N] [--size WxH]
                           [--offset X,Y] [--style-unit N] [--hatch-scale N]
       render_reference.py SCRIPT --pdf FILE [--dpi N] [--size WxH] ...
       render_reference.py SCRIPT --vector-pdf FILE [--dpi N] [--size WxH] ..."""

import argparse
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_renderer import render_script  # noqa: E402
from script_reader import ScriptError, read_script  # noqa: E402
from vector_pdf import write_vector_pdf  # noqa: E402

# A4 at the device's resolution, as the decoded pages come out.
A4_MM = (210, 297)


def pair(text, sep):
    a, b = text.split(sep)
    return int(a), int(b)


def main(argv):
    parser = argparse.ArgumentParser(description="reference pictures of a velprint script")
    parser.add_argument("script")
    parser.add_argument("out", nargs="?")
    parser.add_argument("--pdf")
    parser.add_argument("--vector-pdf")
    parser.add_argument("--dpi", type=int, default=600)
    parser.add_argument("--size", help="page picture WxH in pixels (default A4)")
    parser.add_argument("--offset", default="0,0", help="page pixel of device pixel (0, 0)")
    parser.add_argument("--style-unit", type=int, default=0, help="device pixels a style unit (default dpi/25)")
    parser.add_argument("--hatch-scale", type=int, default=1)
    args = parser.parse_args(argv)
    if not args.out and not args.pdf and not args.vector_pdf:
        parser.error("give DIR, --pdf FILE or --vector-pdf FILE")
    size = pair(args.size, "x") if args.size else tuple(round(mm * args.dpi / 25.4) for mm in A4_MM)
    try:
        with open(args.script, encoding="utf-8") as f:
            script = read_script(f.read())
    except (OSError, ScriptError, UnicodeDecodeError) as e:
        print(f"render_reference: {args.script}: {e}", file=sys.stderr)
        return 1
    offset = pair(args.offset, ",")
    if args.vector_pdf:
        write_vector_pdf(script, args.vector_pdf, args.dpi, size, offset, args.style_unit or None, args.hatch_scale)
    if not args.out and not args.pdf:
        return 0
    pages = render_script(script, args.dpi, size, offset, args.style_unit or None, args.hatch_scale)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        for number, picture in enumerate(pages, 1):
            picture.save(os.path.join(args.out, f"page-{number}.png"), compress_level=1)
    if args.pdf:
        write_pdf(pages, args.pdf, args.dpi)
    return 0


def write_pdf(pages, path, dpi):
    """Each picture as one PDF page of its size at dpi."""
    points = 72.0 / dpi
    first = pages[0].size if pages else (1, 1)
    surface = cairo.PDFSurface(path, first[0] * points, first[1] * points)
    for picture in pages:
        surface.set_size(picture.size[0] * points, picture.size[1] * points)
        ctx = cairo.Context(surface)
        image = cairo.ImageSurface.create_for_data(bytearray(picture.convert("RGBA").tobytes("raw", "BGRA")),
                                                   cairo.FORMAT_RGB24, picture.size[0], picture.size[1])
        ctx.scale(points, points)
        ctx.set_source_surface(image, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_NEAREST)
        ctx.paint()
        surface.show_page()
    surface.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
