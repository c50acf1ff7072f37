#!/usr/bin/env python3
"""Decodes special-pages summary items, one file each, written from the
record tables alone (not from the C++ reader).

For each file prints "file N" with the element count of the header, then one
line per record: its name and its fields as name=value in record order, then
"end OFFSET" with the offset of the end mark. A damaged item prints
"damaged REASON" instead of the end line.
"""
import struct
import sys

COVER = [("cover_options", "B"), ("paper_size", "H"), ("paper_color", "B"),
         ("paper_type", "B"), ("cover_printing", "B"), ("tray8", "B"),
         ("units", "B"), ("custom_length", "H"), ("custom_width", "H")]
INSERT = [("insert_options", "B"), ("paper_size", "H"), ("paper_color", "B"),
          ("paper_type", "B"), ("tray8", "B"), ("units", "B"),
          ("quantity", "H"), ("page", "H"), ("custom_length", "H"),
          ("custom_width", "H")]
EXCEPTION = [("paper_size", "H"), ("paper_color", "B"), ("paper_type", "B"),
             ("duplex", "B"), ("units", "B"), ("from_page", "H"),
             ("to_page", "H"), ("custom_length", "H"), ("custom_width", "H")]
RECORDS = {1: ("front", 14, COVER), 2: ("back", 14, COVER),
           3: ("insert", 17, INSERT), 4: ("exception", 16, EXCEPTION)}


def decode(data):
    lines = []
    if len(data) < 4:
        return ["damaged short"]
    lines.append("count %d" % struct.unpack_from("<i", data, 0)[0])
    pos = 4
    while pos < len(data):
        kind = data[pos]
        if kind == 0:
            lines.append("end %d" % pos)
            return lines
        if kind not in RECORDS:
            return lines + ["damaged type"]
        name, size, fields = RECORDS[kind]
        if pos + size > len(data) or data[pos + 1] != size:
            return lines + ["damaged length"]
        fmt = "<" + "".join(f for _, f in fields)
        values = struct.unpack_from(fmt, data, pos + 2)
        lines.append(name + " " + " ".join(
            "%s=%d" % (n, v) for (n, _), v in zip(fields, values)))
        pos += size
    return lines + ["damaged unterminated"]


def main():
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            data = f.read()
        print("file %s" % path)
        for line in decode(data):
            print(line)


if __name__ == "__main__":
    main()
