// Runs the tool as an administrator would, against a fresh system root.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using velwin::testing::ToolRun;

class VelAdmin : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    files_ = root().parent_path() / (root().filename().string() + "-files");
    std::filesystem::create_directories(files_);
    for (const char* name : {"drv.so", "ui.so", "model.dxd", "strings.dxd"}) std::ofstream(files_ / name) << name;
  }
  void TearDown() override { std::filesystem::remove_all(files_); }

  ToolRun Tool(const std::string& args) {
    const std::string command = (velwin::testing::BinDir() / "veladmin").string() + " --root '" + root().string() +
                                "' " + args;
    return velwin::testing::RunTool(command);
  }

  std::string File(const char* name) { return (files_ / name).string(); }

  void InstallPrinter() {
    ASSERT_EQ(Tool("driver add 'Sample Driver' --driver " + File("drv.so") + " --ui " + File("ui.so") + " --data " +
                   File("model.dxd") + " --file " + File("strings.dxd"))
                  .exit_code,
              0);
    ASSERT_EQ(Tool("printer add 'Office MFP' --driver 'Sample Driver' --port LPT1:").exit_code, 0);
  }

  std::filesystem::path files_;
};

TEST_F(VelAdmin, InstallsAndListsAPrinterWithItsDriverFiles) {
  InstallPrinter();
  auto list = Tool("printer list");
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_NE(list.out.find("Office MFP"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Sample Driver"), std::string::npos) << list.out;

  auto show = Tool("printer show 'Office MFP'");
  EXPECT_EQ(show.exit_code, 0) << show.out;
  EXPECT_NE(show.out.find("strings.dxd"), std::string::npos) << "dependent files are listed:\n" << show.out;

  EXPECT_EQ(Tool("printer remove 'Office MFP'").exit_code, 0);
  EXPECT_NE(Tool("printer list").out.find("no printers"), std::string::npos);
}

TEST_F(VelAdmin, PrinterDataRoundTrips) {
  InstallPrinter();
  struct Case {
    std::string set;
    std::string shown;
  };
  const Case cases[] = {
      {"PRNID sz 'Office MFP 1'", "\"Office MFP 1\""},
      {"Count dword 0x10", "16 (0x00000010)"},
      {"Blob binary 'de ad be ef'", "4 bytes: de ad be ef"},
      {"Names multi_sz one two", "\"one\" \"two\""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Tool("data set 'Office MFP' " + c.set).exit_code, 0) << c.set;
    const std::string name = c.set.substr(0, c.set.find(' '));
    auto get = Tool("data get 'Office MFP' " + name);
    EXPECT_EQ(get.exit_code, 0) << get.out;
    EXPECT_NE(get.out.find(c.shown), std::string::npos) << get.out;
  }
  auto list = Tool("data list 'Office MFP'");
  EXPECT_NE(list.out.find("PRNID"), std::string::npos) << list.out;
  EXPECT_EQ(Tool("data delete 'Office MFP' Count").exit_code, 0);
  EXPECT_EQ(Tool("data get 'Office MFP' Count").exit_code, 1);
}

TEST_F(VelAdmin, FormsAndJobs) {
  InstallPrinter();
  auto forms = Tool("form list");
  EXPECT_NE(forms.out.find("A4"), std::string::npos);
  EXPECT_EQ(Tool("form add 'Card 90x55' 90 55").exit_code, 0);
  EXPECT_NE(Tool("form list").out.find("Card 90x55"), std::string::npos);
  EXPECT_EQ(Tool("form add 'Card 90x55' 90 55").exit_code, 1) << "a name exists only once";
  EXPECT_EQ(Tool("form delete 'Card 90x55'").exit_code, 0);

  std::ofstream(File("job.prn")) << "\x1b%-12345X@PJL\r\nhello\x1b%-12345X";
  auto submit = Tool("job submit 'Office MFP' " + File("job.prn") + " --document Hello");
  ASSERT_EQ(submit.exit_code, 0) << submit.out;
  auto jobs = Tool("job list 'Office MFP'");
  EXPECT_NE(jobs.out.find("Hello"), std::string::npos) << jobs.out;
  const std::string id = jobs.out.substr(0, jobs.out.find('\t'));
  const std::string out = File("out.prn");
  ASSERT_EQ(Tool("job dump 'Office MFP' " + id + " --out " + out).exit_code, 0);
  std::ifstream back(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\x1b%-12345X@PJL\r\nhello\x1b%-12345X");
  EXPECT_EQ(Tool("job delete 'Office MFP' " + id).exit_code, 0);
  EXPECT_NE(Tool("job list 'Office MFP'").out.find("no jobs"), std::string::npos);
}

TEST_F(VelAdmin, BadInputGivesClearErrorsAndExitCodes) {
  InstallPrinter();
  struct Case {
    std::string args;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {"", 2, "usage"},
      {"frobnicate", 2, "unknown command"},
      {"printer add X", 2, "needs --driver"},
      {"printer add X --driver 'No Such Driver'", 1, "printer add X"},
      {"printer show Nowhere", 1, "printer Nowhere"},
      {"driver add D --driver /no/such --ui /no/such --data /no/such", 2, "no such file"},
      {"data set 'Office MFP' N dword twelve", 2, "not a number"},
      {"data set 'Office MFP' N color red", 2, "unknown type"},
      {"data get 'Office MFP' Missing", 1, "data get"},
      {"form add Tiny 0 10", 2, "millimetres"},
      {"form delete A4", 1, "form delete A4"},
      {"job dump 'Office MFP' 999", 1, "job dump"},
      {"job dump 'Office MFP' x", 2, "whole number"},
      {"printer list --bogus", 2, "unknown option"},
  };
  for (const auto& c : cases) {
    auto run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace
