// Profile conversion against Little CMS on profiles it writes, and the
// reader's refusals of what it cannot use or what lies outside the file.
#include "cst_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Imager/testing/icc_profiles.h"
#include "cst_convert.h"
#include "cst_matrix.h"

namespace {

using velgfx::testing::IccKind;
using velgfx::testing::LcmsToSrgb;
using velgfx::testing::MakeIccProfile;

std::unique_ptr<CST_ProfileObject> Built(const std::vector<uint8_t>& bytes, int32_t* result = nullptr) {
  auto p = std::make_unique<CST_ProfileObject>();
  const int32_t r = CST_Profile_BuildFromBytes(p.get(), bytes);
  if (result) *result = r;
  return p;
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// Index of a tag's entry in the tag table, or -1.
int TagEntry(const std::vector<uint8_t>& icc, const char* signature) {
  const uint32_t count = Be32(&icc[128]);
  for (uint32_t i = 0; i < count; ++i)
    if (std::memcmp(&icc[132 + 12 * i], signature, 4) == 0) return int(132 + 12 * i);
  return -1;
}

// Every 8th level per channel and the extremes: 35,937 colours.
std::vector<uint8_t> Colours() {
  std::vector<uint8_t> c;
  for (int r = 0; r <= 256; r += 8)
    for (int g = 0; g <= 256; g += 8)
      for (int b = 0; b <= 256; b += 8) {
        c.push_back(uint8_t(std::min(b, 255)));
        c.push_back(uint8_t(std::min(g, 255)));
        c.push_back(uint8_t(std::min(r, 255)));
      }
  return c;
}

// The largest difference to Little CMS in any channel, and the largest for
// neutral colours. adapted: the output profile's colorants follow the
// library's own white-point adaptation (see below).
struct Difference {
  int worst = 0, neutral = 0;
};
Difference Compare(IccKind kind, bool adapted) {
  const auto icc = MakeIccProfile(kind);
  int32_t result = 0;
  auto profile = Built(icc, &result);
  EXPECT_EQ(result, 0);
  const auto in = Colours();
  std::vector<uint8_t> ours(in.size()), theirs(in.size());
  CST_Profile_ConvertPixels(profile.get(), in.data(), ours.data(), uint32_t(in.size() / 3));
  float adaptation[3][3];
  const float d50[3] = {0.9642f, 1.0f, 0.8249f};
  EXPECT_TRUE(CST_Profile_Adaptation(d50, adaptation));
  LcmsToSrgb(icc, adapted ? adaptation : nullptr).Convert(in.data(), theirs.data(), uint32_t(in.size() / 3));
  Difference d;
  for (size_t i = 0; i < in.size(); ++i) {
    const int diff = std::abs(int(ours[i]) - int(theirs[i]));
    d.worst = std::max(d.worst, diff);
    const size_t p = i - i % 3;
    if (in[p] == in[p + 1] && in[p + 1] == in[p + 2]) d.neutral = std::max(d.neutral, diff);
  }
  return d;
}

// The library adapts the media white to D65 in a space of its own, not by
// Bradford as Little CMS's sRGB profile does; the two differ by up to 0.05
// in the linear matrix, which shows as up to some 60 levels in saturated
// dark colours. So the exact check runs against an sRGB output profile
// whose colorants are the inverse of the library's adaptation: then the
// only differences are the library's integer path (16-bit curves sampled
// at 256 points, a 12-bit linear stage, the table resampled to a 17-point
// grid) and Little CMS's floating point. Bounds: one level for matrix and
// 16-bit table profiles, five for 8-bit tables (their own 8-bit steps),
// plus one to spare. Against plain sRGB, neutral colours agree within two
// levels (four for 8-bit tables).
TEST(ProfileConversion, MatchesLittleCmsOnDisplayAndInputProfiles) {
  struct Case {
    IccKind kind;
    int tolerance, neutral;
  };
  for (const Case c : {Case{IccKind::kDisplayGamma, 2, 2}, Case{IccKind::kDisplayTable, 2, 2},
                       Case{IccKind::kInputLab16, 2, 2}, Case{IccKind::kInputXyz16, 2, 2},
                       Case{IccKind::kInputLab8, 6, 4}}) {
    EXPECT_LE(Compare(c.kind, true).worst, c.tolerance) << int(c.kind);
    EXPECT_LE(Compare(c.kind, false).neutral, c.neutral) << int(c.kind);
  }
}

TEST(ProfileConversion, ModesFollowClassConnectionSpaceAndTable) {
  int32_t result = 0;
  EXPECT_EQ(Built(MakeIccProfile(IccKind::kDisplayGamma), &result)->mode, CST_PROFILE_MATRIX);
  EXPECT_EQ(Built(MakeIccProfile(IccKind::kInputLab16), &result)->mode, CST_PROFILE_GRID);
  EXPECT_EQ(Built(MakeIccProfile(IccKind::kInputLab8), &result)->mode, CST_PROFILE_GRID);

  auto lab = MakeIccProfile(IccKind::kInputLab16);
  std::memcpy(&lab[12], "mntr", 4);
  EXPECT_EQ(Built(lab, &result)->mode, CST_PROFILE_NONE);
  EXPECT_EQ(result, -6) << "a display profile in Lab";

  auto noWhite = MakeIccProfile(IccKind::kDisplayGamma);
  std::memcpy(&noWhite[TagEntry(noWhite, "wtpt")], "xxxx", 4);
  EXPECT_EQ(Built(noWhite, &result)->mode, CST_PROFILE_NONE);
  EXPECT_EQ(result, -6) << "a matrix profile without media white";

  auto cmyk = MakeIccProfile(IccKind::kDisplayGamma);
  std::memcpy(&cmyk[16], "CMYK", 4);
  Built(cmyk, &result);
  EXPECT_EQ(result, -5);
  auto pcs = MakeIccProfile(IccKind::kDisplayGamma);
  std::memcpy(&pcs[20], "Luv ", 4);
  Built(pcs, &result);
  EXPECT_EQ(result, -7);
}

TEST(ProfileConversion, CurvesByEntryCount) {
  uint16_t out[256];
  std::vector<uint8_t> tag(14, 0);
  PutBe32(&tag[8], 1);
  tag[12] = 0x02, tag[13] = 0x33;  // gamma 2.19921875
  ASSERT_TRUE(CST_Profile_ReadCurve(tag, out));
  EXPECT_EQ(out[128], uint16_t(std::pow(128 / 255.0, 2.19921875) * 65535));

  std::vector<uint8_t> line(16, 0);
  PutBe32(&line[8], 2);
  line[14] = 0xFF, line[15] = 0xFF;
  ASSERT_TRUE(CST_Profile_ReadCurve(line, out));
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(out[i], 257 * i, 1) << i;

  PutBe32(&tag[8], 0);
  ASSERT_TRUE(CST_Profile_ReadCurve(tag, out));
  EXPECT_EQ(out[255], 65535);

  // Counts the tag cannot hold.
  PutBe32(&line[8], 3);
  EXPECT_FALSE(CST_Profile_ReadCurve(line, out));
  PutBe32(&line[8], 0x80000001u);
  EXPECT_FALSE(CST_Profile_ReadCurve(line, out));
  std::vector<uint8_t> shortGamma(13, 0);
  PutBe32(&shortGamma[8], 1);
  EXPECT_FALSE(CST_Profile_ReadCurve(shortGamma, out));
}

// Every count, offset and size outside the file, and grids the table
// layout cannot have, are refused without reading past the bytes.
TEST(ProfileConversion, RefusesWhatLiesOutsideTheFile) {
  int32_t result = 0;
  const auto good = MakeIccProfile(IccKind::kInputLab16);
  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>& icc);
    int32_t expected;
  };
  const Damage cases[] = {
      {"truncated header", [](std::vector<uint8_t>& icc) { icc.resize(100); }, -3},
      {"tag count past the end", [](std::vector<uint8_t>& icc) { PutBe32(&icc[128], 0x10000000u); }, -3},
      {"tag offset past the end",
       [](std::vector<uint8_t>& icc) { PutBe32(&icc[TagEntry(icc, "A2B0") + 4], 0xFFFFFFF0u); }, -3},
      {"tag size past the end",
       [](std::vector<uint8_t>& icc) { PutBe32(&icc[TagEntry(icc, "A2B0") + 8], 0x7FFFFFFFu); }, -3},
      {"grid of one point",
       [](std::vector<uint8_t>& icc) { icc[Be32(&icc[TagEntry(icc, "A2B0") + 4]) + 10] = 1; }, -6},
      {"grid larger than the tag",
       [](std::vector<uint8_t>& icc) { icc[Be32(&icc[TagEntry(icc, "A2B0") + 4]) + 10] = 255; }, -6},
      {"one output entry",
       [](std::vector<uint8_t>& icc) { icc[Be32(&icc[TagEntry(icc, "A2B0") + 4]) + 51] = 1; }, -6},
      {"four output channels",
       [](std::vector<uint8_t>& icc) { icc[Be32(&icc[TagEntry(icc, "A2B0") + 4]) + 9] = 4; }, -6},
      {"zero white point",
       [](std::vector<uint8_t>& icc) {
         const uint32_t at = Be32(&icc[TagEntry(icc, "wtpt") + 4]);
         std::fill(&icc[at + 8], &icc[at + 20], 0);
       },
       -6},
  };
  for (const Damage& d : cases) {
    auto icc = good;
    d.apply(icc);
    EXPECT_EQ(Built(icc, &result)->mode, CST_PROFILE_NONE) << d.what;
    EXPECT_EQ(result, d.expected) << d.what;
  }
}

TEST(ProfileConversion, GridCornerAndMissingObject) {
  auto p = std::make_unique<CST_ProfileObject>();
  p->mode = CST_PROFILE_GRID;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) p->curve[c][i] = uint16_t(257 * i);
  // Only the far corner (16, 16, 16) is white: white input lands in cell
  // (15, 15, 15) with fractions 4095 and gets 4095 / 4096 of it.
  p->grid[4912][0] = p->grid[4912][1] = p->grid[4912][2] = 65535;
  uint8_t px[3] = {255, 255, 255};
  CST_Profile_ConvertPixel(p.get(), px);
  const uint8_t expected = CST_SrgbEncodeTable()[(4095 * 65535) >> 16];
  EXPECT_EQ(px[0], expected);
  EXPECT_EQ(px[2], expected);

  uint8_t copy[3] = {1, 2, 3};
  CST_Profile_ConvertPixel(nullptr, copy);
  EXPECT_EQ(copy[2], 3);
  p->mode = CST_PROFILE_NONE;
  CST_Profile_ConvertPixel(p.get(), copy);
  EXPECT_EQ(copy[0], 1);
}

// transicc, Little CMS's own command-line converter (to its built-in sRGB),
// on neutral and near-neutral colours of the display profile written to a
// file and read by the file path.
TEST(ProfileConversion, AgreesWithTransicc) {
  const std::string path = ::testing::TempDir() + "velgfx_display.icc";
  const auto icc = MakeIccProfile(IccKind::kDisplayGamma);
  ASSERT_TRUE(velgfx::testing::WriteFile(path, icc));
  auto profile = std::make_unique<CST_ProfileObject>();
  char field[512] = {};
  std::snprintf(field, sizeof field, "%s", path.c_str());
  profile->path = field;
  ASSERT_EQ(CST_Profile_CheckHeader(profile.get()), 0);
  ASSERT_EQ(CST_Profile_Build(nullptr, profile.get()), 0);
  const int colours[][3] = {{255, 255, 255}, {200, 200, 200}, {64, 64, 64}, {20, 20, 20}, {128, 140, 120}};
  std::string input;
  for (const auto& c : colours) input += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
  const std::string in = ::testing::TempDir() + "velgfx_transicc.txt";
  ASSERT_TRUE(velgfx::testing::WriteFile(in, std::vector<uint8_t>(input.begin(), input.end())));
  const std::string command = "transicc -t1 -n -i '" + path + "' -o '*sRGB' < '" + in + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  for (const auto& c : colours) {
    double r = -1, g = -1, b = -1;
    ASSERT_EQ(std::fscanf(pipe, "%lf %lf %lf", &r, &g, &b), 3) << "transicc output";
    uint8_t px[3] = {uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0])};
    CST_Profile_ConvertPixel(profile.get(), px);
    EXPECT_NEAR(px[2], r, 2.5);
    EXPECT_NEAR(px[1], g, 2.5);
    EXPECT_NEAR(px[0], b, 2.5);
  }
  EXPECT_EQ(pclose(pipe), 0);
}

}  // namespace
