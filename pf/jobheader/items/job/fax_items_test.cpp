#include "fax_items.h"

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class FaxItems : public testing::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    ASSERT_TRUE(job.SetStringA(kJobType, "Fax"));
  }
};

TEST_F(FaxItems, NothingForOtherJobs) {
  mgr.options = {{"FaxResolution", "Fine"}, {"ECMG3FAX", "On"}};
  ASSERT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), "");
  EXPECT_EQ(Run<CPjlItem_FaxEcm>(3, 1), "");
}

TEST_F(FaxItems, SettingsPerStyle) {
  mgr.options = {{"FaxResolution", "Superfine600dpi"}, {"FaxPrintReport", "OnError"}, {"FaxSendMarker", "Off"}};
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), "@PJL SET RESOLUTION=600\n" + Attr("FARE", "ULTRAFINE") +
                                         Attr("TRRE", "ONERROR") + Attr("TXHE", "OFF"));
  EXPECT_EQ(Run<CPjlItem_Fax>(1, 1), "@FARE=ULTRAFINE\n@TRRE=ONERROR\n@TXHE=OFF\n");
  EXPECT_EQ(Run<CPjlItem_Fax>(2, 1), "@PJL SET RESOLUTION=600\n");
  mgr.options = {{"FaxResolution", "Standard"}, {"FaxPrintReport", "Sometimes"}};
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), "@PJL SET RESOLUTION=200\n" + Attr("FARE", "NORMAL"));
}

TEST_F(FaxItems, CoverSheetAndSenderOnTheSelvorPlatform) {
  mgr.options = {{"FaxCoverPage", "Attach"}, {"Sender", "EnterSenderName"}, {"SenderName", "Ann"}};
  mgr.attributes[{"SenderName", "*MaxLength:"}] = {"20"};
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), "") << "not on the Selvor platform";
  mgr.options["pfsst_DevicePF"] = "Selvor";
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), Attr("FCSS", "ON") + Attr("FCSH", "DRIVER") + Attr("FCHN", "Ann"));
  mgr.options["FaxCoverPage"] = "None";
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), Attr("FCSS", "OFF"));
  mgr.options.erase("FaxCoverPage");
  mgr.options["Sender"] = "UsePrinterSettings";
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), Attr("FCSH", "DEVICE")) << "an unreadable cover page does not stop the sender";
}

TEST_F(FaxItems, SenderNameCutToItsUtf8Length) {
  mgr.options = {{"pfsst_DevicePF", "Selvor"}, {"Sender", "EnterSenderName"}, {"pfsst_PJLUTF8", "On"},
                 {"SenderName", "\xC3\xA4\xC3\xB6\xC3\xBC"}};
  mgr.globals["*CapSupport_UTF8:"] = "True";
  mgr.attributes[{"SenderName", "*MaxLength:"}] = {"5"};
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), Attr("FCSH", "DRIVER") + Attr("FCHN", "\xC3\xA4\xC3\xB6"));
  mgr.options["SenderName"] = "\xF0\x9F\x98\x80x";  // a surrogate pair in UTF-16
  mgr.attributes[{"SenderName", "*MaxLength:"}] = {"3"};
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), Attr("FCSH", "DRIVER") + Attr("FCHN", "")) << "never half a pair";
}

TEST_F(FaxItems, StoredAttributeLines) {
  ASSERT_TRUE(job.SetStringA(kFaxJobText,
                             "@PJL SET JOBATTR=\"@FANO=0123\"\n@PJL SET JOBATTR=\"@FADN=Ann\"\n@PJL SET JOBATTR=\"@X=1\""));
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 0), "@PJL SET JOBATTR=\"@FANO=0123\"\r\n@PJL SET JOBATTR=\"@FADN=Ann\"\r\n")
      << "the piece after the last line feed is dropped";
  EXPECT_EQ(Run<CPjlItem_Fax>(2, 1), "@PJL SET JOBATTR=\"@FANO=0123\"\n@PJL SET JOBATTR=\"@FADN=Ann\"\n")
      << "appended as stored, whatever the style";
  // Only job-attribute lines pass; nothing can end the job or add a command.
  ASSERT_TRUE(job.SetStringA(kFaxJobText,
                             "@PJL ENTER LANGUAGE=PCLXL\n\x1B%-12345X@PJL EOJ\n@PJL SET JOBATTR=\"@A=\"1\"\"\n"
                             "@PJL SET JOBATTR=\"@FANO=1\r\n@PJL SET JOBATTR=\"@FANO=2\x1B\"\n"
                             "@PJL SET JOBATTR=\"@FANO=3\"\n"));
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), "@PJL SET JOBATTR=\"@FANO=3\"\n");
  // The sender's missing limit ends the item before the stored lines.
  mgr.options = {{"pfsst_DevicePF", "Selvor"}, {"Sender", "EnterSenderName"}, {"SenderName", "Ann"}};
  EXPECT_EQ(Run<CPjlItem_Fax>(3, 1), Attr("FCSH", "DRIVER"));
}

TEST_F(FaxItems, ErrorCorrectionMode) {
  EXPECT_EQ(Run<CPjlItem_FaxEcm>(3, 1), "");
  mgr.options["ECMG3FAX"] = "On";
  EXPECT_EQ(Run<CPjlItem_FaxEcm>(3, 1), Attr("FAECM", "ON"));
  mgr.options["ECMG3FAX"] = "Off";
  EXPECT_EQ(Run<CPjlItem_FaxEcm>(1, 1), "@FAECM=OFF\n");
}

}  // namespace
}  // namespace Qvpf
