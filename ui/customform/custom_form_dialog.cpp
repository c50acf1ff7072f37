/*
 * Opening fills the data manager's custom form options, from the saved form that matches the
 * current PaperSize or else with new-form defaults, before the base class handles the message.
 * From then on the controls and the OK handler share their state through those options and not
 * through members. OK reads CustomFormListView to choose between applying a saved form and
 * applying a typed size. On the device settings the OK button hides and the cancel button changes
 * its caption, both by asking OnDeviceSheet.
 */
#include "custom_form_dialog.h"

#include <algorithm>

#include "constraint/message/numbered_more.h"
#include "description/forms/form.h"
#include "form_state.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "poster_checker.h"
#include "system_ui_info.h"
#include "tool_tip.h"
#include "velwin/dialog.h"

namespace Qvpf {

bool OnDeviceSheet(CSystemUIInfo* context) {
  return context && context->UiKind() == CSystemUIInfo::kDeviceProperties;
}

CDlgCustomForm::CDlgCustomForm(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
    : CDspDlg(context, data, std::move(name), permission), forms_(FormsOf(data)) {}

LRESULT CDlgCustomForm::OnInitDialog(CMsgInfo* record) {
  std::string paper;
  if (FAILED(data_->GetOption("PaperSize", &paper))) paper.clear();
  FormEntry form;
  if (forms_ && !paper.empty() && forms_->FindFormByKey(paper, &form))
    SetCustomFormStateFromForm(data_, form);
  else
    InitNewFormState();
  return CDspDlg::OnInitDialog(record);
}

void CDlgCustomForm::InitNewFormState() {
  data_->SetOptionW("CustomFormName", NewFormName(data_));
  // Tenths of a millimetre, so 210 x 297 mm, kept unless the job already uses a size of its own.
  // In that case a failed read gives 0 and not this default.
  int width = 2100, length = 2970;
  if (IsFeatureCurrentOption(data_, "PaperSize", "SpecifySize")) {
    if (FAILED(data_->GetOptionInt("CustomPageWidth", &width))) width = 0;
    if (FAILED(data_->GetOptionInt("CustomPageLength", &length))) length = 0;
  }
  data_->SetOptionInt("CustomFormWidth", width);
  data_->SetOptionInt("CustomFormLength", length);
  data_->SetOption("ShareCustomForm", "On");
  data_->SetOption("CustomFormListView", "None");
  data_->SetOptionW("CustomFormSizeInfo", u"");
  // Adding starts out as On only away from the device settings, with a forms database and room for
  // another shared form: 1 of 2 gives On, 2 of 2 leaves Off.
  std::string add = "Off";
  if (!OnDeviceSheet(context_) && forms_) {
    if (forms_->GetCommonFormCount() < forms_->GetMaxCommonForms(data_)) add = "On";
    if (forms_->GetDbAccessLevel() == CForm::kAccessReadOnly) data_->SetOption("ShareCustomForm", "Off");
  }
  data_->SetOption("AddCustomForm", add);
}

LRESULT CDlgCustomForm::OnOK(CMsgInfo* record) {
  if (!ValidateAll()) return 0;
  if (!EnsureWidthNotAboveLength(data_, window_)) {
    record->PostRefreshRequest();
    return 0;
  }
  std::string selected;
  if (FAILED(data_->GetOption("CustomFormListView", &selected))) return 0;
  ICstHandler* rules = data_->GetCstHandler();
  if (selected != "None") {
    std::vector<std::string> papers;
    // The paper is applied only when the selected keyword is among PaperSize's own options.
    // Otherwise the paper stays, and the steps below still run.
    if (SUCCEEDED(data_->EnumOptions("PaperSize", &papers, 28)) &&
        std::find(papers.begin(), papers.end(), selected) != papers.end())
      data_->ApplyOptionFor("PaperSize", selected, rules, window_);
    // Applied with the rules handler and then set back without it, so the option is True only
    // while this one call runs.
    data_->ApplyOptionFor("IsCustomDlgReadyToClose", "True", rules, window_);
    data_->SetOption("IsCustomDlgReadyToClose", "False");
    std::string output;
    if (SUCCEEDED(data_->GetOption("OutputPaperSize", &output)))
      data_->ApplyOptionFor("OutputPaperSize", output, rules, window_);
  } else {
    CCstMessage_102 ask(data_, FormStringModules(data_), window_);
    // Any answer but OK leaves the dialog open with nothing applied.
    if (ask.ShowWith(4085, 4086) != IDOK) return 0;
    int width = 0, length = 0;
    if (SUCCEEDED(data_->GetOptionInt("CustomFormWidth", &width)) &&
        SUCCEEDED(data_->GetOptionInt("CustomFormLength", &length))) {
      // Both lengths go in before PaperSize becomes SpecifySize, so rules that run on the paper
      // change find the new size and not the former one.
      data_->ApplyOptionIntFor("CustomPageWidth", width, rules, window_);
      data_->ApplyOptionIntFor("CustomPageLength", length, rules, window_);
      data_->ApplyOptionFor("PaperSize", "SpecifySize", rules, window_);
    }
  }
  CCstPosterChecker poster(data_, nullptr);
  poster.Setup("PaperSize", "SpecifySize");
  poster.CheckAndNotify("PaperSize", "SpecifySize");
  return EndDialog(record->window, IDOK);
}

bool CButton_CustomFormOK::Initialize(CToolTip* tooltip) {
  const bool made = CButton::Initialize(tooltip);
  if (!OnDeviceSheet(context_)) return made;
  SetDisplayState(kDisplayHidden, nullptr);
  // False on the device settings even when the base class made the button, unlike the cancel
  // button, which returns the base result in both cases.
  return false;
}

bool CButton_CustomFormCancel::Initialize(CToolTip* tooltip) {
  const bool made = CButton::Initialize(tooltip);
  if (OnDeviceSheet(context_)) {
    caption_ = FormString(data_, 4008);
    if (tooltip && window_) tooltip->AddToolWithText(window_, caption_.c_str());
  }
  return made;
}

std::u16string CButton_CustomFormCancel::BuildTitleText() {
  if (!OnDeviceSheet(context_)) return CButton::BuildTitleText();
  // Loads the caption if it is asked for before Initialize has done so.
  if (caption_.empty()) caption_ = FormString(data_, 4008);
  return caption_;
}

LRESULT CStaticText_FormSizeInfo::Refresh(CMsgInfo*) {
  std::u16string text;
  // A failed read blanks the control, so the size of an earlier form does not stay on show.
  if (FAILED(data_->GetOptionW("CustomFormSizeInfo", &text))) text.clear();
  GetChangeFlags();
  RefreshDisplayState();
  if (window_) SetWindowTextW(window_, text.c_str());
  return 1;
}

}  // namespace Qvpf
