// The preview's colour matrix and palette rules, and the checked reading of
// its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "image_adjust.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

double Real(int32_t fixed) { return fixed / 65536.0; }

TEST(ColorMatrix, CoefficientsAndOffsets) {
  struct Case {
    const char* label;
    int lightness, saturation, contrast;
    double diagonal[3];
    double rowSum;  // k: what a grey is multiplied by
    double offset;
  };
  const Case cases[] = {
      {"identity", 0, 0, 0, {1, 1, 1}, 1, 0},
      {"lightness 100", 100, 0, 0, {1, 1, 1}, 1, 50},
      // k = 1.3, s = 1: 0.3k + 0.7, 0.59k + 0.41, 0.11k + 0.89.
      {"contrast 100", 0, 0, 100, {1.09, 1.177, 1.033}, 1.3, -76.5},
      {"contrast clamped to 100", 0, 0, 250, {1.09, 1.177, 1.033}, 1.3, -76.5},
      // k = 1, s = 0.5.
      {"saturation -100", 0, -100, 0, {0.65, 0.795, 0.555}, 1, 0},
      {"saturation 100", 0, 100, 0, {1.7, 1.41, 1.89}, 1, 0},
  };
  for (const Case& c : cases) {
    const ColorMatrix m = BuildColorMatrix(c.lightness, c.saturation, c.contrast);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Real(m.coefficients[i * 4]), c.diagonal[i], 1e-4) << c.label << " row " << i;
      EXPECT_NEAR(Real(m.coefficients[i * 3]) + Real(m.coefficients[i * 3 + 1]) + Real(m.coefficients[i * 3 + 2]),
                  c.rowSum, 1e-4)
          << c.label << " row " << i;
      EXPECT_NEAR(Real(m.offsets[i]), c.offset, 1e-4) << c.label;
    }
  }
  // The identity's other coefficients are 0.
  const ColorMatrix identity = BuildColorMatrix(0, 0, 0);
  for (int i : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(identity.coefficients[i], 0) << i;
  // 16.16 truncated toward zero: -76.5 is -5013504, whose upper half is -77.
  EXPECT_EQ(BuildColorMatrix(0, 0, 100).offsets[0], -5013504);
  EXPECT_EQ(BuildColorMatrix(0, 0, 100).offsets[0] >> 16, -77);
}

TEST(ColorMatrix, AppliedToEntries) {
  struct Case {
    const char* label;
    int lightness, saturation, contrast;
    RGBQUAD in, out;  // blue, green, red, reserved
  };
  const Case cases[] = {
      {"identity keeps", 0, 0, 0, {10, 128, 255, 7}, {10, 128, 255, 7}},
      {"lightness 100 adds 50", 100, 0, 0, {10, 128, 200, 7}, {60, 178, 250, 7}},
      {"lightness 100 stops at 255", 100, 0, 0, {250, 0, 255, 0}, {255, 50, 255, 0}},
      {"lightness -100 stops at 0", -100, 0, 0, {10, 60, 200, 0}, {0, 10, 150, 0}},
      {"contrast 100: 1.3 x, then -77", 0, 0, 100, {100, 200, 50, 0}, {66, 167, 16, 0}},
      {"contrast 100 on a grey", 0, 0, 100, {100, 100, 100, 0}, {53, 53, 53, 0}},
      {"contrast 100 on a light grey", 0, 0, 100, {200, 200, 200, 0}, {183, 183, 183, 0}},
      {"saturation -100 halves the colour", 0, -100, 0, {0, 0, 255, 0}, {38, 38, 166, 0}},
  };
  for (const Case& c : cases) {
    RGBQUAD e = c.in;
    ApplyColorMatrix(BuildColorMatrix(c.lightness, c.saturation, c.contrast), &e, 1);
    EXPECT_EQ(e.rgbRed, c.out.rgbRed) << c.label;
    EXPECT_EQ(e.rgbGreen, c.out.rgbGreen) << c.label;
    EXPECT_EQ(e.rgbBlue, c.out.rgbBlue) << c.label;
    EXPECT_EQ(e.rgbReserved, c.out.rgbReserved) << c.label;
  }
}

std::vector<RGBQUAD> Palette() {
  std::vector<RGBQUAD> p(256);
  for (int i = 0; i < 256; ++i) p[size_t(i)] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  return p;
}

TEST(PaletteRange, OnlyTheRangeChangesAndMonochromeTurnsGrey) {
  auto p = Palette();
  const auto before = p;
  EXPECT_FALSE(AdjustPaletteRange(p.data(), {10, 9, 5, 0, 0}, false));
  ASSERT_TRUE(AdjustPaletteRange(p.data(), {98, 113, 100, 0, 0}, false));
  for (int i = 0; i < 256; ++i) {
    const bool in = i >= 98 && i <= 113;
    EXPECT_EQ(p[size_t(i)].rgbRed, in ? std::min(255, before[size_t(i)].rgbRed + 50) : before[size_t(i)].rgbRed) << i;
  }
  p = Palette();
  ASSERT_TRUE(AdjustPaletteRange(p.data(), {2, 127, 0, 0, 0}, true));
  for (int i = 2; i <= 127; ++i) {
    const RGBQUAD& b = before[size_t(i)];
    const int g = ((b.rgbBlue + b.rgbRed) * 85 + b.rgbGreen * 86) >> 8;
    EXPECT_EQ(p[size_t(i)].rgbRed, g) << i;
    EXPECT_EQ(p[size_t(i)].rgbGreen, g) << i;
    EXPECT_EQ(p[size_t(i)].rgbBlue, g) << i;
  }
  EXPECT_EQ(p[1].rgbBlue, before[1].rgbBlue);
  EXPECT_EQ(p[128].rgbBlue, before[128].rgbBlue);
}

// A resource with a header claiming rows it does not hold is refused
// before anything is copied or read.
TEST(PreviewDib, SizesAreCheckedBeforeCopying) {
  const auto make = [](LONG width, LONG height, WORD bits, DWORD used, size_t rowsBytes) {
    BITMAPINFOHEADER h{40, width, height, 1, bits, BI_RGB, 0, 0, 0, used, 0};
    std::vector<uint8_t> data(sizeof h + 1024 + rowsBytes, 0);
    std::memcpy(data.data(), &h, sizeof h);
    data[40 + 2 * 4 + 2] = 0x77;  // entry 2's red
    return data;
  };
  struct Case {
    const char* label;
    std::vector<uint8_t> data;
    size_t cut;  // bytes taken off the end
    PreviewDibKind kind;
  };
  const Case cases[] = {
      {"whole", make(10, 4, 8, 256, 12 * 4), 0, PreviewDibKind::kPaletted},
      {"colours used 0", make(10, -4, 8, 0, 12 * 4), 0, PreviewDibKind::kPaletted},
      {"a row short", make(10, 4, 8, 256, 12 * 4), 1, PreviewDibKind::kBroken},
      {"palette cut", make(10, 4, 8, 256, 0), 100, PreviewDibKind::kBroken},
      {"header cut", make(10, 4, 8, 256, 0), 1064 - 39, PreviewDibKind::kBroken},
      {"huge height", make(10, 0x7FFFFFFF, 8, 256, 48), 0, PreviewDibKind::kBroken},
      {"24 bits", make(10, 4, 24, 0, 0), 1024, PreviewDibKind::kOther},
      {"16 colours", make(10, 4, 8, 16, 0), 0, PreviewDibKind::kOther},
  };
  for (const Case& c : cases) {
    PreviewDib dib;
    EXPECT_EQ(ReadPreviewDib(c.data.data(), c.data.size() - c.cut, &dib), c.kind) << c.label;
    if (c.kind == PreviewDibKind::kPaletted) {
      EXPECT_EQ(dib.palette[2].rgbRed, 0x77) << c.label;
      EXPECT_EQ(dib.bitsSize, 48u) << c.label;
      EXPECT_EQ(dib.bits, c.data.data() + 1064) << c.label;
    }
  }
  PreviewDib dib;
  EXPECT_EQ(ReadPreviewDib(nullptr, 0, &dib), PreviewDibKind::kBroken);
}

class PreviewSettings : public testing::SampleModelTest {};

// The whole page's values in the "All" mode, the three groups otherwise;
// saturation counts as 0 for monochrome output.
TEST_F(PreviewSettings, GroupsFollowTheModeAndTheOutputColour) {
  for (const auto& [feature, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"LightnessAll", "100"}, {"LightnessText", "40"}, {"SaturationText", "30"}, {"ContrastGraph", "-20"}})
    ASSERT_EQ(data_->SetOption(feature, value), S_OK) << feature;
  ASSERT_EQ(data_->SetOption("OutputColor", "Auto"), S_OK);
  const ImageAdjustValues all = ReadImageAdjustValues(data_.get(), 0);
  EXPECT_EQ(all.first, 2);
  EXPECT_EQ(all.last, 127);
  EXPECT_EQ(all.lightness, 100);
  const ImageAdjustValues text = ReadImageAdjustValues(data_.get(), 2);
  EXPECT_EQ(text.first, 98);
  EXPECT_EQ(text.last, 113);
  EXPECT_EQ(text.lightness, 40);
  EXPECT_EQ(text.saturation, 30);
  EXPECT_EQ(ReadImageAdjustValues(data_.get(), 3).contrast, -20);

  auto p = Palette();
  const auto before = p;
  ASSERT_EQ(data_->SetOption("ElementSettingsMode", "Element"), S_OK);
  AdjustPreviewPalette(data_.get(), p.data());
  for (int i = 2; i <= 97; ++i) EXPECT_EQ(p[size_t(i)].rgbGreen, before[size_t(i)].rgbGreen) << i;
  EXPECT_NE(p[100].rgbGreen, before[100].rgbGreen);

  ASSERT_EQ(data_->SetOption("OutputColor", "Gray"), S_OK);
  EXPECT_TRUE(IsMonochromeOutput(data_.get()));
  EXPECT_EQ(ReadImageAdjustValues(data_.get(), 2).saturation, 0);
}

}  // namespace
}  // namespace Qvpf
