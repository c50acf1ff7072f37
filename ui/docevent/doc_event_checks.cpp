// The checks of a job's settings at STARTDOC and STARTDOCPOST, the texts of
// the job information they settle, and the one-time file of a fax job that
// another program prepared.
#include <cstring>
#include <string>
#include <vector>

#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"
#include "description/file/qv_file.h"
#include "description/textcheck/check_string_code.h"
#include "doc_event.h"
#include "print_time_data.h"
#include "velwin/files.h"
#include "velwin/printoemui.h"
#include "velwin/spooler.h"
#include "velwin/window.h"

namespace {

constexpr int kIdCancel = 2;
constexpr DWORD kOneTimeFileLimit = 0x646F;

bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

// A path that names a plain file: not a device ("\\.\"), not a raw path
// ("\\?\") and not a share of another machine ("\\server\share").
bool IsLocalFilePath(std::u16string_view path) {
  if (path.empty() || StartsWithFolded(path, u"\\\\.\\") || StartsWithFolded(path, u"\\\\?\\")) return false;
  if (path.starts_with(u"\\\\") || path.starts_with(u"//") || path.starts_with(u"\\/") || path.starts_with(u"/\\"))
    return false;
  return true;
}

}  // namespace

bool CDocEvent::ReadText(const std::string& feature, std::u16string* text) {
  text->clear();
  return manager_->GetOptionW(feature, text) == S_OK;
}

int CDocEvent::CheckJobSettings() {
  PrintTimeData data(*manager_);
  const std::string type = record_.GetStringA(Qvpf::kJobType);
  std::u16string text;
  if (type == "SaveToMailBox") {
    if (ReadText("MailboxNumber", &text) && text == u"0") {
      data.Show<Qvpf::CCstMessage_108>();
      return Refused("the mailbox number 0 cannot be used");
    }
    if (OptionIs("RetrieveDocType", "Manual") && (!ReadText("RetrieveDocName", &text) || text.empty())) {
      data.Show<Qvpf::CCstMessage_109>();
      return Refused("the name of the document to retrieve is empty");
    }
  }
  if (type == "Form" && jobTypeFixed_ && (!ReadText("FormName", &text) || text.empty())) {
    data.Show<Qvpf::CCstMessage_110>();
    return Refused("the form name is empty");
  }
  const std::string keySet = OptionIs("AccountMode", "Administrator") ? "_Admin" : "_User";
  if (!OptionIs("AccountPopup" + keySet, "Off")) return DOCUMENTEVENT_SUCCESS;
  std::u16string owner;
  if (OptionIs("SpecifyJobOwnerName" + keySet, "EnterName")) ReadText("JobOwnerName" + keySet, &owner);
  else ReadText("JobOwnerName_LoginName", &owner);
  if (owner.empty() && !OptionIs("AccountIDSelection", "BillingID") && !OptionIs("SelectAccountingID", "AccountID") &&
      !OptionIs("SelectAccountingID", "None")) {
    data.Show<Qvpf::CCstMessage_75>();
    return Refused("neither a job owner nor an account is set");
  }
  std::u16string billing;
  ReadText("BillingID" + keySet, &billing);
  if (!OptionIs("AccountIDSelection", "UserID_AccountID") && !billing.empty() && IsBillingPasswordTooShort()) {
    const std::string feature = "BillingIDPassword" + keySet;
    Qvpf::CCstMessage_55 message(&data.Data(), data.StringModule(), GetActiveWindow());
    message.ShowWith(feature.c_str(), GetPasscodeMinDigits());
    return Refused("the billing-ID password is shorter than the printer asks");
  }
  return DOCUMENTEVENT_SUCCESS;
}

bool CDocEvent::IsBillingPasswordTooShort() {
  const std::string keySet = OptionIs("AccountMode", "Administrator") ? "_Admin" : "_User";
  std::u16string password;
  ReadText("BillingIDPassword" + keySet, &password);
  return static_cast<int>(password.size()) < GetPasscodeMinDigits();
}

bool CDocEvent::IsFormJobOnSharedNetworkPrinter() {
  if (std::string(record_.GetStringA(Qvpf::kJobType)) != "Form" || documentState_ != kDocConfirmed) return false;
  DWORD needed = 0;
  GetPrinterW(printer_, 5, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_5W)) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer_, 5, buffer.data(), needed, &needed)) return false;
  PRINTER_INFO_5W info;
  std::memcpy(&info, buffer.data(), sizeof info);
  constexpr DWORD kBoth = PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK;
  return (info.Attributes & kBoth) == kBoth;
}

bool CDocEvent::ConfirmFormOnSharedPrinter() {
  if (!IsFormJobOnSharedNetworkPrinter()) return true;
  PrintTimeData data(*manager_);
  std::string pdl;
  if (data.Data().GetOption("PDLKind", &pdl) != S_OK) return false;
  if (pdl == "PCL") {
    data.Show<Qvpf::CCstMessage_104>();
    return false;
  }
  if (data.Show<Qvpf::CCstMessage_44>() == kIdCancel) return false;
  const DWORD value = 1;
  return Escape(kEscFormOnSharedPrinter, sizeof value, &value, 0, nullptr) > 0;
}

bool CDocEvent::CheckNameSetting(const char* feature) {
  std::u16string text;
  if (!ReadText(feature, &text)) return false;
  return Qvpf::CCheckStringCode(manager_.get(), feature).CheckText(text.c_str(), false);
}

bool CDocEvent::SetOutputMethodText() {
  std::string method;
  std::u16string text;
  if (manager_->GetOption("OutputMethod", &method) == S_OK) manager_->GetOptionDisplayName("OutputMethod", method, &text);
  else manager_->GetFeatureDisplayName("OutputMethod_Oskel", &text);
  record_.SetStringW(Qvpf::kOutputMethodText, text);
  return true;
}

bool CDocEvent::ReadOneTimeFile(Qvpf::JobInfoRecord& record) {
  std::u16string path;
  if (!ReadText("FileNameOneTime", &path)) return false;
  // The path is a setting that any application can set: only a plain local
  // file is read (and deleted), never a device, a pipe, a share or a link.
  if (!Qvpf::IsNonPipePath(path) || !IsLocalFilePath(path)) return false;
  Qvpf::CQvFile file;
  if (!file.Open(path.c_str(), Qvpf::CQvFile::kPrivateReadOnce)) return false;
  const DWORD size = file.GetSize();
  if (size == 0 || size > kOneTimeFileLimit) return false;
  std::string text(size, '\0');
  if (file.Read(text.data(), size) != size) return false;
  // The text goes whole or not at all.
  if (text.find('\0') != std::string::npos ||
      !record.SetBytes(Qvpf::kFaxJobText, text.c_str(), static_cast<DWORD>(text.size() + 1)))
    return false;
  // The file read goes, not one put at its name since.
  file.DeleteWhenClosed();
  file.Close();
  return true;
}
