"""Draws a script's pages as a Windows printer device context draws them,
from the published meaning of the calls: paths filled by pixel centres
(the top-left rule) under the alternate or winding rule, cosmetic and
geometric pens (a styled pen wider than one pixel is solid; round caps and
joins), opaque background (white) behind hatches, style gaps and text cells,
binary and ternary raster operations per bit, clips that only narrow, text
through Fontconfig and cairo, bitmaps stretched by nearest pixel and turned
onto parallelograms, their pixels of one colour left out (TransparentBlt)
or blended over the page by a constant alpha and the bitmap's own
premultiplied alpha (AlphaBlend). Antialiasing is off everywhere.

Device pixel (0, 0) lies at `offset` on the page picture."""

import math

import cairo
from PIL import Image, ImageChops

from bitmaps import bitmap_alpha, bitmap_to_rgb
from brushes import STYLE_ARRAYS, WHITE, brush_picture
from raster_ops import apply_rop3, rop2_to_rop3, uses_pattern

PATCOPY = 0xF0


def _trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


class PageRenderer:
    def __init__(self, resolution, dpi, size, offset=(0, 0), style_unit=None, hatch_scale=1, pattern_scale=1,
                 pattern_origin=None):
        self.resolution = resolution
        self.dpi = dpi
        self.size = size
        self.offset = offset
        self.style_unit = style_unit if style_unit else max(1, dpi // 25)
        self.hatch_scale = hatch_scale
        self.pattern_scale = pattern_scale
        self.pattern_origin = pattern_origin
        # The device context's defaults, kept from page to page.
        self.pen = {"width": 0, "style": "solid", "colour": (0, 0, 0)}
        self.brush = {"kind": "solid", "colour": WHITE}
        self.fill_rule = "alternate"
        self.font = None
        self.text_colour = (0, 0, 0)
        self.clips = []
        self.page = None

    # ---- coordinates
    def scale(self, v):
        if self.resolution == self.dpi:
            return v
        return _trunc_div(v * self.dpi, self.resolution)

    def point(self, p):
        return (self.scale(p[0]) + self.offset[0], self.scale(p[1]) + self.offset[1])

    def _box(self, xs, ys, margin):
        x0 = max(0, int(math.floor(min(xs))) - margin)
        y0 = max(0, int(math.floor(min(ys))) - margin)
        x1 = min(self.size[0], int(math.ceil(max(xs))) + margin + 1)
        y1 = min(self.size[1], int(math.ceil(max(ys))) + margin + 1)
        return (x0, y0, x1, y1) if x0 < x1 and y0 < y1 else None

    def _path_box(self, path, margin):
        pts = [self.point(p) for _, ps in path for p in ps]
        return self._box([p[0] for p in pts], [p[1] for p in pts], margin)

    # ---- masks through cairo
    def _add_path(self, ctx, path, shift):
        for op, ps in path:
            pts = [self.point(p) for p in ps]
            if op == "M":
                ctx.move_to(pts[0][0] + shift, pts[0][1] + shift)
            elif op == "L":
                ctx.line_to(pts[0][0] + shift, pts[0][1] + shift)
            elif op == "C":
                ctx.curve_to(*[c + shift for p in pts for c in p])
            else:
                ctx.close_path()

    def _clipped(self, box):
        """box narrowed to the clip's bounds; None when nothing is left."""
        if box is None:
            return None
        x0, y0, x1, y1 = box
        for clip in self.clips:
            if clip[0] == "rect":
                (cx0, cy0), (cx1, cy1) = self.point(clip[1][0:2]), self.point(clip[1][2:4])
            else:
                cb = self._path_box(clip[1], 1)
                if cb is None:
                    return None
                cx0, cy0, cx1, cy1 = cb
            x0, y0, x1, y1 = max(x0, cx0), max(y0, cy0), min(x1, cx1), min(y1, cy1)
        return (x0, y0, x1, y1) if x0 < x1 and y0 < y1 else None

    def _apply_clips(self, ctx):
        """Narrows ctx's clip by the clips in force."""
        for clip in self.clips:
            if clip[0] == "rect":
                x0, y0 = self.point(clip[1][0:2])
                x1, y1 = self.point(clip[1][2:4])
                ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
                ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
            else:
                self._add_path(ctx, clip[1], 0)
                ctx.set_fill_rule(_fill_rule(clip[2]))
            ctx.clip()

    def _mask(self, box, draw):
        """An L mask over box: what draw() covers inside the clip."""
        w, h = box[2] - box[0], box[3] - box[1]
        surface = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
        ctx = cairo.Context(surface)
        ctx.set_antialias(cairo.ANTIALIAS_NONE)
        ctx.translate(-box[0], -box[1])
        self._apply_clips(ctx)
        ctx.set_source_rgba(0, 0, 0, 1)
        draw(ctx)
        surface.flush()
        data = bytes(surface.get_data())
        return Image.frombuffer("L", (w, h), data, "raw", "L", surface.get_stride(), 1).point(
            lambda v: 255 if v >= 128 else 0)

    def _composite(self, box, mask, rop, pattern=None, source=None):
        if mask.getbbox() is None:
            return
        dest = self.page.crop(box)
        result = apply_rop3(rop, pattern, source, dest)
        self.page.paste(result, box[:2], mask)

    def _brush_over(self, box):
        return brush_picture(self.brush, self.offset, box, self.hatch_scale, self.text_colour, self.pattern_scale,
                             self.pattern_origin)

    # ---- commands
    def run_page(self, commands, state_only=False):
        if not state_only:
            self.page = Image.new("RGB", self.size, WHITE)
        for command in commands:
            getattr(self, "_do_" + command.name)(command.args)
        return self.page

    def _do_escape(self, args):
        pass  # device data and settings: nothing on the page

    def _do_pen(self, args):
        self.pen = args

    def _do_brush(self, args):
        self.brush = args

    def _do_fillmode(self, args):
        self.fill_rule = args["mode"]

    def _do_textcolor(self, args):
        self.text_colour = args["colour"]

    def _do_font(self, args):
        self.font = args

    def _do_clip(self, args):
        if args["kind"] == "none":
            self.clips = []
        elif args["kind"] == "rect":
            self.clips.append(("rect", args["rect"]))
        else:
            self.clips.append(("path", args["path"], self.fill_rule))

    def _fill(self, path, mix):
        if self.brush["kind"] == "null":
            return
        box = self._clipped(self._path_box(path, 1))
        if not box:
            return

        def draw(ctx):
            self._add_path(ctx, path, 0)
            ctx.set_fill_rule(_fill_rule(self.fill_rule))
            ctx.fill()

        self._composite(box, self._mask(box, draw), rop2_to_rop3(mix), pattern=self._brush_over(box))

    def _stroke(self, path, mix):
        pen = self.pen
        if pen["style"] == "null":
            return
        width = self.scale(pen["width"])
        cosmetic = width <= 1
        box = self._clipped(self._path_box(path, max(width, 1) + 2))
        if not box:
            return
        rop = rop2_to_rop3(mix)
        if not cosmetic or pen["style"] == "solid":
            def draw(ctx):
                self._add_path(ctx, path, 0.5)
                if cosmetic:
                    ctx.set_line_width(1)
                    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
                    ctx.set_line_join(cairo.LINE_JOIN_MITER)
                else:
                    ctx.set_line_width(width)
                    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
                    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
                ctx.stroke()

            mask = self._mask(box, draw)
            self._composite(box, mask, rop, pattern=Image.new("RGB", mask.size, pen["colour"]))
            return
        # A styled cosmetic pen: dashes in the pen's colour, gaps in the
        # background colour (opaque background mode).
        whole = self._mask(box, lambda ctx: self._styled(ctx, path, None))
        dashes = self._mask(box, lambda ctx: self._styled(ctx, path, STYLE_ARRAYS[pen["style"]]))
        pattern = Image.new("RGB", whole.size, WHITE)
        pattern.paste(pen["colour"], (0, 0) + whole.size, dashes)
        self._composite(box, whole, rop, pattern=pattern)

    def _styled(self, ctx, path, style):
        """Strokes one-pixel segments; the style runs along each segment's
        major axis and goes on from segment to segment within a figure."""
        self._add_path(ctx, path, 0.5)
        flat = ctx.copy_path_flat()
        ctx.new_path()
        ctx.set_line_width(1)
        ctx.set_line_cap(cairo.LINE_CAP_BUTT)
        unit = self.style_unit
        pattern = [v * unit for v in style] if style else None
        period = sum(pattern) if pattern else 0
        position = 0.0
        start = current = None
        for kind, pts in flat:
            if kind == cairo.PATH_MOVE_TO:
                start = current = pts
                position = 0.0
                continue
            target = start if kind == cairo.PATH_CLOSE_PATH else pts
            if current is None or target is None:
                continue
            dx, dy = target[0] - current[0], target[1] - current[1]
            major = max(abs(dx), abs(dy))
            if major > 0:
                if pattern:
                    # Pixel k of the segment takes the style at position + k:
                    # the dash edges fall half-way between pixel centres.
                    stretch = math.hypot(dx, dy) / major
                    ctx.set_dash([v * stretch for v in pattern], ((position + 0.5) % period) * stretch)
                ctx.move_to(*current)
                ctx.line_to(*target)
                ctx.stroke()
                position += major
            current = target

    def _do_fill(self, args):
        self._fill(args["path"], args["mix"])

    def _do_stroke(self, args):
        self._stroke(args["path"], args["mix"])

    def _do_strokefill(self, args):
        self._fill(args["path"], args["mix"])
        self._stroke(args["path"], args["mix"])

    def _do_rect(self, args):
        r = args["rect"]
        x0, y0 = self.point(r[0:2])
        x1, y1 = self.point(r[2:4])
        box = self._box([x0, x1 - 1], [y0, y1 - 1], 0)
        if not box or x1 <= x0 or y1 <= y0:
            return
        box = self._clipped((max(box[0], x0), max(box[1], y0), min(box[2], x1), min(box[3], y1)))
        if not box:
            return

        def draw(ctx):
            ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
            ctx.fill()

        pattern = self._brush_over(box)
        if pattern is None and uses_pattern(args["rop"]):
            return  # a hollow brush paints nothing
        self._composite(box, self._mask(box, draw), args["rop"], pattern=pattern)

    def _text_place(self, args):
        """(em, angle in radians, x, y, set_font) of a text command:
        set_font(ctx, antialias) selects the font at em and moves ctx to the
        text's origin, turned."""
        font = self.font
        if font is None:
            raise ValueError("text before any font")
        em = font["tenths"] * self.dpi // 720
        angle = math.radians(font["angle"] / 10.0)
        x, y = self.point((args["x"], args["y"]))

        def set_font(ctx, antialias):
            ctx.select_font_face(font["face"], cairo.FONT_SLANT_ITALIC if font["italic"] else cairo.FONT_SLANT_NORMAL,
                                 cairo.FONT_WEIGHT_BOLD if font["bold"] else cairo.FONT_WEIGHT_NORMAL)
            ctx.set_font_size(em)
            if not antialias:
                options = cairo.FontOptions()
                options.set_antialias(cairo.ANTIALIAS_NONE)
                ctx.set_font_options(options)
            ctx.translate(x, y)
            ctx.rotate(-angle)  # counter-clockwise on a page whose y runs down

        return em, angle, x, y, set_font

    def _do_text(self, args):
        em, angle, x, y, set_font = self._text_place(args)

        def setup(ctx):
            set_font(ctx, False)

        probe = cairo.Context(cairo.ImageSurface(cairo.FORMAT_A8, 1, 1))
        setup(probe)
        ascent, descent = probe.font_extents()[0:2]
        advance = probe.text_extents(args["text"]).x_advance
        corners = [(0, 0), (advance, 0), (0, ascent + descent), (advance, ascent + descent)]
        cos, sin = math.cos(angle), math.sin(angle)
        xs = [x + cx * cos + cy * sin for cx, cy in corners]
        ys = [y - cx * sin + cy * cos for cx, cy in corners]
        box = self._clipped(self._box(xs, ys, int(em)))  # glyphs may overhang their cell
        if not box:
            return

        def cell(ctx):
            setup(ctx)
            ctx.rectangle(0, 0, advance, ascent + descent)
            ctx.fill()

        def glyphs(ctx):
            setup(ctx)
            ctx.move_to(0, ascent)
            ctx.show_text(args["text"])

        cell_mask = self._mask(box, cell)
        self._composite(box, cell_mask, PATCOPY, pattern=Image.new("RGB", cell_mask.size, WHITE))
        glyph_mask = self._mask(box, glyphs)
        self._composite(box, glyph_mask, PATCOPY, pattern=Image.new("RGB", glyph_mask.size, self.text_colour))

    def _blit(self, picture, rect, rop):
        place = self._target_box(rect)
        if not place:
            return
        target, box = place
        # Nearest pixel: a device pixel's centre picks its source pixel.
        source = self._stretched(picture, target, box)
        self._composite(box, self._rect_mask(box), rop, pattern=self._brush_over(box), source=source)

    def _target_box(self, rect):
        """The device rectangle of rect and its visible part, or None."""
        x0, y0 = self.point(rect[0:2])
        x1, y1 = self.point(rect[2:4])
        if x1 <= x0 or y1 <= y0:
            return None
        box = self._box([x0, x1 - 1], [y0, y1 - 1], 0)
        if not box:
            return None
        box = self._clipped((max(box[0], x0), max(box[1], y0), min(box[2], x1), min(box[3], y1)))
        return ((x0, y0, x1, y1), box) if box else None

    def _stretched(self, picture, target, box):
        """picture stretched by nearest pixel over target, cut to box."""
        x0, y0, x1, y1 = target
        return picture.resize((x1 - x0, y1 - y0), Image.NEAREST).crop(
            (box[0] - x0, box[1] - y0, box[2] - x0, box[3] - y0))

    def _rect_mask(self, box):
        def draw(ctx):
            ctx.rectangle(box[0], box[1], box[2] - box[0], box[3] - box[1])
            ctx.fill()
        return self._mask(box, draw)

    def _in_target(self, args, draw):
        """draw(args, target, box) over the rectangle of args' X Y W H, when visible."""
        x, y, w, h = args["nums"]
        place = self._target_box((x, y, x + w, y + h))
        if place:
            draw(args, *place)

    def _do_transparent(self, args):
        self._in_target(args, self._transparent)

    def _transparent(self, args, target, box):
        picture = bitmap_to_rgb(args["bitmap"])
        key = Image.new("RGB", picture.size, args["colour"])
        # 255 where any channel differs from the transparent colour.
        r, g, b = ImageChops.difference(picture, key).split()
        opaque = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v else 0)
        mask = ImageChops.darker(self._rect_mask(box), self._stretched(opaque, target, box))
        self._composite(box, mask, 0xCC, source=self._stretched(picture, target, box))

    def _do_blend(self, args):
        self._in_target(args, self._blend)

    def _blend(self, args, target, box):
        bm, ca = args["bitmap"], args["alpha"]
        source = self._stretched(bitmap_to_rgb(bm), target, box)
        dest = self.page.crop(box)
        if args["perpixel"]:
            # Premultiplied: the source scaled by the constant alpha over the
            # destination scaled by what the source leaves of it.
            alpha = self._stretched(bitmap_alpha(bm), target, box).point(lambda a: (a * ca + 127) // 255)
            left = ImageChops.invert(alpha).convert("RGB")
            result = ImageChops.add(source.point(lambda v: (v * ca + 127) // 255), ImageChops.multiply(dest, left))
        else:
            result = Image.blend(dest, source, ca / 255.0)
        mask = self._rect_mask(box)
        if mask.getbbox() is not None:
            self.page.paste(result, box[:2], mask)

    def _do_draw(self, args):
        bm = args["bitmap"]
        x, y = args["nums"]
        self._blit(bitmap_to_rgb(bm), (x, y, x + bm.width, y + bm.height), args["rop"])

    def _do_stretch(self, args):
        x, y, w, h = args["nums"]
        self._blit(bitmap_to_rgb(args["bitmap"]), (x, y, x + w, y + h), args["rop"])

    def _do_plg(self, args):
        bm = args["bitmap"]
        n = args["nums"]
        p0, p1, p2 = self.point(n[0:2]), self.point(n[2:4]), self.point(n[4:6])
        # Source (u, v) lands on p0 + u * (p1 - p0) / w + v * (p2 - p0) / h.
        ax, ay = (p1[0] - p0[0]) / bm.width, (p1[1] - p0[1]) / bm.width
        bx, by = (p2[0] - p0[0]) / bm.height, (p2[1] - p0[1]) / bm.height
        det = ax * by - bx * ay
        if det == 0:
            return
        p3 = (p1[0] + p2[0] - p0[0], p1[1] + p2[1] - p0[1])
        box = self._clipped(self._box([p0[0], p1[0], p2[0], p3[0]], [p0[1], p1[1], p2[1], p3[1]], 1))
        if not box:
            return
        # Page pixel to source: the inverse map, shifted to the box.
        ia, ib, id_, ie = by / det, -bx / det, -ay / det, ax / det
        ox, oy = box[0] - p0[0], box[1] - p0[1]
        size = (box[2] - box[0], box[3] - box[1])
        # Pillow steps a nearest-pixel transform in 16.16 fixed point: a
        # small bitmap spread over many pixels would drift by pixels across
        # the page. The source enlarged k times (exactly, pixel by pixel)
        # makes the steps k times larger and the drift k times smaller.
        k = max(1, min(size[0] * size[1] // max(1, bm.width * bm.height), 4096 * 4096 // max(1, bm.width * bm.height)))
        k = max(1, int(math.sqrt(k)))
        coeffs = tuple(k * v for v in (ia, ib, ia * ox + ib * oy, id_, ie, id_ * ox + ie * oy))
        big = (bm.width * k, bm.height * k)
        source = bitmap_to_rgb(bm).resize(big, Image.NEAREST).transform(size, Image.AFFINE, coeffs, Image.NEAREST)
        inside = Image.new("L", big, 255).transform(size, Image.AFFINE, coeffs, Image.NEAREST)

        def draw(ctx):
            ctx.rectangle(box[0], box[1], size[0], size[1])
            ctx.fill()

        mask = ImageChops.darker(self._mask(box, draw), inside)
        self._composite(box, mask, 0xCC, source=source)


def _fill_rule(name):
    return cairo.FILL_RULE_WINDING if name == "winding" else cairo.FILL_RULE_EVEN_ODD


def render_script(script, dpi, size, offset=(0, 0), style_unit=None, hatch_scale=1, pattern_scale=1,
                  pattern_origin=None):
    """The pages of a read script as RGB pictures."""
    renderer = PageRenderer(script.resolution, dpi, size, offset, style_unit, hatch_scale, pattern_scale,
                            pattern_origin)
    renderer.run_page(script.prologue, state_only=True)
    return [renderer.run_page(page) for page in script.pages]
