"""Raster operations as the published tables define them, per bit of every
colour channel: a ternary code's bit number (P << 2) | (S << 1) | D is the
result for that pattern, source and destination bit; a binary mix code
(1 to 16) less one has the result for (P << 1) | D in its bit."""

from PIL import Image, ImageChops, ImageMath


def rop3_bit(rop, p, s, d):
    return (rop >> ((p << 2) | (s << 1) | d)) & 1


def rop2_bit(mix, p, d):
    return ((mix - 1) >> ((p << 1) | d)) & 1


def rop2_to_rop3(mix):
    """The ternary code that does what the binary mix does (ignores S)."""
    code = 0
    for index in range(8):
        p, d = index >> 2, index & 1
        code |= rop2_bit(mix, p, d) << index
    return code


def uses_source(rop):
    return ((rop >> 2) ^ rop) & 0x33 != 0


def uses_pattern(rop):
    return ((rop >> 4) ^ rop) & 0x0F != 0


def rop3_value(rop, p, s, d):
    """One 8-bit channel value, bit by bit (the slow, obvious form)."""
    out = 0
    for bit in range(8):
        out |= rop3_bit(rop, (p >> bit) & 1, (s >> bit) & 1, (d >> bit) & 1) << bit
    return out


def _expression(rop):
    # The sum of the minterms whose result bit is set.
    terms = []
    for index in range(8):
        if (rop >> index) & 1:
            p = "p" if index & 4 else "(~p)"
            s = "s" if index & 2 else "(~s)"
            d = "d" if index & 1 else "(~d)"
            terms.append(f"({p} & {s} & {d})")
    return "(" + " | ".join(terms) + ") & 255" if terms else "d & 0"


def apply_rop3(rop, pattern, source, dest):
    """pattern, source, dest: RGB images of one size (source or pattern may
    be None when the code does not use it); the result as an RGB image."""
    if rop == 0xCC:
        return source
    if rop == 0xF0:
        return pattern
    if rop == 0xAA:
        return dest
    if not uses_source(rop):
        colours = (pattern.getcolors(16) if pattern else [(0, (0, 0, 0))])
        if colours:
            return _per_pattern_colour(rop, pattern, colours, dest)
    zero = Image.new("RGB", dest.size)
    pattern = pattern or zero
    source = source or zero
    expr = _expression(rop)
    bands = []
    for p, s, d in zip(pattern.split(), source.split(), dest.split()):
        out = ImageMath.eval(expr, p=p.convert("I"), s=s.convert("I"), d=d.convert("I"))
        bands.append(out.convert("L"))
    return Image.merge("RGB", bands)


def _per_pattern_colour(rop, pattern, colours, dest):
    """A code of pattern and destination over a pattern of few colours: a
    table per channel for each colour, placed where the pattern has it."""
    result = None
    for _, colour in colours:
        tables = []
        for channel in colour:
            tables += [rop3_value(rop, channel, 0, d) for d in range(256)]
        part = dest.point(tables)
        if result is None:
            result = part
            continue
        r, g, b = ImageChops.difference(pattern, Image.new("RGB", pattern.size, colour)).split()
        where = ImageChops.lighter(ImageChops.lighter(r, g), b)
        result.paste(part, (0, 0), where.point(lambda v: 255 if v == 0 else 0))
    return result
