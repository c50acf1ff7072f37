"""Writes a script's pages as a PDF the way an application prints them
through a PDF printer: figures as filled and stroked paths, text as text in
its font (Fontconfig's match of the face, as the pictures take it),
bitmaps as pictures placed on their rectangle or parallelogram, clips as
clip paths. Nothing is rasterised here, so a program that prints the PDF
does the page's whole work.

Drawing follows the page pictures (page_renderer.py) where PDF can say it:
the same device coordinates, brushes, pens, style arrays, text cells and
colours. PDF has no raster operations: a code other than a copy draws as
the copy of its pattern (or its source, for bitmaps), and a mix other than
the pen's colour draws the pen's colour."""

from dataclasses import replace

import cairo
from PIL import Image

from bitmaps import bitmap_to_rgb
from brushes import STYLE_ARRAYS, WHITE, hatch_tile
from page_renderer import PageRenderer, _fill_rule


def _rgb(colour):
    return tuple(c / 255.0 for c in colour)


def _image_surface(picture, alpha=None):
    """A cairo surface of an RGB picture, with alpha (an L picture) when given."""
    if alpha is None:
        data = bytearray(picture.convert("RGBA").tobytes("raw", "BGRA"))
        return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_RGB24, picture.width, picture.height)
    # cairo takes premultiplied pixels.
    rgba = picture.convert("RGBA")
    rgba.putalpha(alpha)
    data = bytearray(rgba.convert("RGBa").tobytes("raw", "BGRa"))
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, picture.width, picture.height)


class VectorPage(PageRenderer):
    """Draws the commands of a page onto a cairo context in device pixels."""

    def __init__(self, resolution, dpi, size, offset=(0, 0), style_unit=None, hatch_scale=1):
        super().__init__(resolution, dpi, size, offset, style_unit, hatch_scale)
        self.ctx = None

    def run_on(self, ctx, commands):
        self.ctx = ctx
        for command in commands:
            getattr(self, "_do_" + command.name)(command.args)
        self.ctx = None

    # ---- clips and sources
    def _with_clip(self, draw):
        ctx = self.ctx
        ctx.save()
        self._apply_clips(ctx)
        draw(ctx)
        ctx.restore()

    def _set_brush(self, ctx):
        """The brush as the source; False for a null brush."""
        brush = self.brush
        if brush["kind"] == "solid":
            ctx.set_source_rgb(*_rgb(brush["colour"]))
            return True
        if brush["kind"] == "hatch":
            tile = hatch_tile(brush["hatch"], brush["colour"], WHITE, self.hatch_scale)
        elif brush["kind"] == "pattern":
            bitmap = brush["bitmap"]
            if bitmap.bpp == 1:
                bitmap = replace(bitmap, palette=[self.text_colour, WHITE])
            tile = bitmap_to_rgb(bitmap)
        else:
            return False
        pattern = cairo.SurfacePattern(_image_surface(tile))
        pattern.set_extend(cairo.EXTEND_REPEAT)
        pattern.set_filter(cairo.FILTER_NEAREST)
        # Tiles start at the device surface's origin.
        pattern.set_matrix(cairo.Matrix(x0=-self.offset[0], y0=-self.offset[1]))
        ctx.set_source(pattern)
        return True

    # ---- figures
    def _fill(self, path, mix):
        def draw(ctx):
            if not self._set_brush(ctx):
                return
            self._add_path(ctx, path, 0)
            ctx.set_fill_rule(_fill_rule(self.fill_rule))
            ctx.fill()

        self._with_clip(draw)

    def _stroke(self, path, mix):
        pen = self.pen
        if pen["style"] == "null":
            return
        width = self.scale(pen["width"])
        cosmetic = width <= 1

        def draw(ctx):
            ctx.set_source_rgb(*_rgb(pen["colour"]))
            self._add_path(ctx, path, 0.5 if cosmetic else 0)
            if cosmetic:
                ctx.set_line_width(1)
                ctx.set_line_cap(cairo.LINE_CAP_BUTT)
                ctx.set_line_join(cairo.LINE_JOIN_MITER)
                if pen["style"] in STYLE_ARRAYS:
                    ctx.set_dash([v * self.style_unit for v in STYLE_ARRAYS[pen["style"]]])
            else:
                ctx.set_line_width(width)
                ctx.set_line_cap(cairo.LINE_CAP_ROUND)
                ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()

        self._with_clip(draw)

    def _do_rect(self, args):
        r = args["rect"]
        x0, y0 = self.point(r[0:2])
        x1, y1 = self.point(r[2:4])
        if x1 <= x0 or y1 <= y0:
            return

        def draw(ctx):
            if not self._set_brush(ctx):
                return
            ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
            ctx.fill()

        self._with_clip(draw)

    # ---- text
    def _do_text(self, args):
        _, _, _, _, set_font = self._text_place(args)

        def draw(ctx):
            set_font(ctx, True)  # the PDF's reader rasterises the text its own way
            ascent, descent = ctx.font_extents()[0:2]
            advance = ctx.text_extents(args["text"]).x_advance
            # The text cell in the background colour, then the glyphs.
            ctx.set_source_rgb(*_rgb(WHITE))
            ctx.rectangle(0, 0, advance, ascent + descent)
            ctx.fill()
            ctx.set_source_rgb(*_rgb(self.text_colour))
            ctx.move_to(0, ascent)
            ctx.show_text(args["text"])

        self._with_clip(draw)

    # ---- pictures
    def _place(self, surface, matrix, rect):
        """surface drawn through matrix (picture pixels to device pixels),
        cut to the device rectangle rect (x0, y0, x1, y1) or the picture's
        parallelogram when rect is None."""
        def draw(ctx):
            ctx.save()
            ctx.transform(matrix)
            ctx.rectangle(0, 0, surface.get_width(), surface.get_height())
            ctx.restore()
            ctx.clip()
            if rect:
                ctx.rectangle(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1])
                ctx.clip()
            ctx.transform(matrix)
            ctx.set_source_surface(surface, 0, 0)
            ctx.get_source().set_filter(cairo.FILTER_NEAREST)
            ctx.paint_with_alpha(self._alpha)

        self._with_clip(draw)

    _alpha = 1.0

    def _on_rect(self, surface, rect):
        x0, y0 = self.point(rect[0:2])
        x1, y1 = self.point(rect[2:4])
        if x1 <= x0 or y1 <= y0:
            return
        matrix = cairo.Matrix(xx=(x1 - x0) / surface.get_width(), yy=(y1 - y0) / surface.get_height(), x0=x0, y0=y0)
        self._place(surface, matrix, (x0, y0, x1, y1))

    def _do_draw(self, args):
        bm = args["bitmap"]
        x, y = args["nums"]
        self._on_rect(_image_surface(bitmap_to_rgb(bm)), (x, y, x + bm.width, y + bm.height))

    def _do_stretch(self, args):
        x, y, w, h = args["nums"]
        self._on_rect(_image_surface(bitmap_to_rgb(args["bitmap"])), (x, y, x + w, y + h))

    def _do_plg(self, args):
        bm = args["bitmap"]
        n = args["nums"]
        p0, p1, p2 = self.point(n[0:2]), self.point(n[2:4]), self.point(n[4:6])
        matrix = cairo.Matrix(xx=(p1[0] - p0[0]) / bm.width, yx=(p1[1] - p0[1]) / bm.width,
                              xy=(p2[0] - p0[0]) / bm.height, yy=(p2[1] - p0[1]) / bm.height, x0=p0[0], y0=p0[1])
        if matrix.xx * matrix.yy - matrix.xy * matrix.yx == 0:
            return
        self._place(_image_surface(bitmap_to_rgb(bm)), matrix, None)

    def _do_transparent(self, args):
        picture = bitmap_to_rgb(args["bitmap"])
        key = args["colour"]
        opaque = Image.frombytes("L", picture.size, bytes(0 if p == key else 255 for p in picture.getdata()))
        x, y, w, h = args["nums"]
        self._on_rect(_image_surface(picture, opaque), (x, y, x + w, y + h))

    def _do_blend(self, args):
        bm = args["bitmap"]
        picture = bitmap_to_rgb(bm)
        if args["perpixel"]:
            # The bitmap's pixels are premultiplied already, as cairo keeps them.
            data = bytearray(b"".join(bm.rows))
            surface = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, bm.width, bm.height, bm.row_bytes())
        else:
            surface = _image_surface(picture)
        x, y, w, h = args["nums"]
        self._alpha = args["alpha"] / 255.0
        try:
            self._on_rect(surface, (x, y, x + w, y + h))
        finally:
            self._alpha = 1.0


def write_vector_pdf(script, path, dpi, size, offset=(0, 0), style_unit=None, hatch_scale=1):
    """The script's pages as vector PDF pages of size (device pixels) at dpi."""
    points = 72.0 / dpi
    surface = cairo.PDFSurface(path, size[0] * points, size[1] * points)
    page = VectorPage(script.resolution, dpi, size, offset, style_unit, hatch_scale)
    page.run_page(script.prologue, state_only=True)
    for commands in script.pages:
        ctx = cairo.Context(surface)
        ctx.scale(points, points)
        page.run_on(ctx, commands)
        surface.show_page()
    surface.finish()
