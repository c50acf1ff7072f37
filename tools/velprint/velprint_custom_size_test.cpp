// A custom paper size printed on its own size: set through the custom
// paper form dialog of the printing preferences, saved as a form of the
// user's own, or typed to velctl and velprint in any order, the job's
// pages come out 100 x 148 mm in both languages and the job's header and
// trailer say so.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"

namespace custom_size_road {
namespace {

using velwin::testing::RunTool;
using velwin::testing::ToolRun;

constexpr int kStyleJobAttr = 3;

struct Language {
  const char* name;
  const char* changes;
  int pdl;        // the PJL checker's language number
  bool padded;    // RQTM lines are padded to whole bytes of 8 pixels
};
constexpr Language kLanguages[] = {{"RQTM", "PDLKind=RQTM", 3, true}, {"PCL XL", "PDLKind=PCL", 1, false}};

// 100 x 148 mm at 600 dpi.
constexpr double kWidth = 1000 * 600 / 254.0, kHeight = 1480 * 600 / 254.0;

class CustomSizePrint : public printed_job::FirstPrintedJob {
 protected:
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  std::string Features() { return RunTool(Machine() + Bin() + "velctl features Corvus").out; }

  // Prints one page in each language with `changes` and checks the page's
  // size, the header's paper lines and the trailer's page size.
  void ExpectPrintedOn100x148(const std::string& changes) {
    for (const Language& language : kLanguages) {
      SCOPED_TRACE(language.name);
      std::string out;
      const DWORD job = Print(Document(1), std::string(language.changes) + " " + changes, &out);
      ASSERT_NE(job, 0u) << out;
      const std::string bytes = JobBytes(job);
      const auto header = Header(bytes, kStyleJobAttr, language.pdl);
      ASSERT_TRUE(header.ok) << header.error;
      const std::string lines = HeaderLines(header);
      // The paper's long edge leads, as for the sizes of the list.
      EXPECT_TRUE(Has(lines, "@PJL SET PAPERDIRECTION=LEF\n")) << lines;
      const auto trailer = Trailer(bytes, kStyleJobAttr, language.pdl);
      ASSERT_TRUE(trailer.ok) << trailer.error;
      ASSERT_EQ(trailer.pages.size(), 1u);
      // PCL XL marks the size as a custom one ("*"); RQTM does not.
      EXPECT_TRUE(trailer.pages[0].starts_with("SIZE[100.0X148.0]") ||
                  trailer.pages[0].starts_with("SIZE[*100.0X148.0]"))
          << trailer.pages[0];

      int width = 0, height = 0;
      std::istringstream size(PageSizes(job, "pages-" + std::to_string(job)));
      ASSERT_TRUE(size >> width >> height);
      EXPECT_NEAR(width, language.padded ? (static_cast<int>(kWidth + 0.5) + 7) / 8 * 8 : kWidth, 1);
      EXPECT_NEAR(height, kHeight, 1);
    }
  }

  // Selects "Custom Size" on the basic tab, millimetres, and fills the
  // name (when given), width and length of the custom form dialog.
  static std::string TypeSize(const std::string& name) {
    const auto retype = [](int id, const std::string& text) {
      const std::string field = std::to_string(id);
      return "click " + field + "\nkey end\nkey home shift\ntype " + field + " " + text + "\n";
    };
    return "select 1102 Custom Size\nclick 20474\n" + (name.empty() ? "" : retype(20491, name)) +
           retype(20464, "100.0") + retype(20466, "148.0");
  }
};

// The size typed in the dialog and confirmed (OK asks whether to print on
// a size not saved), the preferences closed with OK: a new process reads
// the custom size and prints on it.
TEST_F(CustomSizePrint, TheDialogsSizeIsThePrintedPage) {
  InstallWholeDriver();
  const ToolRun sheet = Sheet("document", TypeSize("") + "key tab\nanswer ok\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  ASSERT_TRUE(Has(sheet.out, "sheet closed with OK")) << sheet.out;
  const std::string features = Features();
  for (const char* line : {"\nPaperSize = SpecifySize\n", "\nCustomPageWidth = 1000\n", "\nCustomPageLength = 1480\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
  ExpectPrintedOn100x148("");
}

// The paper menu's size by width and length: 250 x 200 mm typed is told
// and exchanged, and a new process prints on 200 x 250 mm.
TEST_F(CustomSizePrint, TheWidthAndLengthDialogsSizeIsThePrintedPage) {
  InstallWholeDriver();
  const auto retype = [](int id, const std::string& text) {
    const std::string field = std::to_string(id);
    return "click " + field + "\nkey end\nkey home shift\ntype " + field + " " + text + "\n";
  };
  const ToolRun sheet = Sheet("document", "tab 1\nmenu 23402 Custom Size by Width and Length\nclick 25209\n" +
                                              retype(25201, "250.0") + retype(25205, "200.0") +
                                              "key tab\nanswer ok\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  ASSERT_TRUE(Has(sheet.out, "sheet closed with OK")) << sheet.out;
  const std::string features = Features();
  for (const char* line : {"\nPaperSize = SpecifySize\n", "\nCustomPageWidth = 2000\n", "\nCustomPageLength = 2500\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
  std::string out;
  const DWORD job = Print(Document(1), "", &out);
  ASSERT_NE(job, 0u) << out;
  const auto trailer = Trailer(JobBytes(job), kStyleJobAttr, kLanguages[0].pdl);
  ASSERT_TRUE(trailer.ok) << trailer.error;
  ASSERT_EQ(trailer.pages.size(), 1u);
  EXPECT_TRUE(trailer.pages[0].starts_with("SIZE[200.0X250.0]")) << trailer.pages[0];
  int width = 0, height = 0;
  std::istringstream size(PageSizes(job, "pages-" + std::to_string(job)));
  ASSERT_TRUE(size >> width >> height);
  EXPECT_NEAR(height, 2500 * 600 / 254.0, 1);
}

// Saved as the user's own form "Card" and picked by OK: the job's paper is
// the form, printed on its size.
TEST_F(CustomSizePrint, ASavedFormIsThePrintedPage) {
  InstallWholeDriver();
  const ToolRun sheet = Sheet("document", TypeSize("Card") + "click 20482\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nSelectedFormName = Card\n")) << features;
  EXPECT_TRUE(Has(features, "\nSelectedFormType = Local\n")) << features;
  ExpectPrintedOn100x148("");
}

// The size typed after "Custom Size" was chosen, saved by velctl or given
// to velprint for one job, is the one printed, not the size the paper had
// when it was chosen (A4's, the default).
TEST_F(CustomSizePrint, ASizeTypedAfterThePaperIsPrinted) {
  Install();
  const ToolRun saved = RunTool(Machine() + Bin() +
                                "velctl set Corvus --save preferences PaperSize=SpecifySize CustomPageWidth=1000 "
                                "CustomPageLength=1480");
  ASSERT_EQ(saved.exit_code, 0) << saved.out;
  ExpectPrintedOn100x148("");
  ASSERT_EQ(RunTool(Machine() + Bin() +
                    "velctl set Corvus --save preferences CustomPageWidth=2100 CustomPageLength=2970 PaperSize=A4")
                .exit_code,
            0);
  ExpectPrintedOn100x148("PaperSize=SpecifySize CustomPageWidth=1000 CustomPageLength=1480");
}

}  // namespace
}  // namespace custom_size_road
