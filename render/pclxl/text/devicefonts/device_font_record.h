#pragma once
// A printer-resident font as the device data describe it: the fields of
// its record, read with every offset, table and text checked against the
// record's size.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The record copy starts with a 6-byte frame; the offsets inside it count
// from the end of the frame.
inline constexpr uint32_t kXlFontRecordFrame = 6;
inline constexpr size_t kXlFontMetricBlockSize = 52;

struct XlKerningEntry {
  uint8_t first = 0;
  uint8_t second = 0;
  int16_t amount = 0;
};

struct XlDeviceFontRecord {
  int16_t aspectY = 0, aspectX = 0;
  int16_t ascender = 0;
  int16_t descender = 0;  // derived from the two references
  int16_t lineGap = 0;    // never below 0
  uint8_t italic = 0;     // the low byte of its field: the next bytes are other fields
  uint8_t underline = 0, strikeOut = 0;
  int16_t weight = 0;
  uint8_t charSet = 0;
  uint8_t pitchAndFamily = 0;  // high nibble family, low nibble 0 = fixed pitch
  int16_t averageWidth = 0, maximumWidth = 0;
  uint8_t firstChar = 0, lastChar = 0;
  uint8_t defaultChar = 0, breakChar = 0;  // relative to firstChar
  std::string name;
  std::string secondName;
  std::array<uint8_t, kXlFontMetricBlockSize> metricBlock{};
  std::vector<int16_t> widths;  // firstChar..lastChar; empty without a table
  std::vector<XlKerningEntry> kerning;
  int32_t fontId = 0;
};

// Reads a record copy (frame included). 0, or -1 when any offset, table or
// text lies outside the record, a text is unterminated, the name is
// missing or the first character code lies above the last.
int ParseXlDeviceFontRecord(std::span<const uint8_t> record, XlDeviceFontRecord* out);

// The record copy of font data as the device data hold it: the frame, then
// the data.
std::vector<uint8_t> MakeXlFontRecordCopy(std::span<const uint8_t> fontData);
