"""Byte encodings of the device-data files (.ddd and its companion .cdd).

Everything here is little-endian except the format version of the header,
which the format stores big-endian. Offsets inside a file count from the
start of its data area (the body of its data chunk, or the whole file when
it carries no chunk tag).
"""
import struct

# Texts are 8-bit in the system's ANSI code page; the emulated machine's
# default is 1252.
CODE_PAGE = 1252
ENCODING = "cp1252"

CHUNK_TAG = b"NDDD"
CHUNK_HEADER = 16
HEADER_TITLE = 64
HEADER_VERSION_TEXT = 24
HEADER_MODEL = 64
PROPERTY_BLOCK = 224
DIRECTORY_ENTRY = 7
SECTION_ENTRY = 7
LOCATION_MAIN = 2
LOCATION_COMPANION = 1

# The record kinds of the section directory, in the order of its entries.
DIRECTORY_KINDS = (3, 4, 5, 6, 17, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25)

KIND_SOURCE = 5
KIND_MEDIA = 6
KIND_PAPER = 10
KIND_FONT = 11
KIND_SIZE = 17
KIND_VALUE_MAP = 22

# Format versions from which the optional record fields are present.
V_ATTRIBUTE = 0x200  # source attribute byte; paper range mode and fourth size
V_SECOND_NAME = 0x400  # source second string; font typed values
V_PAPER_LAST = 0x500  # last 16-bit value of a paper record

# Property items: (element count, element size); None where the value comes
# from the data (a 16-bit count before the elements, a 16-bit byte size
# before each element).
PROPERTY_SHAPES = {}
for _items, _shape in (
    ((0, 2, 6, 8, 9, 11, 12, 15, 26), (1, 4)),
    ((1, 4, 10, 16, 24, 25, 40, 41), (1, 2)),
    ((5, 7, 23), (1, 1)),
    ((13, 17, 18, 19, 20, 21, 22, 29, 30, 31, 32, 33, 37, 38), (1, None)),
    ((3, 27, 34), (None, 2)),
    ((14,), (None, 1)),
    ((39,), (None, 4)),
    ((28, 35, 36), (None, None)),
):
    for _item in _items:
        PROPERTY_SHAPES[_item] = _shape
assert sorted(PROPERTY_SHAPES) == list(range(42))

SETTING_BOOL = 1
SETTING_INT16 = 2
SETTING_UINT16 = 3
SETTING_INT32 = 4
SETTING_UINT32 = 5
SETTING_STRING = 6
SETTING_BYTE = 8
SETTING_BLOCK = 9
SETTING_COORD = 10
INLINE_FORMATS = {SETTING_INT16: "<h", SETTING_UINT16: "<H", SETTING_INT32: "<i", SETTING_UINT32: "<I",
                  SETTING_BYTE: "<B"}


def u8(v):
    return struct.pack("<B", v)


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v)


def i32(v):
    return struct.pack("<i", v)


# ---- The text byte transform --------------------------------------------
# Each byte of a stored text, its terminator included, is rotated left by
# three bits and then XOR-ed with 0xA7. The zero byte becomes 0xA7, so a
# stored text never ends in zero (a resource reference always does). The
# transform is not its own inverse: a reader that applies it instead of
# undoing it reads garbage.
TRANSFORM_XOR = 0xA7


def transform_byte(b):
    return (((b << 3) | (b >> 5)) & 0xFF) ^ TRANSFORM_XOR


def untransform_byte(s):
    x = s ^ TRANSFORM_XOR
    return ((x >> 3) | (x << 5)) & 0xFF


def transform(data):
    return bytes(transform_byte(b) for b in data)


def untransform(data):
    return bytes(untransform_byte(b) for b in data)


def decode_text(data):
    """8-bit text as the system converts it: bytes that code page 1252
    leaves undefined become the code points of the same value."""
    out = []
    for b in data:
        try:
            out.append(bytes([b]).decode(ENCODING))
        except UnicodeDecodeError:
            out.append(chr(b))
    return "".join(out)


def encode_text(text):
    """The 8-bit bytes of a text in the module code page (no terminator)."""
    return text.encode(ENCODING)


# ---- Strings ----------------------------------------------------------------


class Text:
    """A string stored as text: the transformed bytes and terminator."""

    def __init__(self, text):
        self.text = text

    def stored(self):
        return transform(encode_text(self.text) + b"\0")


class ResourceRef:
    """A string stored as a reference into a resource library. Before the
    selector and ID it carries a fallback text in the text form, so that a
    reader that cannot load the library reads the fallback."""

    def __init__(self, selector, string_id, fallback=""):
        self.selector = selector
        self.string_id = string_id
        self.fallback = fallback

    def stored(self):
        return transform(encode_text(self.fallback) + b"\0") + u16(self.selector) + u16(self.string_id) + b"\0"


class RawString:
    """Stored bytes as given (edge cases: short references, ID 0, ...)."""

    def __init__(self, data):
        self.data = bytes(data)

    def stored(self):
        return self.data


def string_bytes(s):
    """The n stored bytes of a string value (None: no string)."""
    return b"" if s is None else s.stored()


def string_field(s):
    data = string_bytes(s)
    if len(data) > 0xFFFF:
        raise ValueError("string longer than 65535 bytes")
    return u16(len(data)) + data


def decode_stored_string(data):
    """How a reader sees n stored bytes: a reference (selector and ID not 0,
    n >= 6, last byte 0) or text; and the text any reader falls back to (the
    bytes undone up to the first zero byte, or all of them)."""
    if not data:
        return None
    plain = untransform(data)
    cut = plain.find(b"\0")
    as_text = decode_text(plain if cut < 0 else plain[:cut])
    out = {"length": len(data), "text": as_text, "terminated": cut >= 0}
    if len(data) >= 6 and data[-1] == 0:
        selector, string_id = struct.unpack_from("<HH", data, len(data) - 5)
        if selector != 0 and string_id != 0:
            out = {"length": len(data), "resource": {"selector": selector, "id": string_id}, "text": as_text,
                   "terminated": cut >= 0}
    return out


# ---- Typed values -----------------------------------------------------------


class Typed:
    """A typed value: type, 16-bit size z, data. `size` overrides z (a
    boolean or type-10 value keeps its 1 or 4 data bytes whatever z says)."""

    def __init__(self, type_code, value, size=None):
        self.type_code = type_code
        self.value = value
        self.size = size

    def data(self):
        t, v = self.type_code, self.value
        if t == SETTING_BOOL:
            return u8(1 if v else 0) if isinstance(v, bool) else u8(v)
        if t == SETTING_COORD:
            return i32(v)
        if t == SETTING_STRING:
            return string_bytes(v)
        if isinstance(v, (bytes, bytearray)):
            return bytes(v)
        return struct.pack(INLINE_FORMATS[t], v)

    def z(self):
        return len(self.data()) if self.size is None else self.size

    def encode(self):
        z = self.z()
        if z == 0:
            return u8(self.type_code) + u16(0)
        return u8(self.type_code) + u16(z) + self.data()


def array(elements):
    """An array: 32-bit length of the rest, 16-bit count, the elements."""
    if len(elements) > 0xFFFF:
        raise ValueError("array of more than 65535 elements")
    body = u16(len(elements)) + b"".join(elements)
    return u32(len(body)) + body


def string_list(strings):
    """The name lists of device-font records: count, the lengths, the bytes."""
    stored = [string_bytes(s) for s in strings]
    return u16(len(stored)) + b"".join(u16(len(d)) for d in stored) + b"".join(stored)


# ---- Header, property block, directory, container ------------------------


def fixed_text(data, width):
    if len(data) > width:
        raise ValueError("text does not fit its %d-byte field" % width)
    return data + b"\0" * (width - len(data))


def property_item(item, value):
    """One property item. Fixed items take an int; items with a data size
    take the element's bytes; list items take a list of those."""
    count, size = PROPERTY_SHAPES[item]
    if count is None:
        elements = value
        out = [u16(len(elements))]
    else:
        elements = [value]
        out = []
    for element in elements:
        if size is None:
            if len(element) > 0xFFFF:
                raise ValueError("property element longer than 65535 bytes")
            out += [u16(len(element)), bytes(element)]
        else:
            out.append(int(element).to_bytes(size, "little"))
    return b"".join(out)


def chunk(chunk_type, body, tag=CHUNK_TAG, fill4=b"\0\0\0\0", fill2=b"\0\0", size=None):
    size = CHUNK_HEADER + len(body) if size is None else size
    return tag + fill4 + u32(size) + u16(chunk_type) + fill2 + body
