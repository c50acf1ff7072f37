#pragma once
// A downloaded TrueType font made back into an sfnt file: the global tables
// of the header's "GT" segment, a "glyf" and a long "loca" of the
// downloaded glyphs (glyphs never downloaded are empty), and, for a header
// sent without metrics, "hhea" and "hmtx" from the glyphs' own metrics.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pclxl/testing/session/pxl_session.h"

namespace pxl_testing {

// The segments of a font header after its 8-byte descriptor; false when
// they do not end with the header (32-bit sizes, else 16-bit ones).
struct HeaderSegment {
  uint16_t name = 0;  // two letters, big-endian
  size_t offset = 0, size = 0;  // of the segment's data in the header
};
bool ReadHeaderSegments(std::span<const uint8_t> header, std::vector<HeaderSegment>* segments);

bool RebuildTrueTypeFont(const Font& font, std::vector<uint8_t>* sfnt, std::string* why);
// Whether the header's "GT" tables include "hhea" and "hmtx" (class 0 glyphs).
bool HeaderCarriesMetrics(const Font& font);

// A rebuilt font opened with FreeType for drawing.
struct RebuiltFace {
  std::vector<uint8_t> sfnt;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~RebuiltFace();
};
// Null when the font cannot be rebuilt or FreeType refuses it.
std::shared_ptr<RebuiltFace> OpenRebuiltFace(const Font& font);

}  // namespace pxl_testing
