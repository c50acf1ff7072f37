"""Script bitmaps as pictures: palette indexes (first pixel in the high
bits) through their palette, an index past the palette's end black; 24 bits
blue, green, red; 32 bits blue, green, red and an unused byte (the alpha
of a blend that takes the bitmap's own alpha)."""

from PIL import Image


def bitmap_to_rgb(bitmap):
    size = (bitmap.width, bitmap.height)
    data = b"".join(bitmap.rows)
    if bitmap.bpp == 24:
        return Image.frombytes("RGB", size, data, "raw", "BGR")
    if bitmap.bpp == 32:
        return Image.frombytes("RGB", size, data, "raw", "BGRX")
    raw_mode = {1: "P;1", 4: "P;4", 8: "P"}[bitmap.bpp]
    picture = Image.frombytes("P", size, data, "raw", raw_mode, bitmap.row_bytes(), 1)
    palette = list(bitmap.palette) + [(0, 0, 0)] * (256 - len(bitmap.palette))
    picture.putpalette([c for rgb in palette for c in rgb])
    return picture.convert("RGB")


def bitmap_alpha(bitmap):
    """The fourth byte of a 32-bit bitmap's pixels as an L picture."""
    data = b"".join(bitmap.rows)
    return Image.frombytes("RGBA", (bitmap.width, bitmap.height), data, "raw", "BGRA").getchannel("A")
