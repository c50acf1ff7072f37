// The job monitor against the stand-in library: which calls a job makes,
// the blocks it hands over, and the job's timing and type codes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "doc_event_pcldqz.h"
#include "doc_event_ps.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/testing/table_model_mgr.h"
#include "tavlib_job_record.h"
#include "tavlib_standin.h"
#include "velwin/files.h"
#include "velwin/paths.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

using V = std::vector<std::string>;
const V kProbe = {"SetLogMethodW", "Init", "Uninit"};
const V kAnnounce = {"SetLogMethodW", "Init", "GetClientIdW", "GetJobIdW", "SetW", "Send", "Uninit"};

std::string Text(const BYTE* at) { return velwin::ToUtf8(velwin::WideView(reinterpret_cast<const WCHAR*>(at))); }
DWORD Dword(const BYTE* at) {
  DWORD v = 0;
  std::memcpy(&v, at, 4);
  return v;
}

class JobMonitor : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    record_ = root() / "tavlib";
    setenv("VEL_TAVLIB_RECORD", record_.c_str(), 1);
    unsetenv("VEL_TAVLIB_FAIL");
  }
  void TearDown() override {
    unsetenv("VEL_TAVLIB_RECORD");
    unsetenv("VEL_TAVLIB_FAIL");
  }
  void Install(HKEY hive, const std::u16string& installedPath) {
    ASSERT_TRUE(tavlib_testing::InstallStandIn(hive, installedPath, record_));
  }
  V Calls() { return tavlib_testing::TakeCalls(record_); }
  std::vector<BYTE> Blocks() {
    std::ifstream in(record_.string() + ".blocks", std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::unique_ptr<Qvpf::testing::TableModelMgr> Model(std::map<std::string, std::string> options) {
    auto model = std::make_unique<Qvpf::testing::TableModelMgr>();
    model->options = std::move(options);
    return model;
  }
  static void FillRecord(Qvpf::JobInfoRecord& record, const char* jobType) {
    record.SetStringA(Qvpf::kDocumentName, "Report.doc");
    record.SetStringA(Qvpf::kPrinterName, "Office P");
    record.SetStringA(Qvpf::kUserName, "alice");
    record.SetStringA(Qvpf::kPortName, "IP_10.0.0.5");
    record.SetStringA(Qvpf::kOutputMethodText, "Print");
    record.SetStringA(Qvpf::kJobType, jobType);
  }
  std::filesystem::path record_;
};

TEST_F(JobMonitor, AnnouncesTheJobWithItsBlocks) {
  // A file names its folder.
  Install(HKEY_LOCAL_MACHINE, std::u16string(tavlib_testing::kStandInFolder) + u"\\monitor.exe");
  CDocEventPCLDQZ event(nullptr, Model({{"JobMon_IF_Version", "512"}, {"UseOskel", "On"}, {"StapleInMenu", "Off"}}));
  FillRecord(event.Record(), "Fax");
  event.Record().SetStringA(Qvpf::kFaxJobText, "@PJL SET A=1\n@PJL SET JOBATTR=\"@DESE=1\"\n");
  event.Record().SetStringA(Qvpf::kFaxRecipientText, "Bob");
  event.Record().SetStringA(Qvpf::kFaxNumberText, "555-0100");
  event.StartJobMonitor();
  V expected = kProbe;
  expected.insert(expected.end(), kAnnounce.begin(), kAnnounce.end());
  EXPECT_EQ(Calls(), expected);
  EXPECT_STREQ(event.Record().GetStringA(Qvpf::kJobClientId), "CL-7.JOB-42");

  const std::vector<BYTE> blocks = Blocks();
  ASSERT_EQ(blocks.size(), size_t(kTavlibRequestBlockSize + kTavlibJobBlockSize));
  const BYTE* request = blocks.data();
  const BYTE* job = blocks.data() + kTavlibRequestBlockSize;
  EXPECT_EQ(Dword(request), kTavlibRequestBlockSize);
  EXPECT_EQ(Text(request + TavlibRequest::kPrinterName), "Office P");
  EXPECT_EQ(Text(request + TavlibRequest::kPortName), "IP_10.0.0.5");
  EXPECT_EQ(Text(request + TavlibRequest::kUserName), "alice");
  EXPECT_EQ(Dword(request + TavlibRequest::kConstants), 2u);
  EXPECT_EQ(Dword(request + TavlibRequest::kConstants + 4), 1u);
  EXPECT_EQ(Dword(request + TavlibRequest::kConstants + 8), 1u);
  EXPECT_EQ(Dword(job), kTavlibJobBlockSize);
  EXPECT_EQ(Text(job + TavlibJob::kJobId), "JOB-42");
  EXPECT_EQ(Text(job + TavlibJob::kDocumentName), "Report.doc");
  EXPECT_EQ(Text(job + TavlibJob::kOutputMethod), "Print");
  EXPECT_EQ(Text(job + TavlibJob::kFaxRecipient), "Bob");
  EXPECT_EQ(Text(job + TavlibJob::kFaxNumber), "555-0100");
  EXPECT_EQ(Dword(job + TavlibJob::kTypeCode), 5u);
  EXPECT_EQ(Dword(job + TavlibJob::kStaple), 0u);
  EXPECT_EQ(Dword(job + TavlibJob::kDelay), 0u);
  EXPECT_EQ(Text(job + TavlibJob::kPortName), "IP_10.0.0.5");
  const auto now = static_cast<DWORD>(std::time(nullptr));
  EXPECT_LE(now - Dword(job + TavlibJob::kSubmitTime), 5u);
}

// Only a model of the library's interface that uses it is announced; the
// probe alone runs otherwise.
TEST_F(JobMonitor, OtherModelsAndFormJobsOnlyProbe) {
  Install(HKEY_CURRENT_USER, tavlib_testing::kStandInFolder);
  struct Case {
    const char* name;
    std::map<std::string, std::string> options;
    const char* jobType;
    bool unidrv;
  };
  const Case cases[] = {
      {"first interface", {{"JobMon_IF_Version", "0x1FF"}, {"UseOskel", "On"}}, "Normal", true},
      {"later interface", {{"JobMon_IF_Version", "0x300"}, {"UseOskel", "On"}}, "Normal", true},
      {"no version", {{"UseOskel", "On"}}, "Normal", true},
      {"not used", {{"JobMon_IF_Version", "0x200"}, {"UseOskel", "Off"}}, "Normal", true},
      {"form under Unidrv", {{"JobMon_IF_Version", "0x200"}, {"UseOskel", "On"}}, "Form", true},
  };
  for (const Case& c : cases) {
    CDocEventPCLDQZ event(nullptr, Model(c.options));
    FillRecord(event.Record(), c.jobType);
    event.StartJobMonitor();
    EXPECT_EQ(Calls(), kProbe) << c.name;
  }
  CDocEventPS form(nullptr, Model({{"JobMon_IF_Version", "0x200"}, {"UseOskel", "On"}}));
  FillRecord(form.Record(), "Form");
  form.StartJobMonitor();
  EXPECT_EQ(Calls().size(), kProbe.size() + kAnnounce.size());
}

TEST_F(JobMonitor, FailuresEndSilently) {
  const std::map<std::string, std::string> options = {{"JobMon_IF_Version", "0x200"}, {"UseOskel", "On"}};
  {
    CDocEventPCLDQZ event(nullptr, Model(options));
    event.StartJobMonitor();  // not installed
    EXPECT_TRUE(Calls().empty());
  }
  Install(HKEY_CURRENT_USER, tavlib_testing::kStandInFolder);
  setenv("VEL_TAVLIB_FAIL", "SetW", 1);
  CDocEventPCLDQZ event(nullptr, Model(options));
  FillRecord(event.Record(), "Normal");
  event.StartJobMonitor();
  EXPECT_EQ(Calls(), (V{"SetLogMethodW", "Init", "Uninit", "SetLogMethodW", "Init", "GetClientIdW", "GetJobIdW", "SetW",
                        "Uninit"}));
  setenv("VEL_TAVLIB_FAIL", "Init", 1);
  event.StartJobMonitor();
  EXPECT_EQ(Calls(), (V{"SetLogMethodW", "Init"}));
  setenv("VEL_TAVLIB_FAIL", "GetJobIdW", 1);
  event.Record().SetStringA(Qvpf::kJobClientId, "kept");
  event.StartJobMonitor();
  EXPECT_EQ(Calls(), (V{"SetLogMethodW", "Init", "Uninit", "SetLogMethodW", "Init", "GetClientIdW", "GetJobIdW",
                        "Uninit"}));
  EXPECT_STREQ(event.Record().GetStringA(Qvpf::kJobClientId), "kept");
}

// The library is loaded only from below the machine's program folders, and
// the machine's key comes before the user's.
TEST_F(JobMonitor, OnlyTheMachinesInstalledLibraryIsLoaded) {
  const auto forget = [] {
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) RegDeleteTreeW(hive, u"SOFTWARE\\Danoru Brevant");
  };
  const auto probe = [&] {
    TavlibDll* dll = TavlibLoader_Init();
    if (dll) TavlibLoader_Uninit(dll);
    return Calls();
  };
  // The stand-in's copies where each value finds one.
  struct Case {
    const char* name;
    HKEY hive;
    const char16_t* installedPath;
    const char16_t* where;
    bool loaded;
  };
  const Case cases[] = {
      {"relative to the current folder", HKEY_LOCAL_MACHINE, u"Lumbrook", u"C:\\Lumbrook", false},
      {"a folder outside", HKEY_LOCAL_MACHINE, u"C:\\Lumbrook", u"C:\\Lumbrook", false},
      {"a user's folder", HKEY_CURRENT_USER, u"C:\\Users\\user\\Lumbrook", u"C:\\Users\\user\\Lumbrook", false},
      {"out through ..", HKEY_LOCAL_MACHINE, u"C:\\Program Files\\..\\Lumbrook", u"C:\\Lumbrook", false},
      {"drive-relative", HKEY_LOCAL_MACHINE, u"C:Lumbrook", u"C:\\Lumbrook", false},
      {"the 64-bit program folder", HKEY_LOCAL_MACHINE, u"c:\\program files\\Lumbrook\\",
       u"C:\\Program Files\\Lumbrook", true},
      {"the 32-bit program folder", HKEY_CURRENT_USER, u"C:\\Program Files (x86)\\Lumbrook",
       u"C:\\Program Files (x86)\\Lumbrook", true},
  };
  const std::filesystem::path current = std::filesystem::current_path();
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forget();
    ASSERT_TRUE(tavlib_testing::InstallStandIn(c.hive, c.installedPath, record_, c.where));
    EXPECT_EQ(probe(), c.loaded ? kProbe : V{});
  }
  std::filesystem::current_path(current);

  // A user's key naming another library (here one that cannot load) does
  // not take the installed one's place.
  forget();
  Install(HKEY_LOCAL_MACHINE, tavlib_testing::kStandInFolder);
  const std::u16string other = u"C:\\Program Files\\Other";
  ASSERT_TRUE(tavlib_testing::InstallStandIn(HKEY_CURRENT_USER, other, record_, other));
  std::ofstream(velwin::HostPath(other) / "libTavlib64.so", std::ios::trunc) << "not a library";
  EXPECT_EQ(probe(), kProbe);
}

long long LocalTime(int hour, int minute, int second) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&t));
}

// Only hours and minutes are compared: a job at 09:30:20 for 09:30 waits
// -20 seconds; one at 09:31 waits for the next day.
TEST(TavlibJobRecord, DelayedPrintWaitsForItsTime) {
  Qvpf::testing::TableModelMgr model;
  model.options["DelayedPrintTime"] = std::to_string((9 << 8) | 30);
  struct Case {
    int hour, minute, second;
  };
  for (const Case& c : {Case{9, 30, 20}, Case{9, 31, 0}, Case{8, 0, 0}}) {
    Qvpf::JobInfoRecord info;
    info.SetStringA(Qvpf::kJobType, "DelayedPrint");
    TavlibJobRecord job;
    job.FillFromJobInfo(info);
    job.ReadSettings(&model);
    const long long now = LocalTime(c.hour, c.minute, c.second);
    job.Submit(now);
    std::time_t next = static_cast<std::time_t>(now + (c.hour * 60 + c.minute > 9 * 60 + 30 ? 86400 : 0));
    std::tm due{};
    localtime_r(&next, &due);
    due.tm_hour = 9;
    due.tm_min = 30;
    due.tm_sec = 0;
    due.tm_isdst = -1;
    const auto expected = static_cast<DWORD>(static_cast<long long>(std::mktime(&due)) - now);
    EXPECT_EQ(Dword(job.JobBlock() + TavlibJob::kDelay), expected) << c.hour << ":" << c.minute;
    if (c.hour == 9 && c.minute == 30) {
      EXPECT_EQ(static_cast<int>(expected), -20);
    }
    if (c.hour == 8) {
      EXPECT_EQ(expected, 5400u);
    }
    EXPECT_EQ(Dword(job.JobBlock() + TavlibJob::kTypeCode), 4u);
    EXPECT_FALSE(job.SetResult());  // no library held
  }
}

TEST(TavlibJobRecord, TypeCodes) {
  EXPECT_EQ(TavlibJobTypeCode("SecurePrint"), 2u);
  EXPECT_EQ(TavlibJobTypeCode("SamplePrint"), 3u);
  EXPECT_EQ(TavlibJobTypeCode("DelayedPrint"), 4u);
  EXPECT_EQ(TavlibJobTypeCode("SaveToMailBox"), 8u);
  EXPECT_EQ(TavlibJobTypeCode("Form"), 7u);
  EXPECT_EQ(TavlibJobTypeCode("Normal"), 0u);
  EXPECT_EQ(TavlibFaxTypeCode("x\n@PJL SET JOBATTR=\"@DESE=1\""), 5u);
  EXPECT_EQ(TavlibFaxTypeCode("@PJL SET JOBATTR=\"@DESE=1\"\n"), 5u);
  EXPECT_EQ(TavlibFaxTypeCode("x @PJL SET JOBATTR=\"@DESE=1\""), 1u);
  EXPECT_EQ(TavlibFaxTypeCode("@PJL SET JOBATTR=\"@DES"), 1u);
  EXPECT_EQ(TavlibFaxTypeCode(""), 1u);
}

}  // namespace
