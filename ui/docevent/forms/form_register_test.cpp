// A form file sent as a form job: a spooled job whose header the
// independent PJL checker accepts, the form's body unchanged behind it,
// and the job end.
#include "form_register.h"

#include "form_register_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "description/driver/driver_test_support.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/item_model_mgr.h"
#include "model/datamgr/cdata_mgr.h"
#include "jobtools/tavlib_standin.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"

namespace {

const std::string kFormUel = "\x1b%-12345X";

class FormJobs : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    Qvpf::testing::InstallPrinter(u"Form printer", u"Vel Model", {});
    printer_ = std::make_unique<Qvpf::testing::PrinterHandle>(u"Form printer");
    manager_.options = {{"PDLKind", "PCL"}, {"JobType", "NormalPrint"}};
    manager_.SetPrinter(*printer_);
    manager_.printTimeChanges.emplace();
    std::filesystem::create_directories(velwin::HostPath(u"C:\\Forms"));
  }
  void TearDown() override { printer_.reset(); }

  // Writes the form file and sends it; the spooled job's bytes, or "" when
  // nothing was sent.
  std::string Send(const std::string& content, int* result) {
    std::ofstream(velwin::HostPath(u"C:\\Forms\\logo.frm"), std::ios::binary) << content;
    Qvpf::CQvFormFile form;
    form.OpenForm(u"C:\\Forms\\logo.frm", 0, u".frm");
    Qvpf::JobInfoRecord record;
    *result = Qvpf::RegisterFormFile(manager_, form, record);
    DWORD needed = 0, count = 0;
    EnumJobsW(*printer_, 0, 100, 1, nullptr, 0, &needed, &count);
    if (needed == 0) return "";
    std::vector<BYTE> jobs(needed);
    if (!EnumJobsW(*printer_, 0, 100, 1, jobs.data(), needed, &needed, &count) || count == 0) return "";
    const auto* last = reinterpret_cast<const JOB_INFO_1W*>(jobs.data()) + (count - 1);
    EXPECT_EQ(std::u16string(last->pDocument), u"logo");
    const auto data = velwin::spooler::ReadJobData(u"Form printer", last->JobId);
    return data ? std::string(data->begin(), data->end()) : "";
  }

  std::unique_ptr<Qvpf::testing::PrinterHandle> printer_;
  Qvpf::testing::ItemModelMgr manager_;
};

// The body between the language line and the last UEL follows a form job
// header; a form whose tail carries its own job end goes whole and gets no
// second footer.
TEST_F(FormJobs, HeaderBodyAndEnd) {
  const std::string body = std::string(1025, 'B') + "\x1b" + "E";
  const std::string head = kFormUel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=PCLXL\r\n";
  const struct {
    const char* name;
    std::string tail;
    bool ownEnd;
  } kCases[] = {
      {"plain", kFormUel + "@PJL EOJ\r\n" + kFormUel, false},
      {"own end", kFormUel + "@PJL EOJ\r\n@PJL COMMENT PRINTJOBINFO  END\r\n", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int result = 1;
    const std::string job = Send(head + body + c.tail, &result);
    ASSERT_EQ(result, 0);
    const size_t at = job.find(body);
    ASSERT_NE(at, std::string::npos);
    const Qvpf::testing::PjlCheck header = Qvpf::testing::CheckPjlHeader(job.substr(0, at), 3, 1);
    EXPECT_TRUE(header.ok) << header.error << "\n" << job.substr(0, at);
    EXPECT_NE(job.substr(0, at).find("@PJL COMMENT DNAME=logo\n"), std::string::npos) << job.substr(0, at);
    const std::string after = job.substr(at + body.size());
    if (c.ownEnd) {
      EXPECT_EQ(after, c.tail);
    } else {
      // The form's own lines up to its last UEL, then the new job end.
      const std::string kept = c.tail.substr(0, c.tail.size() - kFormUel.size());
      ASSERT_EQ(after.substr(0, kept.size()), kept);
      const Qvpf::testing::PjlCheck footer = Qvpf::testing::CheckPjlFooter(after.substr(kept.size()), 3, 1);
      EXPECT_TRUE(footer.ok) << footer.error << "\n" << after;
    }
  }
}

// A form that has no body, or whose accounting only a dialog could settle,
// sends nothing that stays: a started job is aborted.
TEST_F(FormJobs, RefusedForms) {
  int result = 0;
  Send("no marker line\n" + kFormUel, &result);
  EXPECT_EQ(result, -1);
  DWORD needed = 0, count = 0;
  EnumJobsW(*printer_, 0, 100, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> jobs(needed + 1);
  EnumJobsW(*printer_, 0, 100, 1, jobs.data(), needed, &needed, &count);
  EXPECT_EQ(count, 0u);

  manager_.options["AccountingSystem"] = "Standard";
  manager_.options["AccountMode"] = "User";
  manager_.options["AccountPopup_User"] = "On";
  Send(kFormUel + "@PJL ENTER LANGUAGE=PCLXL\r\nbody" + kFormUel, &result);
  EXPECT_EQ(result, -1);
}

// A form job of a model on the job-monitor library's interface is
// announced once it was sent; a refused one is released unsent.
TEST_F(FormJobs, AnnouncedToTheJobMonitor) {
  const std::filesystem::path calls = root() / "tavlib";
  unsetenv("VEL_TAVLIB_FAIL");
  ASSERT_TRUE(tavlib_testing::InstallStandIn(HKEY_LOCAL_MACHINE, tavlib_testing::kStandInFolder, calls));
  manager_.options["JobMon_IF_Version"] = "0x200";
  manager_.options["UseOskel"] = "On";
  EXPECT_TRUE(Qvpf::WantsFormJobMonitor(manager_));
  tavlib_testing::TakeCalls(calls);
  const std::string form =
      kFormUel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=PCLXL\r\nBODY\x1b" + "E" + kFormUel + "@PJL EOJ\r\n" + kFormUel;
  int result = 1;
  EXPECT_FALSE(Send(form, &result).empty());
  EXPECT_EQ(result, 0);
  const std::vector<std::string> probe = {"SetLogMethodW", "Init", "Uninit"};
  std::vector<std::string> sent = probe;
  for (const char* call : {"SetLogMethodW", "Init", "GetClientIdW", "GetJobIdW", "SetW", "Send", "Uninit"})
    sent.push_back(call);
  EXPECT_EQ(tavlib_testing::TakeCalls(calls), sent);

  // The library refusing the job: it is released unsent, the form still goes.
  setenv("VEL_TAVLIB_FAIL", "SetW", 1);
  EXPECT_FALSE(Send(form, &result).empty());
  EXPECT_EQ(result, 0);
  unsetenv("VEL_TAVLIB_FAIL");
  std::vector<std::string> unsent = sent;
  unsent.erase(unsent.end() - 2);  // no Send
  EXPECT_EQ(tavlib_testing::TakeCalls(calls), unsent);

  manager_.options["UseOskel"] = "Off";
  EXPECT_FALSE(Qvpf::WantsFormJobMonitor(manager_));
  manager_.options["UseOskel"] = "On";
  manager_.options["JobMon_IF_Version"] = "0x1FF";
  EXPECT_FALSE(Qvpf::WantsFormJobMonitor(manager_));
  unsetenv("VEL_TAVLIB_RECORD");
}

}  // namespace

namespace {

// The command of the form-registration button: the picked file goes out
// as a form job named after the file without the browse filter's
// extension; nothing goes out without a model or a file.
TEST_F(FormJobs, TheCommandSendsThePickedFile) {
  const std::string form =
      kFormUel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=PCLXL\r\nBODY\x1b" + "E" + kFormUel + "@PJL EOJ\r\n" + kFormUel;
  std::ofstream(velwin::HostPath(u"C:\\Forms\\logo.frm"), std::ios::binary) << form;
  const auto documents = [&] {
    std::vector<std::u16string> names;
    DWORD needed = 0, count = 0;
    EnumJobsW(*printer_, 0, 100, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> jobs(needed + 1);
    if (needed == 0 || !EnumJobsW(*printer_, 0, 100, 1, jobs.data(), needed, &needed, &count)) return names;
    for (DWORD i = 0; i < count; ++i) names.emplace_back(reinterpret_cast<const JOB_INFO_1W*>(jobs.data())[i].pDocument);
    return names;
  };
  Qvpf::CDataMgr data(&manager_);
  manager_.displayNames["FormBrowseFilter"] = u"*.frm";
  Qvpf::CUICmd_RegisterForm command(&data, nullptr, u"C:\\Forms\\logo.frm");
  ASSERT_EQ(command.Execute(), 1);
  EXPECT_STREQ(command.Record().GetStringA(Qvpf::kJobType), "Form");
  manager_.displayNames.clear();
  ASSERT_EQ(command.Execute(), 1);
  EXPECT_EQ(documents(), (std::vector<std::u16string>{u"logo", u"logo.frm"}));

  Qvpf::CUICmd_RegisterForm missing(&data, nullptr, u"C:\\Forms\\none.frm");
  EXPECT_EQ(missing.Execute(), 0);
  Qvpf::CDataMgr empty;
  Qvpf::CUICmd_RegisterForm noModel(&empty, nullptr, u"C:\\Forms\\logo.frm");
  EXPECT_EQ(noModel.Execute(), 0);
  EXPECT_EQ(documents().size(), 2u);
}

}  // namespace
