// The job data of a document printed inside the print thunk: the
// job-information file beside a real spooled job.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/system/system_queries.h"
#include "doc_event_pcldqz.h"
#include "jobheader/jobinfo/job_info_file_name.h"
#include "jobheader/jobinfo/passcode_seal.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/testing/table_model_mgr.h"
#include "render/server_feature.h"
#include "velwin/com.h"
#include "velwin/debug.h"
#include "velwin/msgbox.h"
#include "velwin/sysroot.h"
#include "velwin/wbem.h"
#include "velwin/paths.h"
#include "velwin/printoemui.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

// An event object inside the print thunk whose render side confirms the
// document; it records the escapes sent on the job's own device context.
class ThunkEvent : public CDocEventPCLDQZ {
 public:
  ThunkEvent(HANDLE printer, std::map<std::string, std::string> options)
      : CDocEventPCLDQZ(printer, MakeModel(std::move(options))) {
    splwow64State_ = 2;
  }
  std::vector<ULONG> sent;

  int Escape(ULONG code, int, const void*, int outSize, void* out) override {
    sent.push_back(code);
    if (code == Qvpf::ZRWESC_QUERY && out && outSize == 8) {
      const DWORD announced[2] = {2, 0};
      std::memcpy(out, announced, sizeof announced);
      return 8;
    }
    return 0;
  }

 private:
  static std::unique_ptr<Qvpf::testing::TableModelMgr> MakeModel(std::map<std::string, std::string> options) {
    auto model = std::make_unique<Qvpf::testing::TableModelMgr>();
    model->options = std::move(options);
    return model;
  }
};

class SpooledJobEvents : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    Qvpf::testing::InstallPrinter(u"P", u"Vel Model", {});
    printer_ = std::make_unique<Qvpf::testing::PrinterHandle>(u"P");
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"Secret report"), nullptr, const_cast<LPWSTR>(u"RAW")};
    jobId_ = StartDocPrinterW(*printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(jobId_, 0u);
    std::u16string name, folder;
    ASSERT_EQ(Qvpf::GetJobInfoFileName(*printer_, jobId_, &name), S_OK);
    ASSERT_TRUE(Qvpf::GetTempFolderFromEnvironment(folder));
    path_ = velwin::HostPath(folder + name);
    std::filesystem::create_directories(path_.parent_path());
  }
  void TearDown() override {
    EndDocPrinter(*printer_);
    printer_.reset();
  }

  // STARTDOC and STARTDOCPOST of a secure-print job.
  void Print(ThunkEvent& event) {
    event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
    DWORD jobId = jobId_;
    EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, sizeof jobId, &jobId, 0, nullptr, nullptr), 1);
    EXPECT_EQ(event.DocumentState(), CDocEvent::kDocConfirmed);
  }

  std::vector<BYTE> FileBytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::unique_ptr<Qvpf::testing::PrinterHandle> printer_;
  DWORD jobId_ = 0;
  std::filesystem::path path_;
};

const std::map<std::string, std::string> kSecureJob = {{"JobType", "SecurePrint"},
                                                       {"HardDisk", "True"},
                                                       {"SecurePrintUserID", "alice"},
                                                       {"SecurePrintPasscode", "4711"}};

// The record inside a container: item 0x1002 of the escape stream.
std::vector<BYTE> JobInfoItem(const std::vector<BYTE>& block) {
  size_t at = 20;
  while (at + 8 <= block.size()) {
    DWORD id, size;
    std::memcpy(&id, block.data() + at, 4);
    std::memcpy(&size, block.data() + at + 4, 4);
    if (id == 0xFFFFFFFFu || at + 8 + size > block.size()) break;
    if (id == Qvpf::kItemJobInfo) return {block.begin() + static_cast<long>(at) + 8, block.begin() + static_cast<long>(at + 8 + size)};
    at += 8 + ((size + 3) & ~size_t{3});
  }
  return {};
}

// The job data goes into the job's file, owner-only, with the passcode
// sealed; nothing goes by the job's own escape; the record in memory keeps
// the clear passcode for the job's later steps.
TEST_F(SpooledJobEvents, ContainerGoesToThePrivateFileSealed) {
  ThunkEvent event(*printer_, kSecureJob);
  Print(event);
  EXPECT_EQ(std::count(event.sent.begin(), event.sent.end(), Qvpf::ZRWESC_JOBDATA), 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(path_));
  struct stat st{};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  const std::vector<BYTE> bytes = FileBytes();
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), "4711", "4711" + 4), bytes.end());
  Qvpf::JobInfoRecord read;
  ASSERT_TRUE(Qvpf::ReadJobInfoBlob(read, JobInfoItem(bytes)));
  EXPECT_STREQ(read.GetStringA(Qvpf::kSecurePrintUserId), "alice");
  ASSERT_TRUE(Qvpf::UnsealPasscode(read));
  EXPECT_STREQ(read.GetStringA(Qvpf::kSecurePrintPasscode), "4711");
  EXPECT_STREQ(event.Record().GetStringA(Qvpf::kSecurePrintPasscode), "4711");
}

// A passcode that cannot be sealed (the machine's string key is unusable)
// fails the document at STARTDOCPOST with the reason: the job data go
// neither into the file nor by escape, rather than print without them.
TEST_F(SpooledJobEvents, AnUnsealablePasscodeFailsTheDocument) {
  ASSERT_TRUE(velwin::SetMachineSetting("crypt.string.key", "not a key"));
  ThunkEvent event(*printer_, kSecureJob);
  event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
  velwin::debug::ClearOutput();
  SetLastError(0);
  DWORD jobId = jobId_;
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, sizeof jobId, &jobId, 0, nullptr, nullptr), -1);
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(std::count(event.sent.begin(), event.sent.end(), Qvpf::ZRWESC_JOBDATA), 0);
  EXPECT_FALSE(std::filesystem::exists(path_));
  const auto said = velwin::debug::Output();
  ASSERT_FALSE(said.empty());
  EXPECT_NE(velwin::ToUtf8(said.back()).find("passcode"), std::string::npos) << velwin::ToUtf8(said.back());
  EXPECT_STREQ(event.Record().GetStringA(Qvpf::kSecurePrintPasscode), "4711");
}

// Whatever lies at the file's name beforehand is replaced, never written
// through: a link keeps its target unchanged, a file of another's rights
// gives way to one of the owner's only.
TEST_F(SpooledJobEvents, NothingAtTheNameIsWrittenThrough) {
  const std::filesystem::path elsewhere = path_.parent_path() / "elsewhere.txt";
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "link" : "file");
    std::filesystem::remove(path_);
    { std::ofstream(elsewhere) << "untouched"; }
    if (link) {
      ASSERT_EQ(symlink(elsewhere.c_str(), path_.c_str()), 0);
    } else {
      { std::ofstream(path_) << "planted"; }
      ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
    }
    ThunkEvent event(*printer_, kSecureJob);
    Print(event);
    std::ifstream in(elsewhere);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "untouched");
    ASSERT_FALSE(std::filesystem::is_symlink(path_));
    struct stat st{};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_FALSE(JobInfoItem(FileBytes()).empty());
  }
}

// A document the render side did not confirm gets its data by the job's
// own escape, even inside the thunk, and no file is written.
TEST_F(SpooledJobEvents, OtherRoadsWriteNoFile) {
  // Not announced: the render side answers nothing to the query.
  struct Unconfirmed : ThunkEvent {
    using ThunkEvent::ThunkEvent;
    int Escape(ULONG code, int, const void*, int, void*) override {
      sent.push_back(code);
      return 0;
    }
  } unconfirmed(*printer_, kSecureJob);
  unconfirmed.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
  DWORD jobId = jobId_;
  unconfirmed.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, sizeof jobId, &jobId, 0, nullptr, nullptr);
  EXPECT_EQ(unconfirmed.DocumentState(), CDocEvent::kDocUnconfirmed);
  EXPECT_EQ(unconfirmed.sent.back(), Qvpf::ZRWESC_JOBDATA);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// The file may be used unless the printer is a shared network printer;
// then the print server's settings and its server feature 130 decide, and
// a machine that cannot be asked gets the side job.
TEST_F(SpooledJobEvents, WhenTheFileMayBeUsed) {
  constexpr DWORD kShared = PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK;
  const struct {
    DWORD attributes;
    bool despooling;
    const char* features;  // the machine's server features, null: none set
    bool usable;
  } kCases[] = {
      {0, false, "130", true},
      {PRINTER_ATTRIBUTE_SHARED, false, "130", true},
      {PRINTER_ATTRIBUTE_NETWORK, true, "130", true},
      {kShared, true, nullptr, false},
      {kShared, false, nullptr, true},
      {kShared, false, "7,12", true},
      {kShared, false, "7,130", false},
      // The service cannot read its list: the query fails.
      {kShared, false, "130,x", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.attributes) + " " + (c.features ? c.features : "none"));
    if (c.features) {
      ASSERT_TRUE(velwin::SetMachineSetting("wmi.server_features", c.features));
    } else {
      velwin::DeleteMachineSetting("wmi.server_features");
    }
    DWORD needed = 0;
    GetPrinterW(*printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterW(*printer_, 2, info.data(), needed, &needed));
    auto* p2 = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    p2->Attributes = c.attributes;
    if (!SetPrinterW(*printer_, 2, info.data(), 0)) GTEST_SKIP() << "the spooler keeps its attributes";
    ASSERT_TRUE(Qvpf::SetPrinterDataDword(*printer_, u"", u"EMFDespoolingSetting", c.despooling ? 1 : 0));
    ThunkEvent event(*printer_, kSecureJob);
    Print(event);
    velwin::debug::ClearOutput();
    EXPECT_EQ(event.CanUseJobInfoFile(), c.usable);
    // Only a failed query says so to the debugger.
    const bool failed = c.features != nullptr && std::string(c.features) == "130,x";
    const auto said = velwin::debug::Output();
    EXPECT_EQ(std::count(said.begin(), said.end(), u"WMI interface called failed."), failed ? 1 : 0);
  }
}

// The query answers by the machine's features and always undoes the
// caller's COM initialisation.
TEST_F(SpooledJobEvents, ServerFeatureQuery) {
  const struct {
    const char* features;
    HRESULT result;
    bool found;
  } kCases[] = {{"", S_OK, false}, {"130", S_OK, true}, {"1,130,2", S_OK, true}, {"x", WBEM_E_FAILED, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.features);
    ASSERT_TRUE(velwin::SetMachineSetting("wmi.server_features", c.features));
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    bool found = false;
    EXPECT_EQ(Qvpf::HasServerFeature130(&found), c.result);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "COM was left initialised";
    CoUninitialize();
  }
  // Without COM on the thread nothing can be asked.
  bool found = false;
  EXPECT_EQ(Qvpf::HasServerFeature130(&found), CO_E_NOTINITIALIZED);
}

// The one-time file of a fax job: a plain local file of 1 to 25,711 bytes
// gives the fax job text and is deleted; anything else is left alone and
// the job is asked for its recipients instead.
TEST_F(SpooledJobEvents, OneTimeFileOfAFaxJob) {
  const std::filesystem::path folder = velwin::HostPath(u"C:\\Jobs");
  std::filesystem::create_directories(folder);
  const std::string link = (folder / "link.txt").string();
  { std::ofstream(folder / "target.txt") << "NUMBER=1"; }
  ASSERT_EQ(symlink((folder / "target.txt").c_str(), link.c_str()), 0);
  std::filesystem::create_directories(folder / "dir.txt");
  const struct {
    const char* path;
    size_t size;  // written first when the path is a plain name
    bool taken;
  } kCases[] = {
      {"C:\\Jobs\\one.txt", 1, true},
      {"C:\\Jobs\\max.txt", 25711, true},
      {"C:\\Jobs\\empty.txt", 0, false},
      {"C:\\Jobs\\big.txt", 25712, false},
      {"C:\\Jobs\\missing.txt", std::string::npos, false},
      {"C:\\Jobs\\link.txt", std::string::npos, false},
      {"C:\\Jobs\\dir.txt", std::string::npos, false},
      {"\\\\.\\pipe\\fax", std::string::npos, false},
      {"\\\\.\\C:", std::string::npos, false},
      {"\\\\?\\C:\\Jobs\\one.txt", std::string::npos, false},
      {"\\\\server\\share\\fax.txt", std::string::npos, false},
      {"", std::string::npos, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const std::filesystem::path host = velwin::HostPath(velwin::ToUtf16(c.path));
    if (c.size != std::string::npos) std::ofstream(host, std::ios::binary) << std::string(c.size, 'x');
    velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDOK; });
    ThunkEvent event(*printer_, {{"JobType", "Fax"}, {"Tolkit2", "True"}, {"FileNameOneTime", c.path}});
    // Taken, the job needs no recipients; else only a dialog could give them.
    EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr), c.taken ? 1 : -1);
    EXPECT_EQ(event.Record().GetFieldSize(Qvpf::kFaxJobText), c.taken ? c.size + 1 : 0);
    if (c.size != std::string::npos) {
      EXPECT_EQ(std::filesystem::exists(host), !c.taken);
    }
  }
  velwin::msgbox::SetPolicy({});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::exists(folder / "target.txt"));
}

// A form job on a shared network printer: a PCL printer refuses it, another
// asks and on OK tells the render module not to keep the form.
TEST_F(SpooledJobEvents, FormJobOnASharedNetworkPrinter) {
  DWORD needed = 0;
  GetPrinterW(*printer_, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterW(*printer_, 2, info.data(), needed, &needed));
  reinterpret_cast<PRINTER_INFO_2W*>(info.data())->Attributes |= PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK;
  ASSERT_TRUE(SetPrinterW(*printer_, 2, info.data(), 0));
  const struct {
    const char* pdl;
    int box;
    int result;
    bool escape;
  } kCases[] = {{"PCL", IDOK, -1, false}, {"PCLXL", IDOK, 1, true}, {"PCLXL", IDCANCEL, -1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.pdl) + (c.box == IDOK ? " ok" : " cancel"));
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) { return c.box; });
    struct FormEvent : ThunkEvent {
      using ThunkEvent::ThunkEvent;
      int Escape(ULONG code, int inSize, const void* in, int outSize, void* out) override {
        const int answer = ThunkEvent::Escape(code, inSize, in, outSize, out);
        return code == 0x502B ? 1 : answer;
      }
    } event(*printer_, {{"JobType", "Form"}, {"PDLKind", c.pdl}});
    event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
    DWORD jobId = jobId_;
    EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, sizeof jobId, &jobId, 0, nullptr, nullptr), c.result);
    EXPECT_EQ(std::count(event.sent.begin(), event.sent.end(), 0x502Bu), c.escape ? 1 : 0);
    ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
    EXPECT_EQ(velwin::msgbox::Records()[0].type, c.pdl == std::string("PCL") ? 48u : 65u);
  }
  velwin::msgbox::SetPolicy({});
}

}  // namespace
