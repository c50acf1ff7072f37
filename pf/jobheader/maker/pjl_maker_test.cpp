#include "jobheader/maker/pjl_maker.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/maker/structural_items.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/item_model_mgr.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::CheckPjlFooter;
using testing::CheckPjlHeader;
using TableModelMgr = testing::ItemModelMgr;
using PjlMaker = velwin::testing::SysRootTest;

const char kUel[] = "\x1B%-12345X";

// The clock's values of the date and time comments, as "D" and "T".
std::string WithoutClock(std::string text) {
  for (const auto& [key, width, mark] : {std::tuple{"DATE=", size_t{10}, "D"}, std::tuple{"TIME=", size_t{8}, "T"}}) {
    const size_t at = text.find(key);
    if (at == std::string::npos) continue;
    EXPECT_EQ(text.find_first_not_of("0123456789/:", at + 5), at + 5 + width) << text;
    text.replace(at + 5, width, mark);
  }
  return text;
}

// Counts the constraint passes the maker asks for; the table model has no
// description to evaluate.
class CountingModelMgr : public TableModelMgr {
 public:
  int checks = 0;
  bool CheckAllConstraints() override {
    ++checks;
    return true;
  }
};

TEST_F(PjlMaker, PdlKindFromTheSetting) {
  TableModelMgr mgr;
  JobInfoRecord job;
  struct Case {
    const char* option;  // null: unreadable
    LONG kind;
  };
  for (const Case& c : {Case{"PS", 0}, Case{"PCL", 1}, Case{"DQZ", 2}, Case{"RQTM", 3}, Case{"XPS", 0},
                        Case{nullptr, 0}}) {
    if (c.option) {
      mgr.options["PDLKind"] = c.option;
    } else {
      mgr.options.erase("PDLKind");
    }
    EXPECT_EQ(CPjlMaker(&mgr, &job).GetPdlKind(), c.kind) << (c.option ? c.option : "(none)");
  }
}

TEST_F(PjlMaker, HeaderAndFooterPerStyleAndPdl) {
  struct Case {
    const char* pdl;
    PjlStyle style;
    bool utf8;
    std::string header;
    std::string footer;
  };
  const std::string u = kUel;
  // DATE=D and TIME=T stand for the clock's values.
  const std::string lunaPs = "@PJL SET JOBATTR=\"@NLPP=1\"\r\n@PJL SET JOBATTR=\"@LUNA=user\"\r\n";
  // The job summary of a PostScript job whose settings cannot be read.
  const std::string infoPs =
      "@PJL COMMENT PRINTJOBINFO VERSION=1.3.0\r\n@PJL COMMENT PRINTJOBINFO BEGIN\r\n"
      "@PJL COMMENT PRINTJOBINFO BOOKLETTYPE=TYPE[NOBOOKLET]\r\n@PJL COMMENT PRINTJOBINFO END\r\n";
  // A job whose output colour cannot be read is printed in gray.
  const std::string gray = "@PJL SET RENDERMODE=GRAYSCALE\n";
  // Without N-up, one page a sheet.
  const std::string nlpp = "@PJL SET JOBATTR=\"@NLPP=1\"\n";
  const Case cases[] = {
      {"PS", 0, true, "", ""},
      {"PS", 3, false, u + "@PJL JOB MODE=PRINTER\r\n" + lunaPs + infoPs + "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n",
       u + "@PJL EOJ\r\n"},
      {"PS", 3, true,
       u + "@PJL SET STRINGCODESET=UTF8\r\n@PJL JOB MODE=PRINTER\r\n" + lunaPs + infoPs +
           "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n",
       u + "@PJL EOJ\r\n"},
      {"PS", 1, true, u + "@JOMO=PRINTER\r\n@NLPP=1\r\n@LUNA=user\r\n" + infoPs + "@PL>PostScript\r\n", u + "@EOJO\r\n"},
      {"PCL", 2, true,
       u + "@PJL SET STRINGCODESET=UTF8\n@PJL COMMENT DATE=D\n@PJL COMMENT TIME=T\n@PJL SET JOBMODE=PRINTER\n" +
           gray + "@PJL ENTER LANGUAGE=PCLXL\n",
       u + "@PJL EOJ\n"},
      {"PCL", 3, false,
       u + "@PJL COMMENT DATE=D\n@PJL COMMENT TIME=T\n@PJL JOB MODE=PRINTER\n@PJL SET JOBATTR=\"@LUNA=user\"\n" +
           gray + nlpp + "@PJL ENTER LANGUAGE=PCLXL\n",
       u + "@PJL EOJ\n"},
      {"DQZ", 1, false, u + "@JOMO=PRINTER\n@LUNA=user\n@NLPP=1\n@PL>DQZ\n", u + "@EOJO\n"},
      {"RQTM", 3, true,
       u + "@PJL SET STRINGCODESET=UTF8\n@PJL COMMENT DATE=D\n@PJL COMMENT TIME=T\n@PJL JOB MODE=PRINTER\n"
           "@PJL SET JOBATTR=\"@LUNA=user\"\n" +
           gray + nlpp + "@PJL ENTER LANGUAGE=RQTM\n",
       u + "@PJL EOJ\n"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pdl << " style " << c.style << " utf8 " << c.utf8);
    CountingModelMgr mgr;
    mgr.options["PDLKind"] = c.pdl;
    mgr.options["pfsst_PJLUTF8"] = c.utf8 ? "On" : "Off";
    JobInfoRecord job;
    CPjlMaker maker(&mgr, &job);
    maker.SetStyle(c.style);
    std::string header = "kept|", footer;
    EXPECT_TRUE(maker.MakeHeader(header));
    EXPECT_TRUE(maker.MakeFooter(footer));
    const std::string clockless = WithoutClock(header);
    EXPECT_EQ(clockless, "kept|" + c.header) << "appends to what the caller holds";
    EXPECT_EQ(footer, c.footer);
    EXPECT_EQ(mgr.checks, c.style == 0 ? 0 : 1) << "constraints resolved once, before the items";
    const auto checked = CheckPjlHeader(header.substr(5), c.style, maker.GetPdlKind());
    EXPECT_TRUE(checked.ok) << checked.error;
    EXPECT_TRUE(CheckPjlFooter(footer, c.style, maker.GetPdlKind()).ok);
  }
}

// Hostile texts in every job information field and setting the items copy:
// whatever they hold, every header passes the strict checker, so no value
// can open a line of its own.
TEST_F(PjlMaker, HostileFieldsNeverInjectALine) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  const std::string values[] = {
      "a\"b", "x\r\n@PJL SET DUPLEX=ON", "\n@PJL ENTER LANGUAGE=PCLXL", "\x1B%-12345X@PJL EOJ", "\x7F",
      std::string(1000, 'L'), "\xC3\x28", "\x95\xB6\x95", "\x95\x0A", "@X=1\n@PJL EOJ\n@Y=\"2\"",
  };
  const DWORD fields[] = {kDocumentName,   kUserName,     kHostName, kJobClientId,
                          kHostAddressCode, kEMailAddress, kAttrLUNA, kAttrACNA};
  testing::TestKeys keys;
  for (const char* pdl : {"PS", "PCL", "DQZ", "RQTM"}) {
    for (PjlStyle style : {1, 2, 3}) {
      for (bool utf8 : {false, true}) {
        for (const auto& value : values) {
          SCOPED_TRACE(::testing::Message() << pdl << " style " << style << " utf8 " << utf8 << " value of "
                                            << value.size() << " bytes");
          CountingModelMgr mgr;
          mgr.options["PDLKind"] = pdl;
          mgr.options["pfsst_PJLUTF8"] = utf8 ? "On" : "Off";
          mgr.options["pfsst_DevicePF"] = style == 3 ? "Selvor" : "Other";
          for (const char* setting : {"JobID", "RetrieveDocName", "DRUVName", "WOPAName"}) mgr.options[setting] = value;
          mgr.options["RetrieveDocType"] = style == 2 ? "Manual" : "Auto";
          mgr.options["pfsst_TS9074"] = "On";
          for (const char* option : {"PJLInfo/CNAM", "PJLInfo/JOBNAME", "PJLInfo/ACNA"}) {
            mgr.attributes[{option, "*MaxLength:"}] = {"2000"};
          }
          mgr.attributes[{"DRUVName", "*MaxLength:"}] = {"2000"};
          mgr.attributes[{"WOPAName", "*MaxLength:"}] = {"2000"};
          JobInfoRecord job;
          job.SetUtf8(utf8);
          ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
          // A secure-print job goes out only with its passcode, which the
          // short commands never carry.
          if (style != 1) {
            keys.Fill(job);
            ASSERT_TRUE(job.SetStringA(kSecurePrintPasscode, "4711"));
          }
          for (DWORD field : fields) job.SetBytes(field, value.c_str(), static_cast<DWORD>(value.size() + 1));
          const WORD all = 0x7F;
          ASSERT_TRUE(job.SetBytes(kPasswordFlags, &all, 2));
          CPjlMaker maker(&mgr, &job);
          maker.SetStyle(style);
          std::string header;
          maker.MakeHeader(header);
          const auto checked = CheckPjlHeader(header, style, maker.GetPdlKind());
          ASSERT_TRUE(checked.ok) << checked.error << "\n" << header;
        }
      }
    }
  }
}

TEST_F(PjlMaker, Utf8OnTheSelvorPlatformComesFromTheCapability) {
  TableModelMgr mgr;
  mgr.options["pfsst_DevicePF"] = "Selvor";
  mgr.options["pfsst_PJLUTF8"] = "On";
  JobInfoRecord job;
  EXPECT_EQ(CPjlItem_StringCodeSet(&mgr, &job).Run(3, 1), "") << "the option does not count there";
  mgr.globals["*CapSupport_UTF8:"] = "True";
  EXPECT_EQ(CPjlItem_StringCodeSet(&mgr, &job).Run(3, 1), "@PJL SET STRINGCODESET=UTF8\n");
  EXPECT_EQ(CPjlItem_StringCodeSet(&mgr, &job).Run(1, 1), "") << "no short form";
}

TEST_F(PjlMaker, StyleOnlyRunKeepsPostScriptLineEnds) {
  TableModelMgr mgr;
  JobInfoRecord job;
  CPjlItem_EnterLanguage item(&mgr, &job);
  EXPECT_EQ(item.RunStyleOnly(3), "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");
  EXPECT_EQ(CPjlItem_EndOfJob(&mgr, &job).Run(2, 3), "@PJL EOJ\n");
  EXPECT_EQ(CPjlItem_Uel(&mgr, &job).Run(3, 1), kUel) << "no line end";
}

TEST_F(PjlMaker, JobTypeFromTheRecord) {
  TableModelMgr mgr;
  JobInfoRecord job;
  CPjlItem_Uel item(&mgr, &job);
  EXPECT_EQ(item.GetJobType(), kJobNormal) << "unset";
  const std::pair<const char*, int> cases[] = {
      {"NormalPrint", 0}, {"SecurePrint", 1},   {"SamplePrint", 2},    {"DelayedPrint", 3},
      {"Fax", 4},         {"SaveToMailBox", 5}, {"Form", 6},           {"PrivateMailBox", 7},
      {"PublicMailBox", 8}, {"fax", 0},         {"FaxPrint", 0},
  };
  for (const auto& [text, type] : cases) {
    ASSERT_TRUE(job.SetStringA(kJobType, text));
    EXPECT_EQ(item.GetJobType(), type) << text;
  }
}

}  // namespace
}  // namespace Qvpf
