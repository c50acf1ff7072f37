#!/usr/bin/python3
# Builds a printer's IEEE 1284 device ID with its status block from a model
# file and field values, written from the model-file format alone:
#   encode_status.py MODEL.xml "MDL text" GROUP/FIELD=VALUE ...
# A field of the top-level group is named by itself ("Memory=16"); a field of
# a nested group by the group's name, a slash and the field ("Option/HDD=1").
# Byte fields are big-endian; bit fields count from the most significant bit
# of the group's first byte.
import base64
import sys
import xml.etree.ElementTree as ET


def number(element, child):
    node = element.find(child)
    return int(node.text.strip()) if node is not None and node.text and node.text.strip() else 0


def layout(setting, base_bit, groups, group_name):
    """Fills groups[group_name][field] = (first bit, width in bits)."""
    fields = groups.setdefault(group_name, {})
    for data in setting.findall("data"):
        name = data.find("name")
        if name is None:
            continue
        offset, size, unit = number(data, "offset"), number(data, "size"), number(data, "unit")
        if unit == 8:
            first, width = base_bit + offset * 8, size * 8
        else:
            first, width = base_bit + offset, size * unit
        fields[name.text] = (first, width)
        nested = data.find("ParseSetting")
        if nested is not None:
            layout(nested, first, groups, name.text)


def main():
    model, mdl, assignments = sys.argv[1], sys.argv[2], sys.argv[3:]
    sts = ET.parse(model).getroot().find("STS").find("ParseSetting")
    groups = {}
    layout(sts, 0, groups, "STS")
    bits = {}
    end = 0
    for fields in groups.values():
        for first, width in fields.values():
            end = max(end, first + width)
    for text in assignments:
        name, value = text.split("=")
        group, field = name.split("/") if "/" in name else ("STS", name)
        first, width = groups[group][field]
        value = int(value) & ((1 << width) - 1)
        for i in range(width):
            bits[first + i] = (value >> (width - 1 - i)) & 1
    block = bytearray((end + 7) // 8)
    for bit, on in bits.items():
        if on:
            block[bit // 8] |= 0x80 >> (bit % 8)
    print("MFG:Vel;MDL:%s;CMD:PJL,PCLXL;STS:%s;" % (mdl, base64.b64encode(bytes(block)).decode()), end="")


main()
