// The device information of a PCL XL device context over the sample
// model's device data: which resident fonts the engine is offered, the
// default fonts, and the refusal when no default font can be made.
#include "pclxl/context/xl_device_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "module/devicedata/device_data_set.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/text/devicefonts/device_fonts.h"

namespace {

using xl_drawing_testing::XlDrawingFixture;

std::u16string Face(const LOGFONTW& font) { return std::u16string(font.lfFaceName); }

std::u16string IfiName(const IFIMETRICS* ifi, PTRDIFF at) {
  return std::u16string(reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(ifi) + at));
}

class XlDeviceInfo : public XlDrawingFixture {
 protected:
  void SetUp() override {
    XlDrawingFixture::SetUp();
    ASSERT_TRUE(OpenSampleDeviceData(VEL_SAMPLES, &set_));
    dev()->deviceData = &set_;
  }
  void TearDown() override {
    if (dev() != nullptr) {
      dev()->deviceData = nullptr;
      if (dev()->palette != nullptr) EngDeletePalette(static_cast<HPALETTE>(dev()->palette));
      dev()->palette = nullptr;
    }
    CloseDeviceDataFile(&set_.companion);
    CloseDeviceDataFile(&set_.main);
    XlDrawingFixture::TearDown();
  }
  DeviceDataSet set_;
};

TEST_F(XlDeviceInfo, TheReportedResidentFontsAreCountedWhileSettingsAllowThem) {
  struct Case {
    std::vector<std::pair<DWORD, int>> values;
    bool offered;
  } cases[] = {
      {{{292, 0}, {1343, 0}}, true},
      {{{292, 2}}, true},
      {{{292, 1}}, false},
      {{{1343, 1}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.front().first);
    fake_.SetValues({{384, 4}, {385, 120}, {20, 300}, {292, 0}, {1343, 0}, {1333, 0}});
    for (const auto& [id, value] : c.values) fake_.SetValue(id, value);
    DEVINFO info{};
    ASSERT_TRUE(FillXlDeviceInfo(dev(), sizeof info, &info));
    ASSERT_NE(dev()->deviceFonts, nullptr);
    const XlDeviceFonts& fonts = *dev()->deviceFonts;
    EXPECT_EQ(info.cFonts, c.offered ? fonts.reported.size() : 0u);
    // The default font is the resident font of setting 384 at setting 385's
    // size: 12 points at 300 dpi is a 50-pixel em.
    EXPECT_EQ(Face(info.lfDefaultFont), u"Helvetica");
    EXPECT_EQ(info.lfDefaultFont.lfHeight, -50);
    EXPECT_EQ(info.lfDefaultFont.lfWeight, 400);
    EXPECT_EQ(Face(info.lfAnsiVarFont), u"Helvetica");
    EXPECT_EQ(info.lfAnsiVarFont.lfPitchAndFamily, 0x22);
    EXPECT_EQ(Face(info.lfAnsiFixFont), u"Courier");
    EXPECT_EQ(info.lfAnsiFixFont.lfPitchAndFamily, 0x31);
    EXPECT_EQ(info.lfAnsiFixFont.lfHeight, -50);
    EXPECT_EQ(info.iDitherFormat, ULONG(BMF_24BPP));
    EXPECT_EQ(info.flGraphicsCaps, 0x211Fu);
    EXPECT_NE(info.hpalDefault, nullptr);
  }
  // The engine's font i is the i-th reported record: the sample's Latin
  // resident fonts under their table names, the CJK one among them.
  std::vector<std::u16string> faces;
  for (ULONG i = 1; i <= dev()->deviceFonts->reported.size(); ++i) {
    const XlDeviceFontMetrics* m = ReportedFontMetrics(*dev()->deviceFonts, i);
    ASSERT_NE(m, nullptr);
    faces.push_back(IfiName(m->Ifi(), m->Ifi()->dpwszFaceName));
  }
  for (const char16_t* face : {u"Courier", u"Helvetica", u"Times Roman"})
    EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end()) << std::string(face, face + 4);
}

TEST_F(XlDeviceInfo, NoDefaultResidentFontRefusesTheDeviceContext) {
  // Setting 384 names no record; then nothing is served for it at all.
  fake_.SetValues({{384, 99}, {385, 100}, {20, 300}});
  DEVINFO info{};
  EXPECT_FALSE(FillXlDeviceInfo(dev(), sizeof info, &info));
}

TEST_F(XlDeviceInfo, WithoutResidentFontsTheCoreDefaultsStand) {
  // No device data (and no printer to open them from): no resident fonts.
  dev()->deviceData = nullptr;
  fake_.SetValues({{20, 300}});
  DEVINFO info{};
  ASSERT_TRUE(FillXlDeviceInfo(dev(), sizeof info, &info));
  EXPECT_EQ(dev()->deviceFonts, nullptr);
  EXPECT_EQ(info.cFonts, 0u);
  EXPECT_EQ(Face(info.lfAnsiVarFont), u"Helvetica");
  EXPECT_EQ(Face(info.lfDefaultFont), u"");
}

}  // namespace
