/*
 * Turns form counts, limits, the share setting and the access level into verdicts on the dialog's
 * add, share and delete settings. CountForms takes a new snapshot on each call, DecideAddForm and
 * AddChangeSwitchesShareOff judge it without changing anything, and the handlers merge the verdict
 * into what CCstHandler_Override answered. Result codes are merged with std::max, so a stricter
 * inner code stays. The add and share handlers also share one piece of global state,
 * g_CustomFormShareChoice.
 */
#include "form_store_rules.h"

#include <algorithm>

#include "constraint/rule/cst_info.h"
#include "description/forms/form.h"
#include "description/globals/module_globals.h"
#include "form_state.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// The rows are tried in order and the first match wins, so read-only access counts only when no
// limit row matched. With common 5 of 5 and local 2 of 3, row 1 holds: sharing on is a conflict to
// resolve, sharing off leaves action at 0. With local 3 of 3 as well, row 2 or row 3 refuses,
// depending on shareOn.
AddFormDecision DecideAddForm(const AddFormCounts& c, bool selvor) {
  AddFormDecision d;
  if (c.common >= c.maxCommon && c.local < c.maxLocal) {
    d.row = 1;
    d.forgetShare = selvor;
    if (c.shareOn) {
      d.action = kCstSelection;
      d.shareOff = true;
      d.message = "WARNING_99";
    }
  } else if (c.common >= c.maxCommon && c.shareOn) {
    d.row = 2;
    d.action = kCstNotAllow;
    d.message = "WARNING_100";
  } else if (c.local >= c.maxLocal && !c.shareOn) {
    d.row = 3;
    d.action = kCstNotAllow;
    d.message = "WARNING_100";
  } else if (c.access == CForm::kAccessReadOnly) {
    d.row = 4;
    d.action = kCstSilentChange;
    d.shareOff = true;
  }
  return d;
}

bool AddChangeSwitchesShareOff(const AddFormCounts& c) {
  return (c.common >= c.maxCommon && c.local <= c.maxLocal && c.shareOn) || c.access == CForm::kAccessReadOnly;
}

AddFormCounts CountForms(IDataMgr* data, CForm* forms) {
  AddFormCounts c;
  // Without a forms object the counts and limits all stay 0, and since 0 >= 0 holds, DecideAddForm
  // then refuses in row 2 or 3.
  if (forms) {
    c.common = forms->GetCommonFormCount();
    c.local = forms->GetLocalFormCount();
    c.maxCommon = forms->GetMaxCommonForms(data);
    c.maxLocal = forms->GetMaxLocalForms(data);
    c.access = forms->GetDbAccessLevel();
  }
  c.shareOn = IsFeatureCurrentOption(data, "ShareCustomForm", "On");
  return c;
}

bool CCstHandler_AddCustomForm::Explain(int r1, int r2, const std::string& feature, const std::string& option,
                                        CWhyCstInfo* why, bool reset) {
  if (!CCstHandler_Override::Explain(r1, r2, feature, option, why, reset)) return false;
  // Turning adding off needs no room.
  if (IsFeatureCurrentOption(data_, "AddCustomForm", "On") || !why) return true;
  const AddFormDecision d = DecideAddForm(CountForms(data_, forms_), IsSelvorPlatform(data_));
  // Row 1 can ask for this with action 0, so it must come before the early return.
  if (d.forgetShare) g_CustomFormShareChoice = "Off";
  if (d.action == 0) return true;
  why->SetResultCode(std::max(why->GetResultCode(), d.action));
  if (d.shareOff) why->AddCause("ShareCustomForm", "Off", d.action);
  if (!d.message.empty()) why->SetMessageName(d.message);
  return true;
}

bool CCstHandler_AddCustomForm::ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                                             CFinalSolutionsInfo* final) {
  if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
  // The share setting is only recorded in final here, not written to the data manager, and only
  // once the inner change has succeeded.
  if (final && AddChangeSwitchesShareOff(CountForms(data_, forms_))) final->SetSolution("ShareCustomForm", "Off");
  return true;
}

int CCstHandler_ShareCustomForm::GetFeatureAction(const std::string& feature) {
  // Reading the state has a side effect: it puts back the choice that Explain may have set to
  // "Off".
  if (IsSelvorPlatform(data_)) g_CustomFormShareChoice = "On";
  int code = CCstHandler_Override::GetFeatureAction(feature);
  const AddFormCounts c = CountForms(data_, forms_);
  if (c.access == CForm::kAccessReadOnly) code = std::max(code, int(kCstDimout));
  if (c.common >= c.maxCommon && c.local < c.maxLocal && IsFeatureCurrentOption(data_, "AddCustomForm", "On"))
    code = std::max(code, int(kCstDimout));
  return code;
}

bool DeleteRefused(unsigned access, unsigned kind, unsigned flags) {
  return (access == CForm::kAccessReadOnly && kind == kFormCommon) ||
         (access == CForm::kAccessAddDelete && flags == FORM_PRINTER);
}

int CCstHandler_DeleteCustomForm::GetFeatureAction(const std::string& feature) {
  int code = CCstHandler_Override::GetFeatureAction(feature);
  FormEntry form;
  // FindSelectedForm fills in form, so it has to succeed before kind and flags are read; the &&
  // chain keeps that order.
  if (forms_ && FindSelectedForm(data_, forms_, &form) && DeleteRefused(forms_->GetDbAccessLevel(), form.kind, form.flags))
    code = std::max(code, int(kCstDimout));
  return code;
}

}  // namespace Qvpf
