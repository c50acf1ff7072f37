// The job information record filled at the start of a print job from the
// spooler's job, the printer and the job's settings.
#include <cstring>

#include "description/crypt/string_crypt.h"
#include "description/driver/printer_data.h"
#include "description/query/feature_queries.h"
#include "description/system/platform_queries.h"
#include "description/system/system_queries.h"
#include "description/text/text_helpers.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/jobinfo/job_owner_helper.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/spooler.h"
#include "velwin/sysinfo.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr size_t kDocumentNameUnits = 261;

std::string Option(IDeviceModelMgr* model, const std::string& feature) {
  std::string value;
  if (!model || model->GetOption(feature, &value) != S_OK) value.clear();
  return value;
}

bool Text(IDeviceModelMgr* model, const std::string& feature, std::u16string* out) {
  out->clear();
  return model && model->GetOptionW(feature, out) == S_OK;
}

std::string Encrypted(IDeviceModelMgr* model, const std::string& feature) {
  std::string out;
  const std::string plain = Option(model, feature);
  if (!plain.empty()) EncryptStringToBase64(out, plain);
  return out;
}

// Writes `text` into a part of the account block; a text longer than the
// part leaves it as it was rather than cut (a cut password or secret is a
// wrong one).
void PutPart(BYTE* block, const AccountBlockPart& part, std::u16string_view text) {
  if (text.size() + 1 > part.units) return;
  std::memset(block + part.offset, 0, part.units * sizeof(char16_t));
  std::memcpy(block + part.offset, text.data(), text.size() * sizeof(char16_t));
}

void PutText(BYTE* block, const AccountBlockPart& part, IDeviceModelMgr* model, const std::string& feature) {
  std::u16string text;
  Text(model, feature, &text);
  PutPart(block, part, text);
}

void PutSecret(BYTE* block, const AccountBlockPart& part, IDeviceModelMgr* model, const std::string& feature) {
  PutPart(block, part, velwin::ToUtf16(Encrypted(model, feature)));
}

bool IsSystemAccount(std::u16string_view name) {
  constexpr std::u16string_view kSystem = u"SYSTEM";
  if (name.size() != kSystem.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i] >= u'a' && name[i] <= u'z' ? static_cast<char16_t>(name[i] - 32) : name[i];
    if (c != kSystem[i]) return false;
  }
  return true;
}

WORD NupCount(const std::string& option) {
  static const struct {
    const char* keyword;
    WORD count;
  } kCounts[] = {{"None", 1}, {"2Up", 2}, {"4Up", 4}, {"6Up", 6}, {"8Up", 8}, {"9Up", 9}, {"16Up", 16}, {"32Up", 32}};
  for (const auto& entry : kCounts)
    if (option == entry.keyword) return entry.count;
  return 1;
}

}  // namespace

bool JobInfoRecord::FillFromJob(HANDLE printer, DWORD jobId) {
  // Level 1 holds the document, user and machine names this fill takes.
  JobInfoHolder holder{nullptr, printer, jobId, 1};
  if (!LoadJobInfo(holder)) return false;
  const auto* job = reinterpret_cast<const JOB_INFO_1W*>(holder.buffer.get());
  if (job->pDocument) {
    std::u16string name(job->pDocument);
    RemoveAppNameFromDocName(model_, &name);
    TruncateAtCharBoundary(name, kDocumentNameUnits, false);
    SetStringW(kDocumentName, name);
  }
  if (job->pUserName) SetStringW(kUserName, job->pUserName);
  if (job->pMachineName) {
    std::u16string_view machine(job->pMachineName);
    if (machine.starts_with(u"\\\\")) machine.remove_prefix(2);
    SetStringW(kHostName, machine);
  }
  return true;
}

void JobInfoRecord::FillAccount(const std::string& keySet) {
  BYTE block[kAccountBlockSize];
  GetAccountBlock(block);
  IDeviceModelMgr* m = model_;
  PutText(block, kAccountJobOwnerName, m, "JobOwnerName_" + keySet);
  PutText(block, kAccountAccountId, m, "AccountID_" + keySet);
  PutSecret(block, kAccountJobOwnerPassword, m, "JobOwnerNamePassword_" + keySet);
  PutText(block, kAccountBillingId, m, "BillingID_" + keySet);
  PutSecret(block, kAccountBillingPassword, m, "BillingIDPassword_" + keySet);
  LONG flags;
  std::memcpy(&flags, block + kAccountFlagsOffset, sizeof flags);
  if (Option(m, "AccountPopup_" + keySet) == "On") flags |= kAccountFlagPopup;
  std::u16string specify;
  if (Text(m, "SpecifyJobOwnerName_" + keySet, &specify) && specify == u"EnterName") flags |= kAccountFlagEnterName;
  std::memcpy(block + kAccountFlagsOffset, &flags, sizeof flags);
  std::string which;
  const bool known = m && m->GetOption("AccountSpecify", &which) == S_OK;
  std::u16string probe;
  if (!known) {
    if (Text(m, "JobOwnerName_Popup", &probe)) which = "JobOwner";
    else if (Text(m, "BillingID_Popup", &probe)) which = "BillingID";
  }
  if (which == "JobOwner") {
    PutText(block, kAccountPromptAccountId, m, "AccountID_Popup");
    PutSecret(block, kAccountPromptJobOwnerPassword, m, "JobOwnerNamePassword_Popup");
    PutText(block, kAccountPromptJobOwnerName, m, "JobOwnerName_Popup");
  } else if (which == "BillingID") {
    PutText(block, kAccountPromptBillingId, m, "BillingID_Popup");
    PutSecret(block, kAccountPromptBillingPassword, m, "BillingIDPassword_Popup");
  }
  SetBytes(kAccountBlock, block, kAccountBlockSize);
}

void JobInfoRecord::FillJobFields() {
  const std::string keySet = Option(model_, "AccountMode") == "User" ? "User" : "Admin";
  FillAccount(keySet);
  std::u16string text;
  Text(model_, "JobOwnerName_" + keySet, &text);
  SetStringW(kJobOwnerName, text);
  SetStringA(kJobOwnerPassword, Encrypted(model_, "JobOwnerNamePassword_" + keySet));
  if (GetFieldSize(kJobType) == 0) {
    std::string type;
    if (!model_ || model_->GetOption("JobType", &type) != S_OK || type.empty()) type = "NormalPrint";
    SetStringA(kJobType, type);
  }
  Text(model_, "SecurePrintUserID", &text);
  SetStringW(kSecurePrintUserId, text);
  Text(model_, "SecurePrintPasscode", &text);
  SetStringW(kSecurePrintPasscode, text);
  if (Option(model_, "MailNotify") == "On" && Text(model_, "EMailAddress", &text)) SetStringW(kEMailAddress, text);
}

bool JobInfoRecord::Fill(HANDLE printer, HMODULE pluginModule) {
  DWORD jobId = 0;
  if (IsFieldSet(kJobId)) std::memcpy(&jobId, Slot(*Find(kJobId)), sizeof jobId);
  PrinterInfoHolder info{nullptr, printer, 5};
  if (LoadPrinterInfo(info)) {
    const auto* p5 = reinterpret_cast<const PRINTER_INFO_5W*>(info.buffer.get());
    if (p5->pPortName) SetStringW(kPortName, p5->pPortName);
    if (p5->pPrinterName) SetStringW(kPrinterName, p5->pPrinterName);
  }
  FillFromJob(printer, jobId);
  SetBytes(kJobId, &jobId, sizeof jobId);
  std::u16string user;
  bool found = GetCurrentUserName(user);
  if (!found || IsSystemAccount(user))
    found = GetWinlogonDefaultUserName(user);
  if (!found || IsBlankText(user)) user = u"UnknownUser";
  SetStringW(kUserName, user);
  WCHAR computer[16] = {};
  DWORD size = 16;
  SetStringW(kHostName, GetComputerNameW(computer, &size) ? std::u16string_view(computer) : u"UnknownHost");
  if (Option(model_, "SealvanMarking") == "On") {
    std::string address;
    WORD code = 0;
    if (GetLocalIPv4Address(address, &code) == 1 || GetLocalIPv6Address(address, &code) == 1)
      SetStringA(kClientAddress, address);
  }
  const WORD nup = NupCount(Option(model_, "MultipleUp"));
  SetBytes(kNupCount, &nup, sizeof nup);
  FillJobFields();
  FillHostFields(*this, pluginModule);
  return true;
}

}  // namespace Qvpf
