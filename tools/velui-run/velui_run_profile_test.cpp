// The colour-profile page of the adjustment tab's colour settings, as a
// user meets it through velui-run: profile files made by Little CMS
// browsed for, refused files warned about, and stored files that went bad
// dropped when the page opens; results read back by velctl in a new
// process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lcms_test_profile.h"
#include "sheet_fixture.h"
#include "velwin/paths.h"

namespace {

// Adjustment tab (tab 10): the colour settings button 24034. Profile page:
// the radio buttons 24041 (Off) and 24042 (ICC files), the monitor combo
// box 24043 and its browse button 24045, the input-image combo box 24046
// and its browse button 24048, Defaults 24049.
class VeluiRunProfile : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    SampleSheetFixture::SetUp();
    std::filesystem::create_directories(velwin::HostPath(std::u16string_view(u"C:\\Profiles")));
    Write("monitor.icc", Profile(cmsSigDisplayClass));
    Write("printer.icc", Profile(cmsSigOutputClass));
    std::vector<uint8_t> shortFile = Profile(cmsSigDisplayClass);
    shortFile.resize(131);
    Write("short.icc", shortFile);
  }
  static std::vector<uint8_t> Profile(cmsProfileClassSignature kind) {
    return Qvpf::testing::LcmsProfile(kind, cmsSigLabData);
  }
  static std::filesystem::path HostFile(const std::string& name) {
    return velwin::HostPath(velwin::ToUtf16("C:\\Profiles\\" + name));
  }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(HostFile(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Features() { return Tool("features Corvus").out; }
  std::string Journal() const { return Read("journal.txt"); }
};

// A monitor profile picked with the browse button is stored and shown by
// its name; the tab's Defaults empties the path again.
TEST_F(VeluiRunProfile, MonitorProfileBrowsedAndAccepted) {
  const auto run = Sheet(
      "tab 10\nclick 24034\nclick 24042\nfile C:\\Profiles\\monitor.icc\nclick 24045\nsnap profile_page\n"
      "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("profile_page", 24043), "\"monitor.icc\"")) << SnapLine("profile_page", 24043);
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nProFileSettings = ICCFile\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nProfileMonitor = FileName\n")) << stored;
  EXPECT_TRUE(Has(stored, R"(MonitorICCSetting = C:\Profiles\monitor.icc)")) << stored;
  ExpectPicture("profile_page");

  const auto reset = Sheet("tab 10\nclick 24033\nok\n");
  ASSERT_EQ(reset.exit_code, 0) << reset.out << Journal();
  EXPECT_FALSE(Has(Features(), "monitor.icc")) << Features();
}

// A printer profile and a file one byte short of the header are refused
// with a warning, and the file dialog comes back until a good file is
// picked or the user cancels.
TEST_F(VeluiRunProfile, RefusedFilesBringTheDialogBack) {
  const auto run = Sheet(
      "tab 10\nclick 24034\nclick 24042\nfile C:\\Profiles\\printer.icc\nanswer ok\nfile C:\\Profiles\\monitor.icc\n"
      "click 24048\nsnap input_picked\nfile C:\\Profiles\\short.icc\nanswer ok\nfile cancel\nclick 24045\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string journal = Journal();
  // Each refusal names the file.
  EXPECT_TRUE(Has(journal, "message box \"Profile Not Usable\"")) << journal;
  EXPECT_TRUE(Has(journal, "printer.icc is not an RGB monitor")) << journal;
  EXPECT_TRUE(Has(journal, "short.icc is not an RGB monitor")) << journal;
  EXPECT_TRUE(Has(SnapLine("input_picked", 24046), "\"monitor.icc\"")) << SnapLine("input_picked", 24046);
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nProfileInputImage = FileName\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nProfileMonitor = None\n")) << "cancelled: nothing stored\n" << stored;
  EXPECT_FALSE(Has(stored, "short.icc")) << stored;
  EXPECT_FALSE(Has(stored, "printer.icc")) << stored;
}

// A stored file that no longer passes is dropped when the page opens, with
// one warning naming it; a FIFO stored as the input image's file is refused
// at once instead of holding the page, and a path without a backslash is
// named whole.
TEST_F(VeluiRunProfile, StoredBadFilesDroppedOnActivation) {
  const std::string fifo = HostFile("pipe.icc").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(Tool("set Corvus --save preferences ProFileSettings=ICCFile ProfileMonitor=FileName "
                 "'MonitorICCSetting=C:\\Profiles\\printer.icc' ProfileInputImage=FileName "
                 "'InputImageICCSetting=C:\\Profiles\\pipe.icc'")
                .exit_code,
            0);
  const auto run = Sheet("answer ok\nanswer ok\ntab 10\nclick 24034\nsnap dropped\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string journal = Journal();
  EXPECT_TRUE(Has(journal, "printer.icc is not an RGB monitor")) << journal;
  EXPECT_TRUE(Has(journal, "message box \"Profile Not Found\"")) << journal;
  EXPECT_TRUE(Has(journal, "pipe.icc cannot be read")) << journal;
  EXPECT_TRUE(Has(SnapLine("dropped", 24043), "\"None\"")) << SnapLine("dropped", 24043);
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nProfileMonitor = None\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nProfileInputImage = Monitor\n")) << stored;
  EXPECT_FALSE(Has(stored, "printer.icc")) << stored;
  EXPECT_FALSE(Has(stored, "pipe.icc")) << stored;

  ASSERT_EQ(Tool("set Corvus --save preferences ProfileMonitor=FileName MonitorICCSetting=loose.icc").exit_code, 0);
  const auto loose = Sheet("answer ok\ntab 10\nclick 24034\nok\nok\n");
  ASSERT_EQ(loose.exit_code, 0) << loose.out << Journal();
  EXPECT_TRUE(Has(Journal(), "loose.icc cannot be read")) << Journal();
  EXPECT_TRUE(Has(Features(), "\nProfileMonitor = None\n")) << Features();
}

// Opened with profile files off, the page checks nothing; turning them on
// checks the stored file in the same change: a bad one is dropped with a
// warning and the choice goes back to its default.
TEST_F(VeluiRunProfile, TurningProfilesOnDropsABadStoredFile) {
  ASSERT_EQ(Tool("set Corvus --save preferences ProFileSettings=Off ProfileMonitor=FileName "
                 "'MonitorICCSetting=C:\\Profiles\\printer.icc'")
                .exit_code,
            0);
  const auto run = Sheet("tab 10\nclick 24034\nsnap opened\nanswer ok\nclick 24042\nsnap turned_on\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string journal = Journal();
  EXPECT_EQ(journal.find("message box"), journal.rfind("message box")) << "one warning\n" << journal;
  EXPECT_TRUE(Has(journal, "printer.icc is not an RGB monitor")) << journal;
  EXPECT_TRUE(Has(SnapLine("turned_on", 24043), "\"None\"")) << SnapLine("turned_on", 24043);
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nProFileSettings = ICCFile\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nProfileMonitor = None\n")) << stored;
  EXPECT_FALSE(Has(stored, "printer.icc")) << stored;
}

}  // namespace
