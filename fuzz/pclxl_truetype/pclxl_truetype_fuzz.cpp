// The TrueType reader of the font download over any bytes: the table
// directory (or a collection searched by name), every glyph's location,
// its components and metrics, and the header and character bytes made
// from them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pclxl/download/char_data_bytes.h"
#include "pclxl/download/font_header_bytes.h"
#include "pclxl/download/truetype_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the bytes, so that reading past them is caught.
  std::vector<uint8_t> bytes(data, data + size);
  TrueTypeTableList list;
  if (ParseTrueTypeFile(bytes, u"DejaVu Sans", &list) != 0) return 0;
  for (bool withMetrics : {true, false}) BuildTrueTypeFontHeader(list, 590, 1024, withMetrics);
  std::vector<uint16_t> components;
  std::vector<uint8_t> out;
  // Every glyph of small fonts; a sample of large ones keeps a run short.
  const uint32_t step = list.numGlyphs > 512 ? list.numGlyphs / 512 + 1 : 1;
  for (uint32_t glyph = 0; glyph <= list.numGlyphs; glyph += step) {
    std::span<const BYTE> glyf;
    if (!LocateTrueTypeGlyph(list, uint16_t(glyph), &glyf)) continue;
    ReadCompositeComponents(glyf, &components);
    for (bool classOne : {false, true}) BuildTrueTypeChar(list, uint16_t(glyph), glyf, classOne, &out);
  }
  return 0;
}
