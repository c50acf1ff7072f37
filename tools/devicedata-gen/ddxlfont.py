"""Font data of printer-resident fonts as the PCL XL module reads it.

The PCL XL module reads a device-font record's font data through a copy
that carries a 6-byte frame in front, so its field offsets are those below
plus 6. The fields keep clear of the bytes the metrics reader uses (29, 30,
57, 77), so one font data serves both: the direct width table at 57 is the
same table, its offset written as 32 bits.
"""
import struct

HEAD = 80
METRIC_BLOCK = 52


class XlFace:
    """A resident font: metrics in 1/1000 em, widths for first..last (or
    None), kerning pairs (first code, second code, amount), names as bytes."""

    def __init__(self, name, second_name, font_id, charset, pitch_family, weight, first, last, widths=None,
                 italic=0, underline=0, strike_out=0, ascender=750, descender=250, line_gap=50, aspect=(300, 300),
                 average=0, maximum=None, default_char=0, break_char=0, kerning=(), metric_block=None):
        self.name = name
        self.second_name = second_name
        self.font_id = font_id
        self.charset = charset
        self.pitch_family = pitch_family
        self.weight = weight
        self.first = first
        self.last = last
        self.widths = None if widths is None else list(widths)
        self.italic = italic
        self.underline = underline
        self.strike_out = strike_out
        self.ascender = ascender
        self.descender = descender
        self.line_gap = line_gap
        self.aspect = aspect
        self.average = average
        self.maximum = maximum if maximum is not None else max(self.widths or [1000])
        self.default_char = default_char
        self.break_char = break_char
        self.kerning = list(kerning)
        self.metric_block = bytes(metric_block or bytes(METRIC_BLOCK))
        if self.widths is not None and len(self.widths) != last - first + 1:
            raise ValueError("width table does not match its range")
        if len(self.metric_block) != METRIC_BLOCK:
            raise ValueError("metric block must be 52 bytes")

    def encode(self):
        head = bytearray(HEAD)
        out = bytearray()

        def put(data):
            at = HEAD + len(out)
            out.extend(data)
            return at

        # Record offset N is font-data offset N - 6.
        struct.pack_into("<hh", head, 4, self.aspect[1], self.aspect[0])
        # Ascender, descender reference and line reference: descender =
        # ref16 - ref14 + 1000 and line gap = ref18 - ref16.
        ref14 = self.ascender
        ref16 = self.descender + ref14 - 1000
        ref18 = ref16 + self.line_gap
        struct.pack_into("<hhh", head, 8, ref14, ref16, ref18)
        head[14] = self.italic  # the low byte of a 32-bit field whose upper bytes are the next fields
        head[15] = self.underline
        head[16] = self.strike_out
        struct.pack_into("<h", head, 17, self.weight)
        head[19] = self.charset
        head[24] = self.pitch_family
        struct.pack_into("<hh", head, 25, self.average, self.maximum)
        head[29] = self.first
        head[30] = self.last
        head[31] = self.default_char
        head[32] = self.break_char
        if self.widths is not None:
            struct.pack_into("<I", head, 57, put(b"".join(struct.pack("<h", w) for w in self.widths)))
        struct.pack_into("<I", head, 39, put(self.name + b"\0" + self.second_name + b"\0"))
        struct.pack_into("<I", head, 53, put(self.metric_block))
        if self.kerning:
            table = struct.pack("<H", len(self.kerning)) + b"".join(struct.pack("<BBh", *k) for k in self.kerning)
            struct.pack_into("<I", head, 65, put(table))
        struct.pack_into("<I", head, 73, put(b"%X\0" % self.font_id))
        return bytes(head + out)

    def width(self, code):
        """The metrics reader's width of a code: the direct table only."""
        if self.first <= code <= self.last:
            return 0xFFFF if self.widths is None else self.widths[code - self.first] & 0xFFFF
        return 0xFFFF

    def probe_codes(self):
        return sorted({0, self.first, self.last, max(self.first - 1, 0), min(self.last + 1, 0xFFFF), 0x41, 0xFFFF})

    def expected(self):
        """What the PCL XL module's record reader must find."""
        return {
            "name": self.name.decode("latin-1"), "second_name": self.second_name.decode("latin-1"),
            "font_id": self.font_id, "charset": self.charset, "pitch_family": self.pitch_family,
            "weight": self.weight, "italic": self.italic, "first": self.first, "last": self.last,
            "ascender": self.ascender, "descender": self.descender, "line_gap": max(self.line_gap, 0),
            "average": self.average, "maximum": self.maximum,
            "widths": self.widths, "kerning": [list(k) for k in self.kerning],
        }
