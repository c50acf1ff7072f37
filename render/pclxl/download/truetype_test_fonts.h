#pragma once
// Small TrueType files made in the tests: a table map written out as an
// sfnt (or a collection of them), and a font of four glyphs to damage.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ttf_testing {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& out, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void Set(Bytes& out, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * (bytes - 1 - i)));
}

struct TestFont {
  std::map<std::string, Bytes> tables;  // by tag, sorted as a directory is

  // The offset table and tables, table data starting at `base` in the file.
  Bytes Build(uint32_t base = 0) const {
    Bytes out;
    Put(out, 0x00010000, 4);
    Put(out, uint32_t(tables.size()), 2);
    Put(out, 0, 6);
    Bytes data;
    const uint32_t start = base + 12 + 16 * uint32_t(tables.size());
    for (const auto& [tag, bytes] : tables) {
      for (char c : tag) out.push_back(uint8_t(c));
      Put(out, 0, 4);
      Put(out, start + uint32_t(data.size()), 4);
      Put(out, uint32_t(bytes.size()), 4);
      data.insert(data.end(), bytes.begin(), bytes.end());
      data.resize((data.size() + 3) / 4 * 4, 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
};

// A simple glyph: one contour of `points` on-curve points, padded with
// `extra` bytes of instructions.
inline Bytes SimpleGlyph(int points, size_t extra = 0) {
  Bytes g;
  Put(g, 1, 2);
  Put(g, 0, 8);                      // bounding box
  Put(g, uint32_t(points - 1), 2);   // end point of the contour
  Put(g, uint32_t(extra), 2);        // instruction length
  g.insert(g.end(), extra, 0);
  g.insert(g.end(), size_t(points), 0x37);  // on curve, x and y each one positive byte
  g.insert(g.end(), size_t(points), 1);                          // x
  g.insert(g.end(), size_t(points), 1);                          // y
  return g;
}

// A composite glyph of the given components (byte arguments, no scale).
inline Bytes CompositeGlyph(const std::vector<uint16_t>& components, uint16_t extraFlags = 0) {
  Bytes g;
  Put(g, 0xFFFF, 2);
  Put(g, 0, 8);
  for (size_t i = 0; i < components.size(); ++i) {
    Put(g, uint32_t(0x0002 | extraFlags | (i + 1 < components.size() ? 0x20 : 0)), 2);
    Put(g, components[i], 2);
    Put(g, 0, (extraFlags & 0x01) ? 4 : 2);  // the two arguments, words or bytes
    if (extraFlags & 0x08) Put(g, 0x4000, 2);
    if (extraFlags & 0x40) Put(g, 0x40004000, 4);
    if (extraFlags & 0x80) Put(g, 0, 8);
  }
  return g;
}

// Four glyphs: 0 empty, 1 simple, 2 composite of 1 twice, 3 composite of 2
// (words and a scale); two long metrics, so glyphs 2 and 3 share the last
// advance. Long "loca" offsets.
inline TestFont FourGlyphFont() {
  TestFont f;
  std::vector<Bytes> glyphs = {Bytes{}, SimpleGlyph(3), CompositeGlyph({1, 1}), CompositeGlyph({2}, 0x08 | 0x01)};
  Bytes glyf, loca;
  for (const Bytes& g : glyphs) {
    Put(loca, uint32_t(glyf.size()), 4);
    glyf.insert(glyf.end(), g.begin(), g.end());
    glyf.resize((glyf.size() + 1) / 2 * 2, 0);  // even, as short offsets need
  }
  Put(loca, uint32_t(glyf.size()), 4);
  Bytes head(54, 0);
  Set(head, 0, 0x00010000, 4);
  Set(head, 12, 0x5F0F3CF5, 4);
  Set(head, 18, 2048, 2);
  Set(head, 50, 1, 2);
  Bytes hhea(36, 0);
  Set(hhea, 0, 0x00010000, 4);
  Set(hhea, 34, 2, 2);
  Bytes maxp(32, 0);
  Set(maxp, 0, 0x00010000, 4);
  Set(maxp, 4, uint32_t(glyphs.size()), 2);
  Bytes hmtx;
  Put(hmtx, 500, 2);
  Put(hmtx, 0xFFF6, 2);  // -10
  Put(hmtx, 1200, 2);
  Put(hmtx, 30, 2);
  Put(hmtx, 0xFFEC, 2);  // glyph 2: -20
  Put(hmtx, 40, 2);      // glyph 3
  f.tables = {{"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
              {"loca", loca}, {"maxp", maxp}, {"cvt ", Bytes{0, 1, 0, 2, 0, 3}}, {"fpgm", Bytes{0xB0, 1}},
              {"prep", Bytes{0xB0, 2, 0x2F}}, {"kern", Bytes{0, 0, 0, 0}}};
  return f;
}

// A "name" table with the full name (platform 3, name 4) in UTF-16BE.
inline Bytes NameTable(const std::u16string& fullName) {
  Bytes t;
  Put(t, 0, 2);
  Put(t, 1, 2);
  Put(t, 6 + 12, 2);
  for (uint32_t v : {3u, 1u, 0x409u, 4u, uint32_t(fullName.size() * 2), 0u}) Put(t, v, 2);
  for (char16_t c : fullName) Put(t, c, 2);
  return t;
}

// A collection of the fonts, each with its own tables.
inline Bytes Collection(const std::vector<TestFont>& fonts) {
  Bytes out;
  Put(out, 0x74746366, 4);
  Put(out, 0x00010000, 4);
  Put(out, uint32_t(fonts.size()), 4);
  const size_t offsets = out.size();
  out.resize(out.size() + 4 * fonts.size(), 0);
  for (size_t i = 0; i < fonts.size(); ++i) {
    out.resize((out.size() + 3) / 4 * 4, 0);
    Set(out, offsets + 4 * i, uint32_t(out.size()), 4);
    const Bytes font = fonts[i].Build(uint32_t(out.size()));
    out.insert(out.end(), font.begin(), font.end());
  }
  return out;
}

}  // namespace ttf_testing
