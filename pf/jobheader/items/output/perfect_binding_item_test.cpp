/*
 * Runs the perfect-binding item against a small description and a table of options, and compares
 * the exact lines it writes. The fixture sets up papers, dimensions and macros once per test; each
 * case then starts from Base(), changes a few options and runs the item again. Sizes() and Image()
 * build the expected text of the settings in Base(), so a change to those settings changes what
 * both the item and the helpers must give. Order matters as well as content, since whole runs of
 * lines are compared.
 */
#include "perfect_binding_item.h"

#include <map>
#include <memory>

#include "jobheader/testing/item_fixture.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

// The fixed sizes of the three papers come from the description's macros;
// "PBMacroCase" "Empty" makes the body's macro yield no size at all.
constexpr const char* kMacros = R"(*ModelID: 1
*ConstraintMacro: CM_PaperSize_Fixed_PerfectBinding_FinishingPaper
{
    *Return: LIST(A4, A5, B5)
}
*ConstraintMacro: CM_PaperSize_Fixed_PerfectBinding_BodyPaper
{
    *Switch: PBMacroCase
    {
        *Case: Empty
        {
            *Return: NONE
        }
    }
    *Return: LIST(A4, A3)
}
*ConstraintMacro: CM_PaperSize_Fixed_PerfectBinding_CoverPaper
{
    *Return: LIST(A3, SRA3)
}
)";

class PerfectBinding : public testing::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    // The manager is handed a bare pointer, so the fixture keeps the owner in a member for as long
    // as the test runs.
    description_ = testing::DescribeText(kMacros);
    mgr.SetDescription(description_.get());
    // Dimensions are a hundred times finer than the numbers written: "210000" comes out as 2100.
    // "Custom" has 290040, which does not divide evenly and must come out as 2900. "Big" and
    // "Custom" stand in none of the macros' lists.
    for (const auto& [paper, w, h] : {std::tuple{"A4", "210000", "297000"}, std::tuple{"A3", "297000", "420000"},
                                      std::tuple{"B5", "182000", "257000"}, std::tuple{"Big", "330000", "488000"},
                                      std::tuple{"Custom", "200000", "290040"}}) {
      for (const char* feature : {"FinishingSize", "BodyPaperSize", "CoverPaperSize"})
        mgr.attributes[{std::string(feature) + "/" + paper, "PaperDimension"}] = {w, h};
    }
    mgr.options = Base();
  }
  // A4 body, B5 finished book and A3 cover are all fixed sizes, and the body is 280 wider than the
  // book, which gives the "Auto" cut something to trim.
  static std::map<std::string, std::string> Base() {
    return {{"EnablePerfectBinding", "True"}, {"FinishingSize", "B5"}, {"BodyPaperSize", "A4"},
            {"CoverPaperSize", "A3"},        {"CutMethod", "Auto"},    {"BindingPosition", "LeftBind"}};
  }
  // The lines up to the cover tray of the base settings.
  static std::string Sizes(const char* cut = "FULLBLEED") {
    // An empty cut drops the PBTC line altogether; it does not stand for a line with an empty
    // value. The cover's height is its shorter edge, 2970.
    return Attr("PBRE", "LEFT") + (*cut ? Attr("PBTC", cut) : "") + Attr("PBBP", "FORMALSIZE") +
           Attr("PBBW", "2100") + Attr("PBBH", "2970") + Attr("PBTP", "FORMALSIZE") + Attr("PBTW", "1820") +
           Attr("PBTH", "2570") + Attr("PBCP", "FORMALSIZE") + Attr("PBCH", "2970") + Attr("PBCW", "4200");
  }
  // Derives the back side from the front as text: "-140" gives "140" and "110" gives "-110". Zero
  // is kept apart, or it would become "-0". The y value is the same on both sides.
  static std::string Image(const char* x, const char* y) {
    return Attr("ISXO", x) + Attr("ISXT", x[0] == '-' ? x + 1 : (std::string(x) == "0" ? "0" : "-" + std::string(x))) +
           Attr("ISYO", y) + Attr("ISYT", y);
  }

  std::unique_ptr<CDeviceDescription_PlugIn_bin> description_;
};

TEST_F(PerfectBinding, SizesClassesAndTheCutAllowance) {
  // The body is 2100 wide and the book 1820, half the difference is 140, and binding on the left
  // subtracts it from a shift of zero.
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), Sizes() + Image("-140", "0"));
  // The same on PostScript, with its line ends.
  std::string ps = Sizes() + Image("-140", "0");
  // Each insertion pushes the line feed one place on, so the search resumes two places further;
  // otherwise it would find the same line feed again without end.
  for (size_t at = 0; (at = ps.find('\n', at)) != std::string::npos; at += 2) ps.insert(at, "\r");
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 0), ps);
  // The short style writes bare "@CODE=WORD" lines. The 24 characters are the first line with its
  // end, 11, and 13 of the second, hence the clipped word.
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(1, 1).substr(0, 24), "@PBRE=LEFT\n@PBTC=FULLBLE");

  // A body paper outside the fixed sizes, and a macro with no size at all.
  mgr.options["BodyPaperSize"] = "Custom";
  std::string out = Run<CPjlItem_PerfectBinding>(3, 1);
  EXPECT_NE(out.find(Attr("PBBP", "CUSTOM") + Attr("PBBW", "2000") + Attr("PBBH", "2900")), std::string::npos) << out;
  mgr.options = Base();
  mgr.options["PBMacroCase"] = "Empty";
  out = Run<CPjlItem_PerfectBinding>(3, 1);
  EXPECT_NE(out.find(Attr("PBBP", "CUSTOM")), std::string::npos) << "an empty list: CUSTOM whatever the paper";

  // Finishing wider than the body: no cut line, a negative allowance.
  mgr.options = Base();
  // The allowance is (2100 - 3300) / 2 = -600, and subtracting it for LeftBind moves the image by
  // +600.
  mgr.options["FinishingSize"] = "Big";
  out = Run<CPjlItem_PerfectBinding>(3, 1);
  EXPECT_EQ(out.find("PBTC"), std::string::npos) << out;
  EXPECT_NE(out.find(Image("600", "0")), std::string::npos) << out;
  // Equal sizes: no trimming.
  mgr.options["FinishingSize"] = "A4";
  // "OFF" is a line of its own, unlike the case above, where the larger book leaves PBTC out.
  EXPECT_NE(Run<CPjlItem_PerfectBinding>(3, 1).find(Attr("PBTC", "OFF")), std::string::npos);
  // A cut method chosen by the user.
  for (const auto& [cut, word] : {std::pair{"CutMinForeEdge", "FACE"}, std::pair{"CutMinThreeEdges", "FULLBLEED"},
                                  std::pair{"NoCut", ""}}) {
    mgr.options = Base();
    mgr.options["CutMethod"] = cut;
    out = Run<CPjlItem_PerfectBinding>(3, 1);
    // Just the head of the output is compared, cut to the length of the expected text. "NoCut" is
    // not in the item's table, so its PBTC line has an empty value.
    EXPECT_EQ(out.substr(0, Attr("PBRE", "LEFT").size() + Attr("PBTC", word).size()),
              Attr("PBRE", "LEFT") + Attr("PBTC", word))
        << cut;
    // The body is still 280 wider than the book, but half of it is added only for the "Auto" cut.
    EXPECT_NE(out.find(Image("0", "0")), std::string::npos) << "no allowance";
  }
}

TEST_F(PerfectBinding, NothingWithoutEverySizeAndOption) {
  for (const char* missing : {"FinishingSize", "BodyPaperSize", "CoverPaperSize", "CutMethod", "BindingPosition"}) {
    mgr.options = Base();
    // One setting is removed at a time from an otherwise complete set, so each has to be enough to
    // silence the whole item.
    mgr.options.erase(missing);
    EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), "") << missing;
  }
  mgr.options = Base();
  // "Letter" is in no fixed list and would count as CUSTOM, so the class can be decided and it is
  // the lookup of the edges that fails.
  mgr.options["FinishingSize"] = "Letter";  // no dimension
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), "");
  mgr.options = Base();
  mgr.options["EnablePerfectBinding"] = "False";
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), "");
  mgr.options = Base();
  mgr.options["pfsst_DevicePF"] = "Selvor";
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), "");
  mgr.options = Base();
  for (const char* type : {"Fax", "Form"}) {
    // The job type lives in the job, not in the options, so Base() does not undo it; it has to be
    // set back by hand before the last case.
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), "") << type;
  }
  // Without the description's macros no class can be decided.
  ASSERT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
  // Options and job type are valid again at this point, which leaves the absent macros as the
  // reason for the empty output.
  mgr.SetDescription(nullptr);
  EXPECT_EQ(Run<CPjlItem_PerfectBinding>(3, 1), "");
}

TEST_F(PerfectBinding, Cover) {
  mgr.options["CoverPaperPrintingOptions"] = "FrontOnly";
  mgr.options["CoverPaperType"] = "Coated1";
  mgr.options["CoverPaperColor"] = "Custom05";
  mgr.options["CoverPaperTray"] = "PerfectBindingTray";
  const std::string cover = Attr("PBCI", "OUTSIDE") + Attr("PBCP", "FORMALSIZE") + Attr("PBCH", "2970") +
                            Attr("PBCW", "4200") + Attr("PBCQ", "COATEDPAPER") + Attr("PBCC", "CUSTOM5") +
                            Attr("PBCT", "INTRAY9");
  // PBTH before and ISXO after the cover lines pin their place and show that nothing stands
  // between them.
  EXPECT_NE(Run<CPjlItem_PerfectBinding>(3, 1).find(Attr("PBTH", "2570") + cover + Attr("ISXO", "-140")),
            std::string::npos);
  // "Coated" is not among the cover's own words, so this goes through the table shared with the
  // trays.
  mgr.options["CoverPaperType"] = "Coated";
  mgr.options["CoverPaperColor"] = "Mauve";
  mgr.options["CoverPaperTray"] = "Tray5";
  mgr.options["CoverPaperPrintingOptions"] = "Sides";
  const std::string plain = Attr("PBCP", "FORMALSIZE") + Attr("PBCH", "2970") + Attr("PBCW", "4200") +
                            Attr("PBCQ", "COATEDPAPER") + Attr("PBCT", "");
  EXPECT_NE(Run<CPjlItem_PerfectBinding>(3, 1).find(Attr("PBTH", "2570") + plain + Attr("ISXO", "-140")),
            std::string::npos)
      << "unlisted colour and printing: no line; unlisted tray: empty value";
  // "Thick2" must give the cover's word and not the trays' THICK2. The colour is still the
  // unlisted one, so with the tray gone PBCQ is followed directly by ISXO.
  mgr.options["CoverPaperType"] = "Thick2";
  mgr.options.erase("CoverPaperTray");
  const std::string thick = Attr("PBCQ", "SUPERTHICK") + Attr("ISXO", "-140");
  EXPECT_NE(Run<CPjlItem_PerfectBinding>(3, 1).find(thick), std::string::npos) << "no tray: no line";
}

TEST_F(PerfectBinding, ShiftsByBindingPosition) {
  // The values differ in size and sign, so a swapped pair or a wrong sign shows up in the output.
  // "007" checks that the text is passed on as it stands.
  const std::map<std::string, std::string> shifts = {
      {"EnableFinishingSizeShift", "True"},     {"FinishingSizeShift_HeadTail", "-5"},
      {"FinishingSizeShift_Fore", "007"},       {"EnableImagePositionShift", "True"},
      {"ImagePositionShift_Height", "20"},      {"ImagePositionShift_Width", "-30"},
      {"EnableTrimAngleShift_HeadTail", "True"}, {"TrimAngleShift_Head", "1"},
      {"TrimAngleShift_Tail", "2"},             {"EnableTrimAngleShift_Fore", "True"},
      {"TrimAngleShift_Fore", "3"},             {"EnableTrimPositionShift", "True"},
      {"TrimPositionShift_HeadTail", "-4"},     {"EnableCoverPositionShift", "True"},
      {"CoverPositionShift_Vertical", "6"},     {"CoverPositionShift_Horizontal", "-8"}};
  // The tail is what follows the finishing-size lines, which are the same for each position.
  struct Case {
    const char* position;
    const char* edge;
    std::string tail;
  };
  // Bound left, the image x is -30 - 140 = -170; bound right, -30 + 140 = 110; otherwise the
  // height is used, 20 - 140 = -120. "Spine" is no known position: the edge is empty, the image
  // follows TopBind and the cover shift follows RightBind.
  const Case cases[] = {
      {"LeftBind", "LEFT",
       Attr("ISXO", "-170") + Attr("ISXT", "170") + Attr("ISYO", "20") + Attr("ISYT", "20") + Attr("PBAT", "1") +
           Attr("PBAB", "2") + Attr("PBAF", "3") + Attr("PBAV", "-4") + Attr("PBAX", "-8") + Attr("PBAY", "-6")},
      {"RightBind", "RIGHT",
       Attr("ISXO", "110") + Attr("ISXT", "-110") + Attr("ISYO", "20") + Attr("ISYT", "20") + Attr("PBAT", "2") +
           Attr("PBAB", "1") + Attr("PBAF", "-3") + Attr("PBAV", "4") + Attr("PBAX", "8") + Attr("PBAY", "6")},
      {"TopBind", "TOP",
       Attr("ISXO", "-120") + Attr("ISXT", "120") + Attr("ISYO", "-30") + Attr("ISYT", "-30") + Attr("PBAT", "1") +
           Attr("PBAB", "2") + Attr("PBAF", "3") + Attr("PBAV", "-4") + Attr("PBAX", "-6") + Attr("PBAY", "8")},
      {"Spine", "",
       Attr("ISXO", "-120") + Attr("ISXT", "120") + Attr("ISYO", "-30") + Attr("ISYT", "-30") + Attr("PBAT", "1") +
           Attr("PBAB", "2") + Attr("PBAF", "3") + Attr("PBAV", "-4") + Attr("PBAX", "8") + Attr("PBAY", "6")},
  };
  for (const Case& c : cases) {
    mgr.options = Base();
    mgr.options.insert(shifts.begin(), shifts.end());
    mgr.options["BindingPosition"] = c.position;
    const std::string out = Run<CPjlItem_PerfectBinding>(3, 1);
    EXPECT_EQ(out.substr(0, Attr("PBRE", c.edge).size()), Attr("PBRE", c.edge)) << c.position;
    // The adjustments the device takes as set go out as they are set.
    const std::string finishing = Attr("PBAH", "-5") + Attr("PBAW", "007");
    // The sizes are unsigned, so a shorter output would wrap the start position below and make
    // substr throw; the assertion stops the test first.
    ASSERT_GE(out.size(), finishing.size() + c.tail.size()) << c.position;
    EXPECT_EQ(out.substr(out.size() - finishing.size() - c.tail.size()), finishing + c.tail) << c.position;
  }
  // An enabled shift that cannot be read, or is no number, leaves its own
  // lines out; a neighbour of its own setting still goes out.
  mgr.options = Base();
  mgr.options.insert(shifts.begin(), shifts.end());
  mgr.options["FinishingSizeShift_HeadTail"] = "5 mm";
  // The value is refused as a whole, not read as 1, so all four image lines vanish and PBAW is
  // followed directly by PBAT.
  mgr.options["ImagePositionShift_Width"] = "1;@PJL";
  mgr.options.erase("TrimAngleShift_Tail");
  mgr.options["CoverPositionShift_Vertical"] = "";
  std::string out = Run<CPjlItem_PerfectBinding>(3, 1);
  std::string tail = Attr("PBAW", "007") + Attr("PBAT", "1") + Attr("PBAF", "3") + Attr("PBAV", "-4");
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  // The other half of each pair is broken now, so PBAH and PBAB go out while PBAW and PBAT are
  // missing. The image width and the vertical cover shift remain unreadable from before.
  mgr.options["FinishingSizeShift_HeadTail"] = "-05";
  mgr.options["FinishingSizeShift_Fore"] = "x";
  mgr.options["TrimAngleShift_Tail"] = "02";
  mgr.options["TrimAngleShift_Head"] = "";
  out = Run<CPjlItem_PerfectBinding>(3, 1);
  tail = Attr("PBAH", "-05") + Attr("PBAB", "02") + Attr("PBAF", "3") + Attr("PBAV", "-4");
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace
}  // namespace Qvpf
