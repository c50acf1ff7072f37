// The checks and prompts of a job at STARTDOC.
#include <algorithm>
#include <iterator>
#include <string>

#include "constraint/message/numbered.h"
#include "doc_event.h"
#include "doc_event_accounting.h"
#include "forms/form_register.h"
#include "job_type_check.h"
#include "model/computed/computed_features.h"
#include "print_time_data.h"
#include "velwin/debug.h"
#include "velwin/last_error.h"
#include "velwin/printoemui.h"
#include "velwin/prompt_answers.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"
#include "velwin/window.h"

namespace {

constexpr int kIdOk = 1;
constexpr int kNoDialog = 2;

// The fax library was not there, had no help file or gave no job.
void NoFaxJob() {
  OutputDebugStringW(u"UI DocumentEvent: the fax library gave no recipients for the fax job; the job is not started.\n");
  SetLastError(ERROR_NOT_SUPPORTED);
}

bool Is(const std::string& value, std::initializer_list<const char*> options) {
  for (const char* option : options)
    if (value == option) return true;
  return false;
}

}  // namespace

// The billing password's minimum: the keyword's leading digits, whatever
// their value (the secure-print passcode keeps the "0" to "12" rule of the
// dialogs).
int CDocEvent::GetPasscodeMinDigits() {
  std::string digits;
  if (manager_->GetOption("MinDigitPasscode", &digits) != S_OK) return 0;
  constexpr int kBeyond = 1 << 20;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    // No billing password is that long: a longer run of digits stays above
    // every length without overflowing.
    value = std::min(kBeyond, value * 10 + (c - '0'));
  }
  return value;
}

int CDocEvent::Refused(const std::string& why) {
  OutputDebugStringW(velwin::ToUtf16("UI DocumentEvent: " + why + "; the job is not printed.\n").c_str());
  SetLastError(ERROR_INVALID_DATA);
  return DOCUMENTEVENT_FAILURE;
}

bool CDocEvent::TakeSecurePrintEntry() {
  const auto entry = velwin::prompts::Answer(velwin::prompts::kSecurePrintEntry);
  if (!entry) return true;
  static constexpr const char* kFields[] = {"SecurePrintUserID", "SecurePrintPasscode"};
  for (size_t i = 0; i < entry->size() && i < std::size(kFields); ++i)
    if (!(*entry)[i].empty() && manager_->SetOption(kFields[i], (*entry)[i]) != S_OK) return false;
  return true;
}

bool CDocEvent::CheckSecurePrintSettings(PrintTimeData& data) {
  const auto Refuse = [](const std::string& why) {
    Refused(why);
    return false;
  };
  const std::string type = record_.GetStringA(Qvpf::kJobType);
  std::string platform;
  const bool selvor = manager_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor";
  if (Is(type, {"SecurePrint", "SamplePrint", "PrivateMailBox", "PublicMailBox"})) {
    std::string user;
    if (data.Data().GetOption("SecurePrintUserID", &user) != S_OK)
      return Refuse("the secure-print user ID cannot be read");
    if (user.empty()) {
      data.Show<Qvpf::CCstMessage_107>();
      return Refuse("the job type " + type + " needs a user ID");
    }
  }
  if (type == "SecurePrint" || type == "PrivateMailBox" || (type == "PublicMailBox" && !selvor)) {
    std::string passcode;
    if (data.Data().GetOption("SecurePrintPasscode", &passcode) != S_OK)
      return Refuse("the secure-print passcode cannot be read");
    if (static_cast<int>(passcode.size()) < Qvpf::GetMinDigitPasscode(&data.Data())) {
      if (jobTypeFixed_) {
        data.Show<Qvpf::CCstMessage_79>();
        return Refuse("the secure-print passcode is shorter than the printer asks");
      }
      if (data.Show<Qvpf::CCstMessage_78>() != kIdOk)
        return Refuse("the secure-print passcode is shorter than the printer asks");
      record_.SetStringA(Qvpf::kJobType, "NormalPrint");
      return true;
    }
    // Held without a passcode, a secure-print job would wait at the device
    // for anyone to release it.
    if (type == "SecurePrint" && passcode.empty())
      return Refuse("a secure-print job needs its passcode, and none was given");
  }
  return true;
}

int CDocEvent::StartDocPrompts() {
  // What the tool answered for an earlier document is not this one's.
  credentialsFromTool_ = false;
  Qvpf::WipeCredentials(toolCredentials_);
  PrintTimeData data(*manager_);
  int answer = DOCUMENTEVENT_SUCCESS;
  if (IsFaxJob() && !ReadOneTimeFile(record_)) {
    bool cancelled = false;
    if (!PromptFaxJob(&data.Data(), GetActiveWindow(), record_, &cancelled)) {
      answer = DOCUMENTEVENT_FAILURE;
      // A library that could not be asked is no cancel by the user.
      if (cancelled) SetLastError(ERROR_PRINT_CANCELLED);
      else NoFaxJob();
    }
  }
  if (!CheckSecurePrintSettings(data)) answer = DOCUMENTEVENT_FAILURE;
  if (answer != DOCUMENTEVENT_SUCCESS) return answer;
  std::string accounting;
  if (manager_->GetOption("AccountingSystem", &accounting) != S_OK) return answer;
  const HWND owner = GetActiveWindow();
  if (accounting == "Standard" && NeedsUserDetailsDialog()) {
    // A manager without a description has no dialog to ask with.
    if (data.UseConstraints() && Qvpf::ShowUserDetailsDialog(data, printer_, owner) == kNoDialog) {
      SetLastError(ERROR_PRINT_CANCELLED);
      answer = DOCUMENTEVENT_FAILURE;
    }
  } else if (accounting == "UseTool" && Qvpf::IsHelperComServerInstalled()) {
    bool cancelled = false;
    credentialsFromTool_ = Qvpf::AskCredentialTool(&toolCredentials_, owner, &cancelled);
    if (!credentialsFromTool_) {
      if (cancelled) SetLastError(ERROR_PRINT_CANCELLED);
      answer = DOCUMENTEVENT_FAILURE;
    }
  }
  return answer;
}

bool CDocEvent::NeedsUserDetailsDialog() {
  return Qvpf::IsUserDetailsDialogWanted(*manager_, record_.GetStringA(Qvpf::kJobType));
}

bool Qvpf::IsUserDetailsDialogWanted(IDeviceModelMgr& manager, const std::string& jobType) {
  std::string mode, popup, selection, select;
  if (manager.GetOption("AccountMode", &mode) != S_OK) return false;
  const std::string popupSetting = mode == "Administrator" ? "AccountPopup_Admin" : "AccountPopup_User";
  if (manager.GetOption(popupSetting, &popup) != S_OK || popup != "On") return false;
  manager.GetOption("AccountIDSelection", &selection);
  manager.GetOption("SelectAccountingID", &select);
  if (selection == "UserID_AccountID" && select == "None") return false;
  if (jobType == "Fax") return selection != "BillingID" && select != "None";
  return true;
}
