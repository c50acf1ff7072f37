/*
 * Parses a TrueType file or collection held in memory and answers queries about its tables, glyph
 * locations, composite parts and metrics. ParseTrueTypeFile must succeed first: it fills the list
 * that the lookups for tables, glyphs and metrics work from. The list points into the file's bytes
 * without copying them, so the file must outlive it. Reads go through unchecked big-endian
 * helpers, so each caller proves the range first, mostly with Fits.
 */
#include "pclxl/download/truetype_tables.h"

#include <algorithm>

namespace {

// The table array in TrueTypeTableList has 19 places: these 18 tags, each stored at most once,
// plus the end mark. A tag added here needs a larger array there.
constexpr std::array<uint32_t, 18> kKnownTags = {
    TrueTypeTag("cmap"), TrueTypeTag("cvt "), TrueTypeTag("fpgm"), TrueTypeTag("glyf"), TrueTypeTag("GSUB"),
    TrueTypeTag("head"), TrueTypeTag("hhea"), TrueTypeTag("hmtx"), TrueTypeTag("loca"), TrueTypeTag("maxp"),
    TrueTypeTag("mort"), TrueTypeTag("name"), TrueTypeTag("OS/2"), TrueTypeTag("PCLT"), TrueTypeTag("post"),
    TrueTypeTag("prep"), TrueTypeTag("vhea"), TrueTypeTag("vmtx")};

// Component flags of a composite glyph.
constexpr uint16_t kArgsAreWords = 0x01;
constexpr uint16_t kHasScale = 0x08;
constexpr uint16_t kMoreComponents = 0x20;
constexpr uint16_t kHasXYScale = 0x40;
constexpr uint16_t kHasTwoByTwo = 0x80;

// Does no bounds check; the caller must know that at + 1 lies inside the span.
uint16_t Big16(std::span<const BYTE> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
uint32_t Big32(std::span<const BYTE> b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Subtracts instead of adding offset and length, so large values cannot wrap around. In 100 bytes,
// offset 90 with length 20 fails because 20 exceeds the 10 left.
bool Fits(std::span<const BYTE> file, uint64_t offset, uint64_t length) {
  return offset <= file.size() && length <= file.size() - offset;
}

// A table directory record at `at`: tag, checksum, offset, length.
struct DirectoryEntry {
  // The record's stored checksum is not kept; the font header computes its own with
  // TrueTypeChecksum.
  uint32_t tag, offset, length;
};

// The table records of the offset table at `at`; false when the offset
// table or a record of a table runs past the file.
bool ReadDirectory(std::span<const BYTE> file, size_t at, uint32_t* version, std::vector<DirectoryEntry>* entries) {
  if (!Fits(file, at, 12)) return false;
  *version = Big32(file, at);
  const uint16_t count = Big16(file, at + 4);
  if (!Fits(file, at + 12, uint64_t(count) * 16)) return false;
  // The caller reuses one vector across the fonts of a collection, so records of the previous font
  // must go.
  entries->clear();
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = at + 12 + size_t(i) * 16;
    DirectoryEntry e{Big32(file, record), Big32(file, record + 8), Big32(file, record + 12)};
    // Table offsets count from the start of the file, also for a font inside a collection. One bad
    // record rejects the whole font, even if its tag is not a known one.
    if (!Fits(file, e.offset, e.length)) return false;
    entries->push_back(e);
  }
  return true;
}

const DirectoryEntry* FindEntry(const std::vector<DirectoryEntry>& entries, uint32_t tag) {
  for (const auto& e : entries)
    if (e.tag == tag) return &e;
  return nullptr;
}

// Whether the font's "name" table holds a full name (platform 3, name 4)
// equal to the face name; damaged name tables match nothing.
bool HasFullName(std::span<const BYTE> file, const std::vector<DirectoryEntry>& entries, const WCHAR* face) {
  const DirectoryEntry* name = FindEntry(entries, TrueTypeTag("name"));
  if (name == nullptr || name->length < 6) return false;
  const std::span<const BYTE> table = file.subspan(name->offset, name->length);
  const uint16_t count = Big16(table, 2);
  const uint16_t strings = Big16(table, 4);
  if (!Fits(table, 6, uint64_t(count) * 12)) return false;
  // The "@" is not part of the name stored in the font, so it is left out of both the length and
  // the comparison.
  if (face[0] == u'@') ++face;
  size_t faceLength = 0;
  while (face[faceLength] != 0) ++faceLength;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t r = 6 + size_t(i) * 12;
    if (Big16(table, r) != 3 || Big16(table, r + 6) != 4) continue;
    const uint16_t length = Big16(table, r + 8);
    const uint64_t at = uint64_t(strings) + Big16(table, r + 10);
    // The record's length is in bytes and the face length in 16-bit units, so a four-letter name
    // needs length 8. A record that points outside the table is passed over and the search goes
    // on.
    if (!Fits(table, at, length) || length != faceLength * 2) continue;
    bool same = true;
    for (size_t c = 0; c < faceLength && same; ++c) same = Big16(table, size_t(at) + c * 2) == face[c];
    if (same) return true;
  }
  return false;
}

}  // namespace

int ParseTrueTypeFile(std::span<const BYTE> file, const WCHAR* faceName, TrueTypeTableList* list) {
  // Twelve bytes cover the fixed part of either an offset table or a collection header, so the
  // reads at 0 and 8 below stay inside the file.
  if (list == nullptr || file.size() < 12) return -1;
  *list = TrueTypeTableList{};
  uint32_t version = 0;
  std::vector<DirectoryEntry> entries;
  if (Big32(file, 0) == kTrueTypeCollectionTag) {
    if (faceName == nullptr) return -1;
    const uint32_t fonts = Big32(file, 8);
    if (!Fits(file, 12, uint64_t(fonts) * 4)) return -1;
    bool found = false;
    for (uint32_t i = 0; i < fonts && !found; ++i) {
      // A damaged font does not end the search. The loop stops at the first match, so version and
      // entries then belong to the matching font.
      if (!ReadDirectory(file, Big32(file, 12 + size_t(i) * 4), &version, &entries)) continue;
      found = HasFullName(file, entries, faceName);
    }
    // The chosen font's own version: an offset table tagged "ttcf" would
    // claim a collection where there is one font.
    if (!found) return -1;
  } else if (!ReadDirectory(file, 0, &version, &entries)) {
    return -1;
  }
  list->sfntVersion = version;
  size_t n = 0;
  for (const auto& e : entries) {
    if (std::find(kKnownTags.begin(), kKnownTags.end(), e.tag) == kKnownTags.end()) continue;
    // Works on the half-filled list because unused places already carry the end tag by default. It
    // also keeps n at 18 or below, which leaves room for the end mark.
    if (FindTrueTypeTable(*list, e.tag) != nullptr) continue;  // the first of a repeated tag holds
    list->tables[n++] = TrueTypeTableEntry{e.tag, file.data() + e.offset, e.length};
  }
  list->tables[n].tag = kTrueTypeTableEnd;
  const TrueTypeTableEntry* maxp = FindTrueTypeTable(*list, TrueTypeTag("maxp"));
  const TrueTypeTableEntry* hhea = FindTrueTypeTable(*list, TrueTypeTag("hhea"));
  const TrueTypeTableEntry* head = FindTrueTypeTable(*list, TrueTypeTag("head"));
  // The minimum lengths cover the fields read below, at offsets 4, 34 and 50. After a failure here
  // the list is already partly filled, so callers must go by the return value.
  if (maxp == nullptr || maxp->length < 6 || hhea == nullptr || hhea->length < 36 || head == nullptr ||
      head->length < 54)
    return -1;
  list->numGlyphs = Big16({maxp->data, maxp->length}, 4);
  list->numberOfHMetrics = Big16({hhea->data, hhea->length}, 34);
  list->indexToLocFormat = int16_t(Big16({head->data, head->length}, 50));
  return 0;
}

const TrueTypeTableEntry* FindTrueTypeTable(const TrueTypeTableList& list, uint32_t tag) {
  for (const auto& t : list.tables) {
    if (t.tag == kTrueTypeTableEnd) break;
    if (t.tag == tag) return &t;
  }
  return nullptr;
}

// Takes the glyph's start from its own "loca" entry and its end from the next one, which is why
// two entries must fit. Equal values give an empty span and true; on false, data is left
// unchanged.
bool LocateTrueTypeGlyph(const TrueTypeTableList& list, uint16_t glyph, std::span<const BYTE>* data) {
  const TrueTypeTableEntry* loca = FindTrueTypeTable(list, TrueTypeTag("loca"));
  const TrueTypeTableEntry* glyf = FindTrueTypeTable(list, TrueTypeTag("glyf"));
  if (loca == nullptr || glyf == nullptr || glyph >= list.numGlyphs) return false;
  const std::span<const BYTE> l(loca->data, loca->length);
  uint64_t begin = 0, end = 0;
  if (list.indexToLocFormat == 0) {
    if (!Fits(l, size_t(glyph) * 2, 4)) return false;
    // The short format stores half the byte offset: entries 10 and 25 mean bytes 20 to 50 of
    // "glyf".
    begin = uint64_t(Big16(l, size_t(glyph) * 2)) * 2;
    end = uint64_t(Big16(l, size_t(glyph) * 2 + 2)) * 2;
  } else if (list.indexToLocFormat == 1) {
    if (!Fits(l, size_t(glyph) * 4, 8)) return false;
    begin = Big32(l, size_t(glyph) * 4);
    end = Big32(l, size_t(glyph) * 4 + 4);
  } else {
    return false;
  }
  if (begin > end || end > glyf->length) return false;
  *data = std::span<const BYTE>(glyf->data + begin, size_t(end - begin));
  return true;
}

// Lists direct components only, repeats included, and does not check the identifiers against
// numGlyphs; LocateTrueTypeGlyph does that when one is looked up. On false the vector may hold the
// components read so far.
bool ReadCompositeComponents(std::span<const BYTE> glyph, std::vector<uint16_t>* components) {
  components->clear();
  if (glyph.size() < 10 || int16_t(Big16(glyph, 0)) >= 0) return true;
  size_t at = 10;
  // Preset so that the first record is read; from then on each record's own flags decide whether
  // another follows.
  uint16_t flags = kMoreComponents;
  while (flags & kMoreComponents) {
    if (!Fits(glyph, at, 4)) return false;
    flags = Big16(glyph, at);
    components->push_back(Big16(glyph, at + 2));
    // Steps over the flags, the identifier and the two arguments, then over any scale. Flags 0x21
    // mean word arguments and more to come, so the record takes 8 bytes and the next starts at 18.
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHasScale)
      at += 2;
    else if (flags & kHasXYScale)
      at += 4;
    else if (flags & kHasTwoByTwo)
      at += 8;
    if (at > glyph.size()) return false;
  }
  return true;
}

bool ReadHorizontalMetrics(const TrueTypeTableList& list, uint16_t glyph, int16_t* leftSideBearing,
                           uint16_t* advanceWidth) {
  const TrueTypeTableEntry* hmtx = FindTrueTypeTable(list, TrueTypeTag("hmtx"));
  // A count of zero must stop here, since the last long metric is found at metrics - 1 below.
  if (hmtx == nullptr || list.numberOfHMetrics == 0) return false;
  const std::span<const BYTE> h(hmtx->data, hmtx->length);
  const uint16_t metrics = list.numberOfHMetrics;
  if (glyph < metrics) {
    if (!Fits(h, size_t(glyph) * 4, 4)) return false;
    *advanceWidth = Big16(h, size_t(glyph) * 4);
    *leftSideBearing = int16_t(Big16(h, size_t(glyph) * 4 + 2));
    return true;
  }
  // Beyond the long metrics: the last advance, and the glyph's own bearing.
  const size_t bearing = size_t(metrics) * 4 + size_t(glyph - metrics) * 2;
  if (!Fits(h, size_t(metrics - 1) * 4, 4) || !Fits(h, bearing, 2)) return false;
  *advanceWidth = Big16(h, size_t(metrics - 1) * 4);
  *leftSideBearing = int16_t(Big16(h, bearing));
  return true;
}

// The sum wraps modulo 2^32. Leftover bytes fill the last word from its high end: 00 00 00 01 02
// gives 1 + 0x02000000 = 0x02000001. An empty table gives 0.
uint32_t TrueTypeChecksum(std::span<const BYTE> table) {
  uint32_t sum = 0;
  size_t at = 0;
  for (; at + 4 <= table.size(); at += 4) sum += Big32(table, at);
  uint32_t last = 0;
  for (size_t i = 0; at + i < table.size(); ++i) last |= uint32_t(table[at + i]) << (24 - 8 * i);
  return sum + last;
}
