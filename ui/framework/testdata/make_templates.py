#!/usr/bin/env python3
"""Writes the dialog templates of the framework tests (DLGTEMPLATE layout,
as resource compilers write it): run in this folder after a change."""
import struct

WS_POPUP, WS_CHILD, WS_VISIBLE, WS_CAPTION, WS_TABSTOP = 0x80000000, 0x40000000, 0x10000000, 0x00C00000, 0x00010000
DS_SETFONT, DS_MODALFRAME = 0x40, 0x80
BUTTON, COMBOBOX = 0x0080, 0x0085
BS_DEFPUSHBUTTON, CBS_DROPDOWNLIST = 0x1, 0x3


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


def template(style, cx, cy, title, items):
    out = struct.pack("<IIHhhhh", style | DS_SETFONT, 0, len(items), 0, 0, cx, cy)
    out += b"\0\0" + b"\0\0" + text(title) + struct.pack("<H", 8) + text("MS Shell Dlg")
    for item_style, x, y, w, h, ident, atom, caption in items:
        out += b"\0" * (-len(out) % 4)
        out += struct.pack("<IIhhhhH", WS_CHILD | WS_VISIBLE | item_style, 0, x, y, w, h, ident)
        out += struct.pack("<HH", 0xFFFF, atom) + text(caption) + b"\0\0"
    return out


combo = (WS_TABSTOP | CBS_DROPDOWNLIST, 10, 10, 100, 60, 1001, COMBOBOX, "")
with open("page.dlg", "wb") as f:
    f.write(template(WS_CHILD, 150, 60, "", [combo]))
with open("dialog.dlg", "wb") as f:
    f.write(template(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 150, 80, "", [
        combo,
        (WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 50, 50, 14, 1, BUTTON, "OK"),
        (WS_TABSTOP, 70, 50, 50, 14, 2, BUTTON, "Cancel"),
    ]))
