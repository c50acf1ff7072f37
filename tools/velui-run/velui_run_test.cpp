// velui-run on the sample printer installed as the main job installs it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "velctl_fixture.h"

namespace {

class VeluiRun : public velctl_test::VelctlFixture {
 protected:
  velwin::testing::ToolRun Run(const std::string& args) {
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run " + args);
  }
  std::string Script(const std::string& text) {
    // One file a script: a table of cases writes them all before it runs.
    const auto path = root() / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(path) << text;
    return path.string();
  }
  std::string Out() const { return (root() / "out").string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(root() / "out" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int scripts_ = 0;
};

// The user changes two settings on the first tab and presses OK: the
// DEVMODE the sheet hands back carries both, and the snapshot shows them.
TEST_F(VeluiRun, ScriptedDocumentProperties) {
  InstallSample(true);
  const auto run = Run("document Corvus " +
                       Script("# the basic tab\nselect 1130 Long Edge\nselect 1140 Secure Print\nsnap basic\n"
                              "tab 1\nsnap finishing\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string settings = Read("settings.txt");
  EXPECT_TRUE(Has(settings, "\nJobType = SecurePrint\n")) << settings;
  const std::string devmode = Read("devmode.bin");
  ASSERT_GT(devmode.size(), 220u);
  short duplex = 0;
  std::memcpy(&duplex, devmode.data() + 94, sizeof duplex);
  EXPECT_EQ(duplex, 2) << "dmDuplex: long edge";
  const std::string basic = Read("basic.txt");
  EXPECT_TRUE(Has(basic, "ComboBox id=1130 \"Long Edge\"")) << basic;
  EXPECT_TRUE(Has(basic, "ComboBox id=1140 \"Secure Print\"")) << basic;
  EXPECT_TRUE(Has(Read("finishing.txt"), "ComboBox id=1202 \"Off\""));
  const std::string png = Read("basic.png");
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // Cancel: the printing preferences keep nothing of a cancelled sheet.
  const auto cancelled =
      Run("document Corvus " + Script("select 1140 Sample Print\ncancel\n") + " --out " + Out());
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out;
  EXPECT_TRUE(Has(cancelled.out, "sheet closed with Cancel")) << cancelled.out;
}

// The device properties: the device options tab is worked as the
// document's tabs are, and a device sheet hands back no DEVMODE.
TEST_F(VeluiRun, DeviceProperties) {
  InstallSample(true);
  const auto run = Run("device Corvus " + Script("select 1303 Finisher B\nsnap device\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  EXPECT_TRUE(Has(Read("device.txt"), "ComboBox id=1303 \"Finisher B\"")) << Read("device.txt");
  EXPECT_FALSE(std::filesystem::exists(root() / "out" / "devmode.bin"));
  EXPECT_FALSE(std::filesystem::exists(root() / "out" / "settings.txt"));
}

// The sample with its basic tab made the framework's basic tab and its
// secure-print dialog the one the job-type check opens.
void WriteBasicTabVariant(const std::filesystem::path& folder) {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(samples))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  std::ifstream in(samples / "corvus.dxdt", std::ios::binary);
  std::string layouts(std::istreambuf_iterator<char>(in), {});
  for (size_t at = 0; (at = layouts.find("TAB_Basic", at)) != std::string::npos; at += 14)
    layouts.replace(at, 9, "TAB_T013_Basic");
  layouts +=
      "\n*Dialog: DLG_D002_SecurePrint\n{\n    *Resource: RESDLL.LayoutRes.2004\n    *rcNameID: TXT.3030\n"
      "    *EditBox: EDT_D002_SecurePrintUserID\n    {\n        *Resource: RESDLL.LayoutRes.1401\n"
      "        *Title: RESDLL.LayoutRes.1411\n        *Feature: SecurePrintUserID\n    }\n}\n";
  std::ofstream(folder / "corvus.dxdt", std::ios::binary) << layouts;
}

// Secure print chosen and OK pressed: the job type's check warns that the
// user ID is missing (the message answered), opens its dialog on that
// field, the user types it and confirms, and OK again closes the sheet
// with the job type in the DEVMODE.
TEST_F(VeluiRun, JobTypeCheckOnOk) {
  sampleFolder_ = (root() / "variant").string() + "/";
  WriteBasicTabVariant(root() / "variant");
  InstallSample(true);
  // A script that ends while the dialog is open: the dialog and the sheet
  // are cancelled and the run fails, saying so.
  const auto open = Run("document Corvus " + Script("select 1140 Secure Print\nok\n") + " --out " + Out());
  EXPECT_EQ(open.exit_code, 1) << open.out;
  EXPECT_TRUE(Has(open.out, "the script ended with a dialog open")) << open.out;
  EXPECT_TRUE(Has(open.out, "sheet closed with Cancel")) << open.out;

  const auto run = Run("document Corvus " +
                       Script("select 1140 Secure Print\nanswer ok\nok\n"
                              "# the secure-print dialog is in front\nsnap dialog\ntype 1401 alice\nok\n"
                              "snap again\nok\n") +
                       " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Setting Not Allowed\"")) << journal;
  EXPECT_TRUE(Has(journal, "-> OK")) << journal;
  const std::string dialog = Read("dialog.txt");
  EXPECT_TRUE(Has(dialog, "Edit id=1401 \"\" style=")) << dialog;
  EXPECT_TRUE(Has(dialog, "focused")) << dialog;
  EXPECT_TRUE(Has(Read("again.txt"), "ComboBox id=1140 \"Secure Print\""));
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = SecurePrint\n"));
}

// The printing preferences hold a sample print of one copy for the DQZ
// language: the sheet's start makes it a normal print and, once the page
// is up, shows the message saying so, which the user answers; OK keeps it.
TEST_F(VeluiRun, TheSheetStartRepairsAndSaysSo) {
  InstallSample(true);
  ASSERT_EQ(Tool("set Corvus --save preferences PDLKind=DQZ JobType=SamplePrint Copies=1").exit_code, 0);
  const auto run = Run("document Corvus " + Script("answer ok\nsnap basic\nok\n") + " --out " + Out());
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Settings Changed\"")) << journal;
  EXPECT_TRUE(Has(journal, "Job Type: Normal Print")) << journal;
  EXPECT_TRUE(Has(journal, "-> OK")) << journal;
  EXPECT_TRUE(Has(Read("basic.txt"), "ComboBox id=1140 \"Normal Print\"")) << Read("basic.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = NormalPrint\n"));
}

// What cannot be done is said, with exit 1 (2 for the command line).
TEST_F(VeluiRun, FailuresAreNamed) {
  InstallSample(true);
  struct Case {
    std::string args;
    int exit;
    const char* message;
  };
  const std::string out = " --out " + Out();
  for (const Case& c : {
           Case{"document Nobody " + Script("ok\n") + out, 1, "no printer Nobody"},
           Case{"document Corvus " + (root() / "missing.txt").string() + out, 1, "cannot read"},
           Case{"document Corvus " + Script("tab 0\npress 3\n") + out, 1, "line 2: unknown verb: press"},
           Case{"document Corvus " + Script("select 4242 A4\nok\n") + out, 1,
                "script line 1: no control 4242 in the window in front"},
           Case{"document Corvus " + Script("select 1140 Poster\n") + out, 1,
                "script line 1: control 1140 has no item \"Poster\""},
           Case{"document Corvus " + Script("tab 7\n") + out, 1, "script line 1: no tab 7"},
           Case{"document Corvus", 2, "document"},
       }) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.message)) << c.args << "\n" << run.out;
  }
  // A step that fails leaves the sheet cancelled.
  const auto run = Run("document Corvus " + Script("select 1140 Secure Print\nselect 1130 Sideways\nok\n") + out);
  EXPECT_TRUE(Has(run.out, "sheet closed with Cancel")) << run.out;
}

// A printer whose driver has no UI plug-in: the core cannot open a sheet.
TEST_F(VeluiRun, PrinterWithoutPlugIn) {
  InstallSample(false);
  const auto run = Run("document Corvus " + Script("ok\n") + " --out " + Out());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "has no UI plug-in")) << run.out;
}

}  // namespace
