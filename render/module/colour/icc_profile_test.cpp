// Profiles written by Little CMS converted by our reader beside Little CMS's
// own conversion, and the reader's refusals of what it cannot use or what
// lies outside the file.
#include "module/colour/icc_profile.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Imager/testing/icc_profiles.h"
#include "velwin/testing/temp_root.h"

namespace {

using velgfx::testing::IccKind;
using velgfx::testing::LcmsToSrgb;
using velgfx::testing::MakeIccProfile;

// Profile numbers are big-endian, so the tests read and patch them byte by byte whatever the
// host's order.
uint32_t IccBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void IccPutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// Offset of a tag's entry in the tag table, or -1.
int IccTagEntry(const std::vector<uint8_t>& icc, const char* signature) {
  // Reads without bounds checks, so it is meant for whole profiles from the generator and not for
  // the damaged copies.
  const uint32_t count = IccBe32(&icc[128]);
  for (uint32_t i = 0; i < count; ++i)
    if (std::memcmp(&icc[132 + 12 * i], signature, 4) == 0) return int(132 + 12 * i);
  return -1;
}

// The media white as Little CMS reads it.
std::array<double, 3> MediaWhite(const std::vector<uint8_t>& icc) {
  cmsHPROFILE h = cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size()));
  // The tag's memory belongs to the open profile, so its values are copied into w before the
  // profile is closed.
  const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, cmsSigMediaWhitePointTag));
  const std::array<double, 3> w = white ? std::array<double, 3>{white->X, white->Y, white->Z}
                                        : std::array<double, 3>{0.9642, 1.0, 0.8249};
  cmsCloseProfile(h);
  return w;
}

// Every 8th level per channel and the extremes.
std::vector<uint8_t> IccColours() {
  std::vector<uint8_t> c;
  // The loops run to 256 so that the last step folds to 255: 33 levels per channel, 33^3 = 35937
  // colours, stored blue first.
  for (int r = 0; r <= 256; r += 8)
    for (int g = 0; g <= 256; g += 8)
      for (int b = 0; b <= 256; b += 8)
        for (int v : {b, g, r}) c.push_back(uint8_t(std::min(v, 255)));
  return c;
}

// Our conversion beside Little CMS's, whose output profile takes our white
// adaptation (our adaptation is not Bradford; against it the comparison
// would measure the two adaptations, not the conversion). The largest
// difference in any channel.
int WorstDifference(const std::vector<uint8_t>& icc) {
  ColorTransform t;
  EXPECT_EQ(ParseIccProfile(&t, icc), 0);
  const auto white = MediaWhite(icc);
  const auto adapted = BuildAdaptedOutputMatrix(white[0], white[1], white[2]);
  EXPECT_TRUE(adapted);
  // EXPECT_TRUE does not stop the function, so it leaves here before reading an empty matrix. 255
  // is the largest possible difference and fails the caller's tolerance as well.
  if (!adapted) return 255;
  float adaptation[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) adaptation[i][j] = float((*adapted)[i][j]);
  const auto in = IccColours();
  std::vector<uint8_t> ours(in.size()), theirs(in.size());
  // Both converters count pixels, not bytes, hence the division by three.
  ConvertColorsLut(&t, in.data(), ours.data(), in.size() / 3);
  LcmsToSrgb(icc, adaptation).Convert(in.data(), theirs.data(), uint32_t(in.size() / 3));
  int worst = 0;
  // Widened to int before subtracting, so the difference may be negative until abs.
  for (size_t i = 0; i < in.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
  return worst;
}

// Bounds: our integer path (16-bit curves at 256 points, a 12-bit linear
// stage, the table resampled to a 17-point grid) against Little CMS's
// floating point: a level or two; 8-bit tables add their own 8-bit steps.
TEST(IccProfile, MatchesLittleCms) {
  struct Case {
    IccKind kind;
    int mode, tolerance;
  };
  // The expected mode is checked along with the tolerance, because close colours alone would not
  // show which of the two paths made them.
  const Case cases[] = {{IccKind::kDisplayGamma, kTransformMatrix, 2},
                        {IccKind::kDisplayTable, kTransformMatrix, 2},
                        {IccKind::kInputLab16, kTransformGrid, 3},
                        {IccKind::kInputXyz16, kTransformGrid, 3},
                        {IccKind::kInputLab8, kTransformGrid, 6}};
  for (const Case& c : cases) {
    const auto icc = MakeIccProfile(c.kind);
    ColorTransform t;
    // Stops here if the profile is refused; otherwise WorstDifference would compare the output of
    // an unusable transform.
    ASSERT_EQ(ParseIccProfile(&t, icc), 0) << int(c.kind);
    EXPECT_EQ(t.mode, c.mode) << int(c.kind);
    EXPECT_LE(WorstDifference(icc), c.tolerance) << int(c.kind);
  }
}

// A profile of class "mntr" that also carries an A2B0 table uses its
// colorants and curves: it converts as the same profile without the table.
TEST(IccProfile, DisplayProfileWithTableUsesTheMatrix) {
  const auto input = MakeIccProfile(IccKind::kInputLab16);
  const auto display = MakeIccProfile(IccKind::kDisplayGamma);
  cmsHPROFILE h = cmsOpenProfileFromMem(display.data(), cmsUInt32Number(display.size()));
  cmsHPROFILE table = cmsOpenProfileFromMem(input.data(), cmsUInt32Number(input.size()));
  // The table is taken from the other open profile, so both handles stay open until the combined
  // profile is saved.
  ASSERT_TRUE(cmsWriteTag(h, cmsSigAToB0Tag, cmsReadTag(table, cmsSigAToB0Tag)));
  cmsUInt32Number size = 0;
  // The first save, without a buffer, only reports the size; the second one writes.
  ASSERT_TRUE(cmsSaveProfileToMem(h, nullptr, &size));
  std::vector<uint8_t> both(size);
  ASSERT_TRUE(cmsSaveProfileToMem(h, both.data(), &size));
  cmsCloseProfile(h);
  cmsCloseProfile(table);
  // Without the table in the saved file the test would pass and prove nothing.
  ASSERT_GE(IccTagEntry(both, "A2B0"), 0);
  ColorTransform withTable, without;
  ASSERT_EQ(ParseIccProfile(&withTable, both), 0);
  ASSERT_EQ(ParseIccProfile(&without, display), 0);
  EXPECT_EQ(withTable.mode, kTransformMatrix);
  const auto in = IccColours();
  std::vector<uint8_t> a(in.size()), b(in.size());
  ConvertColorsLut(&withTable, in.data(), a.data(), in.size() / 3);
  ConvertColorsLut(&without, in.data(), b.data(), in.size() / 3);
  // No tolerance: the same matrix and curves must give the same bytes.
  EXPECT_EQ(a, b);
}

// Each case overwrites one four-byte field of a good header: class at 12, colour space at 16,
// connection space at 20, signature at 36. The XYZ scanner table relabelled "mntr" passes the
// header checks and is refused only later, because its table is ignored and it lacks what the
// matrix path needs.
TEST(IccProfile, HeaderRefusals) {
  struct Case {
    const char* what;
    IccKind kind;
    size_t at;
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"signature", IccKind::kDisplayGamma, 36, "abcd", kIccBadSignature},
      {"colour space", IccKind::kDisplayGamma, 16, "CMYK", kIccBadSpaceOrClass},
      {"class", IccKind::kDisplayGamma, 12, "prtr", kIccBadSpaceOrClass},
      {"display class in Lab", IccKind::kInputLab16, 12, "mntr", kIccBadSpaceOrClass},
      {"connection space", IccKind::kDisplayGamma, 20, "Luv ", kIccMissingTags},
      {"own signature", IccKind::kDisplayGamma, 36, "qmcc", 0},
      {"display class for a table", IccKind::kInputXyz16, 12, "mntr", kIccMissingTags},
  };
  for (const Case& c : cases) {
    auto icc = MakeIccProfile(c.kind);
    std::memcpy(&icc[c.at], c.value, 4);
    ColorTransform t;
    EXPECT_EQ(ParseIccProfile(&t, icc), c.expected) << c.what;
    // The one accepted case is a display profile, so success here implies the matrix mode.
    EXPECT_EQ(t.mode, c.expected == 0 ? kTransformMatrix : kTransformUnusable) << c.what;
  }
}

// Everything the tag table names must lie inside the file.
TEST(IccProfile, BoundsFromTheFile) {
  const auto good = MakeIccProfile(IccKind::kInputLab16);
  // Entry positions are found once and reused on fresh profiles of the same kind, which relies on
  // the generator laying them out alike each time.
  const int a2b0 = IccTagEntry(good, "A2B0");
  const int trc = IccTagEntry(MakeIccProfile(IccKind::kDisplayGamma), "rTRC");
  ASSERT_GE(a2b0, 0);
  ASSERT_GE(trc, 0);
  struct Case {
    const char* what;
    IccKind kind;
    std::function<void(std::vector<uint8_t>&)> change;
    int expected;
  };
  // Gives the place of a tag's data, so a case can patch fields inside the tag: 8 is the input
  // channel count, 10 the grid side, 50 the output entry count.
  const auto tagOffset = [](std::vector<uint8_t>& b, int entry) { return IccBe32(&b[entry + 4]); };
  // The tag count 0x20000000 times 12 would wrap in 32 bits, so it tests the division in the
  // parser. An offset equal to the file size passes the first comparison and is refused because no
  // bytes remain for the tag. A grid side of 200 would need 200^3 * 6 = 48 million bytes.
  const Case cases[] = {
      {"short header", IccKind::kDisplayGamma, [](auto& b) { b.resize(131); }, kIccShort},
      {"tag count", IccKind::kDisplayGamma, [](auto& b) { IccPutBe32(&b[128], 0x20000000); }, kIccShort},
      {"tag offset", IccKind::kDisplayGamma, [&](auto& b) { IccPutBe32(&b[trc + 4], uint32_t(b.size())); }, kIccShort},
      {"tag size", IccKind::kDisplayGamma, [&](auto& b) { IccPutBe32(&b[trc + 8], 0xFFFFFFF0); }, kIccShort},
      {"truncated file", IccKind::kInputLab16, [](auto& b) { b.resize(b.size() - 40); }, kIccShort},
      {"grid of one point", IccKind::kInputLab16, [&](auto& b) { b[tagOffset(b, a2b0) + 10] = 1; }, kIccMissingTags},
      {"grid larger than the tag", IccKind::kInputLab16, [&](auto& b) { b[tagOffset(b, a2b0) + 10] = 200; },
       kIccMissingTags},
      {"four input channels", IccKind::kInputLab16, [&](auto& b) { b[tagOffset(b, a2b0) + 8] = 4; }, kIccMissingTags},
      {"one output entry", IccKind::kInputLab16,
       [&](auto& b) { b[tagOffset(b, a2b0) + 50] = 0, b[tagOffset(b, a2b0) + 51] = 1; }, kIccMissingTags},
      {"white of zero", IccKind::kInputLab16,
       [](auto& b) {
         const uint32_t at = IccBe32(&b[IccTagEntry(b, "wtpt") + 4]);
         // Clears the three numbers and keeps the tag's type and size, so the tag still reads well
         // and only the values are unusable.
         std::fill(&b[at + 8], &b[at + 20], 0);
       },
       kIccMissingTags},
      {"curve count past the tag", IccKind::kDisplayGamma,
       [&](auto& b) { IccPutBe32(&b[tagOffset(b, trc) + 8], 0x7FFFFFFF); }, kIccMissingTags},
  };
  for (const Case& c : cases) {
    auto icc = MakeIccProfile(c.kind);
    c.change(icc);
    ColorTransform t;
    EXPECT_EQ(ParseIccProfile(&t, icc), c.expected) << c.what;
    EXPECT_EQ(t.mode, kTransformUnusable) << c.what;
    // Several cases fail after the grid was allocated, so this checks that it is released again.
    EXPECT_FALSE(t.grid) << c.what;
  }
}

TEST(IccProfile, CurvesByEntryCount) {
  // Builds a "curv" tag: type at 0, entry count at 8, big-endian entries from 12.
  const auto curve = [](std::vector<uint16_t> entries) {
    std::vector<uint8_t> tag(12 + entries.size() * 2);
    std::memcpy(tag.data(), "curv", 4);
    IccPutBe32(&tag[8], uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) tag[12 + 2 * i] = uint8_t(entries[i] >> 8), tag[13 + 2 * i] = uint8_t(entries[i]);
    return tag;
  };
  std::array<uint16_t, 256> t{};
  ASSERT_TRUE(CurveToInputTable(curve({}), &t));
  EXPECT_EQ(t[128], 128 * 257);
  ASSERT_TRUE(CurveToInputTable(curve({0x0233}), &t));
  // Truncated like the reader's own result, so the two can be compared exactly.
  EXPECT_EQ(t[128], uint16_t(65535 * std::pow(128 / 255.0, 2.19921875)));
  EXPECT_EQ(t[255], 65535);
  ASSERT_TRUE(CurveToInputTable(curve({0, 65535}), &t));
  // 51 / 255 is 0.2, so the ideal value is 13107; truncation after the interpolation may lose one.
  EXPECT_NEAR(t[51], 51 * 257, 1);
  ASSERT_TRUE(CurveToInputTable(curve({65535, 1000, 0}), &t));
  // A falling curve with an odd number of entries: both ends must come through exactly.
  EXPECT_EQ(t[0], 65535);
  EXPECT_EQ(t[255], 0);
  std::vector<uint16_t> flat(256, 777);
  ASSERT_TRUE(CurveToInputTable(curve(flat), &t));
  EXPECT_EQ(t[200], 777);

  auto shortGamma = curve({0x0100});
  // One entry is declared but only one of its two bytes is left, so (13 - 12) / 2 = 0 entries fit.
  shortGamma.resize(13);
  EXPECT_FALSE(CurveToInputTable(shortGamma, &t));
  auto parametric = curve({0x0100});
  std::memcpy(parametric.data(), "para", 4);
  EXPECT_FALSE(CurveToInputTable(parametric, &t));
}

TEST(IccProfile, ReadsFilesByWindowsPath) {
  velwin::testing::TempRoot root;
  const auto icc = MakeIccProfile(IccKind::kDisplayGamma);
  // The drive letter becomes the folder "c" under the temporary root, so the file is reached below
  // as C:\Colour.
  const auto folder = root.path() / "c" / "Colour";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(velgfx::testing::WriteFile((folder / "panel.icc").string(), icc));
  ColorTransform t;
  EXPECT_EQ(ReadIccProfile(&t, "C:\\Colour\\panel.icc"), 0);
  EXPECT_EQ(t.mode, kTransformMatrix);
  // The transform still holds the profile read above, so these cases also show that a failed read
  // clears it.
  const std::pair<const char*, int> refused[] = {
      {"", kIccBadPath}, {"\\\\.\\PIPE\\panel.icc", kIccBadPath}, {"C:\\Colour\\missing.icc", kIccCannotOpen}};
  for (const auto& [path, expected] : refused) {
    EXPECT_EQ(ReadIccProfile(&t, path), expected) << path;
    EXPECT_EQ(t.mode, kTransformUnusable) << path;
  }
  EXPECT_EQ(ReadIccProfile(&t, nullptr), kIccBadPath);
}

}  // namespace
