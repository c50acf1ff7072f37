/*
 * Rebuilds a downloaded font as one sfnt byte buffer and opens it with FreeType. The header is
 * split into named segments, the tables of its GT segment go into a map keyed by tag, and the
 * glyph outlines are joined into new glyf and loca tables. Missing metrics tables are made from
 * the glyphs, and the map is then written out behind a table directory. Numbers are read and
 * written big-endian through the small byte helpers. A refusal leaves a reason in the caller's
 * string and the output buffer as it was.
 */
#include "pclxl/testing/session/pxl_font_rebuild.h"

#include <algorithm>
#include <map>

#include "pclxl/testing/reader/pxl_why.h"

namespace pxl_testing {
namespace {

// Packs four characters with the first in the highest byte, so "head" becomes 0x68656164.
// Comparing tags as integers therefore gives the same order as comparing them byte by byte.
constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
         uint32_t(uint8_t(t[3]));
}

// Does no range check of its own: callers must have made sure that at + bytes lies within b. At
// most four bytes fit the result.
uint32_t Get(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + size_t(i)];
  return v;
}
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites bytes that already exist, unlike Put, which appends. It fills in fields whose place
// was reserved earlier.
void Set(std::vector<uint8_t>& out, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * (bytes - 1 - i)));
}
// Rounds the length up to a multiple of four with zero bytes: 5 becomes 8, while 8 stays 8.
void Pad4(std::vector<uint8_t>& out) { out.resize((out.size() + 3) / 4 * 4, 0); }

// Walks the segments on the assumption that each size field has size_bytes bytes. The assumption
// counts as right only if the last segment ends exactly at the header's end; a bare 8-byte header
// passes with no segments.
bool TrySegments(std::span<const uint8_t> h, int size_bytes, std::vector<HeaderSegment>* segments) {
  segments->clear();
  size_t at = 8;
  while (at + 2 + size_t(size_bytes) <= h.size()) {
    const size_t size = Get(h, at + 2, size_bytes);
    const size_t data = at + 2 + size_t(size_bytes);
    // Compares with the bytes left instead of adding size to data, so a huge size cannot wrap
    // around. The loop condition keeps data within the header, so the subtraction cannot go below
    // zero.
    if (size > h.size() - data) return false;
    segments->push_back({uint16_t(Get(h, at, 2)), data, size});
    at = data + size;
  }
  return at == h.size();
}

// The tables of the "GT" segment's offset table, "gdir" and unused entries left out.
bool ReadGlobalTables(std::span<const uint8_t> gt, std::map<uint32_t, std::vector<uint8_t>>* tables,
                      uint32_t* version, std::string* why) {
  if (gt.size() < 12) return Refuse(why, "a GT segment shorter than an offset table");
  *version = Get(gt, 0, 4);
  const size_t count = Get(gt, 4, 2);
  // The directory starts after 12 bytes and takes 16 per entry, so three tables need at least 60
  // bytes.
  if (12 + count * 16 > gt.size()) return Refuse(why, "a table directory longer than the GT segment");
  for (size_t i = 0; i < count; ++i) {
    const size_t e = 12 + i * 16;
    const uint32_t tag = Get(gt, e, 4), offset = Get(gt, e + 8, 4), length = Get(gt, e + 12, 4);
    if (tag == 0 || tag == Tag("gdir")) continue;
    // Offsets count from the start of the GT segment. If a tag occurs twice, the later entry
    // replaces the earlier one.
    if (offset > gt.size() || length > gt.size() - offset)
      return Refuse(why, "a table outside the GT segment");
    (*tables)[tag].assign(gt.begin() + offset, gt.begin() + offset + length);
  }
  return true;
}

// Adds the table up as big-endian 32-bit words, wrapping modulo 2^32. Padding goes on a copy, so
// the directory can still record the true length.
uint32_t Checksum(const std::vector<uint8_t>& t) {
  std::vector<uint8_t> padded = t;
  Pad4(padded);
  uint32_t sum = 0;
  for (size_t i = 0; i < padded.size(); i += 4) sum += Get(padded, i, 4);
  return sum;
}

}  // namespace

bool ReadHeaderSegments(std::span<const uint8_t> header, std::vector<HeaderSegment>* segments) {
  return header.size() >= 8 && (TrySegments(header, 4, segments) || TrySegments(header, 2, segments));
}

bool RebuildTrueTypeFont(const Font& font, std::vector<uint8_t>* sfnt, std::string* why) {
  if (font.technology != 1) return Refuse(why, "not a TrueType font");
  std::vector<HeaderSegment> segments;
  if (!ReadHeaderSegments(font.header, &segments)) return Refuse(why, "font header segments do not end with it");
  const auto gt = std::find_if(segments.begin(), segments.end(), [](auto& s) { return s.name == 0x4754; });
  if (gt == segments.end()) return Refuse(why, "a TrueType header without a GT segment");
  std::map<uint32_t, std::vector<uint8_t>> tables;
  uint32_t version = 0;
  if (!ReadGlobalTables(std::span<const uint8_t>(font.header).subspan(gt->offset, gt->size), &tables, &version, why))
    return false;
  // operator[] makes an empty entry for an absent table, which the size test below then catches.
  // Adding tables later does not invalidate these references, since std::map nodes stay in place.
  auto& head = tables[Tag("head")];
  auto& maxp = tables[Tag("maxp")];
  if (head.size() < 54 || maxp.size() < 6) return Refuse(why, "a header without head or maxp");
  const uint16_t glyphs = uint16_t(Get(maxp, 4, 2));
  if (glyphs == 0) return Refuse(why, "maxp counts no glyphs");
  for (const auto& [id, g] : font.outlines)
    if (id >= glyphs) return Refuse(why, "glyph " + std::to_string(id) + " beyond maxp's count");

  std::vector<uint8_t> glyf, loca;
  // The loop goes one past the last glyph because loca needs a closing offset. Glyphs of 10, 0 and
  // 6 bytes give the offsets 0, 12, 12, 20; equal neighbours mark an empty glyph. The 32-bit
  // counter lets the loop end even with 65535 glyphs.
  for (uint32_t id = 0; id <= glyphs; ++id) {
    Put(loca, uint32_t(glyf.size()), 4);
    if (id == glyphs) break;
    const auto found = font.outlines.find(uint16_t(id));
    if (found != font.outlines.end()) glyf.insert(glyf.end(), found->second.data.begin(), found->second.data.end());
    Pad4(glyf);
  }
  tables[Tag("glyf")] = std::move(glyf);
  tables[Tag("loca")] = std::move(loca);
  // Both changes to head must come before the directory is written, since its checksum is taken
  // there.
  Set(head, 8, 0, 4);   // checkSumAdjustment: not kept
  Set(head, 50, 1, 2);  // long offsets

  // If either table is missing both are rebuilt, because the last field of hhea tells how many
  // metrics hmtx holds.
  if (!tables.count(Tag("hhea")) || !tables.count(Tag("hmtx"))) {
    // Class 1 glyphs carried their metrics; every glyph gets a long metric.
    std::vector<uint8_t> hmtx;
    uint16_t widest = 0;
    for (uint32_t id = 0; id < glyphs; ++id) {
      const auto found = font.outlines.find(uint16_t(id));
      const bool known = found != font.outlines.end() && found->second.has_metrics;
      const uint16_t advance = known ? uint16_t(found->second.advance_width) : 0;
      widest = std::max(widest, advance);
      Put(hmtx, advance, 2);
      Put(hmtx, known ? uint16_t(int16_t(found->second.left_side_bearing)) : 0, 2);
    }
    std::vector<uint8_t> hhea;
    Put(hhea, 0x00010000, 4);
    // The 16 bits are copied as they stand, so a negative value keeps its sign when read back.
    Put(hhea, Get(head, 42, 2), 2);  // ascender: yMax
    Put(hhea, Get(head, 38, 2), 2);  // descender: yMin
    Put(hhea, 0, 2);                 // lineGap
    Put(hhea, widest, 2);
    for (int i = 0; i < 3; ++i) Put(hhea, 0, 2);  // minLeftSideBearing, minRightSideBearing, xMaxExtent
    Put(hhea, 1, 2);                              // caretSlopeRise
    for (int i = 0; i < 7; ++i) Put(hhea, 0, 2);  // caretSlopeRun, caretOffset, reserved, metricDataFormat
    Put(hhea, glyphs, 2);
    tables[Tag("hhea")] = std::move(hhea);
    tables[Tag("hmtx")] = std::move(hmtx);
  }

  const uint16_t count = uint16_t(tables.size());
  // Finds the largest power of two not above count for the directory's search fields. Six tables
  // give power 4 and log2 2, hence the fields 64, 2 and 32.
  uint16_t power = 1, log2 = 0;
  for (; power * 2 <= count; ++log2) power = uint16_t(power * 2);
  std::vector<uint8_t>& out = *sfnt;
  out.clear();
  Put(out, version == Tag("true") ? version : 0x00010000, 4);
  Put(out, count, 2);
  Put(out, 16u * power, 2);
  Put(out, log2, 2);
  Put(out, 16u * count - 16u * power, 2);
  size_t entry = out.size();
  // Room for the whole directory is reserved first, so that out.size() in the loop below is the
  // file offset of the table about to be appended.
  out.resize(out.size() + 16 * size_t(count), 0);
  for (const auto& [tag, data] : tables) {  // std::map: sorted by tag, as the directory must be
    Set(out, entry, tag, 4);
    Set(out, entry + 4, Checksum(data), 4);
    Set(out, entry + 8, uint32_t(out.size()), 4);
    Set(out, entry + 12, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    Pad4(out);
    entry += 16;
  }
  return true;
}

// Looks only at the first GT segment; a header that cannot be read counts as carrying no metrics.
bool HeaderCarriesMetrics(const Font& font) {
  std::vector<HeaderSegment> segments;
  if (!ReadHeaderSegments(font.header, &segments)) return false;
  for (const HeaderSegment& s : segments) {
    if (s.name != 0x4754) continue;
    std::map<uint32_t, std::vector<uint8_t>> tables;
    uint32_t version = 0;
    std::string why;
    return ReadGlobalTables(std::span<const uint8_t>(font.header).subspan(s.offset, s.size), &tables, &version,
                            &why) &&
           tables.count(Tag("hhea")) && tables.count(Tag("hmtx"));
  }
  return false;
}

// The face goes first, since FT_Done_FreeType also destroys the faces that belong to the library.
RebuiltFace::~RebuiltFace() {
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

std::shared_ptr<RebuiltFace> OpenRebuiltFace(const Font& font) {
  auto rebuilt = std::make_shared<RebuiltFace>();
  std::string why;
  if (!RebuildTrueTypeFont(font, &rebuilt->sfnt, &why)) return nullptr;
  if (FT_Init_FreeType(&rebuilt->library) != 0) return nullptr;
  // FreeType does not copy the buffer, so sfnt must stay unchanged as long as the face is open.
  // Keeping both in one object ensures they live together, and on failure its destructor releases
  // the library.
  if (FT_New_Memory_Face(rebuilt->library, rebuilt->sfnt.data(), FT_Long(rebuilt->sfnt.size()), 0, &rebuilt->face) != 0)
    return nullptr;
  return rebuilt;
}

}  // namespace pxl_testing
