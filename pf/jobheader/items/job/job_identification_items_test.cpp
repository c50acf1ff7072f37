#include "job_identification_items.h"

#include <gtest/gtest.h>

#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/testing/item_fixture.h"
#include "jobheader/testing/pjl_checker.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::TableModelMgr;

class JobIdentification : public testing::ItemTestOf<TableModelMgr> {
 protected:
  void SetOverrides(WORD flags) { ASSERT_TRUE(job.SetBytes(kPasswordFlags, &flags, 2)); }
};

TEST_F(JobIdentification, JobModePerStyleJobTypeAndPlatform) {
  EXPECT_EQ(Run<CPjlItem_JobMode>(1, 1), "@JOMO=PRINTER\n");
  EXPECT_EQ(Run<CPjlItem_JobMode>(2, 1), "@PJL SET JOBMODE=PRINTER\n");
  EXPECT_EQ(Run<CPjlItem_JobMode>(3, 1), "@PJL JOB MODE=PRINTER\n");
  ASSERT_TRUE(job.SetStringA(kJobType, "Fax"));
  EXPECT_EQ(Run<CPjlItem_JobMode>(3, 3), "@PJL JOB MODE=SENDOVA\n");
  EXPECT_EQ(Run<CPjlItem_JobMode>(2, 3), "@PJL SET JOBMODE=PRINTER\n");
  mgr.options["pfsst_DevicePF"] = "Selvor";
  EXPECT_EQ(Run<CPjlItem_JobMode>(3, 0), "") << "PostScript on the Selvor platform";
  EXPECT_EQ(Run<CPjlItem_JobMode>(3, 1), "@PJL JOB MODE=SENDOVA\n");
}

TEST_F(JobIdentification, DateAndTimeComments) {
  CPjlItem_DateTime item(&mgr, &job);
  item.Run(2, 1);
  SYSTEMTIME t{};
  t.wYear = 2025;
  t.wMonth = 3;
  t.wDay = 4;
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 3;
  std::string out;
  item.MakeAt(out, t);
  EXPECT_EQ(out, "@PJL COMMENT DATE=03/04/2025\n@PJL COMMENT TIME=09:05:03\n");
  EXPECT_EQ(Run<CPjlItem_DateTime>(3, 2), "") << "DQZ";
  EXPECT_EQ(Run<CPjlItem_DateTime>(3, 0), "") << "PostScript off the Selvor platform";
  mgr.options["pfsst_DevicePF"] = "Selvor";
  EXPECT_EQ(Run<CPjlItem_DateTime>(1, 0).substr(0, 18), "@PJL COMMENT DATE=") << "every style";
}

TEST_F(JobIdentification, DocumentNameComment) {
  ASSERT_TRUE(job.SetStringA(kDocumentName, "Quarterly report"));
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 1), "@PJL COMMENT DNAME=Quarterly report\n");
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(1, 3), "@PJL COMMENT DNAME=Quarterly report\n");
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 2), "");
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 0), "") << "PostScript off the Selvor platform";
  // A double quote would open a string a strict reader never sees closed.
  for (const char* bad : {"two\nlines", "cr\rhere", "  ", "", "The \"best\" plan", "\""}) {
    ASSERT_TRUE(job.SetStringA(kDocumentName, bad));
    EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 1), "") << bad;
  }
  // Longer than 260 characters: the name does not fit the buffer.
  ASSERT_TRUE(job.SetStringA(kDocumentName, std::string(261, 'd')));
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 1), "");
  ASSERT_TRUE(job.SetStringA(kDocumentName, std::string(260, 'd')));
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 1), "@PJL COMMENT DNAME=" + std::string(260, 'd') + "\n");
}

TEST_F(JobIdentification, UserNameOverrideBlankAndHostile) {
  ASSERT_TRUE(job.SetStringA(kUserName, "alice"));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=alice\"\n");
  EXPECT_EQ(Run<CPjlItem_UserName>(2, 1), "");
  ASSERT_TRUE(job.SetStringA(kUserName, "  "));
  EXPECT_EQ(Run<CPjlItem_UserName>(1, 1), "@LUNA=UnknownUser\n");
  ASSERT_TRUE(job.SetStringA(kUserName, "eve\"\r\n@PJL SET JOBATTR=\"@JOAU=root"));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=UnknownUser\"\n");
  ASSERT_TRUE(job.SetStringA(kUserName, ""));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "");

  // The override of field 32 wins while its gate is open and it fits.
  ASSERT_TRUE(job.SetStringA(kUserName, "alice"));
  ASSERT_TRUE(job.SetStringA(kAttrLUNA, "bob"));
  SetOverrides(0x20);
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=bob\"\n");
  SetOverrides(0x40);
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=alice\"\n");
  SetOverrides(0x20);
  ASSERT_TRUE(job.SetStringA(kAttrLUNA, std::string(522, 'b')));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=alice\"\n") << "too large: ignored";
  ASSERT_TRUE(job.SetStringA(kAttrLUNA, std::string(300, 'b')));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=\"\n") << "fits the size test, not the buffer";

  ASSERT_TRUE(job.SetStringA(kJobType, "Form"));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "");
}

TEST_F(JobIdentification, Utf8RecordTextsAreNotConvertedTwice) {
  mgr.options["pfsst_PJLUTF8"] = "On";
  job.SetUtf8(true);
  ASSERT_TRUE(job.SetStringW(kUserName, u"J\u00FCrgen"));
  EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=J\xC3\xBCrgen\"\n");
}

// In a UTF-8 job, what would end a line for a Unicode reader (C1 controls,
// NEL among them, and the line and paragraph separators) drops the value,
// and bytes that are not UTF-8 drop it too: nothing goes out as U+FFFD.
TEST_F(JobIdentification, Utf8TextsThatAreNotPlainText) {
  mgr.options["pfsst_PJLUTF8"] = "On";
  mgr.options["pfsst_DevicePF"] = "Standard";
  mgr.attributes[{"PJLInfo/ACNA", "*MaxLength:"}] = {"64"};
  job.SetUtf8(true);
  ASSERT_TRUE(job.SetStringW(kDocumentName, u"Bericht \u00FC"));
  EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 1), "@PJL COMMENT DNAME=Bericht \xC3\xBC\n");
  for (const std::string& bad : {std::string("a\xC2\x85""b"), std::string("a\xC2\x9F"), std::string("a\xE2\x80\xA8""b"),
                                 std::string("a\xE2\x80\xA9"), std::string("a\xFF""b"), std::string("a\xC3")}) {
    ASSERT_TRUE(job.SetBytes(kDocumentName, bad.c_str(), static_cast<DWORD>(bad.size() + 1)));
    EXPECT_EQ(Run<CPjlItem_DocumentComment>(3, 1), "") << "comment";
    EXPECT_EQ(Run<CPjlItem_DocumentName>(3, 1), "") << "attribute";
    ASSERT_TRUE(job.SetBytes(kUserName, bad.c_str(), static_cast<DWORD>(bad.size() + 1)));
    EXPECT_EQ(Run<CPjlItem_UserName>(3, 1), "@PJL SET JOBATTR=\"@LUNA=UnknownUser\"\n");
    mgr.options["JobID"] = bad;
    EXPECT_EQ(Run<CPjlItem_ClientId>(3, 1), "") << "setting";
  }
}

TEST_F(JobIdentification, ClientIdSettingFirst) {
  ASSERT_TRUE(job.SetStringA(kJobClientId, "from-record"));
  EXPECT_EQ(Run<CPjlItem_ClientId>(3, 1), "@PJL SET JOBATTR=\"@JCID=from-record\"\n");
  mgr.options["JobID"] = "";
  EXPECT_EQ(Run<CPjlItem_ClientId>(1, 1), "@JCID=from-record\n") << "an empty setting falls back";
  mgr.options["JobID"] = "J-7";
  EXPECT_EQ(Run<CPjlItem_ClientId>(3, 1), "@PJL SET JOBATTR=\"@JCID=J-7\"\n");
  EXPECT_EQ(Run<CPjlItem_ClientId>(2, 1), "@PJL JOBINFO JOBCLIENTID=J-7\n");
  mgr.options["JobID"] = "J\n@PJL SET DUPLEX=ON";
  EXPECT_EQ(Run<CPjlItem_ClientId>(2, 1), "") << "a hostile ID is dropped, not split";
  // The job information line is not quoted: a blank or a quote would end
  // the ID early for a reader.
  for (const char* bad : {"1 2", "x;y", "J=7"}) {
    mgr.options["JobID"] = bad;
    EXPECT_EQ(Run<CPjlItem_ClientId>(2, 1), "") << bad;
    EXPECT_EQ(Run<CPjlItem_ClientId>(3, 1), "@PJL SET JOBATTR=\"@JCID=" + std::string(bad) + "\"\n")
        << bad << ": quoted in the attribute";
  }
}

TEST_F(JobIdentification, MailAddressAndHelperText) {
  EXPECT_EQ(Run<CPjlItem_MailAddress>(3, 1), "");
  ASSERT_TRUE(job.SetStringA(kEMailAddress, "a@example.org"));
  EXPECT_EQ(Run<CPjlItem_MailAddress>(3, 1), "@PJL SET JOBATTR=\"@JCRQ=a@example.org\"\n");
  EXPECT_EQ(Run<CPjlItem_MailAddress>(2, 1), "");

  EXPECT_EQ(Run<CPjlItem_HelperJobAttr>(3, 1), "");
  ASSERT_TRUE(job.SetStringA(kHostAddressCode, "@HADR=10.0.0.5"));
  EXPECT_EQ(Run<CPjlItem_HelperJobAttr>(3, 1), "@PJL SET JOBATTR=\"@HADR=10.0.0.5\"\n");
  EXPECT_EQ(Run<CPjlItem_HelperJobAttr>(1, 0), "@HADR=10.0.0.5\r\n");
  ASSERT_TRUE(job.SetStringA(kHostAddressCode, "@HADR=1\"\n@PJL EOJ"));
  EXPECT_EQ(Run<CPjlItem_HelperJobAttr>(3, 1), "");
}

TEST_F(JobIdentification, HostNameIsNeverCut) {
  ASSERT_TRUE(job.SetStringA(kHostName, "PRINTHOST"));
  EXPECT_EQ(Run<CPjlItem_HostName>(3, 1), "") << "no *MaxLength:";
  mgr.attributes[{"PJLInfo/CNAM", "*MaxLength:"}] = {"9"};
  EXPECT_EQ(Run<CPjlItem_HostName>(3, 1), "@PJL SET JOBATTR=\"@CNAM=PRINTHOST\"\n");
  EXPECT_EQ(Run<CPjlItem_HostName>(2, 1), "");
  mgr.attributes[{"PJLInfo/CNAM", "*MaxLength:"}] = {"8"};
  EXPECT_EQ(Run<CPjlItem_HostName>(1, 1), "@CNAM=UnknownHost\n");
  mgr.attributes[{"PJLInfo/CNAM", "*MaxLength:"}] = {"eight"};
  EXPECT_EQ(Run<CPjlItem_HostName>(1, 1), "") << "a maximum that is no number";
  mgr.attributes[{"PJLInfo/CNAM", "*MaxLength:"}] = {"32"};
  mgr.attributes[{"PJLInfo/CNAM", "*MinMaxSb:"}] = {"41,5A"};
  EXPECT_EQ(Run<CPjlItem_HostName>(1, 1), "@CNAM=PRINTHOST\n");
  ASSERT_TRUE(job.SetStringA(kHostName, "print-host"));
  EXPECT_EQ(Run<CPjlItem_HostName>(1, 1), "@CNAM=UnknownHost\n") << "outside the device's characters";
  ASSERT_TRUE(job.SetStringA(kHostName, ""));
  EXPECT_EQ(Run<CPjlItem_HostName>(1, 1), "@CNAM=UnknownHost\n");
}

TEST_F(JobIdentification, StoredJobNameByJobType) {
  mgr.attributes[{"PJLInfo/JOBNAME", "*MaxLength:"}] = {"64"};
  ASSERT_TRUE(job.SetStringA(kDocumentName, std::string(70, 'n')));
  for (const char* type : {"NormalPrint", "Fax", "Form"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    EXPECT_EQ(Run<CPjlItem_JobName>(3, 1), "") << type;
  }
  ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
  EXPECT_EQ(Run<CPjlItem_JobName>(3, 1), "@PJL SET JOBNAME=\"" + std::string(64, 'n') + "\"\n");
  EXPECT_EQ(Run<CPjlItem_JobName>(1, 1), "@ACNA=" + std::string(64, 'n') + "\n");
  // A line feed in the name: the sink refuses the whole line.
  ASSERT_TRUE(job.SetStringA(kDocumentName, "a\nb"));
  EXPECT_EQ(Run<CPjlItem_JobName>(3, 1), "");
  // The name the user typed for retrieval.
  mgr.options["RetrieveDocType"] = "Manual";
  mgr.options["RetrieveDocName"] = "Payroll";
  EXPECT_EQ(Run<CPjlItem_JobName>(2, 1), "@PJL SET JOBNAME=\"Payroll\"\n");
  // The multifunction rules of a printer-only device.
  mgr.options.erase("RetrieveDocType");
  mgr.options["pfsst_DeviceType"] = "Printer";
  mgr.options["pfsst_PJLDocNameSameAsMF_Ponly"] = "True";
  ASSERT_TRUE(job.SetStringA(kDocumentName, "Report"));
  EXPECT_EQ(Run<CPjlItem_JobName>(3, 1), "") << "no *MaxLength: of MFPJLInfo_Ponly";
  mgr.attributes[{"MFPJLInfo_Ponly/JOBNAME", "*MaxLength:"}] = {"3"};
  EXPECT_EQ(Run<CPjlItem_JobName>(3, 1), "@PJL SET JOBNAME=\"Rep\"\n");
}

TEST_F(JobIdentification, DocumentNameAttribute) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  mgr.attributes[{"PJLInfo/ACNA", "*MaxLength:"}] = {"64"};
  // 70 characters, maximum 64: 64 bytes, no half double-byte character.
  ASSERT_TRUE(job.SetStringW(kDocumentName, u"a" + std::u16string(69, u'\u6587')));
  std::string expected = "@PJL SET JOBATTR=\"@ACNA=a";
  for (int i = 0; i < 31; ++i) expected += "\x95\xB6";
  EXPECT_EQ(Run<CPjlItem_DocumentName>(3, 1), expected + "\"\n");
  ASSERT_TRUE(job.SetStringA(kDocumentName, "two\r\nlines"));
  EXPECT_EQ(Run<CPjlItem_DocumentName>(3, 1), "");
  ASSERT_TRUE(job.SetStringA(kAttrACNA, "override"));
  SetOverrides(0x40);
  EXPECT_EQ(Run<CPjlItem_DocumentName>(3, 1), "@PJL SET JOBATTR=\"@ACNA=override\"\n");
  mgr.options["pfsst_DevicePF"] = "Selvor";
  EXPECT_EQ(Run<CPjlItem_DocumentName>(3, 1), "");
}

TEST_F(JobIdentification, DqzUserTexts) {
  mgr.options["pfsst_TS9074"] = "On";
  mgr.options["WOPAName"] = "Operator";
  mgr.options["DRUVName"] = "Driver name";
  mgr.attributes[{"DRUVName", "*MaxLength:"}] = {"6"};
  mgr.attributes[{"WOPAName", "*MaxLength:"}] = {"20"};
  EXPECT_EQ(Run<CPjlItem_MscfFlag>(1, 2), "@MSCF=ON\n");
  EXPECT_EQ(Run<CPjlItem_SfnaName>(3, 2), "@PJL SET JOBATTR=\"@SFNA=Driver\"\n") << "cut to 6 bytes";
  EXPECT_EQ(Run<CPjlItem_SsnaName>(3, 2), "@PJL SET JOBATTR=\"@SSNA=Operator\"\n");
  mgr.options["pfsst_PJLUTF8"] = "On";
  mgr.options["DRUVName"] = "Dr\xC3\xBCver-name";
  EXPECT_EQ(Run<CPjlItem_SfnaName>(3, 2), "@PJL SET JOBATTR=\"@SFNA=Dr\xC3\xBCver\"\n") << "6 UTF-16 units";
  mgr.options["pfsst_TS9074"] = "Off";
  EXPECT_EQ(Run<CPjlItem_MscfFlag>(3, 2), "");
  mgr.options["pfsst_TS9074"] = "On";
  mgr.options["WOPAName"] = "";
  EXPECT_EQ(Run<CPjlItem_SsnaName>(3, 2), "");
}

}  // namespace
}  // namespace Qvpf
