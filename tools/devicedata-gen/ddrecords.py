"""The records of the device-data sections: their bytes for a file of a
given format version, and their fields as a reader must give them."""
from ddformat import (KIND_FONT, KIND_MEDIA, KIND_PAPER, KIND_SIZE, KIND_SOURCE, KIND_VALUE_MAP, SETTING_BOOL,
                      SETTING_COORD, SETTING_STRING, V_ATTRIBUTE, V_PAPER_LAST, V_SECOND_NAME, INLINE_FORMATS,
                      array, decode_stored_string, string_bytes, string_field, string_list, u8, u16, u32)
import struct


class Record:
    """Framing: 32-bit record length (not read), 16-bit ID, the fields.
    `file` is "ddd" or "cdd": where the record's bytes lie."""

    kind = None

    def __init__(self, rid, file="ddd"):
        self.id = rid
        self.file = file

    def body(self, version):
        raise NotImplementedError

    def encode(self, version, length_fill=None):
        body = u16(self.id) + self.body(version)
        length = bytes([length_fill]) * 4 if length_fill is not None else u32(4 + len(body))
        return length + body

    def expected(self, version):
        raise NotImplementedError


def typed_expected(t):
    """A typed value as the reader holds it (size in memory, value)."""
    z = t.z()
    data = t.data()
    out = {"type": t.type_code, "size_in_file": z}
    if z == 0:
        out.update(size=0, empty=True)
    elif t.type_code == SETTING_BOOL:
        out.update(size=4, value=1 if data[0] else 0)
    elif t.type_code == SETTING_COORD:
        out.update(size=4, value=struct.unpack("<i", data[:4])[0])
    elif t.type_code == SETTING_STRING:
        s = decode_stored_string(data)
        out["string"] = s
        if s is not None and "resource" not in s:
            out["size"] = 2 * (len(s["text"]) + 1)
    else:
        out.update(size=z, hex=data.hex())
        if z > 8:
            out["fails"] = True
        elif t.type_code in INLINE_FORMATS and z == struct.calcsize(INLINE_FORMATS[t.type_code]):
            out["value"] = struct.unpack(INLINE_FORMATS[t.type_code], data)[0]
    return out


class SizeRecord(Record):
    kind = KIND_SIZE

    def __init__(self, rid, first, second, file="ddd"):
        super().__init__(rid, file)
        self.first = tuple(first)
        self.second = tuple(second)

    def body(self, version):
        return struct.pack("<4H", *self.first, *self.second)

    def expected(self, version):
        return {"id": self.id, "first": list(self.first), "second": list(self.second)}


class PaperRecord(Record):
    kind = KIND_PAPER

    def __init__(self, rid, name, code, refs, selector, kept7, range_mode, ref4, kept10, file="ddd"):
        super().__init__(rid, file)
        self.name = name
        self.code = code
        self.refs = list(refs)  # size references 1 to 3
        self.selector = selector
        self.kept7 = kept7
        self.range_mode = range_mode
        self.ref4 = ref4
        self.kept10 = kept10

    def body(self, version):
        out = string_field(self.name) + u8(self.code) + b"".join(u16(r) for r in self.refs)
        out += u16(self.selector) + u16(self.kept7)
        if version >= V_ATTRIBUTE:
            out += u8(self.range_mode) + u16(self.ref4)
        if version >= V_PAPER_LAST:
            out += u16(self.kept10)
        return out

    def size_refs(self, version):
        refs = list(self.refs)
        if version >= V_ATTRIBUTE and self.ref4 != 0:
            refs.append(self.ref4)
        return refs

    def expected(self, version):
        return {
            "id": self.id, "name": decode_stored_string(string_bytes(self.name)), "code": self.code,
            "size_ref_ids": list(self.refs) + [self.ref4 if version >= V_ATTRIBUTE else 0],
            "selector": self.selector, "kept7": self.kept7,
            "range_mode": self.range_mode if version >= V_ATTRIBUTE else None,
            "kept10": self.kept10 if version >= V_PAPER_LAST else None,
        }


class SourceRecord(Record):
    """Kinds 5 (paper sources) and 6 (second section: paper types)."""

    def __init__(self, kind, rid, name, size_ref, kept3, keys, values, attribute, second_name, file="ddd"):
        super().__init__(rid, file)
        self.kind = kind
        self.name = name
        self.size_ref = size_ref
        self.kept3 = kept3
        self.keys = list(keys)
        self.values = list(values)
        self.attribute = attribute
        self.second_name = second_name

    def body(self, version):
        out = string_field(self.name) + u16(self.size_ref) + u16(self.kept3)
        out += array([u16(k) for k in self.keys]) + array([u16(v) for v in self.values])
        if version >= V_ATTRIBUTE:
            out += u8(self.attribute)
        if version >= V_SECOND_NAME:
            out += string_field(self.second_name)
        return out

    def size_refs(self, version):
        return [self.size_ref]

    def expected(self, version):
        return {
            "id": self.id, "kind": self.kind, "name": decode_stored_string(string_bytes(self.name)),
            "size_ref_id": self.size_ref, "kept3": self.kept3, "keys": list(self.keys), "values": list(self.values),
            "attribute": self.attribute if version >= V_ATTRIBUTE else None,
            "second_name": decode_stored_string(string_bytes(self.second_name)) if version >= V_SECOND_NAME else None,
        }


class FontRecord(Record):
    kind = KIND_FONT

    def __init__(self, rid, name, second_name, aliases, second_names, skipped, metrics, kept7, typed, file="ddd",
                 font_data=None):
        super().__init__(rid, file)
        self.name = name
        self.second_name = second_name
        self.aliases = list(aliases)
        self.second_names = list(second_names)
        self.skipped = bytes(skipped)
        self.metrics = metrics
        self.font_data = metrics.encode() if font_data is None else bytes(font_data)
        self.kept7 = kept7
        self.typed = list(typed)

    def body(self, version):
        out = string_field(self.name) + string_field(self.second_name)
        out += string_list(self.aliases) + string_list(self.second_names)
        out += u16(len(self.skipped)) + self.skipped + u32(len(self.font_data)) + self.font_data + u16(self.kept7)
        if version >= V_SECOND_NAME:
            out += u16(len(self.typed)) + b"".join(t.encode() for t in self.typed)
        return out

    def size_refs(self, version):
        return []

    def expected(self, version):
        out = {
            "id": self.id, "name": decode_stored_string(string_bytes(self.name)),
            "second_name": decode_stored_string(string_bytes(self.second_name)),
            "aliases": [decode_stored_string(string_bytes(a)) for a in self.aliases],
            "second_names": [decode_stored_string(string_bytes(a)) for a in self.second_names],
            "font_data_size": len(self.font_data), "font_data": self.font_data.hex(), "kept7": self.kept7,
            "typed": [typed_expected(t) for t in self.typed] if version >= V_SECOND_NAME else None,
        }
        if self.metrics is not None:
            out["widths"] = {"%d" % c: self.metrics.width(c) for c in self.metrics.probe_codes()}
        if hasattr(self.metrics, "expected"):
            out["xl"] = self.metrics.expected()
        return out


class ValueMapRecord(Record):
    kind = KIND_VALUE_MAP

    def __init__(self, rid, kept1, kept2, type_code, size, kept5, kept6, kept7, strings, values, file="ddd"):
        super().__init__(rid, file)
        self.kept1 = kept1
        self.kept2 = kept2
        self.type_code = type_code
        self.size = size
        self.kept5 = kept5
        self.kept6 = kept6
        self.kept7 = kept7
        self.strings = list(strings)
        self.values = list(values)

    def body(self, version):
        out = u16(self.kept1) + u16(self.kept2) + u8(self.type_code) + u16(self.size) + u8(self.kept5)
        out += u16(self.kept6) + u16(self.kept7)
        out += array([string_field(s) for s in self.strings]) + array([t.encode() for t in self.values])
        return out

    def size_refs(self, version):
        return []

    def expected(self, version):
        values = [typed_expected(t) for t in self.values]
        pairs = []
        for k in range(0, len(values) - 1, 2):
            if "value" in values[k] and "value" in values[k + 1]:
                pairs.append([values[k]["value"], values[k + 1]["value"]])
        return {
            "id": self.id, "kept1": self.kept1, "kept2": self.kept2, "type_code": self.type_code,
            "size": 4 if self.type_code == 1 else self.size, "size_in_file": self.size, "kept5": self.kept5,
            "kept6": self.kept6, "kept7": self.kept7,
            "strings": [decode_stored_string(string_bytes(s)) for s in self.strings], "values": values,
            "pairs": pairs,
        }


RECORD_KINDS = (KIND_SIZE, KIND_PAPER, KIND_SOURCE, KIND_MEDIA, KIND_FONT, KIND_VALUE_MAP)
