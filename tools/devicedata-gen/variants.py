"""Variants of the sample for the reader's tests. Each named variant changes
the model before it is laid out; options set versions, placement and
filler. Variants marked malformed make files a reader must refuse (or
records it must fail); the JSON dump says what it must answer."""
import struct

from ddformat import (DIRECTORY_KINDS, KIND_FONT, KIND_MEDIA, KIND_PAPER, KIND_SIZE, KIND_SOURCE, KIND_VALUE_MAP, SETTING_BLOCK,
                      SETTING_BOOL, SETTING_BYTE, SETTING_COORD, SETTING_INT16, SETTING_INT32, SETTING_STRING,
                      SETTING_UINT16, SETTING_UINT32, RawString, ResourceRef, Text, Typed, transform, u16)
from ddrecords import PaperRecord, SizeRecord
from ddwriter import Container, Entry

RESULT_FAILED, RESULT_NOT_FOUND = 1, 2


class VariantError(Exception):
    pass


def records_of(model, kind):
    return [e.record for e in model.sections[kind]]


def every_record(model):
    return model.records()


# ---- Placement and containers ---------------------------------------------


def all_in_main(model):
    for r in every_record(model):
        r.file = "ddd"
    model.orphans = []


def all_in_companion(model):
    for r in every_record(model):
        r.file = "cdd"
    model.orphans = []


def plain_main(model):
    model.main.container = Container(chunked=False)


def plain_companion(model):
    model.companion.container = Container(chunked=False)


def lead_chunk_companion(model):
    model.companion.container = Container(before=[(1, b"\0" * 40)], data_type=2)


def data_chunk_0(model):
    # The first chunk of type 0 or 2 holds the data; a later one is ignored.
    model.main.container = Container(before=[(3, b"x" * 5)], data_type=0, after=[(2, b"\xff" * 300)])


# ---- Boundary sizes ----------------------------------------------------------


def empty_lists(model):
    for item in (3, 14, 27, 28, 34, 35, 36, 39):
        model.main.properties[item] = []
        model.companion.properties[item] = []
    for r in records_of(model, KIND_SOURCE) + records_of(model, KIND_MEDIA):
        r.keys, r.values = [], []
    for r in records_of(model, KIND_FONT):
        r.aliases, r.second_names, r.typed, r.skipped = [], [], [], b""
    for r in records_of(model, KIND_VALUE_MAP):
        r.strings, r.values = [], []
    model.sections[KIND_MEDIA] = []


def max_counts(model):
    for f in (model.main, model.companion):
        f.properties[3] = list(range(65535))
        f.properties[14] = [i & 0xFF for i in range(65535)]
        f.properties[39] = [i * 65537 for i in range(65535)]
    tray = records_of(model, KIND_SOURCE)[0]
    tray.keys = list(range(65535))
    tray.values = [i % 4 for i in range(65535)]
    font = records_of(model, KIND_FONT)[0]
    font.aliases = [Text("Alias %d" % i) for i in range(8191)]
    vmap = records_of(model, KIND_VALUE_MAP)[0]
    vmap.strings = [Text("%d" % (i % 10)) for i in range(65535)]
    vmap.values = [Typed(SETTING_UINT16, i // 2 if i % 2 else 65535 - i) for i in range(65534)]


def max_section(model):
    # The size section at its full count: the sample's sizes and new ones.
    used = {r.id for r in records_of(model, KIND_SIZE)}
    for rid in range(1, 65536):
        if len(model.sections[KIND_SIZE]) == 65535:
            break
        if rid not in used:
            model.sections[KIND_SIZE].append(Entry(SizeRecord(rid, (rid & 0xFFFF, 1), (rid & 0xFFFF, 2))))


def long_names(model):
    for f, tag in ((model.main, "M"), (model.companion, "C")):
        f.title = tag * 63
        f.model_name = "Corvus " + "x" * 56
    model.main.version_text = b"Version:255.255.65535abc"  # fills its 24 bytes, no terminator
    papers = records_of(model, KIND_PAPER)
    papers[0].name = Text("A" * 1023)  # 1024 bytes with its terminator: one scratch buffer
    papers[1].name = Text("L" * 1024)  # one byte more than a scratch buffer
    records_of(model, KIND_SOURCE)[0].name = Text("T" * 4000)
    records_of(model, KIND_FONT)[0].name = Text("F" * 65534)  # the longest string a field holds
    records_of(model, KIND_FONT)[1].aliases = [Text("Courier New " + "c" * 2000)]


def strings(model):
    """Every form a string takes."""
    papers = records_of(model, KIND_PAPER)
    papers[0].name = Text("A4 \u00e9t\u00e9 \u20ac")  # code page 1252 beyond ASCII
    papers[1].name = Text("Letter \u00f4")  # \u00f4 is stored as a zero byte inside the text
    papers[2].name = ResourceRef(2, 1101, "A3 from the second library")  # element 1 of item 35
    sources = records_of(model, KIND_SOURCE)
    sources[0].name = RawString(transform(b"X") + u16(1) + u16(0) + b"\0")  # ID 0: read as text
    sources[1].name = RawString(transform(b"Y") + u16(0) + u16(2303) + b"\0")  # selector 0: read as text
    sources[2].name = RawString(transform(b"Z") + u16(1) + b"\0\0")  # 5 bytes ending in 0: text
    sources[3].name = ResourceRef(1, 2305)  # six bytes, empty fallback
    sources[0].second_name = None  # no string
    sources[1].second_name = RawString(transform(b"unterminated"))
    font = records_of(model, KIND_FONT)[0]
    font.aliases = [Text("Arial"), ResourceRef(1, 2302, "Tray 1 alias"), Text("")]
    vmap = records_of(model, KIND_VALUE_MAP)[0]
    vmap.strings = [None, Text("\u00c4rger"), ResourceRef(1, 1000, "Paper Size")]


def typed_values(model):
    """Every type of typed value, and the sizes a reader must not trust."""
    font = records_of(model, KIND_FONT)[0]
    font.typed = [
        Typed(SETTING_BOOL, True, size=4),  # one data byte whatever z says
        Typed(SETTING_BOOL, 7),
        Typed(SETTING_BOOL, True, size=0),  # empty: no data byte follows
        Typed(SETTING_INT16, -2),
        Typed(SETTING_UINT16, 65535),
        Typed(SETTING_INT32, -70000),
        Typed(SETTING_UINT32, 0xFEDCBA98),
        Typed(SETTING_STRING, Text("typed text")),
        Typed(SETTING_STRING, ResourceRef(1, 1001, "A4")),
        Typed(SETTING_BYTE, 0x7F),
        Typed(SETTING_BLOCK, bytes(range(8))),  # the largest value held inline
        Typed(SETTING_COORD, -123456, size=2),  # four data bytes whatever z says
        Typed(7, b"\x01\x02\x03"),
        Typed(SETTING_UINT16, 5, size=0),
    ]
    vmap = records_of(model, KIND_VALUE_MAP)[0]
    vmap.type_code, vmap.size = SETTING_BOOL, 1  # a reader takes the size as 4
    vmap.values = [Typed(SETTING_INT32, 300), Typed(SETTING_INT32, 7), Typed(SETTING_BOOL, True), Typed(SETTING_BOOL,
                                                                                                        False)]


def duplicate_ids(model):
    # A later entry with an ID already in the table: lookups by ID take the
    # first, walks by number see both.
    second = PaperRecord(9, Text("A4 (second entry)"), 2, (1, 2, 3), 9, 0x0BAD, 1, 0, 0x5BAD)
    model.sections[KIND_PAPER].append(Entry(second))
    model.sections[KIND_SIZE].append(Entry(SizeRecord(1, (1, 1), (1, 1))))


def companion_overrides(model):
    # Every paper-size record customised in the companion; the main file
    # keeps its originals at other offsets, named by no entry.
    for r in records_of(model, KIND_PAPER):
        if r.file == "ddd":
            old = PaperRecord(r.id, Text("superseded"), r.code, r.refs, r.selector, 0xDEAD, 0, 0, 0xDEAD)
            model.orphans.append(old)
            r.file = "cdd"


# ---- Malformed ---------------------------------------------------------------


def typed_too_big(model):
    model.malformed = True
    font = records_of(model, KIND_FONT)[1]
    font.typed = [Typed(SETTING_BLOCK, bytes(range(9)))]
    font.fails = RESULT_FAILED


def too_many_font_names(model):
    model.malformed = True
    font = records_of(model, KIND_FONT)[0]
    font.aliases = [Text("n")] * 8192
    font.fails = RESULT_FAILED


def missing_size_ref(model):
    model.malformed = True
    records_of(model, KIND_PAPER)[2].refs[1] = 999


def offset_past_end(model):
    model.malformed = True
    e = model.sections[KIND_PAPER][1]
    e.offset = 0x7FFFFFF0
    e.record.fails = RESULT_NOT_FOUND


def _patch_u32(buf, at, value):
    struct.pack_into("<I", buf, at, value)


def string_past_end(model):
    # A record whose name claims 65535 bytes: more than the data area holds.
    r = PaperRecord(0x7777, Text("x"), 1, (1, 2, 3), 0x7777, 0, 0, 0, 0)
    r.fails = RESULT_FAILED
    model.sections[KIND_PAPER].append(Entry(r))
    model.malformed = True

    def patch(key, buf, layout):
        if key == "ddd":
            struct.pack_into("<H", buf, layout.record_offset[id(r)] + 6, 0xFFFF)
    model.data_patches.append(patch)


def _chunk_size(model, which, size, result="fails"):
    model.malformed = True
    model.open_result = result

    def patch(key, buf, layout):
        if key == which:
            _patch_u32(buf, 8, size)
    model.file_patches.append(patch)


def zero_chunk(model):
    model.main.container = Container(before=[(1, b"")], data_type=2)
    _chunk_size(model, "ddd", 0)


def small_chunk(model):
    model.main.container = Container(before=[(1, b"")], data_type=2)
    _chunk_size(model, "ddd", 8)


def chunk_past_end(model):
    _chunk_size(model, "cdd", 0x10000000, "fails, or a data area cut to the file")


def _malformed(model, mutate, open_result="fails"):
    model.malformed = True
    model.open_result = open_result
    mutate(model)


def no_data_chunk(model):
    _malformed(model, lambda m: setattr(m.main, "container", Container(before=[(1, b"abc")], data_type=1)))


def truncated(model):
    # Untagged, so that the data area is what is left of the file: cut ten
    # bytes into the value map, the last record an entry names.
    model.malformed = True
    model.main.container = Container(chunked=False)
    vmap = records_of(model, KIND_VALUE_MAP)[0]
    vmap.file = "ddd"

    def patch(key, buf, layout):
        if key == "ddd":
            del buf[layout.record_offset[id(vmap)] + 10:]
    model.file_patches.append(patch)


def unterminated_title(model):
    _malformed(model, lambda m: setattr(m.main, "title", b"T" * 64))


def version_256(model):
    _malformed(model, lambda m: setattr(m.main, "version_text", "Version:256.0.0"))


def version_short(model):
    _malformed(model, lambda m: setattr(m.companion, "version_text", "Version:1.2"))


def version_no_colon(model):
    _malformed(model, lambda m: setattr(m.main, "version_text", "Version 1.2.3"))


def section_past_end(model):
    model.malformed = True
    model.unreadable_sections.add(KIND_VALUE_MAP)

    def patch(key, buf, layout):
        if key == "ddd":
            at = 234 + layout.property_length["ddd"] + 7 * DIRECTORY_KINDS.index(KIND_VALUE_MAP) + 3
            _patch_u32(buf, at, 0x00FFFFFF)
    model.data_patches.append(patch)


def _versions(main, companion=None, swap=False):
    def apply(model):
        model.main.format_version = main
        model.companion.format_version = main if companion is None else companion
        model.main.swap_version = swap
    return apply


def _companion_code(code):
    def apply(model):
        model.companion.location_code = code
    return apply


def unread_fill(model):
    model.unread_fill = 0xA5


def no_companion(model):
    model.malformed = True
    model.no_companion = True
    model.open_result = "fails"


VARIANTS = {
    "version-1ff": (_versions(0x1FF), "format version 0x1FF: no source attribute, second string or paper range"),
    "version-200": (_versions(0x200), "format version 0x200: source attribute, paper range mode and fourth size"),
    "version-400": (_versions(0x400), "format version 0x400: also second source string and font typed values"),
    "version-2000": (_versions(0x2000), "format version 0x2000"),
    "companion-version-1ff": (_versions(0x500, 0x1FF), ".ddd at 0x500, .cdd at 0x1FF: fields follow each file"),
    "swap-version-400": (_versions(0x400, swap=True),
                         ".ddd's version 0x400 stored little-endian: read big-endian it is 0x40000"),
    "companion-code-0": (_companion_code(0), "entries naming the .cdd carry location code 0"),
    "companion-code-255": (_companion_code(255), "entries naming the .cdd carry location code 255"),
    "unread-fill": (unread_fill, "0xA5 in every field a reader skips (record lengths too)"),
    "no-companion": (no_companion, "no .cdd is written (the open fails)"),
    "all-in-main": (all_in_main, "every record in the .ddd"),
    "all-in-companion": (all_in_companion, "every record in the .cdd (the .ddd holds the sections only)"),
    "companion-overrides": (companion_overrides, "paper records customised in the .cdd, originals left in the .ddd"),
    "plain-main": (plain_main, ".ddd without the chunk tag: the whole file is the data area"),
    "plain-companion": (plain_companion, ".cdd without the chunk tag"),
    "lead-chunk-companion": (lead_chunk_companion, ".cdd: a chunk of type 1, then the data in a chunk of type 2"),
    "data-chunk-0": (data_chunk_0, ".ddd: data in a chunk of type 0 between chunks of types 3 and 2"),
    "empty-lists": (empty_lists, "every list empty: property lists, keys, values, names, typed values, a section"),
    "max-counts": (max_counts, "lists at their largest counts (65535 elements; 8191 font names)"),
    "max-section": (max_section, "the size section at its largest count (65535 entries)"),
    "long-names": (long_names, "names filling their fields; strings of 1024, 1025, 4001 and 65535 bytes"),
    "strings": (strings, "every string form: code page 1252 text, references, ID 0, selector 0, 5 bytes, none"),
    "typed-values": (typed_values, "every typed-value type; sizes a reader must not trust"),
    "duplicate-ids": (duplicate_ids, "a second entry with an ID already in the section"),
    "missing-size-ref": (missing_size_ref, "a paper record whose size reference names no size record (2)"),
    "typed-too-big": (typed_too_big, "malformed record: a 9-byte inline typed value (1)"),
    "too-many-font-names": (too_many_font_names, "malformed record: 8192 aliases (1)"),
    "offset-past-end": (offset_past_end, "malformed: a section entry's offset past the data area (2)"),
    "string-past-end": (string_past_end, "malformed: the last record's string runs past the data area (1)"),
    "zero-chunk": (zero_chunk, "malformed: a chunk of size 0 (open fails)"),
    "small-chunk": (small_chunk, "malformed: a chunk of size 8 (open fails)"),
    "chunk-past-end": (chunk_past_end, "malformed: the .cdd's data chunk claims more than the file"),
    "no-data-chunk": (no_data_chunk, "malformed: a tagged .ddd without a chunk of type 0 or 2 (open fails)"),
    "truncated": (truncated, "malformed: an untagged .ddd cut inside its value map (that record fails)"),
    "unterminated-title": (unterminated_title, "malformed: a title filling its 64 bytes without a zero"),
    "version-256": (version_256, "malformed: version text with major 256 (open fails)"),
    "version-short": (version_short, "malformed: companion version text ending after the minor (open fails)"),
    "version-no-colon": (version_no_colon, "malformed: version text without a colon (open fails)"),
    "section-past-end": (section_past_end, "malformed: the value-map section's offset past the data area"),
}


def parse_number(text):
    try:
        return int(text, 0)
    except ValueError:
        raise VariantError("not a number: %s" % text)


def add_options(parser):
    parser.add_argument("--variant", action="append", default=[], help="a named variant (see: variants); repeatable")
    parser.add_argument("--version", help="format version of both files (default 0x500)")
    parser.add_argument("--companion-version", help="format version of the .cdd")
    parser.add_argument("--swap-version", action="store_true",
                        help="write the .ddd's format version little-endian (a reader reads it big-endian)")
    parser.add_argument("--companion-code", help="location code of entries naming the .cdd (default 1; 2 is the .ddd)")
    parser.add_argument("--unread-fill", help="byte written into every field a reader skips (default: zeros and"
                        " record lengths)")
    parser.add_argument("--in-companion", action="append", default=[], metavar="KIND:ID",
                        help="move the record of this kind and ID into the .cdd; repeatable")
    parser.add_argument("--in-main", action="append", default=[], metavar="KIND:ID",
                        help="move the record of this kind and ID into the .ddd; repeatable")
    parser.add_argument("--no-companion", action="store_true", help="write no .cdd (the open must fail)")


def move(model, kind_id, where):
    try:
        kind, rid = (parse_number(x) for x in kind_id.split(":"))
    except ValueError:
        raise VariantError("expected KIND:ID, not %s" % kind_id)
    found = [e.record for e in model.sections.get(kind, []) if e.record.id == rid]
    if not found:
        raise VariantError("no record of kind %d with ID %d" % (kind, rid))
    for r in found:
        r.file = where


def apply(model, args):
    """Applies the options and named variants; gives what was applied."""
    applied = []
    if args.version:
        v = parse_number(args.version)
        model.main.format_version = model.companion.format_version = v
        applied.append("version=0x%X" % v)
    if args.companion_version:
        v = parse_number(args.companion_version)
        model.companion.format_version = v
        applied.append("companion-version=0x%X" % v)
    for name in args.variant:
        if name not in VARIANTS:
            raise VariantError("unknown variant %s (see: variants)" % name)
        VARIANTS[name][0](model)
        applied.append(name)
    if args.swap_version:
        model.main.swap_version = True
        applied.append("swap-version")
    if args.companion_code:
        code = parse_number(args.companion_code)
        if code == 2 or not 0 <= code <= 255:
            raise VariantError("a companion location code is a byte other than 2")
        model.companion.location_code = code
        applied.append("companion-code=%d" % code)
    if args.unread_fill:
        model.unread_fill = parse_number(args.unread_fill) & 0xFF
        applied.append("unread-fill=0x%02X" % model.unread_fill)
    for kind_id in args.in_companion:
        move(model, kind_id, "cdd")
        applied.append("in-companion=" + kind_id)
    for kind_id in args.in_main:
        move(model, kind_id, "ddd")
        applied.append("in-main=" + kind_id)
    if args.no_companion:
        no_companion(model)
        applied.append("no-companion")
    return applied
