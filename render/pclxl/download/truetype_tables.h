#pragma once
// The tables of a TrueType font file that the download sends, found and
// checked once per glyph run. Font files are outside input: every offset,
// length, glyph location and glyph identifier is checked against the file
// before a byte of it is read.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "velwin/win_types.h"

inline constexpr uint32_t kTrueTypeTableEnd = 0xFFFFFFFFu;
inline constexpr uint32_t kTrueTypeCollectionTag = 0x74746366u;  // "ttcf"

// Builds a table tag from its four letters.
constexpr uint32_t TrueTypeTag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
         uint32_t(uint8_t(text[3]));
}

struct TrueTypeTableEntry {
  uint32_t tag = kTrueTypeTableEnd;
  const BYTE* data = nullptr;
  uint32_t length = 0;
};

// The known tables of one font, in the order of its table directory,
// ended by the tag kTrueTypeTableEnd.
struct TrueTypeTableList {
  uint32_t sfntVersion = 0;  // the font's own, also for a font of a collection
  std::array<TrueTypeTableEntry, 19> tables{};
  uint16_t numGlyphs = 0;
  uint16_t numberOfHMetrics = 0;
  int16_t indexToLocFormat = 0;
};

// Reads the offset table of the font (of a collection: the font whose full
// name, platform 3 name 4, equals the face name without a leading "@").
// 0, or -1 when the file is damaged, no font of a collection matches, or
// "maxp", "hhea" or "head" is missing or short.
int ParseTrueTypeFile(std::span<const BYTE> file, const WCHAR* faceName, TrueTypeTableList* list);

// The entry of a table, or null.
const TrueTypeTableEntry* FindTrueTypeTable(const TrueTypeTableList& list, uint32_t tag);

// The glyph's bytes in "glyf" (empty for an empty glyph); false for a glyph
// identifier beyond numGlyphs, or a location outside "loca" or "glyf".
bool LocateTrueTypeGlyph(const TrueTypeTableList& list, uint16_t glyph, std::span<const BYTE>* data);

// The glyph identifiers a composite glyph names, in order; nothing for a
// simple or empty glyph; false when a component record runs past the glyph.
bool ReadCompositeComponents(std::span<const BYTE> glyph, std::vector<uint16_t>* components);

// Left side bearing and advance width from "hmtx"; false when the table
// is missing or too short for the glyph.
bool ReadHorizontalMetrics(const TrueTypeTableList& list, uint16_t glyph, int16_t* leftSideBearing,
                           uint16_t* advanceWidth);

// The sum of the table's big-endian 32-bit words, the last one padded with zeros.
uint32_t TrueTypeChecksum(std::span<const BYTE> table);
