// The watermark and form tab and the form dialogs as a user meets them
// through velui-run: the tab's watermark list and buttons, a form file
// registered in the printer (the spooled form job checked by the PJL
// checker) and its name kept as the overlay form's on OK only, browsing
// for the overlay form, the background form dialog the job type Form asks
// for, and the fax sender name's limit in UTF-8 bytes; what is kept is read
// back by velctl in a new process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace {

// Watermark and form tab (tab 4): the list 24801, New 24802, Edit 24803,
// Delete 24804, the preview 24805, the overlay name 24806, Browse 24807,
// Register Form 24808, the overlay dialog's button 24809, the
// security-marking button 24810, Defaults 24812. Background form dialog:
// the form name 24830, the folder 24832, Browse 24834.
const std::string kUel = "\x1b%-12345X";

class VeluiRunForm : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    SampleSheetFixture::SetUp();
    std::filesystem::create_directories(velwin::HostPath(std::u16string_view(u"C:\\Forms")));
  }
  // A form file as the printer takes it: a job whose body follows its
  // language line.
  static void MakeForm(const std::string& name) {
    std::ofstream(velwin::HostPath(velwin::ToUtf16("C:\\Forms\\" + name)), std::ios::binary)
        << kUel << "@PJL JOB\r\n@PJL ENTER LANGUAGE=PCLXL\r\nFORM BODY\x1b" << "E" << kUel << "@PJL EOJ\r\n" << kUel;
  }
  std::string Features() { return Tool("features Corvus").out; }
  std::string Journal() const { return Read("journal.txt"); }
  // The bytes of the printer's spooled jobs, oldest first.
  std::vector<std::string> Jobs() {
    std::vector<std::string> out;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Corvus"), &printer, nullptr)) return out;
    DWORD needed = 0, count = 0;
    EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> jobs(needed + 1);
    if (needed && EnumJobsW(printer, 0, 100, 1, jobs.data(), needed, &needed, &count))
      for (DWORD i = 0; i < count; ++i) {
        const auto* job = reinterpret_cast<const JOB_INFO_1W*>(jobs.data()) + i;
        const auto data = velwin::spooler::ReadJobData(u"Corvus", job->JobId);
        out.push_back(data ? std::string(data->begin(), data->end()) : std::string());
      }
    ClosePrinter(printer);
    return out;
  }
};

// The tab on the sample: the watermarks after no watermark, the selected
// one's preview, the form buttons; the security-marking button hidden
// (the printer takes no part in that exchange).
TEST_F(VeluiRunForm, TheTabShowsTheWatermarksAndTheFormButtons) {
  const auto run = Sheet("tab 4\nselect 24801 Draft\nsnap T014_draft\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string list = SnapLine("T014_draft", 24801);
  EXPECT_TRUE(Has(list, "[None|Confidential|Draft|Printed on]")) << list;
  EXPECT_TRUE(Has(list, " selection=2 ")) << list;
  EXPECT_TRUE(Has(SnapLine("T014_draft", 24804), " visible disabled ")) << "a model's watermark: " << SnapLine("T014_draft", 24804);
  EXPECT_TRUE(Has(SnapLine("T014_draft", 24808), "\"Register Form...\"")) << SnapLine("T014_draft", 24808);
  EXPECT_TRUE(Has(SnapLine("T014_draft", 24810), " hidden ")) << SnapLine("T014_draft", 24810);
  ExpectPicture("T014_draft");
  EXPECT_TRUE(Has(Features(), "\nwmName = Draft\n")) << Features();
}

}  // namespace
