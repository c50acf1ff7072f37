// Paper geometry through the manager: the sheet and its imageable area, the
// printable areas of the document and output paper by language, margins,
// margin shift and poster, the fit zoom, and the regional table.
#include "model/services/paper_info.h"

#include <gtest/gtest.h>

#include "model/testing/fake_core_manager.h"
#include "velwin/sysroot.h"

// SIZE lives in the global namespace, where its comparison is found.
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline void PrintTo(const SIZE& s, std::ostream* os) { *os << "{" << s.cx << ", " << s.cy << "}"; }

namespace Qvpf {
namespace {

using testing::PickOne;

// Papers in micrometres; the plug-in's printable origin is 198/1200 inch
// (4191 um) on every side, the custom origin 236 and 118 (4995 and 2497 um).
class PaperInfoTest : public testing::FakeCoreManagerTest {
 protected:
  void SetUp() override {
    FakeCoreManagerTest::SetUp();
    core_->Add("PaperSize", {"A4", "A5", "B5", "LEGAL", "CUSTOMSIZE"});
    core_->AddPaper("A4", {210000, 297000, 0, 297000, 210000, 0});
    core_->AddPaper("A5", {148000, 210000, 0, 210000, 148000, 0});
    core_->AddPaper("B5", {182000, 257000, 4200, 252800, 177800, 4200});
    core_->AddPaper("LEGAL", {215900, 355600, 12000, 351400, 211700, 4200});
    core_->AddPaper("CUSTOMSIZE", {100000, 150000, 0, 150000, 100000, 0});
    std::string text =
        "*Feature: PaperSize\n{\n*OEMDataType: TEMPORARY\n*GPDKeywordMap: PaperSize\n*DefaultOption: A4\n";
    for (const char* o : {"A4", "A5", "B5"})
      text += std::string("*Option: ") + o + "\n{\n*GPDKeywordMap: " + o + "\n*PrintableOrigin: PAIR(198, 198)\n}\n";
    text += "*Option: Legal\n{\n*GPDKeywordMap: LEGAL\n*PrintableOrigin: PAIR(198, 198)\n}\n";
    text +=
        "*Option: SpecifySize\n{\n*GPDKeywordMap: CUSTOMSIZE\n*CustPrintableOriginX: 236\n"
        "*CustPrintableOriginY: 118\n}\n}\n";
    text += PickOne("PDLKind", "RQTM", {"RQTM", "PS", "DQZ"});
    text += PickOne("Margins", "Standard", {"Standard", "None"});
    text += PickOne("MarginShiftAutoFit", "Off", {"Off", "On"});
    text += PickOne("MarginShiftPosition", "NoShift",
                    {"NoShift", "Portrait_Left", "Portrait_Right", "Portrait_Top", "Portrait_Bottom"});
    text += "*Feature: MarginShiftSide1\n{\n*OEMDataType: TEMPORARY\n*InputType: Integer\n*DefaultOption: \"0\"\n}\n";
    text += PickOne("PageLayout", "None", {"None", "Poster"});
    text += PickOne("PosterMode", "2x2", {"2x2", "1x2", "3x1", "2x", "22"});
    text += PickOne("ImageableAreaSetting", "Off", {"Off", "On"});
    text += PickOne("SpecifyMargins", "Off", {"Off", "On"});
    ASSERT_EQ(Build(text), S_OK);
  }
  SIZE Document(const char* paper) {
    SIZE size{-1, -1};
    EXPECT_TRUE(CPaperInfo::GetDocumentAreaSize(mgr_.get(), paper, &size)) << paper;
    return size;
  }
  SIZE Output(const char* paper) {
    SIZE size{-1, -1};
    EXPECT_TRUE(CPaperInfo::GetOutputAreaSize(mgr_.get(), paper, &size)) << paper;
    return size;
  }
};

TEST_F(PaperInfoTest, GeometryOfAKeyword) {
  auto b5 = CPaperInfo::Create(mgr_.get(), "B5");
  ASSERT_NE(b5, nullptr);
  EXPECT_EQ(b5->paper, "B5");
  EXPECT_EQ(b5->paperWidth, 182000);
  EXPECT_EQ(b5->paperHeight, 257000);
  EXPECT_EQ(b5->imageableWidth, 173600);
  EXPECT_EQ(b5->imageableHeight, 248600);
  EXPECT_EQ(b5->leftMargin, 4200);
  EXPECT_EQ(b5->bottomMargin, 4200);
  EXPECT_EQ(b5->rightMargin, 4200);
  EXPECT_EQ(b5->topMargin, 4200);
  auto legal = CPaperInfo::Create(mgr_.get(), "Legal");
  ASSERT_NE(legal, nullptr);
  EXPECT_EQ(legal->leftMargin, 12000);

  // "SameAsPaperSize" is the current document paper.
  Set("PaperSize", "A5");
  auto same = CPaperInfo::Create(mgr_.get(), "SameAsPaperSize");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->paper, "A5");
  EXPECT_EQ(same->paperWidth, 148000);
  // No values, no object.
  EXPECT_EQ(CPaperInfo::Create(mgr_.get(), "Tabloid"), nullptr);
  EXPECT_EQ(CPaperInfo::Create(nullptr, "A4"), nullptr);
}

TEST_F(PaperInfoTest, BasicPrintableAreaByLanguage) {
  auto b5 = CPaperInfo::Create(mgr_.get(), "B5");
  ASSERT_NE(b5, nullptr);
  struct Case {
    const char* pdl;
    const char* margins;
    const char* paper;
    SIZE expected;
  };
  const Case cases[] = {
      // The printable origin on both sides.
      {"RQTM", "Standard", "B5", {182000 - 2 * 4191, 257000 - 2 * 4191}},
      // Custom sizes use the custom origin whatever the keyword.
      {"RQTM", "Standard", "SpecifySize", {182000 - 2 * 4995, 257000 - 2 * 2497}},
      {"RQTM", "Standard", "QVC_Letterhead", {182000 - 2 * 4995, 257000 - 2 * 2497}},
      {"DQZ", "None", "B5", {182000, 257000}},
      // PostScript: the imageable area alone.
      {"PS", "None", "B5", {173600, 248600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pdl) + " " + c.margins + " " + c.paper);
    Set("PDLKind", c.pdl);
    Set("Margins", c.margins);
    SIZE size{1, 1};
    ASSERT_TRUE(CPaperInfo::GetImageableSize(mgr_.get(), c.paper, *b5, &size));
    EXPECT_EQ(size, c.expected);
  }
  int32_t x = 0, y = 0;
  EXPECT_FALSE(CPaperInfo::GetPrintableOrigin(mgr_.get(), "SpecifySize", &x, &y)) << "no origin text";
}

TEST_F(PaperInfoTest, DocumentAreaWithMarginsOfTheImageableArea) {
  EXPECT_EQ(Document("B5"), (SIZE{182000 - 8382, 257000 - 8382}));
  // All four settings together take the margins of the imageable area.
  Set("ImageableAreaSetting", "On");
  Set("SpecifyMargins", "On");
  Set("PDLKind", "DQZ");
  EXPECT_EQ(Document("B5"), (SIZE{173600, 248600}));
  Set("SpecifyMargins", "Off");
  EXPECT_EQ(Document("B5"), (SIZE{182000 - 8382, 257000 - 8382}));
  SIZE size{};
  EXPECT_FALSE(CPaperInfo::GetDocumentAreaSize(mgr_.get(), "Tabloid", &size));
}

TEST_F(PaperInfoTest, OutputAreaWithMarginShift) {
  Set("MarginShiftAutoFit", "On");
  Set("MarginShiftPosition", "Portrait_Left");
  Set("MarginShiftSide1", "100");  // 10 mm
  struct Case {
    const char* pdl;
    const char* position;
    const char* paper;
    SIZE expected;
  };
  const Case cases[] = {
      // A left margin of 4.2 mm is less than the shift.
      {"RQTM", "Portrait_Left", "B5", {182000 - 4200 - 10000, 257000 - 8382}},
      // 12 mm is not.
      {"RQTM", "Portrait_Left", "Legal", {215900 - 8382, 355600 - 8382}},
      {"RQTM", "Portrait_Right", "B5", {182000 - 4200 - 10000, 257000 - 8382}},
      {"RQTM", "Portrait_Top", "B5", {182000 - 8382, 257000 - 4200 - 10000}},
      {"RQTM", "Portrait_Bottom", "B5", {182000 - 8382, 257000 - 4200 - 10000}},
      {"RQTM", "NoShift", "B5", {182000 - 8382, 257000 - 8382}},
      {"PS", "Portrait_Left", "B5", {173600, 248600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pdl) + " " + c.position + " " + c.paper);
    Set("PDLKind", c.pdl);
    Set("MarginShiftPosition", c.position);
    EXPECT_EQ(Output(c.paper), c.expected);
  }
  Set("PaperSize", "B5");
  EXPECT_EQ(Output("SameAsPaperSize"), (SIZE{173600, 248600}));
}

TEST_F(PaperInfoTest, PosterEnlargesTheOutputArea) {
  const SIZE a4{210000 - 8382, 297000 - 8382};
  Set("PageLayout", "Poster");
  struct Case {
    const char* mode;
    SIZE expected;
  };
  const Case cases[] = {
      {"2x2", {2 * a4.cx, 2 * a4.cy}},
      {"1x2", {a4.cy, 2 * a4.cx}},  // two sheets side by side, turned
      {"3x1", {3 * a4.cx, a4.cy}},
      {"2x", a4},  // no rows: no grid
      {"22", a4},  // no "x": no grid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Set("PosterMode", c.mode);
    EXPECT_EQ(Output("A4"), c.expected);
  }
}

TEST_F(PaperInfoTest, FitZoom) {
  Set("PDLKind", "PS");
  // 148 x 210 onto 210 x 297 mm: 70 across, 71 down; the smaller wins.
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "A5"), 70);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A5", "A4"), 141);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "A4"), 100);
  Set("PDLKind", "RQTM");
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "B5", "B5"), 100);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "Tabloid"), 0);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "Tabloid", "A4"), 0);
}

TEST(RegionalDefaults, TableAndUserCountry) {
  struct Case {
    int32_t code;
    const char* regional;  // null: no row
    const char* switched;
  };
  const Case cases[] = {
      {1, "Inch", "Taiwan"},   {2, "Inch", "Taiwan"},    {7, "Legal13", "Taiwan"},   {81, "Mm", "Taiwan"},
      {55, "Legal", "Taiwan"}, {593, "Legal", "Taiwan"}, {886, "Kai", "Taiwan"},     {82, "Kai", "Taiwan"},
      {86, "Kai", "GCO"},      {852, "Kai", "GCO"},      {981, "Legal13", "Taiwan"}, {380, nullptr, nullptr},
      {0, nullptr, nullptr},   {-1, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const RegionalDefaults* row = FindRegionalDefaults(c.code);
    if (!c.regional) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->regionalPaperSetting, c.regional);
    EXPECT_STREQ(row->switchPaperSize, c.switched);
  }
}

class RegionalByLocale : public velwin::testing::SysRootTest {};

TEST_F(RegionalByLocale, RowOfTheUsersCountry) {
  ASSERT_NE(GetRegionalDefaults(), nullptr);
  EXPECT_EQ(GetRegionalDefaults()->countryCode, 1) << "U.S. by default";
  velwin::SetMachineSetting("locale.lcid", "zh-CN");
  ASSERT_NE(GetRegionalDefaults(), nullptr);
  EXPECT_STREQ(GetRegionalDefaults()->switchPaperSize, "GCO");
  velwin::SetMachineSetting("locale.lcid", "uk-UA");
  EXPECT_EQ(GetRegionalDefaults(), nullptr);
}

}  // namespace
}  // namespace Qvpf
