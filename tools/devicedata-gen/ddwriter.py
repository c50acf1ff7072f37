"""Lays out a device-data pair and writes its bytes.

A data area is: header (224 bytes), property block (item 0 and items 1 to
41), six unread bytes, the section directory, one section per directory
kind, then the record bodies. The companion has the same frame with empty
sections: only the main file's sections are read.
"""
from ddformat import (DIRECTORY_KINDS, ENCODING, HEADER_MODEL, HEADER_TITLE, HEADER_VERSION_TEXT, LOCATION_MAIN,
                      chunk, fixed_text, property_item, u8, u16, u32)
import struct


class Entry:
    """A section entry: the record it names; `rid` and `code` override the
    record's ID and the location code of the file holding it."""

    def __init__(self, record, rid=None, code=None, offset=None):
        self.record = record
        self.rid = rid
        self.code = code
        self.offset = offset


class Container:
    """How a data area is wrapped: None chunks = no tag, the whole file is
    the data area. Otherwise chunks before the data chunk (type, body), the
    data chunk's type, chunks after it."""

    def __init__(self, before=(), data_type=0, after=(), chunked=True):
        self.before = list(before)
        self.data_type = data_type
        self.after = list(after)
        self.chunked = chunked


class DataFile:
    def __init__(self, name, title, version_text, format_version, model_name, properties, container,
                 location_code=LOCATION_MAIN):
        self.name = name
        self.title = title
        self.version_text = version_text
        self.format_version = format_version
        self.model_name = model_name
        self.properties = dict(properties)
        self.container = container
        self.location_code = location_code
        self.swap_version = False

    def read_version(self):
        """The format version a reader takes from the header (big-endian),
        which decides the optional fields of the records in this file."""
        if self.swap_version:
            return int.from_bytes(self.format_version.to_bytes(4, "little"), "big")
        return self.format_version


class Model:
    def __init__(self, main, companion):
        self.main = main
        self.companion = companion
        self.sections = {kind: [] for kind in DIRECTORY_KINDS}
        self.orphans = []  # records written into their file that no entry names
        self.unread_fill = None  # byte for every field the reader skips
        # Deliberate damage once laid out: fn(file key, bytearray, layout) on a
        # data area, or on a whole file.
        self.data_patches = []
        self.file_patches = []
        self.malformed = False
        self.open_result = "ok"
        self.unreadable_sections = set()  # kinds whose section a reader cannot find
        self.no_companion = False

    def file(self, key):
        return self.main if key == "ddd" else self.companion

    def records(self):
        """Every record once: in section order, then the orphans."""
        seen = {}
        for kind in DIRECTORY_KINDS:
            for e in self.sections[kind]:
                seen.setdefault(id(e.record), e.record)
        for r in self.orphans:
            seen.setdefault(id(r), r)
        return list(seen.values())


def text_field(text, width):
    data = text if isinstance(text, (bytes, bytearray)) else text.encode(ENCODING) + b"\0"
    return fixed_text(bytes(data), width)


def header_bytes(f, fill):
    out = text_field(f.title, HEADER_TITLE) + text_field(f.version_text, HEADER_VERSION_TEXT)
    out += bytes([fill or 0]) * 4
    out += struct.pack("<I" if f.swap_version else ">I", f.format_version)
    out += text_field(f.model_name, HEADER_MODEL) + bytes([fill or 0]) * 64
    assert len(out) == 224
    return out


def property_block(f):
    items = b"".join(property_item(i, f.properties[i]) for i in range(1, 42))
    return u32(len(items)) + items


def wrap(f, data, fill):
    c = f.container
    if not c.chunked:
        return data, 0
    out = bytearray()
    fill4 = bytes([fill]) * 4 if fill is not None else b"\0" * 4
    fill2 = bytes([fill]) * 2 if fill is not None else b"\0" * 2
    later_tag = bytes([fill]) * 4 if fill is not None else b"NDDD"
    chunks = [(t, b) for t, b in c.before] + [(c.data_type, None)] + [(t, b) for t, b in c.after]
    data_offset = None
    for i, (t, body) in enumerate(chunks):
        tag = b"NDDD" if i == 0 else later_tag
        if body is None:
            data_offset = len(out) + 16
            body = data
        out += chunk(t, body, tag=tag, fill4=fill4, fill2=fill2)
    return bytes(out), data_offset


class Layout:
    """Where everything went: per file its data-area bytes, the offset of the
    data area in the file, and offsets of sections and records."""

    def __init__(self):
        self.data = {}
        self.file_bytes = {}
        self.data_offset = {}
        self.section_offset = {}
        self.record_offset = {}  # id(record) -> offset in its file's data area
        self.record_length = {}
        self.property_length = {}


def frame_size(f):
    return 224 + len(property_block(f)) + 6 + 7 * len(DIRECTORY_KINDS)


def build(model):
    fill = model.unread_fill
    layout = Layout()
    records = model.records()
    for key in ("ddd", "cdd"):
        f = model.file(key)
        counts = {k: (len(model.sections[k]) if key == "ddd" else 0) for k in DIRECTORY_KINDS}
        at = frame_size(f)
        sections = {}
        for kind in DIRECTORY_KINDS:
            sections[kind] = at
            at += 6 + 7 * counts[kind]
        encoded = []
        for r in records:
            if r.file != key:
                continue
            data = r.encode(f.read_version(), fill)
            layout.record_offset[id(r)] = at
            layout.record_length[id(r)] = len(data)
            encoded.append(data)
            at += len(data)
        layout.section_offset[key] = sections
        layout.property_length[key] = len(property_block(f)) - 4
        layout.data[key] = (f, sections, counts, encoded)
    for key in ("ddd", "cdd"):
        f, sections, counts, encoded = layout.data[key]
        props = property_block(f)
        out = bytearray(header_bytes(f, fill) + props)
        out += bytes([fill or 0]) * 6
        for kind in DIRECTORY_KINDS:
            out += bytes([fill or 0]) * 3 + u32(sections[kind])
        for kind in DIRECTORY_KINDS:
            assert len(out) == sections[kind]
            out += bytes([fill or 0]) * 4 + u16(counts[kind])
            if key != "ddd":
                continue
            for e in model.sections[kind]:
                r = e.record
                code = e.code if e.code is not None else model.file(r.file).location_code
                offset = e.offset if e.offset is not None else layout.record_offset[id(r)]
                out += u8(code) + u16(r.id if e.rid is None else e.rid) + u32(offset)
        for data in encoded:
            out += data
        for patch in model.data_patches:
            patch(key, out, layout)
        data = bytes(out)
        file_bytes, data_offset = wrap(f, data, fill)
        file_bytes = bytearray(file_bytes)
        for patch in model.file_patches:
            patch(key, file_bytes, layout)
        file_bytes = bytes(file_bytes)
        layout.data[key] = data
        layout.file_bytes[key] = file_bytes
        layout.data_offset[key] = data_offset
    return layout
