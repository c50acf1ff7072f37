#include "jobheader/items/job_identification_items.h"

#include <cstdio>

#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// A document name or an override text: 261 wide characters with the NUL.
constexpr DWORD kNameBufferBytes = 522;

}  // namespace

void CPjlItem_JobMode::Make(std::string& out) {
  if (pdl_ == kPdlPostScript && OnSelvorPlatform()) return;
  if (style_ == kPjlStyleShort) {
    WriteJobAttr(out, "JOMO", "PRINTER");
  } else if (style_ == kPjlStyleSet) {
    WriteSet(out, "JOBMODE", "PRINTER", false);
  } else if (style_ == kPjlStyleJobAttr) {
    WriteCommand(out, GetJobType() == kJobFax ? "@PJL JOB MODE=SENDOVA" : "@PJL JOB MODE=PRINTER");
  }
}

void CPjlItem_DateTime::Make(std::string& out) {
  if (pdl_ == kPdlDqz || (pdl_ == kPdlPostScript && !OnSelvorPlatform())) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  MakeAt(out, now);
}

void CPjlItem_DateTime::MakeAt(std::string& out, const SYSTEMTIME& time) {
  char date[32];
  char clock[32];
  std::snprintf(date, sizeof date, "%02u/%02u/%04u", unsigned{time.wMonth}, unsigned{time.wDay},
                unsigned{time.wYear});
  std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", unsigned{time.wHour}, unsigned{time.wMinute},
                unsigned{time.wSecond});
  CPjlLineSink sink = Sink(out);
  sink.WriteComment("DATE", PjlText::Ansi(date));
  sink.WriteComment("TIME", PjlText::Ansi(clock));
}

void CPjlItem_DocumentComment::Make(std::string& out) {
  if (pdl_ == kPdlDqz || (pdl_ == kPdlPostScript && !OnSelvorPlatform())) return;
  if (!job_) return;
  WCHAR buffer[kNameBufferBytes / 2] = {};
  job_->GetStringW(kDocumentName, buffer, kNameBufferBytes);
  std::u16string name(buffer);
  if (name.find_first_of(u"\r\n") != std::u16string::npos) return;
  int code = 0;
  if (!CheckText(9, name, &code)) return;
  Sink(out).WriteComment("DNAME", name);
}

bool CPjlItem_UserName::WriteOverride(std::string& out) {
  const DWORD size = job_->GetFieldSize(kAttrLUNA);
  if (size == 0 || size > kNameBufferBytes) return false;
  WCHAR buffer[kNameBufferBytes / 2] = {};
  if (!job_->GetPasswordField(kAttrLUNA, buffer, kNameBufferBytes)) return false;
  WriteJobAttrWide(out, "LUNA", buffer);
  return true;
}

void CPjlItem_UserName::Make(std::string& out) {
  if (!job_ || GetJobType() == kJobForm) return;
  if (WriteOverride(out)) return;
  const std::string name = job_->GetStringA(kUserName);
  if (name.empty()) return;
  if (IsBlankString(name, 0)) {
    WriteJobAttr(out, "LUNA", "UnknownUser");
    return;
  }
  Sink(out).WriteJobAttr("LUNA", RecordText(kUserName), PjlText::Ansi("UnknownUser"));
}

void CPjlItem_ClientId::Make(std::string& out) {
  if (WriteFromSetting(out)) return;
  WriteFromJobInfo(out);
}

bool CPjlItem_ClientId::WriteFromSetting(std::string& out) {
  std::string id;
  if (!manager_ || manager_->GetOption("JobID", &id) != S_OK || id.empty()) return false;
  // Setting texts are UTF-8.
  WriteClientId(out, PjlText::Utf8(id));
  return true;
}

bool CPjlItem_ClientId::WriteFromJobInfo(std::string& out) {
  if (!job_ || job_->GetStringA(kJobClientId)[0] == '\0') return false;
  return WriteClientId(out, RecordText(kJobClientId));
}

bool CPjlItem_ClientId::WriteClientId(std::string& out, const PjlText& id) {
  if (style_ == kPjlStyleSet) return Sink(out).WriteJobInfo("JOBCLIENTID", id);
  return Sink(out).WriteJobAttr("JCID", id);
}

void CPjlItem_MailAddress::Make(std::string& out) {
  if (!job_ || job_->GetStringA(kEMailAddress)[0] == '\0') return;
  Sink(out).WriteJobAttr("JCRQ", RecordText(kEMailAddress));
}

void CPjlItem_HelperJobAttr::Make(std::string& out) {
  if (!job_) return;
  WriteJobAttrRaw(out, job_->GetStringA(kHostAddressCode));
}

}  // namespace Qvpf
