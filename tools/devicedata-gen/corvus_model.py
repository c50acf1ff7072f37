"""The device data of the VEL Corvus C40 sample model.

Sizes are in 0.1 mm. Paper-size records carry the form's paper ID (9 A4,
1 Letter, 8 A3, 5 Legal, 7 Executive, 20 the No. 10 envelope, 11 A5, 13
B5, 262 the custom size) and the device's paper code, which the RQTM module
sends in its page headers (the PCL XL module sends PCL XL's MediaSize of the
paper ID); paper sources 1 to 3 are the trays by the DEVMODE's codes
(1 tray 1, 3 tray 2, 2 tray 3) and 4 the bypass; paper types follow the MediaType options of corvus.dxd.
Names that the string library velcorvusstr holds are resource references
(selector 1) to its string IDs, with the name as their fallback text.
"""
import struct

from ddformat import (KIND_FONT, KIND_MEDIA, KIND_PAPER, KIND_SIZE, KIND_SOURCE, KIND_VALUE_MAP, LOCATION_COMPANION,
                      SETTING_BLOCK, SETTING_BOOL, SETTING_COORD, SETTING_STRING, SETTING_UINT16, ResourceRef, Text,
                      Typed)
from ddmetrics import Metrics
from ddrecords import FontRecord, PaperRecord, SizeRecord, SourceRecord, ValueMapRecord
from ddxlfont import XlFace
from ddwriter import Container, DataFile, Entry, Model

MODEL_NAME = "VEL Corvus C40"
FONT_SANS = 101
FONT_MONO = 102
# Printer-resident fonts of the PCL XL module: record IDs and font IDs.
FONT_COURIER, FONT_HELVETICA, FONT_TIMES, FONT_GOTHIC = 111, 112, 113, 114
FONT_COURIER_BOLD, FONT_COURIER_ITALIC, FONT_COURIER_BOLD_ITALIC = 115, 116, 117
FONT_HELVETICA_BOLD, FONT_HELVETICA_ITALIC, FONT_HELVETICA_BOLD_ITALIC = 118, 119, 120
FONT_TIMES_BOLD, FONT_TIMES_ITALIC, FONT_TIMES_BOLD_ITALIC = 121, 122, 123
PAPER_A4, PAPER_LETTER, PAPER_A3, PAPER_CUSTOM = 9, 1, 8, 262
PAPER_LEGAL, PAPER_EXECUTIVE, PAPER_ENV10 = 5, 7, 20
PAPER_A5, PAPER_B5 = 11, 13


def text_element(text):
    """A property element holding a string."""
    return Text(text).stored()


def properties():
    """Items 1 to 41 (item 0, the block length, is written with them)."""
    p = {
        1: 4001,  # model ID of the description
        2: 0x00010005,
        3: [600, 1200],  # resolutions
        4: 0x0102,
        5: 1,
        6: 0x00020000,
        7: 3,
        8: 0x03040506,
        9: 0,
        10: PAPER_A4,  # paper-size record of fax pages
        11: 0x11111111,
        12: 0x7FFFFFFF,
        13: text_element("Corvus C40"),
        14: [1, 2, 3, 4],
        15: 0xFFFFFFFF,
        16: 0xFFFF,
        17: text_element("RQTM"),
        18: b"",
        19: bytes([0x01, 0x02, 0x03]),
        20: text_element("A4"),
        21: b"",
        22: text_element("Corvus"),
        23: 0xFF,
        24: 0,
        25: 0x2525,
        26: 0x26262626,
        27: [FONT_SANS, FONT_MONO],  # device fonts of the fax cover styles
        28: [text_element("corvus_faxcover.bin")],  # fax cover form, in the driver folder
        29: text_element("29"),
        30: b"",
        31: bytes(range(8)),
        32: text_element("Tray 1"),
        33: b"",
        34: [],  # an item with no elements: only its count
        35: [text_element("velcorvusstr.dll"), text_element("velcorvuslay.dll")],  # resource libraries
        36: [text_element("corvus.dxd"), b"", bytes([0xA5, 0x5A])],
        37: text_element("Corvus C40 device data"),
        38: b"",
        39: [0x00000500, 0xDEADBEEF],
        40: 0x4040,
        41: 0x4141,
    }
    return p


def sans_metrics():
    # Proportional widths in 1/1000 em for 0x20 to 0x7E.
    widths = []
    for c in range(0x20, 0x7F):
        ch = chr(c)
        if ch == " ":
            w = 278
        elif ch.isdigit():
            w = 556
        elif ch.isupper():
            w = 722 if ch in "CDGHNOQRU" else (833 if ch in "MW" else 667)
        elif ch.islower():
            w = 222 if ch in "ijl" else (833 if ch == "m" else 556)
        else:
            w = 333
        widths.append(w)
    return Metrics(
        0x20, 0x7E, widths,
        # Latin-1 upper half; 0x8141 has no width in the range (0x8000 and
        # above means none) and is found in the segment table.
        ranges=[(0xA0, 0xFF, 556), (0x8141, 0x8141, 0xFFFF)],
        segments=[(0x8140, 0x8143, [1000, 500, 1000, 0x8000])],
        # Pairs win over the ranges; a pair of 0x8000 or more falls through.
        pairs=[(0x80, 556), (0xA9, 737), (0xAE, 0x8000), (0x99, 1000), (0xD7, 584)],
    )


def mono_metrics():
    return Metrics(0x20, 0x7E, [600] * 0x5F, extended=False)


def helvetica_widths():
    # The published Helvetica widths of 0x20 to 0x7E in code page 1252
    # (0x27 the straight quote, 0x60 the grave accent); the oblique face
    # has the same.
    return [
        278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  # space to /
        556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  # 0 to ?
        1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  # @ to O
        667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  # P to _
        333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  # ` to o
        556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,  # p to ~
    ]


def helvetica_bold_widths():
    # Helvetica Bold's, which the bold oblique face shares.
    return [
        278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,  # space to /
        556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,  # 0 to ?
        975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,  # @ to O
        667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,  # P to _
        333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,  # ` to o
        611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,  # p to ~
    ]


def times_widths():
    # The published Times Roman widths of 0x20 to 0x7E in code page 1252.
    return [
        250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,  # space to /
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,  # 0 to ?
        921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,  # @ to O
        556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,  # P to _
        333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,  # ` to o
        500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,  # p to ~
    ]


def times_bold_widths():
    return [
        250, 333, 555, 500, 500, 1000, 833, 278, 333, 333, 500, 570, 250, 333, 250, 278,  # space to /
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500,  # 0 to ?
        930, 722, 667, 722, 722, 667, 611, 778, 778, 389, 500, 778, 667, 944, 722, 778,  # @ to O
        611, 778, 722, 556, 667, 722, 722, 1000, 722, 722, 667, 333, 278, 333, 581, 500,  # P to _
        333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556, 278, 833, 556, 500,  # ` to o
        556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 520,  # p to ~
    ]


def times_italic_widths():
    return [
        250, 333, 420, 500, 500, 833, 778, 214, 333, 333, 500, 675, 250, 333, 250, 278,  # space to /
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 675, 675, 675, 500,  # 0 to ?
        920, 611, 611, 667, 722, 611, 611, 722, 722, 333, 444, 667, 556, 833, 667, 722,  # @ to O
        611, 722, 611, 500, 556, 722, 611, 833, 611, 556, 556, 389, 278, 389, 422, 500,  # P to _
        333, 500, 500, 444, 500, 444, 278, 500, 500, 278, 278, 444, 278, 722, 500, 500,  # ` to o
        500, 500, 389, 389, 278, 500, 444, 667, 444, 444, 389, 400, 275, 400, 541,  # p to ~
    ]


def times_bold_italic_widths():
    return [
        250, 389, 555, 500, 500, 833, 778, 278, 333, 333, 500, 570, 250, 333, 250, 278,  # space to /
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500,  # 0 to ?
        832, 667, 667, 667, 722, 667, 667, 722, 778, 389, 500, 667, 611, 889, 722, 722,  # @ to O
        611, 722, 667, 556, 611, 722, 667, 889, 667, 611, 611, 333, 278, 333, 570, 500,  # P to _
        333, 500, 500, 444, 500, 444, 333, 500, 556, 278, 278, 500, 278, 778, 556, 500,  # ` to o
        500, 500, 389, 389, 278, 556, 444, 667, 500, 444, 389, 348, 220, 348, 570,  # p to ~
    ]


def resident_fonts():
    """The printer's resident fonts (kind 11, font data for the PCL XL module).
    Pitch and family: family in the high nibble (FF_MODERN 0x30, FF_SWISS 0x20,
    FF_ROMAN 0x10), low nibble 0 for fixed pitch, 1 for proportional.

    Courier, Helvetica and Times come in four faces each: the regular face
    first, then bold (weight 700), italic (or oblique) and bold italic, each
    record named as the module's name table knows it and carrying the
    16-byte name a PCL XL interpreter knows the face by. A family's faces
    share its second name, so only the regular face is reported to the
    engine; the others are chosen by weight and slant. Font IDs: the
    regular face's, plus 0x100 bold, 0x200 italic, 0x300 bold italic."""
    # Offsets 8 and 14 to 18 of the metric block: lowest ppem, cap height,
    # x height, strike-out reference; 34 the underscore size.
    block = bytearray(52)
    struct.pack_into("<hhhh", block, 8, 6, 0, 0, 0)
    struct.pack_into("<hhh", block, 14, 700, 500, 520)
    struct.pack_into("<h", block, 34, 50)
    block = bytes(block)

    def record(rid, name, family, aliases, pcl_name, font_id, **face):
        return FontRecord(rid, Text(name), Text(family), [Text(a) for a in aliases], [], b"",
                          XlFace(name.encode("latin-1"), family.encode("latin-1"), font_id, 0, metric_block=block,
                                 **face),
                          0, [Typed(SETTING_STRING, Text(pcl_name)), Typed(SETTING_UINT16, 590)])

    courier = dict(pitch_family=0x30, first=0x20, last=0xFF, widths=[600] * 0xE0, ascender=833, descender=300,
                   average=600, maximum=600, default_char=0)
    helvetica = dict(pitch_family=0x21, first=0x20, last=0x7E, ascender=905, descender=212)
    times = dict(pitch_family=0x11, first=0x20, last=0x7E, ascender=891, descender=216)
    return [
        record(FONT_COURIER, "Courier", "Courier", ["Courier New"], "Courier         ", 0x3, weight=400, **courier),
        record(FONT_COURIER_BOLD, "Courier Bd", "Courier", [], "Courier       Bd", 0x103, weight=700, **courier),
        record(FONT_COURIER_ITALIC, "Courier It", "Courier", [], "Courier       It", 0x203, weight=400, italic=1,
               **courier),
        record(FONT_COURIER_BOLD_ITALIC, "Courier Bd It", "Courier", [], "Courier     BdIt", 0x303, weight=700,
               italic=1, **courier),
        record(FONT_HELVETICA, "Helvetica", "Helvetica", ["Arial"], "Helvetica       ", 0x4, weight=400,
               widths=helvetica_widths(), maximum=1015, kerning=[(0x41, 0x56, -70), (0x54, 0x6F, -80)], **helvetica),
        record(FONT_HELVETICA_BOLD, "Helvetica Bd", "Helvetica", [], "Helvetica     Bd", 0x104, weight=700,
               widths=helvetica_bold_widths(), maximum=975, **helvetica),
        record(FONT_HELVETICA_ITALIC, "Helvetica Obl", "Helvetica", [], "Helvetica     Ob", 0x204, weight=400,
               italic=1, widths=helvetica_widths(), maximum=1015, **helvetica),
        record(FONT_HELVETICA_BOLD_ITALIC, "Helvetica Bd Obl", "Helvetica", [], "Helvetica   BdOb", 0x304, weight=700,
               italic=1, widths=helvetica_bold_widths(), maximum=975, **helvetica),
        record(FONT_TIMES, "Times Rm", "Times", ["Times New Roman"], "Times        Rmn", 0x5, weight=400,
               widths=times_widths(), maximum=1000, **times),
        record(FONT_TIMES_BOLD, "Times Bd", "Times", [], "Times         Bd", 0x105, weight=700,
               widths=times_bold_widths(), maximum=1000, **times),
        record(FONT_TIMES_ITALIC, "Times It", "Times", [], "Times         It", 0x205, weight=400, italic=1,
               widths=times_italic_widths(), maximum=920, **times),
        record(FONT_TIMES_BOLD_ITALIC, "Times Bd It", "Times", [], "Times       BdIt", 0x305, weight=700, italic=1,
               widths=times_bold_italic_widths(), maximum=889, **times),
        # A Japanese gothic: character set 128, fixed pitch, no width table
        # (every code takes half the maximum width).
        FontRecord(FONT_GOTHIC, Text("Corvus Gothic"), Text("CorvusGothic"), [], [], b"",
                   XlFace(b"Corvus Gothic", b"CorvusGothic", 0x8, 128, 0x30, 400, 0x20, 0xFF, None, ascender=880,
                          descender=120, maximum=1000, metric_block=block),
                   0, [Typed(SETTING_STRING, Text("CorvusGothic    ")), Typed(SETTING_UINT16, 590)]),
    ]


def build_model():
    main = DataFile("corvus.ddd", "VEL Corvus C40 device data", "Version:1.5.412", 0x500, MODEL_NAME, properties(),
                    Container(before=[(1, b"VEL device data\0")], data_type=2))
    companion_props = properties()
    companion = DataFile("corvus.cdd", "VEL Corvus C40 customised device data", "Version:1.5.420", 0x500,
                         MODEL_NAME, companion_props, Container(data_type=0), location_code=LOCATION_COMPANION)
    m = Model(main, companion)

    sizes = {
        1: ((2100, 2970), (2100, 2970)),  # A4
        2: ((2016, 2886), (2016, 2886)),  # A4 printable
        3: ((42, 42), (42, 42)),  # margins: left and top, right and bottom
        4: ((2159, 2794), (2159, 2794)),  # Letter
        5: ((2075, 2710), (2075, 2710)),
        6: ((2970, 4200), (2970, 4200)),  # A3
        7: ((2886, 4116), (2886, 4116)),
        9: ((816, 1313), (2886, 11916)),  # custom printable range
        10: ((1480, 2100), (2970, 4320)),  # custom sizes the duplex unit takes
        11: ((1480, 2100), (2159, 3556)),  # trays: A5 to Legal
        12: ((2100, 2794), (2159, 2970)),  # transparencies: Letter and A4
        13: ((2159, 3556), (2159, 3556)),  # Legal
        14: ((2075, 3472), (2075, 3472)),
        15: ((1842, 2667), (1842, 2667)),  # Executive
        16: ((1758, 2583), (1758, 2583)),
        17: ((1048, 2413), (1048, 2413)),  # No. 10 envelope
        18: ((964, 2329), (964, 2329)),
        19: ((1480, 2100), (1480, 2100)),  # A5
        20: ((1396, 2016), (1396, 2016)),
        21: ((1820, 2570), (1820, 2570)),  # B5 (JIS)
        22: ((1736, 2486), (1736, 2486)),
    }
    size = {rid: SizeRecord(rid, a, b) for rid, (a, b) in sizes.items()}
    # The customised custom range lives in the companion.
    size[8] = SizeRecord(8, (900, 1397), (2970, 12000), file="cdd")
    for rid in sorted(size):
        m.sections[KIND_SIZE].append(Entry(size[rid]))

    papers = [
        PaperRecord(PAPER_A4, ResourceRef(1, 1101, "A4"), 2, (1, 2, 3), PAPER_A4, 0x0A04, 1, 0, 0x5001),
        PaperRecord(PAPER_LETTER, Text("Letter"), 3, (4, 5, 3), PAPER_LETTER, 0x0A01, 1, 0, 0x5002),
        PaperRecord(PAPER_A3, Text("A3"), 1, (6, 7, 3), PAPER_A3, 0x0A08, 0, 0, 0x5003),
        PaperRecord(PAPER_LEGAL, Text("Legal"), 4, (13, 14, 3), PAPER_LEGAL, 0x0A05, 1, 0, 0x5005),
        PaperRecord(PAPER_EXECUTIVE, Text("Executive"), 5, (15, 16, 3), PAPER_EXECUTIVE, 0x0A07, 1, 0, 0x5006),
        PaperRecord(PAPER_ENV10, Text("Env10"), 6, (17, 18, 3), PAPER_ENV10, 0x0A14, 1, 0, 0x5007),
        PaperRecord(PAPER_A5, Text("A5"), 16, (19, 20, 3), PAPER_A5, 0x0A0B, 1, 0, 0x5008),
        PaperRecord(PAPER_B5, Text("B5"), 11, (21, 22, 3), PAPER_B5, 0x0A0D, 1, 0, 0x5009),
        PaperRecord(PAPER_CUSTOM, ResourceRef(1, 1008, "Custom Size"), 0xFF, (8, 9, 3), 0xFFFF, 0x0AFF, 2, 10,
                    0x5004, file="cdd"),
    ]
    for p in papers:
        m.sections[KIND_PAPER].append(Entry(p))
    # The main file still holds the custom size as it was before its
    # customisation; the entry names the companion's.
    m.orphans.append(PaperRecord(PAPER_CUSTOM, Text("Custom Size (superseded)"), 0xFF, (9, 9, 3), 0xFFFF, 0x0AFE, 0,
                                 0, 0x5000))

    sources = [
        SourceRecord(KIND_SOURCE, 1, Text("Tray 1"), 11, 550, [PAPER_A4, PAPER_LETTER, PAPER_A5, PAPER_B5],
                     [1, 1, 2, 1], 1, Text("TRAY1")),
        # The DEVMODE's codes: 3 (the middle bin) is tray 2, 2 (the lower) tray 3.
        SourceRecord(KIND_SOURCE, 2, ResourceRef(1, 2304, "Tray 3"), 11, 550, [PAPER_A4], [3], 1, Text("TRAY3")),
        SourceRecord(KIND_SOURCE, 3, ResourceRef(1, 2303, "Tray 2"), 11, 550, [PAPER_A4, PAPER_LETTER], [1, 1], 1,
                     Text("TRAY2")),
        SourceRecord(KIND_SOURCE, 4, ResourceRef(1, 2305, "Bypass Tray"), 8, 100,
                     [PAPER_A4, PAPER_LETTER, PAPER_A3, PAPER_CUSTOM], [3, 3, 2, 1], 3, Text("MPTRAY")),
    ]
    for s in sources:
        m.sections[KIND_SOURCE].append(Entry(s))

    media = [
        SourceRecord(KIND_MEDIA, 1, ResourceRef(1, 2201, "Plain"), 8, 0, [], [], 1, Text("PLAIN")),
        SourceRecord(KIND_MEDIA, 3, ResourceRef(1, 2203, "Thick"), 11, 0, [1, 4], [0, 1], 1, Text("THICK1")),
        SourceRecord(KIND_MEDIA, 4, ResourceRef(1, 2204, "Transparency"), 12, 0, [PAPER_A4, PAPER_LETTER], [1, 1], 0,
                     Text("OHP")),
    ]
    for s in media:
        m.sections[KIND_MEDIA].append(Entry(s))

    fonts = [
        FontRecord(FONT_SANS, Text("Corvus Sans"), Text("CorvusSans"), [Text("Arial"), Text("Helvetica")],
                   [Text("CorvusSans-Regular")], b"\x00\x01\x02\x03", sans_metrics(), 0x0B01,
                   [Typed(SETTING_UINT16, 1000), Typed(SETTING_BOOL, True), Typed(SETTING_STRING, Text("Sans"))]),
        FontRecord(FONT_MONO, Text("Corvus Mono"), Text("CorvusMono"), [Text("Courier New")], [], b"",
                   mono_metrics(), 0x0B02, [Typed(SETTING_COORD, -600), Typed(SETTING_BLOCK, bytes(range(1, 9)))]),
    ]
    for f in fonts + resident_fonts():
        m.sections[KIND_FONT].append(Entry(f))

    # Stripe heights by the value of the band setting: pairs (result, key).
    stripes = [(128, 0), (256, 1), (64, 2)]
    values = []
    for result, key in stripes:
        values += [Typed(SETTING_UINT16, result), Typed(SETTING_UINT16, key)]
    m.sections[KIND_VALUE_MAP].append(Entry(ValueMapRecord(
        1, 4355, 0x1602, SETTING_UINT16, 2, 0x16, 0x1606, 0x1607,
        [Text("Standard"), Text("Fine"), Text("Economy")], values)))
    return m
