"""What a reader of a written pair must answer: the JSON dump."""
from ddformat import (CODE_PAGE, DIRECTORY_KINDS, KIND_FONT, KIND_SIZE, KIND_VALUE_MAP, LOCATION_MAIN,
                      PROPERTY_SHAPES, TRANSFORM_XOR, decode_stored_string, decode_text)

RESULT_OK, RESULT_FAILED, RESULT_NOT_FOUND = 0, 1, 2


def field_text(raw):
    """A fixed text field read up to its zero byte; None when unterminated."""
    cut = raw.find(b"\0")
    return None if cut < 0 else decode_text(raw[:cut])


def parse_version_text(raw):
    """major, minor, build, or None for an invalid text: skip through the
    first ':', digits, one character, digits, one character, digits."""
    cut = raw.find(b"\0")
    text = raw if cut < 0 else raw[:cut]
    colon = text.find(b":")
    if colon < 0:
        return None
    pos = colon + 1

    def digits(pos):
        value = 0
        while pos < len(text) and 0x30 <= text[pos] <= 0x39:
            value = value * 10 + text[pos] - 0x30
            pos += 1
        return value, pos

    major, pos = digits(pos)
    if pos >= len(text):
        return None
    minor, pos = digits(pos + 1)
    pos += 1
    if pos >= len(text):
        return None
    build, pos = digits(pos)
    if major > 255 or minor > 255 or build > 65535:
        return None
    return {"major": major, "minor": minor, "build": build}


def header_expected(f, data):
    title = field_text(data[0:64])
    version = parse_version_text(data[64:88])
    fv = int.from_bytes(data[92:96], "big")
    return {"title": title, "version_text": decode_text(data[64:88].split(b"\0")[0]), "version": version,
            "format_version": fv, "model_name": field_text(data[96:160])}


def properties_expected(f, layout_key, layout):
    items = [{"item": 0, "count": 1, "element_size": 4, "elements": [layout.property_length[layout_key]]}]
    for i in range(1, 42):
        count, size = PROPERTY_SHAPES[i]
        value = f.properties[i]
        elements = value if count is None else [value]
        out = []
        for e in elements:
            if size is None:
                out.append({"hex": bytes(e).hex(), "size": len(e), "string": decode_stored_string(bytes(e))})
            else:
                out.append(int(e))
        items.append({"item": i, "count_in_data": count is None, "size_in_data": size is None,
                      "element_size": size, "count": len(elements), "elements": out})
    return items


def find_by_id(model, kind, rid):
    for e in model.sections[kind]:
        if (e.record.id if e.rid is None else e.rid) == rid:
            return e
    return None


def entry_file(model, e):
    code = e.code if e.code is not None else model.file(e.record.file).location_code
    return ("ddd" if code == LOCATION_MAIN else "cdd"), code


def reader_data_size(model, layout, key):
    """The data area a reader gets: a file without the chunk tag is read
    whole, however it was cut."""
    f = model.file(key)
    return len(layout.file_bytes[key]) if not f.container.chunked else len(layout.data[key])


def record_failure(model, layout, kind, e, key, version, rec):
    """The result a reader gives for an entry when it cannot give the record."""
    r = e.record
    size = reader_data_size(model, layout, key)
    if kind in model.unreadable_sections:
        return RESULT_NOT_FOUND
    offset = layout.record_offset[id(r)] if e.offset is None else e.offset
    if offset >= size:
        return RESULT_NOT_FOUND
    if offset + layout.record_length[id(r)] > size:
        return RESULT_FAILED
    if getattr(r, "fails", None):
        return r.fails
    typed = (rec.get("typed") or []) if kind == KIND_FONT else rec["values"] if kind == KIND_VALUE_MAP else []
    if any(t.get("fails") for t in typed):
        return RESULT_FAILED
    if kind == KIND_FONT and max(len(r.aliases), len(r.second_names)) > 8191:
        return RESULT_FAILED
    for ref in (r.size_refs(version) if kind != KIND_SIZE else []):
        s = find_by_id(model, KIND_SIZE, ref)
        if s is None:
            return RESULT_NOT_FOUND
        skey, _ = entry_file(model, s)
        failed = record_failure(model, layout, KIND_SIZE, s, skey, model.file(skey).read_version(), {})
        if failed:
            return failed
    return RESULT_OK


def record_expected(model, layout, kind, e):
    key, code = entry_file(model, e)
    r = e.record
    version = model.file(key).read_version()
    out = {"entry_id": r.id if e.rid is None else e.rid, "location": code, "file": key,
           "offset": layout.record_offset.get(id(r)) if e.offset is None else e.offset}
    rec = r.expected(version)
    out["result"] = record_failure(model, layout, kind, e, key, version, rec)
    if out["result"] != RESULT_OK:
        return out
    pairs = []
    for ref in (r.size_refs(version) if kind != KIND_SIZE else []):
        s = find_by_id(model, KIND_SIZE, ref)
        pairs.append([list(s.record.first), list(s.record.second)])
    if hasattr(r, "refs"):
        while len(pairs) < 4:
            pairs.append([[0, 0], [0, 0]])
        rec["size_pairs"] = pairs
    elif hasattr(r, "size_ref"):
        rec["min"], rec["max"] = pairs[0]
    out["record"] = rec
    return out


def substitution_expected(model, records):
    """The font substitution list built from the device-font section: the
    walk by entry number stops at the first "not found"; any other failure,
    or a font without a name, fails the build (None)."""
    pairs = []
    for r in records:
        if r["result"] == RESULT_NOT_FOUND:
            break
        if r["result"] != RESULT_OK or r["record"]["name"] is None:
            return None
        rec = r["record"]
        for alias in rec["aliases"]:
            pairs.append({"alias": alias, "font": rec["name"]})
    return pairs


def expected(model, layout, name):
    out = {
        "code_page": CODE_PAGE,
        "text_transform": {"stored": "rotate the byte left by 3 bits, then XOR 0x%02X" % TRANSFORM_XOR,
                           "read": "XOR 0x%02X, then rotate right by 3 bits" % TRANSFORM_XOR},
        "files": {}, "headers": {}, "properties": {}, "sections": {}, "records": {},
    }
    for key in ("ddd", "cdd"):
        f = model.file(key)
        out["files"][key] = {"name": "%s.%s" % (name, key), "size": len(layout.file_bytes[key]),
                             "chunked": f.container.chunked, "data_offset": layout.data_offset[key],
                             "data_size": len(layout.data[key]), "format_version": f.read_version()}
        h = header_expected(f, layout.data[key])
        h["file_name"] = "%s.cdd" % name
        out["headers"][key] = h
        out["properties"][key] = properties_expected(f, key, layout)
    for kind in DIRECTORY_KINDS:
        out["sections"]["%d" % kind] = {"offset": layout.section_offset["ddd"][kind],
                                        "count": len(model.sections[kind])}
        out["records"]["%d" % kind] = [dict(number=n + 1, **record_expected(model, layout, kind, e))
                                       for n, e in enumerate(model.sections[kind])]
    if model.no_companion:
        out["files"]["cdd"] = out["headers"]["cdd"] = out["properties"]["cdd"] = None
    out["value_map_count"] = 0 if KIND_VALUE_MAP in model.unreadable_sections else len(
        model.sections[KIND_VALUE_MAP])
    out["font_substitution"] = substitution_expected(model, out["records"]["%d" % KIND_FONT])
    out["open"] = model.open_result
    return out
