// Headers of the sample model: its description gives the settings and the
// macros the items read, its constraint rules run before the items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/maker/pjl_maker.h"
#include "jobheader/testing/pjl_checker.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class SampleHeader : public testing::SampleModelTest {
 protected:
  // The header's lines; the header passes the checker.
  std::vector<std::string> Lines(const char* pdl, PjlStyle style = 3) {
    EXPECT_EQ(mgr_->SetOption("PDLKind", pdl), S_OK) << pdl;
    JobInfoRecord job;
    EXPECT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
    CPjlMaker maker(mgr_.get(), &job);
    maker.SetStyle(style);
    std::string header;
    EXPECT_TRUE(maker.MakeHeader(header));
    const auto checked = testing::CheckPjlHeader(header, style, maker.GetPdlKind());
    EXPECT_TRUE(checked.ok) << checked.error << "\n" << header;
    text_ = header;
    return checked.lines;
  }
  bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines) {
      if (l == line) return true;
    }
    ADD_FAILURE() << "no line " << line << " in\n" << text_;
    return false;
  }
  bool HasNo(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines) {
      if (l.starts_with(prefix)) {
        ADD_FAILURE() << "a line " << l << " in\n" << text_;
        return false;
      }
    }
    return true;
  }
  void Set(const char* feature, const char* option) { ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature; }
  static std::string Attr(const std::string& code, const std::string& value) {
    return "@PJL SET JOBATTR=\"@" + code + "=" + value + "\"";
  }

  std::string text_;
};

TEST_F(SampleHeader, EveryLanguageAndStylePassesTheChecker) {
  for (const char* pdl : {"PCL", "RQTM", "DQZ", "PS"}) {
    for (PjlStyle style : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << pdl << " style " << style);
      EXPECT_FALSE(Lines(pdl, style).empty());
    }
  }
}

TEST_F(SampleHeader, DefaultsOfTheSample) {
  const auto lines = Lines("PCL");
  for (const std::string& line :
       {Attr("TGRT", "ON"), Attr("GGRT", "ON"), Attr("IREC", "ON"), Attr("DSHP", "OFF"), Attr("IDFT", "3"),
        Attr("FLMD", "OFF"), std::string("@PJL SET RET=ON"), std::string("@PJL SET ECONOMODE=OFF"),
        Attr("TRAP", "ON"), std::string("@PJL SET RENDERMODE=COLOR"), Attr("TSCR", "5"), Attr("GSCR", "5"),
        Attr("ISCR", "5"), std::string("@PJL SET RESOLUTION=600"), std::string("@PJL SET BITSPERPIXEL=8"),
        std::string("@PJL SET IMAGEADAPT=ON"), Attr("DRDM", "RASTER"), Attr("APSP", "NORMAL"), Attr("NLPP", "1")})
    Has(lines, line);
  // The RQTM device substitutes trays and chooses the letterhead mode itself.
  const auto rqtm = Lines("RQTM");
  Has(rqtm, Attr("SPSE", "AUTO"));
  HasNo(rqtm, "@PJL SET JOBATTR=\"@TRAP=");
}

TEST_F(SampleHeader, OffsetStackingFollowsTheDescriptionsMacros) {
  // Folded or booklet output is never offset.
  Has(Lines("PS"), "@PJL SET JOBOFFSET=OFF");
  Set("FoldingType", "Off");
  Set("BookletFinishing", "Off");
  // Plain paper may be offset: PostScript writes nothing for "None".
  Set("PaperType", "Plain");
  HasNo(Lines("PS"), "@PJL SET JOBOFFSET");
  // Thick paper is not in the macro's list: no offset at all.
  Set("PaperType", "Thick1");
  const auto lines = Lines("PS");
  Has(lines, "@PJL SET JOBOFFSET=OFF");
  Has(lines, Attr("OCSN", "0"));
}

TEST_F(SampleHeader, SelvorColourCodes) {
  Set("pfsst_DevicePF", "Selvor");
  auto lines = Lines("PCL");
  for (const std::string& line : {Attr("TCPR", "24"), Attr("ICPR", "25"), Attr("IUCR", "25"), Attr("TDFT", "0"),
                                  Attr("GRGU", "OFF")})
    Has(lines, line);
  HasNo(lines, Attr("TGRT", ""));
  Set("pfsst_ImagerType", "SelvorPMR");
  Set("OutputColor", "Gray");
  lines = Lines("RQTM");
  for (const std::string& line : {Attr("TSCR", "33"), Attr("ITRC", "34"), Attr("TCPR", "33"), Attr("IUCR", "34")})
    Has(lines, line);
}

}  // namespace
}  // namespace Qvpf
