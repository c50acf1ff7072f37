#pragma once
// The texts of a fax cover page as ready-made text records in the page's
// command stream, set in the device's own fonts and measured from their
// metrics in the device data, and the cover form's document-name record.
#include <cstdint>
#include <string>
#include <vector>

#include "module/context/devdata.h"
#include "module/devicedata/font_metrics.h"
#include "module/job/fax/fax_cover_items.h"

inline constexpr std::size_t kStampTextBytes = 258;

// One item in its device font: the font number, the position in pixels,
// the text in the ANSI code page and one advance per glyph (pixels).
struct StampFont {
  int16_t fontNumber = 0;
  float x = 0;
  float y = 0;
  std::string text;
  uint16_t glyphCount = 0;
  std::vector<float> advances;
  std::string faceName;  // the font record's name in the ANSI code page
};

// The resolution setting `id` (x or y), 600 when it is not set.
int CoverResolution(DEVDATA* devdata, uint16_t id);

// Advances of the text's glyphs (a double-byte character is one glyph)
// at `size` (0.1 point) and the x resolution. FALSE when a glyph has no
// width.
BOOL ComputeGlyphAdvances(FontMetricsReader* metrics, int size, int resolutionX, StampFont* font);

// The item's font from the device data and its text measured in it.
BOOL LoadStampFont(DEVDATA* devdata, const FaxCoverTextItem& item, StampFont* font);

// An upper bound of the bytes WriteFaxCoverText writes, or -1.
int MeasureFaxCoverText(const FaxCoverTextItem* items, int count);
// Appends the records of the items; the bytes written, or -1 with nothing
// appended.
int WriteFaxCoverText(DEVDATA* devdata, const FaxCoverTextItem* items, int count, std::vector<uint8_t>* out);

// A string setting of at most maxChars characters; empty when it cannot be
// read. The text may lie unaligned inside the settings' storage.
std::u16string ReadCoverSettingText(DEVDATA* devdata, uint16_t id, std::size_t maxChars);

// The file name without folder and extension of the path in setting 1830;
// empty when there is none.
std::u16string GetFaxCoverDocumentName(DEVDATA* devdata);
// Appends the document-name record: its length (29 + name bytes), 0 when
// there is no name, -1 when it cannot be converted.
int BuildDocumentNameRecord(DEVDATA* devdata, std::vector<uint8_t>* out);

// Single records, appended; each gives its length.
int WriteFontMatrixRecord(std::vector<uint8_t>* out, int resolutionX, int resolutionY, int size);
int WriteTextRunRecord(std::vector<uint8_t>* out, const StampFont& font);
int WriteDocumentNameRecord(std::vector<uint8_t>* out, const std::string& name);
