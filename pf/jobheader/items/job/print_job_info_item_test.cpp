#include "print_job_info_item.h"

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class PrintJobInfo : public testing::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    mgr.options = {{"OutputPSLevel", "3"},     {"JobType", "NormalPrint"},   {"Copies", "3"},
                   {"Collate", "Off"},         {"DeviceCollate", "True"},    {"Duplex", "DuplexLongEdge"},
                   {"OutputColor", "Mono"},    {"MultipleUp", "4Up"},        {"PageLayout", "Booklet"},
                   {"Divide", "AutoSubsets"},  {"MaxBookletNumber", "Sheets_10"}, {"StapleInMenu", "Off"},
                   {"PunchHoleInMenu", "2Holes"}};
  }
  static std::string Block(std::initializer_list<std::string> keys, const std::string& end = "\r\n") {
    std::string text = "@PJL COMMENT PRINTJOBINFO VERSION=1.3.0" + end + "@PJL COMMENT PRINTJOBINFO BEGIN" + end;
    for (const auto& key : keys) text += "@PJL COMMENT PRINTJOBINFO " + key + end;
    return text + "@PJL COMMENT PRINTJOBINFO END" + end;
  }
};

TEST_F(PrintJobInfo, WholeBlockOfAPrintJob) {
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 0),
            Block({"PDLTYPE=PDL[POSTSCRIPT]:VERSION[3]", "JOBTYPE=PRINT", "JOBCOPIES=1", "PAGECOPIES=3",
                   "DUPLEXTYPE=DUPLEX", "COLORMODE=UNICOLOR", "NUP=4", "BOOKLETTYPE=TYPE[AUTODIVIDE]:THRESHOLD[10]",
                   "STAPLE=OFF", "PUNCH=ON"}));
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(1, 0).substr(0, 40), "@PJL COMMENT PRINTJOBINFO VERSION=1.3.0\r")
      << "every style";
}

TEST_F(PrintJobInfo, FaxAndFormJobsLeaveOutThePrintKeys) {
  mgr.options["JobType"] = "Fax";
  mgr.options["OutputColor"] = "DualColorCyan";
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 0), Block({"PDLTYPE=PDL[POSTSCRIPT]:VERSION[3]", "JOBTYPE=SENDOVA",
                                                     "COLORMODE=BICOLOR", "NUP=4"}));
  mgr.options["JobType"] = "Form";
  mgr.options.erase("OutputPSLevel");
  mgr.options.erase("MultipleUp");
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 3), Block({"JOBTYPE=FORMREGISTRATION", "COLORMODE=BICOLOR"}, "\n"))
      << "RQTM writes the block too";
}

TEST_F(PrintJobInfo, KeysByTheirSettings) {
  struct Case {
    std::map<std::string, std::string> set;
    std::vector<std::string> erase;
    std::string line;  // the one line expected among the block's lines
  };
  const Case cases[] = {
      {{{"Collate", "On"}}, {}, "JOBCOPIES=3"},
      {{{"Collate", "On"}}, {}, "PAGECOPIES=1"},
      {{{"Collate", "On"}, {"DeviceCollate", "False"}}, {}, "JOBCOPIES=1"},
      {{{"BookletLayout", "On"}, {"Duplex", "None"}}, {}, "DUPLEXTYPE=TUMBLE"},
      {{{"Duplex", "None"}}, {}, "DUPLEXTYPE=SIMPLEX"},
      {{{"Duplex", "DuplexShortEdge"}}, {}, "DUPLEXTYPE=TUMBLE"},
      {{{"OutputColor", "Auto"}}, {}, "COLORMODE=COLOR"},
      {{{"OutputColor", "Gray"}}, {}, "COLORMODE=GRAYSCALE"},
      {{{"MultipleUp", "16Up"}}, {}, "NUP=16"},
      {{{"MultipleUp", "1Up"}}, {}, "NUP=1"},
      {{{"MaxBookletNumber", "Ten"}}, {}, "BOOKLETTYPE=TYPE[AUTODIVIDE]"},
      {{{"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "7"}}, {}, "BOOKLETTYPE=TYPE[MANUALDIVIDE]:THRESHOLD[7]"},
      {{{"Divide", "Off"}}, {}, "BOOKLETTYPE=TYPE[NONEDIVIDE]"},
      {{{"PageLayout", "Normal"}}, {}, "BOOKLETTYPE=TYPE[NOBOOKLET]"},
      {{{"StapleInMenu", "Staple1"}, {"PunchHoleInMenu", "None"}}, {}, "STAPLE=ON"},
      {{{"PunchHoleInMenu", "None"}}, {}, "PUNCH=OFF"},
  };
  for (const auto& c : cases) {
    SetUp();
    for (const auto& [feature, option] : c.set) mgr.options[feature] = option;
    const std::string out = Run<CPjlItem_PrintJobInfo>(3, 0);
    EXPECT_NE(out.find("PRINTJOBINFO " + c.line + "\r\n"), std::string::npos) << c.line << " in\n" << out;
  }
  // Unreadable "Divide" of a booklet: no booklet line at all.
  mgr.options.erase("Divide");
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 0).find("BOOKLETTYPE"), std::string::npos);
  mgr.options.erase("Copies");
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 0).find("COPIES"), std::string::npos);
  // The copies item's count: as set, and none that is no count.
  mgr.options["Copies"] = "007";
  EXPECT_NE(Run<CPjlItem_PrintJobInfo>(3, 0).find("PRINTJOBINFO PAGECOPIES=007\r\n"), std::string::npos);
  for (const char* bad : {"0", "-2", "x", "40000"}) {
    mgr.options["Copies"] = bad;
    EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 0).find("COPIES"), std::string::npos) << bad;
  }
}

TEST_F(PrintJobInfo, NotForPclDqzOrTheSelvorPlatform) {
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 1), "");
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 2), "");
  mgr.options["pfsst_DevicePF"] = "Selvor";
  EXPECT_EQ(Run<CPjlItem_PrintJobInfo>(3, 0), "");
}

TEST_F(PrintJobInfo, HostileSettingsDropOnlyTheirLine) {
  for (const char* bad : {"3]\r\n@PJL SET DUPLEX=ON", "3\x1B%-12345X", "\n", "9\x7F"}) {
    mgr.options["OutputPSLevel"] = bad;
    mgr.options["SheetsPerSubsets"] = bad;
    mgr.options["Divide"] = "CustomSubsets";
    const std::string out = Run<CPjlItem_PrintJobInfo>(3, 0);
    EXPECT_EQ(out.find("PDLTYPE"), std::string::npos);
    EXPECT_EQ(out.find("BOOKLETTYPE"), std::string::npos);
    EXPECT_NE(out.find("JOBTYPE=PRINT"), std::string::npos);
  }
}

}  // namespace
}  // namespace Qvpf
