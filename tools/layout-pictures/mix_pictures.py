#!/usr/bin/python3
"""The mixed paper sizes dialog's preview pictures and the tables that name them.

The preview picks its picture by a code of the mixed-size settings (the
current sheet's size class and orientation, the partner's orientation,
the page rotation, staples, holes, Z-fold; or the fitting and binding of
the second pattern), or composes it of pieces (sheets, folds, staples,
holes) placed by index tables and keyed pieces. This module holds those
rows once: it draws every picture from what its rows mean and writes the
rows as the C++ tables of the preview control, so tables and pictures
cannot part.

  mix_pictures.py --rows OUT.inc     writes the C++ rows
  mix_pictures.py --check FILE.inc   fails when FILE differs from the rows
"""

import struct
import sys

PALETTE = [(0, 0, 0), (255, 255, 255), (255, 0, 255), (128, 128, 128), (200, 200, 200), (0, 120, 215),
           (220, 40, 40), (40, 160, 60), (64, 64, 64)]
BLACK, WHITE, KEY, GREY, LIGHT, BLUE, RED, GREEN, DARK = range(9)


class Picture:
    def __init__(self, w, h, fill=KEY):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 1, colour)
        self.rect(x0, y1 - 1, x1, y1, colour)
        self.rect(x0, y0, x0 + 1, y1, colour)
        self.rect(x1 - 1, y0, x1, y1, colour)

    def dashed(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                if ((x + y) // 2) % 2 == 0:
                    self.px[y][x] = colour

    def bmp(self):
        stride = ((self.w * 4 + 31) // 32) * 4
        rows = b""
        for y in range(self.h - 1, -1, -1):
            row = bytearray(stride)
            for x in range(self.w):
                row[x // 2] |= self.px[y][x] << 4 if x % 2 == 0 else self.px[y][x]
            rows += bytes(row)
        colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
        colours += b"\0" * (16 * 4 - len(colours))
        header = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 4, 0, len(rows), 3780, 3780, 16, 0)
        offset = 14 + len(header) + len(colours)
        return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + colours + rows


# ---------------------------------------------------------------------------
# The single-picture preview: a code of bit fields, one picture a row.

ROTATIONS = {"Off": 0, "Portrait": 1, "Landscape": 2, "All": 3}
# The row order walks the rotations in this order at weight 16.
ROTATION_ORDER = [0, 2, 1, 3]


def mix_code(n):
    """The code of row n of the picture table (n < 768)."""
    side, punch, mix, zfold = n & 1, (n >> 1) & 1, (n >> 2) & 1, (n >> 3) & 1
    rotation = ROTATION_ORDER[(n >> 4) & 3]
    orientation = (n >> 6) & 1
    staple, size = (n >> 7) % 3, (n >> 7) // 3
    return (punch | zfold << 2 | side << 3 | mix << 4 | orientation << 5 | rotation << 6 | staple << 8 |
            (0x400 if size == 0 else 0x800))


def mix_rows():
    rows = [(mix_code(n), 55800 + n) for n in range(768)]
    return rows + [(0x1000, 56568), (0x1001, 56569)]


def decode_mix(code):
    return dict(punch=code & 1, zfold=(code >> 2) & 1, side=(code >> 3) & 1, mix=(code >> 4) & 1,
                orientation=(code >> 5) & 1, rotation=(code >> 6) & 3, staple=(code >> 8) & 3,
                big=bool(code & 0x800))


def turned(rotation, landscape):
    """Whether a page on a sheet of that orientation is turned: rotation
    codes Off 0, Portrait 1, Landscape 2, All 3."""
    return rotation == 3 or (rotation == 1 and not landscape) or (rotation == 2 and landscape)


def sheet(p, x, y, big, landscape, turn=False, colour=WHITE, head=BLUE):
    w, h = (42, 60) if big else (30, 42)
    if landscape:
        w, h = h, w
    p.rect(x, y, x + w, y + h, colour)
    p.frame(x, y, x + w, y + h, DARK)
    # The head of the page: a bar at its top, at its left when turned.
    if turn:
        p.rect(x + 3, y + 3, x + 6, y + h - 3, head)
    else:
        p.rect(x + 3, y + 3, x + w - 3, y + 6, head)
    return w, h


# The single pictures fill the dialog's preview: the current sheet at the
# left, its partner of the other size class beside it, both on one base line.
PICTURE = (108, 112)
BASE = 96


def pair(p, big, landscape, partner_landscape, turn, partner_turn):
    """Draws both sheets; returns (x, w, h, big) of each."""
    placed = []
    x = 2
    for b, land, t in ((big, landscape, turn), (not big, partner_landscape, partner_turn)):
        w, h = (60, 42) if b and land else (42, 60) if b else (42, 30) if land else (30, 42)
        sheet(p, x, BASE - h, b, land, t)
        placed.append((x, w, h, b))
        x += w + 4
    return placed


def draw_mix(code):
    p = Picture(*PICTURE)
    if code in (0x1000, 0x1001):
        w, h = (60, 42) if code == 0x1001 else (42, 60)
        sheet(p, (PICTURE[0] - w) // 2, BASE - h, True, code == 0x1001)
        return p
    o = decode_mix(code)
    landscape, partner_landscape = o["orientation"] == 1, o["mix"] == 1
    placed = pair(p, o["big"], landscape, partner_landscape, turned(o["rotation"], landscape),
                  turned(o["rotation"], partner_landscape))
    for x, w, h, big in placed:
        top = BASE - h
        if o["staple"] == 1:
            p.rect(x + 1, top + 1, x + 5, top + 5, BLACK)
        elif o["staple"] == 2:
            for y in (top + h // 3, top + 2 * h // 3):
                p.rect(x + 1, y - 3, x + 4, y + 3, BLACK)
        if o["punch"]:
            for y in (top + h // 3, top + 2 * h // 3):
                p.rect(x + 7, y - 1, x + 10, y + 2, GREY)
        if big and o["zfold"]:
            # The Z-fold: the half sheet folded in, on the side it binds.
            half = x + w // 2
            p.dashed(half, top, half + 1, BASE, RED)
            edge = x + w - 4 if o["side"] else x + 1
            p.rect(edge, BASE - 9, edge + 3, BASE - 1, RED)
    return p


# ---------------------------------------------------------------------------
# The second pattern's preview: a code of hexadecimal digits; codes that
# show the same sheets share a picture.

SECOND_FIRST = [(0x21111, 27202), (0x21112, 27261), (0x211111, 27235), (0x218222, 27254)]


def second_codes():
    codes = []
    for size in (1, 2):
        for orientation in (0x10, 0x20):
            for mix in (0x100, 0x200):
                for rotation in (0x1000, 0x2000, 0x4000, 0x8000):
                    for fit in (0x20000, 0x110000, 0x210000):
                        codes.append(size | orientation | mix | rotation | fit)
    return codes


def decode_second(code):
    rotation = {0x1000: 0, 0x2000: 1, 0x4000: 2, 0x8000: 3}[code & 0xF000]
    landscape, partner = (code & 0xF0) != 0x10, (code & 0xF00) != 0x100
    # Binding on the first pattern's edge shows as no fitting at all.
    other_bind = (code & 0xF00000) == 0x200000
    return (code & 0xF, landscape, partner, turned(rotation, landscape), turned(rotation, partner), other_bind)


def second_rows():
    codes = second_codes()
    ids = {decode_second(c): i for c, i in SECOND_FIRST}
    taken = set(ids.values())
    free = (i for i in range(27200, 27264) if i not in taken)
    rows = []
    for code in codes:
        state = decode_second(code)
        if state not in ids:
            ids[state] = next(free)
        rows.append((code, ids[state]))
    return rows


def draw_second(state):
    size, landscape, partner, turn, partner_turn, other_bind = state
    p = Picture(*PICTURE)
    for x, w, h, _ in pair(p, size == 2, landscape, partner, turn, partner_turn):
        if other_bind:
            p.rect(x + w - 3, BASE - h, x + w, BASE, GREEN)
    return p


def draw_plain(landscape):
    return draw_mix(0x1001 if landscape else 0x1000)


# ---------------------------------------------------------------------------
# The layered preview: pieces placed in a picture of 154 x 143 units.

NONE = (0, 0, 0)
T0 = [(24034, 32, 31), (24035, 40, 19), (24036, 32, 31), (24037, 40, 19), (24038, 32, 31), (24039, 40, 19),
      (24036, 32, 31), (24037, 40, 19)]
T2 = [(24036, 27, 26), (24037, 35, 14), (24120, 27, 26), (24121, 35, 14), (24036, 27, 26), (24037, 35, 14),
      (24122, 27, 14), (24123, 23, 14)]
T5 = [(24156, 52, 39)]
T6 = [NONE, (23806, 29, 28), (23805, 29, 42), NONE, (23806, 37, 16), (23807, 51, 16), NONE, (23806, 30, 29),
      (23805, 32, 42), NONE, (23806, 38, 17), (23807, 51, 19)]
T7 = [NONE, (23823, 30, 53), (23827, 30, 36), (23825, 30, 36), NONE, (23828, 62, 17), (23832, 45, 17),
      (23830, 45, 17), NONE, (23823, 34, 53), (23827, 34, 36), (23825, 34, 36), NONE, (23828, 62, 21),
      (23832, 45, 21), (23830, 45, 21)]

# What each piece id shows: ("sheet", big, landscape) in the size of its
# class, ("folded", landscape) for a Z-folded big sheet, ("stack",
# landscape) for the sheets below, ("fold", vertical), ("flap",),
# ("staple", kind) and ("holes", count, vertical).
PIECES = {23805: ("staple", "v"), 23806: ("staple", "c"), 23807: ("staple", "h"),
          23823: ("holes", 2, True), 23827: ("holes", 3, True), 23825: ("holes", 4, True),
          23828: ("holes", 2, False), 23832: ("holes", 3, False), 23830: ("holes", 4, False),
          24120: ("fold", True), 24121: ("fold", False), 24122: ("fold", False), 24123: ("fold", True),
          24156: ("flap",)}
# The staples, holes and the first stack pieces are the finishing preview's
# own pictures (samples' finishing_pictures.py draws them); the layered
# preview places them too.
SHARED = {23805, 23806, 23807, 23823, 23825, 23827, 23828, 23830, 23832, 24034, 24035, 24036, 24037}
for _i in range(24034, 24040):
    PIECES[_i] = ("stack", _i % 2 == 1)


def split(s1):
    return dict(R=s1 & 3, P10=(s1 >> 2) & 1, P8=(s1 >> 3) & 1, G=(s1 >> 4) & 1, C=(s1 >> 5) & 3, Z=(s1 >> 7) & 1)


def shape(landscape, rotation):
    """A turned page prints on the sheet fed the other way."""
    return landscape != turned({0: 0, 1: 2, 2: 1, 3: 3}[rotation], landscape)


def t1_row(s1):
    """The partner's sheet: the big partner of a small sheet, Z-folded when
    Z-fold is on; a big sheet's small partner only with Z-fold on (layer 3
    draws it otherwise)."""
    v = split(s1)
    R, P10, P8, G, C, Z = v["R"], v["P10"], v["P8"], v["G"], v["C"], v["Z"]
    if G == 0:
        land = shape(bool(P10), R)
        base = 24056 if Z else 24040
        look = ("folded", not land) if Z else ("sheet", True, land)
        ident = base + 4 * C + 2 * P10 + int(turned({0: 0, 1: 2, 2: 1, 3: 3}[R], bool(P10)))
        x, y = (97 if Z else 80) - 5 * P10 + 4 * P8, (87 if Z else 44) + 13 * P10 - 6 * P8
        return ident, x, y, look
    if Z == 0:
        return None
    rot = int(turned({0: 0, 1: 2, 2: 1, 3: 3}[R], bool(P8)))
    return (24088 + 8 * C + 4 * P8 + 2 * P10 + rot, 82 + 5 * P8, 80 + 5 * P10,
            ("sheet", False, shape(bool(P8), R)))


def t3_row(s1):
    """A big sheet's small partner without Z-fold."""
    v = split(s1)
    if v["G"] == 0 or v["Z"] == 1:
        return None
    rot = int(turned({0: 0, 1: 2, 2: 1, 3: 3}[v["R"]], bool(v["P8"])))
    return (24124 + 4 * v["C"] + 2 * v["P8"] + rot, 68 - 5 * v["P8"] + 4 * v["P10"], 26 + 6 * v["P8"],
            ("sheet", False, shape(bool(v["P8"]), v["R"])))


def t4_row(s1):
    """The current sheet: small, or big (Z-folded to the small size when
    Z-fold is on)."""
    v = split(s1)
    R, G, C, Z = v["R"], v["G"], v["C"], v["Z"]
    land_code = v["P10"] if G else v["P8"]
    rot = int(turned({0: 0, 1: 2, 2: 1, 3: 3}[R], bool(land_code)))
    land = shape(bool(land_code), R)
    if G == 1 and Z == 0:
        return 24040 + 4 * C + (2 if land else 3), 48 - 6 * land_code, 63 - 8 * land_code, ("sheet", True, land)
    if G == 1:
        return (24140 + 4 * C + 2 * land_code + rot, 55 - 6 * (1 - land_code), 41 + 8 * (1 - land_code),
                ("folded", land))
    return 24140 + 4 * C + 2 * land_code + rot, 35 + 4 * land_code, 53 - 8 * land_code, ("sheet", False, land)


def index_table(rule):
    rows = []
    for s1 in range(256):
        row = rule(s1)
        if row is None:
            rows.append(NONE)
        else:
            ident, x, y, look = row
            PIECES.setdefault(ident, look)
            rows.append((ident, x, y))
    return rows


T1 = index_table(t1_row)
T3 = index_table(t3_row)
T4 = index_table(t4_row)

KEYS = ("lbp rbl lsl lsp lA3lpr lB4lpr l8Klpr lL11lpr lA3ll lB4ll l8Kll lL11ll lA4plr lB5plr l16Kplr lLTplr lA4pp "
        "lB5pp l16Kpp lLTpp lA3ppr lB4ppr l8Kppr lL11ppr lA3plr lB4plr l8Kplr lL11plr rA4lpr rB5lpr r16Klpr rLTlpr "
        "rA4llr rB5llr r16Kllr rLTllr lA3lp lB4lp l8Klp lL11lp lA3llr lB4llr l8Kllr lL11llr lA4pl lB5pl l16Kpl "
        "lLTpl lA4ppr lB5ppr l16Kppr lLTppr lA3pp lB4pp l8Kpp lL11pp lA3pl lB4pl l8Kpl lL11pl rA4lp rB5lp r16Klp "
        "rLTlp rA4ll rB5ll r16Kll rLTll lpu llu rll lpl lA4p lB5p l16Kp lLTp lA4pr lB5pr l16Kpr lLTpr lA4l lB5l "
        "l16Kl lLTl lA4lr lB5lr l16Klr lLTlr rA3l rB4l r8Kl rL11l rA3lr rB4lr r8Klr rL11lr lA3p lB4p l8Kp lL11p "
        "lA3pr lB4pr l8Kpr lL11pr rl").split()
KEYED_FIRST = {"lbp": (26113, 23, 44), "rbl": (26179, 68, 14), "lsl": (26112, 40, 44), "lsp": (26178, 63, 31),
               "lA3lpr": (26114, 96, -1), "lA4plr": (26122, 101, 11), "lA3ppr": (26130, 18, 87),
               "rA4lp": (26170, 31, 85), "lpu": (24036, 80, 27), "llu": (24037, 35, 62), "rll": (24036, 75, 31),
               "lpl": (24037, 40, 51), "lA4p": (24140, 89, 53), "rA3l": (24148, 70, 41), "lA3p": (24149, 41, 51),
               "rl": (26180, 104, 41)}
BIG_CODES = ("A3", "B4", "L11", "8K")


def key_look(key):
    """What a keyed piece shows, from its key: a sheet of the size it names
    in the orientation it ends on, Z-folded when big; the stack and fold
    pieces of layers 0 and 2; the flap of layer 5."""
    body = key[1:]
    if body in ("l", "p"):
        return ("flap",)
    if body in ("sl", "sp", "pl", "ll"):
        return ("stack", body[-2 if body[0] != "s" else -1] == "l")
    if body in ("pu", "lu", "bp", "bl"):
        return ("fold", body[0] == "p" or body == "bp")
    size = next(c for c in ("A3", "A4", "B4", "B5", "L11", "LT", "8K", "16K") if body.startswith(c))
    letters = body[len(size):]
    rotated = letters.endswith("r")
    # Layer 1 keys carry two orientations; the partner's is the second.
    land = (letters[1] if len(letters.rstrip("r")) == 2 else letters[0]) == "l"
    land = land != rotated
    if size in BIG_CODES:
        return ("folded", not land)
    return ("sheet", False, land)


def key_place(key, look):
    """Where a keyed piece lies: the partner at the right, the current sheet at the left."""
    body = key[1:].rstrip("r")
    right = key[0] == "r"
    two = len(body) >= 2 and body[-2] in "pl" and body[-1] in "pl" and not body.startswith(("s", "b"))
    x = (92 if two else 40) + (6 if right else 0)
    y = 30 if look[0] == "folded" else 50
    return x, y


def keyed_rows():
    looks = {}
    for ident, look in PIECES.items():
        looks.setdefault(look, ident)
    rows = []
    fresh = iter(i for i in range(26115, 26178) if i not in {v[0] for v in KEYED_FIRST.values()})
    for key in KEYS:
        if key in KEYED_FIRST:
            ident, x, y = KEYED_FIRST[key]
            PIECES.setdefault(ident, key_look(key))
        else:
            look = key_look(key)
            if look not in looks:
                looks[look] = next(fresh)
                PIECES[looks[look]] = look
            ident = looks[look]
            x, y = key_place(key, look)
        rows.append((key, ident, x, y))
    return rows


KEYED = keyed_rows()


def piece_size(look):
    kind = look[0]
    if kind == "sheet":
        w, h = (42, 60) if look[1] else (30, 42)
        return (h, w) if look[2] else (w, h)
    if kind == "folded":
        return (42, 30) if look[1] else (30, 42)
    if kind == "stack":
        return (66, 48) if look[1] else (48, 66)
    if kind == "fold":
        return (2, 44) if look[1] else (44, 2)
    if kind == "flap":
        return (12, 40)
    if kind == "staple":
        return {"v": (3, 8), "c": (4, 4), "h": (8, 3)}[look[1]]
    count, vertical = look[1], look[2]
    return (3, 6 * count) if vertical else (6 * count, 3)


def draw_piece(look):
    w, h = piece_size(look)
    p = Picture(w, h)
    kind = look[0]
    if kind in ("sheet", "folded"):
        p.rect(0, 0, w, h, WHITE)
        p.frame(0, 0, w, h, DARK)
        if kind == "folded":
            p.dashed(w // 2, 1, w // 2 + 1, h - 1, RED)
    elif kind == "stack":
        p.frame(0, 0, w, h, GREY)
    elif kind == "fold":
        p.dashed(0, 0, w, h, RED)
    elif kind == "flap":
        p.rect(0, 0, w, h, LIGHT)
        p.frame(0, 0, w, h, RED)
    elif kind == "staple":
        p.rect(0, 0, w, h, BLACK)
    else:
        count, vertical = look[1], look[2]
        for k in range(count):
            x, y = (0, 6 * k + 1) if vertical else (6 * k + 1, 0)
            p.rect(x, y, x + 3, y + 3, DARK)
    return p


def all_pictures():
    """(id, BMP bytes) of every picture of the mixed-size previews."""
    pictures = [(ident, draw_mix(code).bmp()) for code, ident in mix_rows()]
    seen = set()
    for code, ident in second_rows():
        if ident not in seen:
            seen.add(ident)
            pictures.append((ident, draw_second(decode_second(code)).bmp()))
    pictures += [(27264, draw_plain(False).bmp()), (27265, draw_plain(True).bmp())]
    pictures += [(ident, draw_piece(look).bmp()) for ident, look in sorted(PIECES.items()) if ident not in SHARED]
    return pictures


# ---------------------------------------------------------------------------
# The C++ rows.

def cpp_rows():
    out = ["// The mixed-size previews' rows, written by tools/layout-pictures/mix_pictures.py",
           "// from the rows it draws the pictures of; edit the script, not this file.", ""]

    def pairs(name, rows):
        out.append("constexpr MixPictureRow %s[] = {" % name)
        for code, ident in rows:
            out.append("    {0x%X, %d}," % (code, ident))
        out.append("};")

    def pieces(name, rows):
        out.append("constexpr DqzPiece %s[] = {" % name)
        for ident, x, y in rows:
            out.append("    {%d, %d, %d, %d}," % (ident, x, y, 3 if ident else 0))
        out.append("};")

    pairs("kMixPictureRows", mix_rows())
    pairs("kSecondPictureRows", second_rows())
    for name, rows in (("kT0", T0), ("kT1", T1), ("kT2", T2), ("kT3", T3), ("kT4", T4), ("kT5", T5), ("kT6", T6),
                       ("kT7", T7)):
        pieces(name, rows)
    out.append("constexpr DqzKeyedRow kKeyedPieceRows[] = {")
    for key, ident, x, y in KEYED:
        out.append('    {"%s", {%d, %d, %d, 3}},' % (key, ident, x, y))
    out.append("};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--rows":
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(cpp_rows())
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if f.read() != cpp_rows():
                sys.stderr.write("%s differs from the rows of mix_pictures.py: run it with --rows\n" % argv[2])
                return 1
        return 0
    sys.stderr.write("usage: mix_pictures.py --rows OUT.inc | --check FILE.inc\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
