"""Reads velprint drawing scripts (samples/print/README.md) into plain
records, independently of the print host's own reader, so that the
reference pictures do not inherit its mistakes."""

from dataclasses import dataclass, field

PEN_STYLES = ("solid", "dash", "dot", "dashdot", "dashdotdot", "null")
HATCHES = ("horizontal", "vertical", "fdiagonal", "bdiagonal", "cross", "diagcross")


class ScriptError(ValueError):
    pass


@dataclass
class Bitmap:
    name: str
    width: int
    height: int
    bpp: int
    palette: list = field(default_factory=list)  # (r, g, b)
    rows: list = field(default_factory=list)  # bytes, unpadded

    def row_bytes(self):
        return (self.width * self.bpp + 7) // 8


@dataclass
class Command:
    name: str  # the script's word: pen, brush, fill, rect, text, ...
    line: int
    args: dict


@dataclass
class Script:
    resolution: int = 600
    prologue: list = field(default_factory=list)
    pages: list = field(default_factory=list)  # lists of Command


def split_words(text, line):
    words, i = [], 0
    while i < len(text):
        if text[i].isspace():
            i += 1
            continue
        if text[i] == '"':
            i += 1
            word = []
            while True:
                if i >= len(text):
                    raise ScriptError(f"line {line}: unterminated quoted word")
                c = text[i]
                if c == "\\" and i + 1 < len(text) and text[i + 1] in '"\\':
                    word.append(text[i + 1])
                    i += 2
                elif c == '"':
                    i += 1
                    break
                else:
                    word.append(c)
                    i += 1
            words.append(("q", "".join(word)))
        else:
            j = i
            while j < len(text) and not text[j].isspace():
                j += 1
            words.append(("w", text[i:j]))
            i = j
    return words


def _int(word, line):
    try:
        return int(word, 10)
    except ValueError:
        raise ScriptError(f"line {line}: not a whole number: {word!r}") from None


def _tenths(word, line):
    # One decimal at most: "12", "10.5".
    whole, _, frac = word.partition(".")
    if len(frac) > 1 or not whole.lstrip("-").isdigit() or (frac and not frac.isdigit()):
        raise ScriptError(f"line {line}: not a number with one decimal: {word!r}")
    sign = -1 if whole.startswith("-") else 1
    return sign * (abs(int(whole)) * 10 + (int(frac) if frac else 0))


def _colour(word, line):
    if len(word) != 7 or word[0] != "#":
        raise ScriptError(f"line {line}: not a colour #RRGGBB: {word!r}")
    try:
        v = int(word[1:], 16)
    except ValueError:
        raise ScriptError(f"line {line}: not a colour #RRGGBB: {word!r}") from None
    return (v >> 16, (v >> 8) & 255, v & 255)


def _hex(word, line):
    try:
        return bytes.fromhex(word)
    except ValueError:
        raise ScriptError(f"line {line}: not hexadecimal bytes") from None


def parse_path(words, line):
    path, i = [], 0
    need = {"M": 2, "L": 2, "C": 6, "Z": 0}
    while i < len(words):
        op = words[i]
        if op not in need:
            raise ScriptError(f"line {line}: unknown path element {op!r}")
        n = need[op]
        nums = [_int(w, line) for w in words[i + 1:i + 1 + n]]
        if len(nums) != n:
            raise ScriptError(f"line {line}: path element {op} needs {n} numbers")
        path.append((op, [(nums[k], nums[k + 1]) for k in range(0, n, 2)]))
        i += 1 + n
    if not path or path[0][0] != "M":
        raise ScriptError(f"line {line}: a path starts with M")
    return path


def _options(words, line, allowed):
    """Splits trailing key=value words (and bare flags) off the words."""
    plain, opts = [], {}
    for kind, w in words:
        if kind == "w" and "=" in w and w.split("=", 1)[0] in allowed:
            k, v = w.split("=", 1)
            opts[k] = v
        elif kind == "w" and w in allowed:
            opts[w] = True
        else:
            plain.append(w)
    return plain, opts


def _rop(text, line):
    if not text.lower().startswith("0x"):
        raise ScriptError(f"line {line}: a raster operation is 0xHH")
    v = int(text, 16)
    if not 0 <= v <= 255:
        raise ScriptError(f"line {line}: raster operation out of range")
    return v


def _command(name, words, line, bitmaps):
    if name == "pen":
        w, style, colour = [x for _, x in words]
        if style not in PEN_STYLES:
            raise ScriptError(f"line {line}: unknown pen style {style!r}")
        return {"width": _int(w, line), "style": style, "colour": _colour(colour, line)}
    if name == "brush":
        ws = [x for _, x in words]
        kind = ws[0]
        if kind == "solid":
            return {"kind": kind, "colour": _colour(ws[1], line)}
        if kind == "hatch":
            if ws[1] not in HATCHES:
                raise ScriptError(f"line {line}: unknown hatch {ws[1]!r}")
            return {"kind": kind, "hatch": ws[1], "colour": _colour(ws[2], line)}
        if kind == "pattern":
            if ws[1] not in bitmaps:
                raise ScriptError(f"line {line}: no bitmap {ws[1]!r}")
            return {"kind": kind, "bitmap": bitmaps[ws[1]]}
        if kind == "null":
            return {"kind": kind}
        raise ScriptError(f"line {line}: unknown brush {kind!r}")
    if name == "fillmode":
        mode = words[0][1]
        if mode not in ("alternate", "winding"):
            raise ScriptError(f"line {line}: unknown fill mode {mode!r}")
        return {"mode": mode}
    if name == "clip":
        ws = [x for _, x in words]
        if ws[0] == "rect":
            return {"kind": "rect", "rect": tuple(_int(v, line) for v in ws[1:5])}
        if ws[0] == "path":
            return {"kind": "path", "path": parse_path(ws[1:], line)}
        if ws[0] == "none":
            return {"kind": "none"}
        raise ScriptError(f"line {line}: unknown clip {ws[0]!r}")
    if name in ("fill", "stroke", "strokefill"):
        plain, opts = _options(words, line, ("mix",))
        mix = _int(opts.get("mix", "13"), line)
        if not 1 <= mix <= 16:
            raise ScriptError(f"line {line}: mix is 1 to 16")
        return {"path": parse_path(plain, line), "mix": mix}
    if name == "rect":
        plain, opts = _options(words, line, ("rop",))
        return {"rect": tuple(_int(v, line) for v in plain[:4]), "rop": _rop(opts.get("rop", "0xF0"), line)}
    if name == "font":
        plain, opts = _options(words, line, ("angle", "bold", "italic"))
        return {"face": plain[0], "tenths": _tenths(plain[1], line),
                "angle": _tenths(opts["angle"], line) if "angle" in opts else 0,
                "bold": "bold" in opts, "italic": "italic" in opts}
    if name == "textcolor":
        return {"colour": _colour(words[0][1], line)}
    if name == "text":
        return {"x": _int(words[0][1], line), "y": _int(words[1][1], line), "text": words[2][1]}
    if name in ("draw", "stretch", "plg"):
        plain, opts = _options(words, line, ("rop",))
        if plain[0] not in bitmaps:
            raise ScriptError(f"line {line}: no bitmap {plain[0]!r}")
        nums = [_int(v, line) for v in plain[1:]]
        return {"bitmap": bitmaps[plain[0]], "nums": nums, "rop": _rop(opts.get("rop", "0xCC"), line)}
    if name in ("transparent", "blend"):
        plain = [x for _, x in words]
        if plain[0] not in bitmaps:
            raise ScriptError(f"line {line}: no bitmap {plain[0]!r}")
        nums = [_int(v, line) for v in plain[1:5]]
        if name == "transparent":
            return {"bitmap": bitmaps[plain[0]], "nums": nums, "colour": _colour(plain[5], line)}
        alpha = _int(plain[5], line)
        if not 0 <= alpha <= 255:
            raise ScriptError(f"line {line}: the alpha is 0 to 255")
        return {"bitmap": bitmaps[plain[0]], "nums": nums, "alpha": alpha, "perpixel": plain[6:] == ["perpixel"]}
    if name == "escape":
        return {"words": [x for _, x in words]}
    raise ScriptError(f"line {line}: unknown command {name!r}")


def read_script(text):
    script = Script()
    bitmaps = {}
    current = script.prologue
    lines = text.split("\n")
    n = 0
    seen_first = False
    seen_other = False
    while n < len(lines):
        raw = lines[n]
        n += 1
        stripped = raw.strip()
        if not stripped or stripped.startswith("#"):
            continue
        words = split_words(stripped, n)
        head = words[0][1]
        rest = words[1:]
        if not seen_first:
            if head != "vel-print" or [w for _, w in rest] != ["1"]:
                raise ScriptError("line 1: not a vel-print 1 script")
            seen_first = True
            continue
        if head == "resolution":
            if seen_other:
                raise ScriptError(f"line {n}: resolution comes before anything else")
            script.resolution = _int(rest[0][1], n)
            if not 72 <= script.resolution <= 2400:
                raise ScriptError(f"line {n}: resolution is 72 to 2400")
            seen_other = True
            continue
        seen_other = True
        if head == "image":
            name, w, h, bpp = rest[0][1], _int(rest[1][1], n), _int(rest[2][1], n), _int(rest[3][1], n)
            if bpp not in (1, 4, 8, 24, 32) or w <= 0 or h <= 0:
                raise ScriptError(f"line {n}: bad bitmap size or depth")
            bm = Bitmap(name, w, h, bpp)
            while True:
                if n >= len(lines):
                    raise ScriptError(f"bitmap {name}: no end")
                inner = lines[n].strip()
                n += 1
                if not inner or inner.startswith("#"):
                    continue
                iw = split_words(inner, n)
                if iw[0][1] == "palette":
                    bm.palette = [_colour(x, n) for _, x in iw[1:]]
                elif iw[0][1] == "row":
                    row = _hex(iw[1][1], n)
                    if len(row) != bm.row_bytes():
                        raise ScriptError(f"line {n}: a row of {name} holds {bm.row_bytes()} bytes")
                    bm.rows.append(row)
                elif iw[0][1] == "end":
                    break
                else:
                    raise ScriptError(f"line {n}: {iw[0][1]!r} inside a bitmap")
            if len(bm.rows) != h:
                raise ScriptError(f"bitmap {name}: {len(bm.rows)} rows, not {h}")
            if bpp <= 8 and not 1 <= len(bm.palette) <= (1 << bpp):
                raise ScriptError(f"bitmap {name}: palette of 1 to {1 << bpp} colours")
            bitmaps[name] = bm
            continue
        if head == "page":
            current = []
            script.pages.append(current)
            continue
        try:
            args = _command(head, rest, n, bitmaps)
        except IndexError:
            raise ScriptError(f"line {n}: {head}: too few words") from None
        current.append(Command(head, n, args))
    if not seen_first:
        raise ScriptError("line 1: not a vel-print 1 script")
    return script
