#include "job_type_check.h"

#include <memory>

#include "constraint/message/numbered_more.h"
#include "description/customize/customize.h"
#include "description/preconfig/pre_config_info.h"
#include "dsp_creator.h"
#include "dsp_dlg.h"
#include "ui_command.h"

namespace Qvpf {
namespace {

// What failed: the dialog to open and the item to focus in it.
struct Missing {
  const char* dialog;
  const char* focus;
};

class EntryCheck {
 public:
  EntryCheck(IDataMgr* data, HWND owner) : data_(data), owner_(owner) {
    data_->GetDefaultResourceDlls("String", &strings_);
    data_->GetOption("JobType", &jobType_);
  }
  const std::string& JobType() const { return jobType_; }
  bool Empty(const char* feature) {
    std::string value;
    return FAILED(data_->GetOption(feature, &value)) || value.empty();
  }
  // The passcode is counted in bytes of its 8-bit text.
  bool TooShort(const char* feature) {
    std::string value;
    data_->GetOption(feature, &value);
    return value.size() < size_t(GetMinDigitPasscode(data_));
  }
  void WarnUserId() { CCstMessage_07_forNullUserID(data_, strings_, owner_).ShowWith("JobType", jobType_.c_str()); }
  void WarnPasscode(const char* feature) {
    CCstMessage_55(data_, strings_, owner_).ShowWith(feature, GetMinDigitPasscode(data_));
  }
  void WarnFormName() { CCstMessage_41(data_, strings_, owner_, "FormName").Show(); }
  void WarnMailboxNumber() {
    CCstMessage_42_forNullMailboxNumber(data_, strings_, owner_).ShowWith("JobType", jobType_.c_str());
  }
  void WarnDocName() { CCstMessage_42_forNullDocName(data_, strings_, owner_).ShowWith(12300, "RetrieveDocType"); }
  IDataMgr* Data() const { return data_; }

 private:
  IDataMgr* data_;
  HWND owner_;
  std::u16string strings_;
  std::string jobType_;
};

// The secure-print-like job types: a user ID, and with `passcode` also a
// passcode of the minimum length.
bool CheckUser(EntryCheck& check, bool passcode, Missing user, Missing code, Missing* missing) {
  if (check.Empty("SecurePrintUserID")) {
    check.WarnUserId();
    *missing = user;
    return false;
  }
  if (passcode && check.TooShort("SecurePrintPasscode")) {
    check.WarnPasscode("SecurePrintPasscode");
    *missing = code;
    return false;
  }
  return true;
}

// False with `missing` set after a warning; `unreadable` when the mailbox
// number cannot be read (no warning then).
bool CheckEntries(EntryCheck& check, Missing* missing, bool* unreadable) {
  const std::string& type = check.JobType();
  if (type == "SaveToMailBox") {
    int number = 0;
    if (FAILED(check.Data()->GetOptionInt("MailboxNumber", &number))) {
      *unreadable = true;
      return false;
    }
    if (number == 0) {
      check.WarnMailboxNumber();
      *missing = {"DLG_D005_SaveToMailbox", "EDT_D005_MailboxNumber"};
      return false;
    }
    std::string retrieve;
    check.Data()->GetOption("RetrieveDocType", &retrieve);
    if (retrieve == "Manual" && check.Empty("RetrieveDocName")) {
      check.WarnDocName();
      *missing = {"DLG_D005_SaveToMailbox", "EDT_D005_RetrieveDocName"};
      return false;
    }
    return true;
  }
  if (type == "SamplePrint")
    return CheckUser(check, false, {"DLG_D003_SamplePrint", "EDT_D003_SecurePrintUserID"}, {}, missing);
  if (type == "PrivateMailBox")
    return CheckUser(check, true, {"DLG_D092_PrivateMailBox", "EDT_D092_SecurePrintUserID"},
                     {"DLG_D092_PrivateMailBox", "EDT_D092_SecurePrintPasscode"}, missing);
  if (type == "PublicMailBox")
    return CheckUser(check, false, {"DLG_D093_PublicMailBox", "EDT_D093_SecurePrintUserID"}, {}, missing);
  if (type == "SecurePrint")
    return CheckUser(check, true, {"DLG_D002_SecurePrint", "EDT_D002_SecurePrintUserID"},
                     {"DLG_D002_SecurePrint", "EDT_D002_SecurePrintPasscode"}, missing);
  if (type == "Form" && check.Empty("FormName")) {
    check.WarnFormName();
    *missing = {"DLG_D047_CreateBackgroundForm", "EDT_D047_FormName"};
    return false;
  }
  return true;
}

// The secure or sample print dialog of a DQZ printer whose job type is at
// its customised or pre-configured default: the job-type command.
bool UsesJobTypeCommand(IDataMgr* data, const std::string& dialog) {
  if (dialog != "DLG_D002_SecurePrint" && dialog != "DLG_D003_SamplePrint") return false;
  std::string pdl;
  if (FAILED(data->GetOption("PDLKind", &pdl)) || pdl != "DQZ") return false;
  return IsHeldJobTypeAtDefault(data);
}

}  // namespace

bool IsHeldJobTypeAtDefault(IDataMgr* data) {
  CCustomizeInfo custom(data->GetDeviceModelMgr());
  if (custom.IsAtCustomDefault("JobType", "SamplePrint") || custom.IsAtCustomDefault("JobType", "SecurePrint"))
    return true;
  CPreConfigInfo preconfig(data->GetPrinter(), nullptr);
  return IsPreConfigDefaultCurrent(preconfig, "JobType", "SamplePrint", data) ||
         IsPreConfigDefaultCurrent(preconfig, "JobType", "SecurePrint", data);
}

int GetMinDigitPasscode(IDataMgr* data) {
  std::string digits;
  if (FAILED(data->GetOption("MinDigitPasscode", &digits))) return 0;
  for (int n = 0; n <= 12; ++n)
    if (digits == std::to_string(n)) return n;
  return 0;
}

void OpenJobTypeDialog(IDataMgr* data, CSystemUIInfo* context, HWND owner, const std::string& dialog,
                       const std::string& focus) {
  CDspCreator creator;
  std::unique_ptr<CDspBase> host = creator.CreateDialog(context, data, context && context->Permission(), dialog);
  auto* shown = dynamic_cast<CDspDlg*>(host.get());
  if (!shown) return;
  shown->SetParentWindow(owner);
  shown->SetInitialFocusItem(focus);
  if (UsesJobTypeCommand(data, dialog))
    CUICmd_OpenDlg_JobType(shown, data).Execute();
  else
    CUICmd_OpenDlg(shown, data).Execute();
}

bool ValidateJobTypeEntries(IDataMgr* data, CSystemUIInfo* context, HWND owner) {
  EntryCheck check(data, owner);
  Missing missing{};
  bool unreadable = false;
  if (CheckEntries(check, &missing, &unreadable)) return true;
  if (!unreadable) OpenJobTypeDialog(data, context, owner, missing.dialog, missing.focus);
  return false;
}

}  // namespace Qvpf
