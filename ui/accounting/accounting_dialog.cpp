/*
 * Holds back OK in the accounting dialog while an enabled job owner box is empty, and gives the
 * Defaults button a second way to reset. Both of the button's overrides ask OrdinaryDefaults, so
 * the state it shows and the action it takes follow one decision. Outside the ordinary case the
 * button keeps the state it was given and writes only the listed user features.
 */
#include "accounting_dialog.h"

#include "constraint/message/numbered.h"
#include "description/query/feature_queries.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "secure_print_boxes.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// The user key set: its choices back to their defaults, its texts emptied.
constexpr const char* kUserChoices[] = {"AccountPopup_User", "DisplayPreviousAccountSettings_User",
                                        "HideJobOwnerName_User", "HideAccountID_User", "SpecifyJobOwnerName_User"};
constexpr const char* kUserTexts[] = {"JobOwnerName_User", "JobOwnerNamePassword_User", "AccountID_User",
                                      "BillingID_User", "BillingIDPassword_User"};

void ResetFeatureToDefault(IDataMgr* data, const char* feature) {
  std::vector<std::string> values;
  // A feature without a readable default keeps its current option.
  if (FAILED(data->GetFeatureAttribute(feature, "DefaultOption", &values)) || values.empty()) return;
  std::string current;
  // Writes only when the current option differs or cannot be read, so a feature already at its
  // default gets no SetOption call.
  if (FAILED(data->GetOption(feature, &current)) || current != values.front()) data->SetOption(feature, values.front());
}

}  // namespace

LRESULT CDlgAccounting::OnOK(CMsgInfo* record) {
  HWND owner = LayoutItemWindow(data_, record->window, "EDT_D001_JobOwnerName", "Resource");
  if (owner && IsWindowEnabled(owner)) {
    WCHAR text[256] = {};
    GetWindowTextW(owner, text, 256);
    if (text[0] == 0) {
      std::u16string strings;
      data_->GetDefaultResourceDlls("String", &strings);
      CCstMessage_75(data_, strings, record->window).Show();
      SetFocus(owner);
      // Returning here skips the base OnOK; the focus is already back on the box to be filled in.
      return 0;
    }
  }
  return CDspDlg::OnOK(record);
}

bool CButton_DefaultAccounting::OrdinaryDefaults() {
  // A null context counts as no permission, which leaves the decision to the account mode alone.
  return (context_ && context_->Permission()) || !IsFeatureCurrentOption(data_, "AccountMode", "User");
}

DisplayState CButton_DefaultAccounting::AdjustStateForPermission(DisplayState state) {
  // In the user mode a user may reset the user key set without the right
  // to change the printer's settings.
  return OrdinaryDefaults() ? CButton::AdjustStateForPermission(state) : state;
}

int CButton_DefaultAccounting::RestoreDefault() {
  if (OrdinaryDefaults()) return CButton::RestoreDefault();
  for (const char* feature : kUserChoices) ResetFeatureToDefault(data_, feature);
  for (const char* feature : kUserTexts) data_->SetOptionW(feature, u"");
  return 1;
}

}  // namespace Qvpf
