#pragma once
// What the engine is told about one printer-resident font: its IFIMETRICS
// (with the names, the simulations and the kerning pairs), its 256
// character widths, and the record it was made from for the font queries.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "module/entry/common_exports.h"
#include "pclxl/text/devicefonts/device_font_record.h"
#include "velwin/winddi.h"

inline constexpr uint32_t kXlDeviceFontMetricsVersion = 0x10000;

struct XlDeviceFontMetrics {
  XlDeviceFontMetrics() = default;
  XlDeviceFontMetrics(const XlDeviceFontMetrics&) = delete;
  XlDeviceFontMetrics& operator=(const XlDeviceFontMetrics&) = delete;
  XlDeviceFontMetrics(XlDeviceFontMetrics&&) = default;
  XlDeviceFontMetrics& operator=(XlDeviceFontMetrics&&) = default;

  uint32_t version = kXlDeviceFontMetricsVersion;
  int32_t fontId = 0;
  std::array<uint8_t, kXlFontMetricBlockSize> metricBlock{};
  std::array<uint16_t, 256> widths{};
  // The IFIMETRICS, then the face and family names, a FONTSIM and its
  // three FONTDIFFs; every offset inside counts from its first byte.
  std::vector<uint64_t> ifiBlock;
  // One pair per entry of the record's kerning table, then a zero pair;
  // empty when the record has none.
  std::vector<FD_KERNINGPAIR> kerningPairs;
  // The FD_GLYPHSET of the font's one-byte codes: each character of the
  // record's range in its character set's code page, its glyph handle the
  // code; the runs and handle arrays follow it in the block (the runs
  // point into it: the metrics are moved, never copied).
  std::vector<uint64_t> glyphSetBlock;
  std::vector<uint8_t> record;  // the record copy, frame included
  XlDeviceFontRecord parsed;

  const IFIMETRICS* Ifi() const { return reinterpret_cast<const IFIMETRICS*>(ifiBlock.data()); }
  uint32_t IfiSize() const { return Ifi()->cjThis; }
  const FD_GLYPHSET* GlyphSet() const { return reinterpret_cast<const FD_GLYPHSET*>(glyphSetBlock.data()); }
};

// The 256 character widths of a font (1,000 units an em): with a width
// table the default character's width where the table has none; without
// one the maximum width, halved for double-byte character sets.
void FillDeviceFontWidths(const XlDeviceFontRecord& parsed, std::array<uint16_t, 256>* widths);

// The metrics of a font from its parsed record and record copy; `names` is
// the row of the module's name table whose long name is the record's name
// (null when none matches: the names are empty).
std::unique_ptr<XlDeviceFontMetrics> BuildDeviceFontMetrics(const XlDeviceFontRecord& parsed,
                                                            std::span<const uint8_t> record,
                                                            const FontNameConvEntry* names);
