// The text structures laid out byte for byte as Windows (x64) has them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "velwin/gdi.h"

namespace {

// Writes each value at its Windows offset into a zeroed buffer.
template <size_t N>
std::vector<uint8_t> Laid(size_t size, const std::pair<size_t, std::vector<uint8_t>> (&fields)[N]) {
  std::vector<uint8_t> bytes(size, 0);
  // Bytes that no field covers stay zero, so a comparison also fails when a value turns up at an
  // offset that was not listed.
  for (const auto& [offset, value] : fields) std::memcpy(bytes.data() + offset, value.data(), value.size());
  return bytes;
}
// Gives the lowest n bytes of v, least significant first: Le(900, 4) is 84 03 00 00, and -40 cast
// to uint32_t is D8 FF FF FF.
std::vector<uint8_t> Le(uint64_t v, size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(v >> (8 * i));
  return out;
}
// Takes the object's whole memory, padding included, so comparing with Laid checks the total size
// as well as the offsets.
template <typename T>
std::vector<uint8_t> Bytes(const T& t) {
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&t), reinterpret_cast<const uint8_t*>(&t) + sizeof t);
}

TEST(GdiLayout, LogFontAndTextMetrics) {
  LOGFONTA a{};
  a.lfHeight = -40;
  a.lfWidth = 7;
  a.lfEscapement = 900;
  a.lfOrientation = 900;
  a.lfWeight = 700;
  a.lfItalic = 1;
  a.lfCharSet = SHIFTJIS_CHARSET;
  a.lfPitchAndFamily = 0x31;
  std::memcpy(a.lfFaceName, "Arial", 5);
  const std::pair<size_t, std::vector<uint8_t>> lf[] = {
      {0, Le(uint32_t(-40), 4)}, {4, Le(7, 4)},  {8, Le(900, 4)},  {12, Le(900, 4)}, {16, Le(700, 4)},
      {20, {1}},                 {23, {128}},    {27, {0x31}},     {28, {'A', 'r', 'i', 'a', 'l'}}};
  EXPECT_EQ(Bytes(a), Laid(60, lf));
  LOGFONTW w{};
  w.lfWeight = 400;
  w.lfQuality = 5;
  w.lfFaceName[0] = u'X';
  w.lfFaceName[31] = u'Z';
  // Wide characters take two bytes, so element 31 of the name sits at 28 + 31 * 2 = 90 and the
  // structure ends at 92.
  const std::pair<size_t, std::vector<uint8_t>> lfw[] = {{16, Le(400, 4)}, {26, {5}}, {28, {'X', 0}}, {90, {'Z', 0}}};
  EXPECT_EQ(Bytes(w), Laid(92, lfw));

  TEXTMETRICW tm{};
  tm.tmHeight = 1;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmBreakChar = 0x3000;
  tm.tmItalic = 1;
  tm.tmCharSet = 128;
  // Four 2-byte characters fill 44 to 51, which puts tmItalic at 52 and tmCharSet at 56; padding
  // rounds 57 up to 60.
  const std::pair<size_t, std::vector<uint8_t>> tmw[] = {
      {0, Le(1, 4)}, {40, Le(96, 4)}, {44, Le(0x20, 2)}, {50, Le(0x3000, 2)}, {52, {1}}, {56, {128}}};
  EXPECT_EQ(Bytes(tm), Laid(60, tmw));
  TEXTMETRICA ta{};
  ta.tmLastChar = 0xFF;
  ta.tmPitchAndFamily = 7;
  ta.tmCharSet = 2;
  // With 1-byte characters the same tail ends sooner: tmCharSet is at 52 and padding rounds 53 up
  // to 56.
  const std::pair<size_t, std::vector<uint8_t>> tma[] = {{45, {0xFF}}, {51, {7}}, {52, {2}}};
  EXPECT_EQ(Bytes(ta), Laid(56, tma));
}

TEST(GdiLayout, OutlineMetricsGlyphsAndBitmaps) {
  // The text metrics follow a 4-byte size, so the filler comes at 4 + 56 = 60 here and at 4 + 60 =
  // 64 in the wide form.
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICA, otmFiller), 60u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICA, otmfsSelection), 72u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICA, otmrcFontBox), 116u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICA, otmsUnderscorePosition), 192u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICA, otmpFamilyName), 200u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICA, otmpFullName), 224u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICW, otmFiller), 64u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICW, otmfsSelection), 76u);
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICW, otmsUnderscorePosition), 196u);
  // The pointers start at 200 in both forms, because their 8-byte alignment absorbs the 4 bytes by
  // which the fields before them differ.
  EXPECT_EQ(offsetof(OUTLINETEXTMETRICW, otmpFamilyName), 200u);

  GLYPHMETRICS gm{33, 12, {-2, 30}, 35, -1};
  const std::pair<size_t, std::vector<uint8_t>> g[] = {
      {0, Le(33, 4)}, {4, Le(12, 4)}, {8, Le(uint32_t(-2), 4)}, {12, Le(30, 4)}, {16, Le(35, 2)}, {18, Le(0xFFFF, 2)}};
  EXPECT_EQ(Bytes(gm), Laid(20, g));
  const MAT2 m{{0x8000, 1}, {0, 0}, {0, -1}, {0x4000, 0}};  // 1.5, 0, -1, 0.25
  // A FIXED stores its fraction word before its signed whole part, so 0x8000 with 1 reads 1 + 0.5
  // = 1.5.
  const std::pair<size_t, std::vector<uint8_t>> mat[] = {
      {0, {0x00, 0x80, 0x01, 0x00}}, {8, {0x00, 0x00, 0xFF, 0xFF}}, {12, {0x00, 0x40, 0x00, 0x00}}};
  EXPECT_EQ(Bytes(m), Laid(16, mat));
  TTPOLYGONHEADER h{40, TT_POLYGON_TYPE, {{0, 3}, {0x8000, -2}}};
  const std::pair<size_t, std::vector<uint8_t>> ph[] = {
      {0, Le(40, 4)}, {4, Le(24, 4)}, {8, {0, 0, 3, 0}}, {12, {0x00, 0x80, 0xFE, 0xFF}}};
  EXPECT_EQ(Bytes(h), Laid(16, ph));
  TTPOLYCURVE c{TT_PRIM_QSPLINE, 2, {{{0, 1}, {0, 2}}}};
  // The count of 2 is just a stored number; the structure itself holds one point, so its size is 4
  // + 8 = 12.
  const std::pair<size_t, std::vector<uint8_t>> pc[] = {{0, Le(2, 2)}, {2, Le(2, 2)}, {4, {0, 0, 1, 0, 0, 0, 2, 0}}};
  EXPECT_EQ(Bytes(c), Laid(12, pc));

  BITMAPINFO bi{};
  bi.bmiHeader = {40, 17, -17, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  bi.bmiColors[0] = {255, 254, 253, 0};
  // The colour table starts right after the 40-byte header, blue byte first, and the one declared
  // entry makes 44.
  const std::pair<size_t, std::vector<uint8_t>> b[] = {{0, Le(40, 4)},  {4, Le(17, 4)}, {8, Le(uint32_t(-17), 4)},
                                                       {12, Le(1, 2)},  {14, Le(1, 2)}, {32, Le(2, 4)},
                                                       {40, {255, 254, 253, 0}}};
  EXPECT_EQ(Bytes(bi), Laid(44, b));
}

}  // namespace
