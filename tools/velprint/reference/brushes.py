"""Brush pictures and pen styles in device pixels.

Hatches are the usual 8 x 8 cells (horizontal: the cell's first row;
vertical: its first column; fdiagonal: upper left to lower right; bdiagonal:
lower left to upper right), each cell pixel `hatch_scale` device pixels
wide, drawn opaque: the hatch's colour on the background colour (white).
Patterns and hatches are aligned to the device surface's origin; a
monochrome pattern is drawn in the text and background colours.
Styled cosmetic pens use the usual style arrays in style units; a style
unit is `style_unit` device pixels along the line's major axis."""

from dataclasses import replace

from PIL import Image

from bitmaps import bitmap_to_rgb

WHITE = (255, 255, 255)

STYLE_ARRAYS = {
    "dash": [6, 2],
    "dot": [1, 1],
    "dashdot": [3, 2, 1, 2],
    "dashdotdot": [3, 1, 1, 1, 1, 1],
}


def hatch_cell(kind):
    """The 8 x 8 cell as a set of (x, y) pixels that carry the hatch colour."""
    cells = {
        "horizontal": {(x, 0) for x in range(8)},
        "vertical": {(0, y) for y in range(8)},
        "fdiagonal": {(i, i) for i in range(8)},
        "bdiagonal": {(7 - i, i) for i in range(8)},
    }
    cells["cross"] = cells["horizontal"] | cells["vertical"]
    cells["diagcross"] = cells["fdiagonal"] | cells["bdiagonal"]
    return cells[kind]


def hatch_tile(kind, colour, background=WHITE, scale=1):
    tile = Image.new("RGB", (8, 8), background)
    for xy in hatch_cell(kind):
        tile.putpixel(xy, colour)
    if scale != 1:
        tile = tile.resize((8 * scale, 8 * scale), Image.NEAREST)
    return tile


def tiled(tile, origin, box):
    """The tile repeated from `origin` (page pixels), cut to box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    tw, th = tile.size
    sx, sy = (x0 - origin[0]) % tw, (y0 - origin[1]) % th
    need_w, need_h = sx + (x1 - x0), sy + (y1 - y0)
    # Doubling keeps the number of pastes logarithmic in the size.
    strip = tile
    while strip.width < need_w:
        wider = Image.new("RGB", (strip.width * 2, th))
        wider.paste(strip, (0, 0))
        wider.paste(strip, (strip.width, 0))
        strip = wider
    block = strip
    while block.height < need_h:
        taller = Image.new("RGB", (block.width, block.height * 2))
        taller.paste(block, (0, 0))
        taller.paste(block, (0, block.height))
        block = taller
    return block.crop((sx, sy, sx + x1 - x0, sy + y1 - y0))


def brush_picture(brush, origin, box, hatch_scale=1, text_colour=(0, 0, 0), pattern_scale=1, pattern_origin=None):
    """The brush over box, or None for a null brush. A pattern bitmap's
    pixel is `pattern_scale` device pixels a side, its tiles start at
    `pattern_origin` (page pixels; `origin` when not given)."""
    size = (box[2] - box[0], box[3] - box[1])
    kind = brush["kind"]
    if kind == "solid":
        return Image.new("RGB", size, brush["colour"])
    if kind == "hatch":
        return tiled(hatch_tile(brush["hatch"], brush["colour"], WHITE, hatch_scale), origin, box)
    if kind == "pattern":
        bitmap = brush["bitmap"]
        if bitmap.bpp == 1:
            # A monochrome pattern takes the context's colours when drawn:
            # 0 bits the text colour, 1 bits the background colour.
            bitmap = replace(bitmap, palette=[text_colour, WHITE])
        tile = bitmap_to_rgb(bitmap)
        if pattern_scale != 1:
            tile = tile.resize((tile.width * pattern_scale, tile.height * pattern_scale), Image.NEAREST)
        return tiled(tile, origin if pattern_origin is None else pattern_origin, box)
    return None
