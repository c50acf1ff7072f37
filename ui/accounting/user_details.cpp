/*
 * Prepares the popup that asks for account details and switches its OK button as they are typed.
 * On opening, the dialog may reset its items and then derives the account key from the selection
 * setting. Each box applies its mask when activated, and the owner and billing boxes update OK
 * from their window text on each commit, but only while theirs is the key in force. The constraint
 * handler works out a state for OK from the stored texts instead of the windows.
 */
#include "user_details.h"

#include "accounting_combos.h"
#include "description/query/feature_queries.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "secure_print_boxes.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

constexpr char kOkItem[] = "BTN_D030_OK";

bool Read(IDataMgr* data, const char* feature, std::string* out) { return SUCCEEDED(data->GetOption(feature, out)); }

// Whether a text setting can be read, and whether it is empty.
bool ReadText(IDataMgr* data, const char* feature, bool* empty) {
  std::u16string text;
  // On failure the output stays untouched, so callers preset it and look at the result before
  // using it.
  if (FAILED(data->GetOptionW(feature, &text))) return false;
  *empty = text.empty();
  return true;
}

// The account key is the one named, or, on a "Selvor" device that keeps no
// "AccountSpecify", the key whose text can be read.
bool IsAccountKey(IDataMgr* data, const char* key, const char* keyText) {
  std::string specify;
  if (Read(data, "AccountSpecify", &specify)) return specify == key;
  bool empty = false;
  return IsFeatureCurrentOption(data, "pfsst_DevicePF", "Selvor") && ReadText(data, keyText, &empty);
}

void EnableOk(IDataMgr* data, HWND dialog, bool enable) {
  if (HWND ok = LayoutItemWindow(data, dialog, kOkItem, "Resource")) EnableWindow(ok, enable);
}

// The box shows '*' for each character while the key set's hide setting
// (base + "_Admin" or "_User") is "True".
void MaskByKeySet(IDataMgr* data, HWND box, const std::string& base) {
  std::string keySet;
  if (!ReadKeySet(data, &keySet)) return;
  // In mode "Administrator" the base "HideAccountID" is looked up as "HideAccountID_Admin".
  if (IsFeatureCurrentOption(data, base + keySet, "True")) SendMessageW(box, EM_SETPASSWORDCHAR, u'*', 0);
}

}  // namespace

LRESULT CDlgEnterUserDetails::OnInitDialog(CMsgInfo* record) {
  std::string keySet, previous;
  // The order of the conditions matters: keySet must be filled before it becomes part of the
  // feature name. Only the exact value "False" resets the items.
  if (ReadKeySet(data_, &keySet) && Read(data_, ("DisplayPreviousAccountSettings" + keySet).c_str(), &previous) &&
      previous == "False")
    ResetItemsToSingleDefault(data_, layoutName_);
  std::string selection, accounting;
  // The key is set before the base initialisation, so whatever that reads already sees the choice.
  // "UseAll" changes the key only when the accounting ID setting is "None"; otherwise the present
  // key stays.
  if (Read(data_, "AccountIDSelection", &selection)) {
    if (selection == "UserID_AccountID") data_->SetOption("AccountSpecify", "JobOwner");
    if (selection == "BillingID") data_->SetOption("AccountSpecify", "BillingID");
    if (selection == "UseAll" && Read(data_, "SelectAccountingID", &accounting) && accounting == "None")
      data_->SetOption("AccountSpecify", "BillingID");
  }
  return CDspDlg::OnInitDialog(record);
}

LRESULT CEditBox_JobOwnerName_Popup::OnActivate(CMsgInfo* record) {
  leaving_ = false;
  // The mask goes on before Refresh, so text that the refresh puts in the box already appears
  // masked.
  MaskByKeySet(data_, window_, "HideJobOwnerName");
  return Refresh(record);
}

LRESULT CEditBox_JobOwnerName_Popup::CommitText(CMsgInfo*) {
  // The cut comes first, so OK is judged by the text that is left in the window.
  UpdateOwnerText();
  UpdateOkButton();
  return 1;
}

void CEditBox_JobOwnerName_Popup::UpdateOkButton() {
  // When another key is in force this box leaves OK alone; otherwise two boxes would overwrite
  // each other's decision.
  if (!IsAccountKey(data_, "JobOwner", "JobOwnerName_Popup")) return;
  std::string accounting;
  const bool required = !Read(data_, "SelectAccountingID", &accounting) ||
                        (accounting != "AccountID" && accounting != "None");
  EnableOk(data_, dialog_, !required || GetWindowTextLengthW(window_) > 0);
}

LRESULT CEditBox_AccountID_Popup::OnActivate(CMsgInfo* record) {
  leaving_ = false;
  MaskByKeySet(data_, window_, "HideAccountID");
  return Refresh(record);
}

LRESULT CEditBox_BillingID_Popup::OnActivate(CMsgInfo* record) {
  leaving_ = false;
  MaskByKeySet(data_, window_, "HideJobOwnerName");
  return Refresh(record);
}

LRESULT CEditBox_BillingID_Popup::CommitText(CMsgInfo* record) {
  const std::u16string text = UpdateBillingText();
  bool wasEnabled = false;
  // The answer of this call is dropped and wasEnabled is overwritten by the next one; only the
  // popup's own password box decides whether the ID is stored.
  FreePasswordBox("EDT_D001_BillingIDPassword", !text.empty(), &wasEnabled);
  UpdateOkButton();
  // Here the ID is stored as soon as it frees or locks its password box.
  if (FreePasswordBox("EDT_D030_BillingIDPassword_Popup", !text.empty(), &wasEnabled) && info_ && IsInRange(text) &&
      info_->Commit() && record)
    record->PostRefreshRequest();
  return 1;
}

void CEditBox_BillingID_Popup::UpdateOkButton() {
  if (IsAccountKey(data_, "BillingID", "BillingID_Popup")) EnableOk(data_, dialog_, GetWindowTextLengthW(window_) > 0);
}

int CCstHandler_EnterUserDetailsOk::GetFeatureAction(const std::string& feature) {
  // The inner state is returned unless a rule below dims the button, so this override can add a
  // restriction but never lift one.
  const int state = GetInner()->GetFeatureAction(feature);
  std::string specify, accounting;
  bool ownerEmpty = false, billingEmpty = false;
  const bool ownerRead = ReadText(data_, "JobOwnerName_Popup", &ownerEmpty);
  const bool billingRead = ReadText(data_, "BillingID_Popup", &billingEmpty);
  if (Read(data_, "AccountSpecify", &specify)) {
    if (specify == "JobOwner") {
      const bool needed = Read(data_, "SelectAccountingID", &accounting) && accounting != "AccountID" &&
                          accounting != "None";
      // An owner text that cannot be read does not dim the button; only one known to be empty
      // does.
      if (needed && ownerRead && ownerEmpty) return kCstDimout;
    } else if (specify == "BillingID" && billingRead && billingEmpty) {
      // The owner text plays no part here: with owner "ann" and an empty billing ID, OK is still
      // dimmed.
      return kCstDimout;
    }
  } else if (IsFeatureCurrentOption(data_, "pfsst_DevicePF", "Selvor")) {
    // A readable owner text decides alone, and the billing ID is consulted only in its absence. An
    // empty owner dims OK even with billing ID "B7"; an unreadable owner with "B7" keeps the inner
    // state.
    if (ownerRead ? ownerEmpty : billingRead && billingEmpty) return kCstDimout;
  }
  return state;
}

}  // namespace Qvpf
