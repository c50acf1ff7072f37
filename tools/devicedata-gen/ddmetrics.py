"""Metrics blocks of device fonts (the font data of a device-font record)
and the widths a reader must find in them."""
import struct

HEAD = 80  # the fixed fields end at offset 79
NOT_FOUND = 0xFFFF


class Metrics:
    """Direct range [first, last] with its width table (or None), and the
    extended tables: ranges (first, last, width), segments (first, last,
    [widths]) and pairs (code, width). extended=False writes offset E = 0."""

    def __init__(self, first, last, direct=None, ranges=(), segments=(), pairs=(), extended=True):
        self.first = first
        self.last = last
        self.direct = None if direct is None else list(direct)
        self.ranges = list(ranges)
        self.segments = [(f, l, list(w)) for f, l, w in segments]
        self.pairs = sorted(pairs)
        self.extended = extended
        if self.direct is not None and len(self.direct) != last - first + 1:
            raise ValueError("direct table does not match its range")
        for f, l, w in self.segments:
            if len(w) != l - f + 1:
                raise ValueError("segment table does not match its range")

    def encode(self):
        head = bytearray(HEAD)
        head[29] = self.first
        head[30] = self.last
        out = bytearray()
        at = HEAD
        if self.direct is not None:
            struct.pack_into("<H", head, 57, at)
            out += b"".join(struct.pack("<H", w) for w in self.direct)
            at += 2 * len(self.direct)
        if self.extended:
            e = at
            struct.pack_into("<H", head, 77, e)
            ext = bytearray(16)
            at += 16
            r = at
            ranges = struct.pack("<H", len(self.ranges)) + b"".join(struct.pack("<HHH", *x) for x in self.ranges)
            at += len(ranges)
            s = at
            seg_head = 6 + 8 * len(self.segments)
            tables = bytearray()
            entries = bytearray()
            for f, l, widths in self.segments:
                entries += struct.pack("<HHI", f, l, s + seg_head + len(tables))
                tables += b"".join(struct.pack("<H", w) for w in widths)
            segments = bytes(4) + struct.pack("<H", len(self.segments)) + entries + tables
            at += len(segments)
            p = at
            pairs = struct.pack("<H", len(self.pairs)) + b"".join(struct.pack("<HH", *x) for x in self.pairs)
            at += len(pairs)
            struct.pack_into("<HHH", ext, 6, r, 0, s)
            struct.pack_into("<H", ext, 14, p)
            out += ext + ranges + segments + pairs
        if at > 0xFFFF:
            raise ValueError("metrics block beyond 16-bit offsets")
        return bytes(head + out)

    def width(self, code):
        """The width of a 16-bit code, or 0xFFFF when it has none."""
        if self.first <= code <= self.last:
            return NOT_FOUND if self.direct is None else self.direct[code - self.first]
        if not self.extended:
            return NOT_FOUND
        for c, w in self.pairs:
            if c == code and w < 0x8000:
                return w
        for f, l, w in self.ranges:
            if f <= code <= l:
                if w < 0x8000:
                    return w
                break
        for f, l, widths in self.segments:
            if f <= code <= l:
                w = widths[code - f]
                return w if w < 0x8000 else NOT_FOUND
        return NOT_FOUND

    def probe_codes(self):
        """Codes worth asking: every code the block names, and a few it does not."""
        codes = set(range(self.first, self.last + 1))
        codes.update(c for c, _ in self.pairs)
        for f, l, _ in self.ranges:
            codes.update((f, l, max(f - 1, 0), min(l + 1, 0xFFFF)))
        for f, l, _ in self.segments:
            codes.update(range(f, l + 1))
            codes.update((max(f - 1, 0), min(l + 1, 0xFFFF)))
        codes.update((0, 0x1F, 0x7F, 0xFFFF))
        return sorted(codes)
