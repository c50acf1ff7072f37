"""Structural self-check of a written pair, from its bytes alone: chunks
tile the file and are at least their header long, the property walk ends at
the block length, every offset lies inside its data area, every record
parses to its own length and its size references resolve.

This is the generator checking its own bookkeeping, so that a wrong offset
or length in the writer shows here and not as a puzzle in a reader's test.
"""
import struct

from ddformat import (CHUNK_HEADER, CHUNK_TAG, DIRECTORY_KINDS, KIND_FONT, KIND_MEDIA, KIND_PAPER, KIND_SIZE,
                      KIND_SOURCE, KIND_VALUE_MAP, LOCATION_MAIN, PROPERTY_SHAPES, SETTING_BOOL, SETTING_COORD,
                      V_ATTRIBUTE, V_PAPER_LAST, V_SECOND_NAME)
from ddexpect import parse_version_text


class Bad(Exception):
    pass


class Cursor:
    def __init__(self, data, pos, what):
        self.data = data
        self.pos = pos
        self.what = what

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Bad("%s: %d bytes at %d pass the end of the data area (%d)" % (self.what, n, self.pos,
                                                                                len(self.data)))
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        self.take(self.u16())

    def array(self, element):
        length = self.u32()
        start = self.pos
        count = self.u16()
        for _ in range(count):
            element()
        if self.pos - start != length:
            raise Bad("%s: array length %d, elements take %d" % (self.what, length, self.pos - start))
        return count

    def typed(self):
        t = self.u8()
        z = self.u16()
        if z == 0:
            return
        if t == SETTING_BOOL:
            self.take(1)
        elif t == SETTING_COORD:
            self.take(4)
        else:
            self.take(z)


def data_area(raw, what):
    """The data area of a file, checking the chunks on the way."""
    if raw[:4] != CHUNK_TAG:
        return raw
    pos = 0
    found = None
    while pos < len(raw):
        if pos + CHUNK_HEADER > len(raw):
            raise Bad("%s: %d bytes after the last chunk" % (what, len(raw) - pos))
        size, kind = struct.unpack_from("<IH", raw, pos + 8)
        if size < CHUNK_HEADER:
            raise Bad("%s: chunk at %d of size %d, below its header" % (what, pos, size))
        if pos + size > len(raw):
            raise Bad("%s: chunk at %d of size %d passes the end of the file" % (what, pos, size))
        if found is None and kind in (0, 2):
            found = raw[pos + CHUNK_HEADER:pos + size]
        pos += size
    if found is None:
        raise Bad("%s: no data chunk" % what)
    return found


def header(data, what):
    if len(data) < 228:
        raise Bad("%s: data area of %d bytes holds no header" % (what, len(data)))
    for name, at, width in (("title", 0, 64), ("model name", 96, 64)):
        if b"\0" not in data[at:at + width]:
            raise Bad("%s: %s not terminated in its field" % (what, name))
    if parse_version_text(data[64:88]) is None:
        raise Bad("%s: invalid version text %r" % (what, data[64:88]))
    return int.from_bytes(data[92:96], "big")


def properties(data, what):
    c = Cursor(data, 224, what + " property block")
    length = c.u32()
    start = c.pos
    for item in range(1, 42):
        count, size = PROPERTY_SHAPES[item]
        n = c.u16() if count is None else count
        for _ in range(n):
            c.take(c.u16() if size is None else size)
    if c.pos - start != length:
        raise Bad("%s: property block length %d, items 1 to 41 take %d" % (what, length, c.pos - start))
    return 234 + length


def directory(data, at, what):
    sections = {}
    c = Cursor(data, at, what + " directory")
    for kind in DIRECTORY_KINDS:
        c.take(3)
        offset = c.u32()
        s = Cursor(data, offset, "%s section %d" % (what, kind))
        s.take(4)
        count = s.u16()
        entries = []
        for _ in range(count):
            entries.append((s.u8(), s.u16(), s.u32()))
        sections[kind] = entries
    return sections


def parse_record(data, offset, kind, version, lengths, what):
    c = Cursor(data, offset, what)
    length = c.u32()
    rid = c.u16()
    refs = []
    if kind == KIND_SIZE:
        c.take(8)
    elif kind == KIND_PAPER:
        c.string()
        c.u8()
        refs = [c.u16(), c.u16(), c.u16()]
        c.take(4)
        if version >= V_ATTRIBUTE:
            c.u8()
            r4 = c.u16()
            if r4:
                refs.append(r4)
        if version >= V_PAPER_LAST:
            c.u16()
    elif kind in (KIND_SOURCE, KIND_MEDIA):
        c.string()
        refs = [c.u16()]
        c.u16()
        c.array(lambda: c.take(2))
        c.array(lambda: c.take(2))
        if version >= V_ATTRIBUTE:
            c.u8()
        if version >= V_SECOND_NAME:
            c.string()
    elif kind == KIND_FONT:
        c.string()
        c.string()
        for _ in range(2):
            n = c.u16()
            sizes = [c.u16() for _ in range(n)]
            c.take(sum(sizes))
        c.take(c.u16())
        c.take(c.u32())
        c.u16()
        if version >= V_SECOND_NAME:
            for _ in range(c.u16()):
                c.typed()
    elif kind == KIND_VALUE_MAP:
        c.take(2 + 2 + 1 + 2 + 1 + 2 + 2)
        c.array(c.string)
        c.array(c.typed)
    if lengths and c.pos - offset != length:
        raise Bad("%s: record length %d, its fields take %d" % (what, length, c.pos - offset))
    return rid, refs


def check_files(ddd_path, cdd_path, lengths=True):
    try:
        with open(ddd_path, "rb") as f:
            ddd = f.read()
        with open(cdd_path, "rb") as f:
            cdd = f.read()
    except OSError as e:
        return ["%s: %s" % (e.filename, e.strerror)]
    return check_bytes(ddd, cdd, lengths)


def check_bytes(ddd, cdd, lengths=True):
    try:
        main = data_area(ddd, ".ddd")
        companion = data_area(cdd, ".cdd")
        versions = {"ddd": header(main, ".ddd"), "cdd": header(companion, ".cdd")}
        datas = {"ddd": main, "cdd": companion}
        sections = directory(main, properties(main, ".ddd"), ".ddd")
        directory(companion, properties(companion, ".cdd"), ".cdd")
        size_ids = {rid for _, rid, _ in sections[KIND_SIZE]}
        for kind in DIRECTORY_KINDS:
            for n, (code, rid, offset) in enumerate(sections[kind], 1):
                key = "ddd" if code == LOCATION_MAIN else "cdd"
                what = ".%s record of kind %d, entry %d" % (key, kind, n)
                if offset >= len(datas[key]):
                    raise Bad("%s: offset %d past the data area" % (what, offset))
                own, refs = parse_record(datas[key], offset, kind, versions[key], lengths, what)
                if own != rid:
                    raise Bad("%s: entry ID %d, record ID %d" % (what, rid, own))
                for ref in refs:
                    if ref not in size_ids:
                        raise Bad("%s: size reference %d has no size record" % (what, ref))
    except Bad as e:
        return [str(e)]
    return []


def check(model, layout):
    return check_bytes(layout.file_bytes["ddd"], layout.file_bytes["cdd"], lengths=model.unread_fill is None)
