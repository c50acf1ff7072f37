#pragma once
// The copy of the printer's graphics state that the stream last set, kept
// so that a drawing call sends a state operator only when its value
// changes. Unknown values force the next set to be sent.
#include <array>
#include <cstdint>

inline constexpr uint8_t kXlUnknownByte = 0xFF;
inline constexpr int32_t kXlUnknownKind = 4;
inline constexpr uint32_t kXlUnknownUInt = 0xFFFFFFFF;
inline constexpr size_t kXlPaletteCapacity = 768;
inline constexpr size_t kXlPatternCapacity = 192;
inline constexpr size_t kXlDashCapacity = 20;
inline constexpr size_t kXlFontNameCapacity = 64;

// Brush and pen kinds.
enum : int32_t { kXlPaintNull = 0, kXlPaintGray = 1, kXlPaintRgb = 2, kXlPaintPattern = 3 };
// Clip states.
enum : int32_t { kXlClipPage = 0, kXlClipRectangle = 1, kXlClipPath = 2 };

// One paint source, as the brush or the pen.
struct XlPaintCache {
  int32_t kind = kXlUnknownKind;
  uint8_t patternColorSpace = kXlUnknownByte;
  uint8_t patternPaletteDepth = 0;
  uint16_t patternPaletteSize = 0;  // 0xFFFF: a palette too long to compare
  std::array<uint8_t, kXlPaletteCapacity> patternPalette{};
  uint8_t grayLevel = 0;
  std::array<uint8_t, 3> rgb{};
  uint16_t patternDataSize = 0;  // 0 when the data was too long to compare
  std::array<uint8_t, kXlPatternCapacity> patternData{};
  // What else shapes the pattern: a pattern that differs only here is not
  // the cached one.
  uint8_t patternMapping = 0;
  uint8_t patternDepth = 0;
  uint16_t patternWidth = 0;
  uint16_t patternHeight = 0;
  uint16_t patternDestWidth = 0;
  uint16_t patternDestHeight = 0;
  uint8_t patternPadding = 0;
  int16_t patternOriginX = 0;
  int16_t patternOriginY = 0;
};

struct XlGraphicsState {
  uint8_t colorSpace = kXlUnknownByte;
  uint8_t paletteDepth = 0;
  uint16_t paletteSize = 0;
  std::array<uint8_t, kXlPaletteCapacity> palette{};
  XlPaintCache brush;
  XlPaintCache pen;
  int32_t clipState = kXlUnknownKind;
  uint8_t clipMode = kXlUnknownByte;
  uint8_t clipWritten = kXlUnknownByte;  // 0 once a clip operator went out since the reset
  std::array<int32_t, 4> clipRect{};     // left, top, right, bottom in page coordinates
  uint8_t printableClip = 0;             // 1 once the page's clip keeps to the image area
  std::array<float, 6> pageMatrix{1, 0, 0, 1, 0, 0};  // the page transform last sent
  uint8_t fillMode = kXlUnknownByte;
  uint32_t miterLimit = kXlUnknownUInt;  // 0xFFFF after a fractional limit
  float miterLimitReal = -1.0f;
  uint8_t lineCap = kXlUnknownByte;
  uint8_t lineJoin = kXlUnknownByte;
  int32_t dashCount = -1;  // 0 solid; -1 unknown or too long to keep
  std::array<uint16_t, kXlDashCapacity> dash{};
  uint16_t dashOffset = 0;
  uint32_t penWidth = kXlUnknownUInt;
  uint8_t paintTxMode = kXlUnknownByte;
  uint8_t sourceTxMode = kXlUnknownByte;
  uint16_t rop = 0xFFFF;
  // Font: the text layer's own values sit beside the selected font.
  int32_t fontNotSet = 1;
  std::array<char, kXlFontNameCapacity> fontName{};
  uint16_t fontNameLength = 0;
  float charSize = 0.0f;
  uint16_t symbolSet = 0;
  float fontScaleX = 1.0f;
  float fontScaleY = 1.0f;
  float fontShearX = 0.0f;
  float fontShearY = 0.0f;
  float fontBold = 0.0f;
  int16_t charAngle = 0;
  uint8_t charSubMode = 0;
  uint8_t writingMode = 0;
};
