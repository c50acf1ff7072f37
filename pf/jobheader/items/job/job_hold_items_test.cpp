#include "job_hold_items.h"

#include <cstdio>

#include "jobheader/testing/item_fixture.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/sysroot.h"
#include "velwin/win_time.h"

namespace Qvpf {
namespace {

class JobHold : public testing::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    keys.Fill(job);
  }
  // The PIN of a quoted key line "@PJL SET name="<record>"".
  std::string PinOf(const std::string& line, const std::string& name) {
    const std::string prefix = "@PJL SET " + name + "=\"";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    std::string error;
    const auto opened = keys.Open(line.substr(prefix.size(), line.size() - prefix.size() - 2), &error);
    EXPECT_TRUE(opened) << error;
    return opened ? opened->pin : std::string();
  }
  static std::string LastLine(const std::string& out) {
    const size_t start = out.rfind('\n', out.size() - 2);
    return out.substr(start == std::string::npos ? 0 : start + 1);
  }

  testing::TestKeys keys;
};

TEST_F(JobHold, SecurePrintKeyIsEncrypted) {
  ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
  // Without its passcode the job would be held open for anyone: it fails.
  for (const int style : {2, 3}) {
    bool failed = false;
    EXPECT_EQ(Run<CPjlItem_JobHold>(static_cast<PjlStyle>(style), 1, nullptr, &failed), "") << style;
    EXPECT_TRUE(failed) << style;
  }
  ASSERT_TRUE(job.SetStringA(kSecurePrintPasscode, "4711"));
  std::string out = Run<CPjlItem_JobHold>(3, 1);
  EXPECT_EQ(out.substr(0, 20), "@PJL SET HOLD=STORE\n") << "no HOLDTYPE while pfsst_OEM is unreadable";
  EXPECT_EQ(PinOf(LastLine(out), "HOLDKEY"), "4711");
  EXPECT_EQ(out.find("4711"), std::string::npos);

  mgr.globals["*CapSupport_ENCRYPTPIN:"] = "True";
  mgr.options["pfsst_OEM"] = "Tunmo";
  out = Run<CPjlItem_JobHold>(2, 1);
  EXPECT_EQ(out.substr(0, 47), "@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=SECURE\n@P");
  EXPECT_EQ(PinOf(LastLine(out), "HOLDENCRYPTKEY"), "4711");
  mgr.options["pfsst_OEM"] = "Other";
  EXPECT_NE(Run<CPjlItem_JobHold>(3, 1).find("@PJL SET HOLDTYPE=PRIVATE\n"), std::string::npos);
}

TEST_F(JobHold, ShortCommandsNeverCarryThePasscode) {
  ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
  EXPECT_EQ(Run<CPjlItem_JobHold>(1, 1), "@ACPR=CONFIDENTIAL\n");
  ASSERT_TRUE(job.SetStringA(kSecurePrintPasscode, "4711"));
  bool failed = false;
  EXPECT_EQ(Run<CPjlItem_JobHold>(1, 1, nullptr, &failed), "");
  EXPECT_TRUE(failed) << "the job fails rather than be held without its passcode";
}

TEST_F(JobHold, NoKeyMaterialFailsTheJob) {
  JobInfoRecord bare;
  ASSERT_TRUE(bare.SetStringA(kJobType, "PrivateMailBox"));
  ASSERT_TRUE(bare.SetStringA(kSecurePrintPasscode, "4711"));
  CPjlItem_JobHold item(&mgr, &bare);
  const std::string out = item.Run(3, 1);
  EXPECT_TRUE(item.Failed());
  EXPECT_EQ(out.find("KEY"), std::string::npos) << "never an empty key line";
}

TEST_F(JobHold, ProofPublicAndPrivateMailbox) {
  ASSERT_TRUE(job.SetStringA(kJobType, "SamplePrint"));
  EXPECT_EQ(Run<CPjlItem_JobHold>(1, 1), "@ACPR=PROOF\n");
  EXPECT_EQ(Run<CPjlItem_JobHold>(2, 0), "@PJL SET HOLD=PROOF\r\n");
  ASSERT_TRUE(job.SetStringA(kJobType, "PublicMailBox"));
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1), "@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=PUBLIC\n");
  ASSERT_TRUE(job.SetStringA(kJobType, "PrivateMailBox"));
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1), "@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=PRIVATE\n");
  ASSERT_TRUE(job.SetStringA(kSecurePrintPasscode, "0042"));
  mgr.globals["*CapSupport_ENCRYPTPIN:"] = "True";
  const std::string out = Run<CPjlItem_JobHold>(3, 1);
  EXPECT_EQ(out.substr(0, 46), "@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=PRIVATE\n");
  EXPECT_EQ(PinOf(LastLine(out), "HOLDENCRYPTKEY"), "0042");
  for (const char* type : {"PrivateMailBox", "PublicMailBox", "SaveToMailBox", "NormalPrint", "Fax", "Form"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    EXPECT_EQ(Run<CPjlItem_JobHold>(1, 1), "") << type;
  }
}

TEST_F(JobHold, SaveToMailbox) {
  ASSERT_TRUE(job.SetStringA(kJobType, "SaveToMailBox"));
  mgr.options["MailboxPassword"] = "boxpw";
  mgr.options["MailboxNumber"] = "12";
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1), "@PJL SET HOLD=BOXSTORE\n@PJL SET BOXNUMBER=12\n")
      << "without the capability the password is not sent";
  mgr.globals["*CapSupport_ENCRYPTPIN:"] = "True";
  const std::string out = Run<CPjlItem_JobHold>(3, 1);
  ASSERT_EQ(out.substr(0, 51), "@PJL SET HOLD=BOXSTORE\n@PJL SET HOLDTYPE=PRIVATE\n@P");
  const std::string key = out.substr(49, out.find('\n', 49) - 49 + 1);
  EXPECT_EQ(PinOf(key, "BOXENCRYPTKEY"), "boxpw");
  EXPECT_EQ(LastLine(out), "@PJL SET BOXNUMBER=12\n");
  mgr.options["MailboxNumber"] = "007";
  EXPECT_EQ(LastLine(Run<CPjlItem_JobHold>(3, 1)), "@PJL SET BOXNUMBER=007\n") << "the number as it is set";
  for (const char* bad : {"12\n@PJL SET HOLD=OFF", "0x1F", " 12", "+12"}) {
    mgr.options["MailboxNumber"] = bad;
    EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1).find("BOXNUMBER"), std::string::npos) << bad;
  }
}

TEST_F(JobHold, DelayedReleaseTime) {
  // 31 December 2026, 09:15 local time, as the machine's clock gives it.
  const SYSTEMTIME at{2026, 12, 4, 31, 9, 15, 0, 0};
  FILETIME local{}, now{};
  ASSERT_TRUE(SystemTimeToFileTime(&at, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &now));
  EXPECT_EQ(CPjlItem_JobHold::ReleaseTime(8 << 8, now), "2027:01:01:08:00") << "passed: tomorrow";
  EXPECT_EQ(CPjlItem_JobHold::ReleaseTime(9 << 8 | 15, now), "2026:12:31:09:15") << "the same minute: today";
  EXPECT_EQ(CPjlItem_JobHold::ReleaseTime(5150, now), "2026:12:31:20:30");
  EXPECT_EQ(CPjlItem_JobHold::ReleaseTime(0x10000 | 5150, now), "2026:12:31:20:30") << "low 16 bits";
  EXPECT_FALSE(CPjlItem_JobHold::ReleaseTime(24 << 8, now));
  EXPECT_FALSE(CPjlItem_JobHold::ReleaseTime(60, now));
  EXPECT_FALSE(CPjlItem_JobHold::ReleaseTime(0xFFFF, now));

  ASSERT_TRUE(job.SetStringA(kJobType, "DelayedPrint"));
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1), "") << "unreadable";
  mgr.options["DelayedPrintTime"] = "5150";
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1).substr(0, 24), "@PJL SET JOBATTR=\"@PRTM=");
  EXPECT_EQ(Run<CPjlItem_JobHold>(1, 1).substr(0, 6), "@PRTM=");
  EXPECT_EQ(Run<CPjlItem_JobHold>(2, 1), "");
  mgr.options["DelayedPrintTime"] = std::to_string(25 << 8);
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1), "") << "out of range";
  mgr.options["DelayedPrintTime"] = "abc";
  EXPECT_EQ(Run<CPjlItem_JobHold>(3, 1), "") << "no number is no time, not midnight";
}

// The release date comes from the machine's clock, as the date and time
// comments do, not from the host's.
TEST_F(JobHold, ReleaseDateFromTheMachinesClock) {
  ASSERT_TRUE(velwin::SetMachineSetting("clock.utc", "2031-05-06T12:00:00Z"));
  SYSTEMTIME local{};
  GetLocalTime(&local);
  ASSERT_EQ(local.wYear, 2031);
  ASSERT_TRUE(job.SetStringA(kJobType, "DelayedPrint"));
  // The machine's own minute: released today.
  mgr.options["DelayedPrintTime"] = std::to_string(local.wHour << 8 | local.wMinute);
  char expected[64];
  std::snprintf(expected, sizeof expected, "@PRTM=%4d:%02d:%02d:%02d:%02d\n", int{local.wYear}, int{local.wMonth},
                int{local.wDay}, int{local.wHour}, int{local.wMinute});
  EXPECT_EQ(Run<CPjlItem_JobHold>(1, 1), expected);
}

TEST_F(JobHold, ManualDuplexItems) {
  const PjlExtraData extra{3, 0x10005};
  mgr.options = {{"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"}, {"JamRecovery", "False"}};
  EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, 1, &extra), "@PJL SET TEVSIDE2START=5\n");
  EXPECT_EQ(Run<CPjlItem_JamRecovery>(3, 3, &extra), "@PJL SET TEVJAMRECOVERY=AUTO\n");
  EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, 1), "") << "no extra data";
  for (LONG pdl : {0, 2}) {
    EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, pdl, &extra), "");
    EXPECT_EQ(Run<CPjlItem_JamRecovery>(3, pdl, &extra), "");
  }
  mgr.options["JamRecovery"] = "Yes";
  EXPECT_EQ(Run<CPjlItem_JamRecovery>(2, 1), "@PJL SET TEVJAMRECOVERY=ON\n");
  mgr.options["ManualDuplex"] = "Maybe";
  EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, 1, &extra), "@PJL SET TEVSIDE2START=5\n");
  EXPECT_EQ(Run<CPjlItem_JamRecovery>(3, 1, &extra), "");
  mgr.options["pfsst_DevicePF"] = "Other";
  EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, 1, &extra), "");
  mgr.options["pfsst_DevicePF"] = "Selvor";
  mgr.options["pfsst_ManualDuplex"] = "False";
  EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, 1, &extra), "");
  mgr.options["pfsst_ManualDuplex"] = "True";
  ASSERT_TRUE(job.SetStringA(kJobType, "Form"));
  EXPECT_EQ(Run<CPjlItem_ManualDuplexSide2>(3, 1, &extra), "");
}

}  // namespace
}  // namespace Qvpf
