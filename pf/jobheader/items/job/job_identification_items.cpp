#include "job_identification_items.h"

#include <cstdio>

#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "description/textcheck/check_string_code.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "velwin/text.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// A document name or an override text: 261 wide characters with the NUL.
constexpr DWORD kNameBufferBytes = 522;

// The job's document name as wide text; empty when it does not fit.
std::u16string DocumentNameOf(const JobInfoRecord* job) {
  WCHAR buffer[kNameBufferBytes / 2] = {};
  if (job) job->GetStringW(kDocumentName, buffer, kNameBufferBytes);
  return buffer;
}

// An override text (fields 32 and 33) while its gate is open and it passes
// the size test; a text that passes it but not the buffer is empty.
bool ReadOverride(const JobInfoRecord* job, DWORD field, std::u16string* out) {
  const DWORD size = job ? job->GetFieldSize(field) : 0;
  if (size == 0 || size > kNameBufferBytes) return false;
  WCHAR buffer[kNameBufferBytes / 2] = {};
  if (!job->GetPasswordField(field, buffer, kNameBufferBytes)) return false;
  *out = buffer;
  return true;
}

bool HasLineBreak(const std::u16string& text) { return text.find_first_of(u"\r\n") != std::u16string::npos; }

bool ConvertsExactly(const std::u16string& text, UINT codePage) {
  if (text.empty()) return true;
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    codePage == CP_UTF8 ? nullptr : &usedDefault);
  return n > 0 && !usedDefault;
}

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
  std::u16string name = DocumentNameOf(job_);
  if (HasLineBreak(name)) return;
  int code = 0;
  if (!CheckText(9, name, &code)) return;
  Sink(out).WriteComment("DNAME", name);
}

bool CPjlItem_UserName::WriteOverride(std::string& out) {
  std::u16string name;
  if (!ReadOverride(job_, kAttrLUNA, &name)) return false;
  WriteJobAttrWide(out, "LUNA", name);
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

void CPjlItem_HostName::Make(std::string& out) {
  if (!job_ || !SetMaxLengthFrom(1, "PJLInfo", "CNAM")) return;
  const PjlTextRule* rule = FindRule(1);
  std::string host = job_->GetStringA(kHostName);
  int code = 0;
  // The host name is never cut: one that fails goes out as "UnknownHost".
  bool ok = ValidateStringA(host, rule->flags, rule->minimum, rule->maximum, &code) == 1;
  if (ok) ok = CCheckStringCode(manager_, "PJLInfo", "CNAM").CheckBytes(host.c_str());
  if (!ok) {
    WriteJobAttr(out, "CNAM", "UnknownHost");
    return;
  }
  Sink(out).WriteJobAttr("CNAM", RecordText(kHostName), PjlText::Ansi("UnknownHost"));
}

void CPjlItem_JobName::Make(std::string& out) {
  const int type = GetJobType();
  if (type == kJobNormal || type == kJobFax || type == kJobForm || !manager_) return;
  std::u16string name;
  if (OptionEquals("RetrieveDocType", "Manual")) {
    name = ReadOptionText("RetrieveDocName").value_or(u"");
    if (!CCheckStringCode(manager_, "PJLInfo", "JOBNAME").CheckText(name.c_str(), false)) return;
  } else {
    const std::string feature = PrinterOnlyNames() ? "MFPJLInfo_Ponly" : "PJLInfo";
    if (!SetMaxLengthFrom(8, feature, "JOBNAME")) return;
    name = DocumentNameOf(job_);
    int code = 0;
    if (!name.empty() && !utf8_ && !ConvertsExactly(name, GetDeviceCodePage(manager_))) name.clear();
    if (!name.empty() && !CheckText(8, name, &code)) name.clear();
    if (!name.empty() && OptionEquals("pfsst_FeatureSet", "QV") &&
        !CCheckStringCode(manager_, feature, "JOBNAME").CheckText(name.c_str(), false))
      return;
  }
  if (name.empty()) return;
  if (style_ == kPjlStyleShort) {
    WriteJobAttrWide(out, "ACNA", name);
  } else {
    WriteJobName(out, name);
  }
}

bool CPjlItem_DocumentName::WriteOverride(std::string& out) {
  std::u16string name;
  if (!ReadOverride(job_, kAttrACNA, &name)) return false;
  WriteJobAttrWide(out, "ACNA", name);
  return true;
}

void CPjlItem_DocumentName::Make(std::string& out) {
  if (GetJobType() == kJobForm || OnSelvorPlatform()) return;
  if (WriteOverride(out)) return;
  const std::string feature = PrinterOnlyNames() ? "MFPJLInfo_Ponly" : "PJLInfo";
  if (!SetMaxLengthFrom(7, feature, "ACNA")) return;
  std::u16string name = DocumentNameOf(job_);
  if ((utf8_ && name.empty()) || HasLineBreak(name)) return;
  int code = 0;
  if (!CheckText(7, name, &code)) return;
  if (OptionEquals("pfsst_FeatureSet", "QV") &&
      !CCheckStringCode(manager_, feature, "ACNA").CheckText(name.c_str(), false))
    return;
  WriteJobAttrWide(out, "ACNA", name);
}

namespace {

// The gate the three DQZ attributes share.
bool DqzNamesWanted(const CPjlItem& item, CDeviceModelMgr* manager, const std::optional<std::u16string>& name) {
  return item.GetJobType() != kJobForm && !item.IsSelvor() && item.IsOptionOn("pfsst_TS9074") && manager && name &&
         !name->empty();
}

}  // namespace

void CPjlItem_MscfFlag::Make(std::string& out) {
  if (DqzNamesWanted(*this, manager_, ReadOptionText("WOPAName"))) WriteJobAttr(out, "MSCF", "ON");
}

void CPjlItem_SfnaName::Make(std::string& out) {
  if (DqzNamesWanted(*this, manager_, ReadOptionText("WOPAName"))) WriteUserTextAttr(out, "DRUVName", "SFNA");
}

void CPjlItem_SsnaName::Make(std::string& out) {
  if (DqzNamesWanted(*this, manager_, ReadOptionText("WOPAName"))) WriteUserTextAttr(out, "WOPAName", "SSNA");
}

}  // namespace Qvpf
