/*
 * Saves, deletes and starts custom forms, keeping the forms database and the dialog's options in
 * step. Save gathers a form from the options, then adds it or, after checks and a confirmation,
 * overwrites the one with the same name and store. Delete removes the selected form and resets the
 * options for a new one, while ticking Add clears the selection and sets the default name. The
 * controls work on the database obtained from FormsOf and post a refresh so that the others show
 * the new state.
 */
#include "form_store_controls.h"

#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"
#include "custom_form_dialog.h"
#include "description/forms/form.h"
#include "description/globals/module_globals.h"
#include "form_state.h"
#include "margins.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "tool_tip.h"
#include "velwin/commctrl.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// Dialog item ids. The width, length and name boxes receive the focus after a refusal; the list is
// the one whose selection Add clears.
constexpr int kWidthItem = 20464;
constexpr int kLengthItem = 20466;
constexpr int kListItem = 20484;
constexpr int kNameItem = 20491;

// The pattern of the delete button and both check boxes: the control's
// display info with its own handler.
template <class Handler>
bool InitializeWithHandler(CCtrlBase* control, IDataMgr* data, CForm* forms, std::unique_ptr<Handler>* handler,
                           CToolTip* tooltip) {
  // Existing display info means the control is already set up. Building a new handler here would
  // destroy the one whose raw pointer that info was given.
  if (control->HasDspInfo()) return true;
  *handler = std::make_unique<Handler>(data->GetCstHandler(), data, forms);
  std::string feature;
  if (!data->GetFeature(control->GetName(), &feature)) feature.clear();
  control->SetDspInfo(CreateDspInfo(data, feature, handler->get()));
  if (tooltip && control->GetWindow()) tooltip->AddTool(control->GetWindow());
  if (!control->IsFeatureAvailable()) {
    control->SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

void FocusItem(HWND dialog, int id) {
  if (HWND item = GetDlgItem(dialog, id)) SetFocus(item);
}

}  // namespace

// Margins that add up to exactly the form's size are refused, since nothing printable would
// remain: 100 + 100 on a width of 200 gives the width box. When both directions fail, the width is
// reported.
int MarginsRefusalItem(const RECT& m, int width, int length) {
  if (m.left + m.right < width && m.top + m.bottom < length) return 0;
  return m.left + m.right >= width ? kWidthItem : kLengthItem;
}

std::u16string PaperNameWithoutSize(const std::u16string& name) {
  // The last parenthesis is taken, so earlier ones stay in the name. In "A4 (210 x 297 mm)" it is
  // at index 3, and the cut at 2 also drops the space before it. A name that begins with its only
  // parenthesis becomes empty.
  const size_t open = name.rfind(u'(');
  // A name without a size compares whole.
  if (open == std::u16string::npos) return name;
  return name.substr(0, open == 0 ? 0 : open - 1);
}

CButton_SaveCustomForm::CButton_SaveCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                               const std::string& name, const std::string& page)
    : CButton(context, data, dialog, name, page), forms_(FormsOf(data)) {}

LRESULT CButton_SaveCustomForm::OnCommand(CMsgInfo* record) {
  if (!forms_) return 0;
  // The check may swap the two sizes, so the boxes need a refresh even though nothing was saved.
  if (!EnsureWidthNotAboveLength(data_, dialog_)) {
    if (record) record->PostRefreshRequest();
    return 0;
  }
  FormEntry form;
  int width = 0, length = 0;
  data_->GetOptionW("CustomFormName", &form.name);
  data_->GetOptionInt("CustomFormWidth", &width);
  data_->GetOptionInt("CustomFormLength", &length);
  // Tenths of a millimetre become the database's thousandths: 2100 is stored as 210000.
  form.width = width * 100;
  form.length = length * 100;
  form.area = FormArea{0, form.length, form.width, 0};
  form.kind = IsFeatureCurrentOption(data_, "ShareCustomForm", "On") ? kFormCommon : kFormLocal;
  const bool adding = IsFeatureCurrentOption(data_, "AddCustomForm", "On");
  DWORD flags = 0;
  bool done;
  // A form counts as existing only with both the same name and the same store, so a shared form
  // and a user's own one may carry the same name.
  if (forms_->GetFormFlags(form.name, form.kind, &flags)) {
    form.flags = flags;
    done = Overwrite(form);
  } else {
    done = forms_->AddForm(form);
  }
  if (done) {
    FormEntry saved;
    // The form built here has no keyword, so it is looked up again to select it in the list. If
    // the lookup fails, the selection becomes "None".
    if (!forms_->FindFormByName(form.name, form.kind, &saved)) saved.keyword.clear();
    std::vector<std::string> papers;
    data_->EnumOptions("PaperSize", &papers, 0);
    if (adding) data_->SetOption("AddCustomForm", "Off");
    data_->SetOption("CustomFormListView", saved.keyword.empty() ? std::string("None") : saved.keyword);
    data_->SetOption("SaveCustomForm", "Disable");
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

// The order matters: the access level is checked before the user is asked to confirm, and the
// margins are tested only after a yes. Each refusal returns before UpdateForm is called.
bool CButton_SaveCustomForm::Overwrite(const FormEntry& form) {
  if (!forms_->CanChangeForm(form, forms_->GetDbAccessLevel())) {
    CCstMessage_98(data_, FormStringModules(data_), dialog_).ShowWith(form.name);
    FocusItem(dialog_, kNameItem);
    return false;
  }
  if (CCstMessage_97(data_, FormStringModules(data_), dialog_).ShowWith(4075, 4076, form.name) != IDYES) return false;
  if (MarginsRefuse(form)) return false;
  // The saved form keeps its keyword and place; only the size changes.
  FormEntry saved;
  if (!forms_->FindFormByName(form.name, form.kind, &saved)) return false;
  saved.width = form.width;
  saved.length = form.length;
  saved.area = form.area;
  return forms_->UpdateForm(saved);
}

bool CButton_SaveCustomForm::MarginsRefuse(const FormEntry& form) {
  // Margins are not tested for PS or for a sheet that OnDeviceSheet recognises.
  if (IsFeatureCurrentOption(data_, "PDLKind", "PS") || OnDeviceSheet(context_)) return false;
  CMargins margins(data_);
  // This entry's margins apply when no listed paper matches the form's name. Otherwise the first
  // match wins, compared without the size that display names carry at their end.
  int entry = CMargins::kOtherPaper;
  for (int n = 1; n < CMargins::kOtherPaper; ++n) {
    const std::string paper = margins.GetPaperSize(n);
    if (paper.empty() || paper == "NotDefined") continue;
    std::u16string name;
    if (data_->GetOptionDisplayName("PaperSize", paper, &name) && PaperNameWithoutSize(name) == form.name) {
      entry = n;
      break;
    }
  }
  RECT m{};
  margins.GetMargins(entry, &m);
  const int item = MarginsRefusalItem(m, int(DWORD(form.width) / 100), int(DWORD(form.length) / 100));
  if (item == 0) return false;
  CCstMessage_51(data_, FormStringModules(data_), dialog_).Show();
  FocusItem(dialog_, item);
  return true;
}

CButton_DeleteCustomForm::CButton_DeleteCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                   const std::string& name, const std::string& page)
    : CButton(context, data, dialog, name, page), forms_(FormsOf(data)) {}

// The display info refers to handler_, and derived members are destroyed before those of the base
// class. Resetting the info first keeps it from outliving the handler.
CButton_DeleteCustomForm::~CButton_DeleteCustomForm() { info_.reset(); }

bool CButton_DeleteCustomForm::Initialize(CToolTip* tooltip) {
  return InitializeWithHandler(this, data_, forms_, &handler_, tooltip);
}

LRESULT CButton_DeleteCustomForm::OnCommand(CMsgInfo* record) {
  std::string selected;
  if (!forms_ || FAILED(data_->GetOption("CustomFormListView", &selected)) || selected == "None") return 0;
  FormEntry form;
  if (!forms_->FindFormByKey(selected, &form)) return 1;
  if (CCstMessage_97(data_, FormStringModules(data_), dialog_).ShowWith(4083, 4084, form.name) != IDYES) return 1;
  CCstMessageCreator creator(data_, FormStringModules(data_), dialog_);
  // The feature is applied while the form still exists, then the form is deleted, and only then
  // are the options reset so that they no longer name it.
  data_->ApplyOptionWith(GetFeatureName(), "", handler_.get(), &creator);
  forms_->DeleteForm(form);
  ResetCustomFormStateForNewForm(data_);
  std::vector<FormEntry> left;
  // With no form left, the focus moves from this button to the next tab stop. If the forms cannot
  // be read, the focus stays.
  if (forms_->GetForms(&left, 3, false) && left.empty())
    if (HWND next = GetNextDlgTabItem(dialog_, window_, FALSE)) SetFocus(next);
  if (record) record->PostRefreshRequest();
  return 1;
}

CCheckBox_AddCustomForm::CCheckBox_AddCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                 const std::string& name, const std::string&)
    : CCheckBox(context, data, dialog, name), forms_(FormsOf(data)) {}

CCheckBox_AddCustomForm::~CCheckBox_AddCustomForm() { info_.reset(); }

bool CCheckBox_AddCustomForm::Initialize(CToolTip* tooltip) {
  return InitializeWithHandler(this, data_, forms_, &handler_, tooltip);
}

LRESULT CCheckBox_AddCustomForm::OnCommand(CMsgInfo* record) {
  if (info_) {
    CCstMessageCreator_AddCustomForm creator(data_, FormStringModules(data_), dialog_);
    const bool checked = IsDlgButtonChecked(dialog_, itemId_) == BST_CHECKED;
    info_->SelectByListIndex(&creator, FindCheckStateOption(checked));
  }
  // The stored option decides, not the tick, so the new-form state starts only if the selection
  // above really took effect.
  if (IsFeatureCurrentOption(data_, "AddCustomForm", "On")) {
    data_->SetOptionW("CustomFormName", NewFormName(data_));
    data_->SetOption("CustomFormListView", "None");
    if (HWND list = GetDlgItem(dialog_, kListItem)) {
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED;
      // An index of -1 addresses every item of the list view. The zeroed state with the
      // LVIS_SELECTED mask clears the selection and leaves other item states alone.
      SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
    }
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

CCheckBox_ShareCustomForm::CCheckBox_ShareCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                     const std::string& name, const std::string&)
    : CCheckBox(context, data, dialog, name), forms_(FormsOf(data)) {}

CCheckBox_ShareCustomForm::~CCheckBox_ShareCustomForm() { info_.reset(); }

bool CCheckBox_ShareCustomForm::Initialize(CToolTip* tooltip) {
  return InitializeWithHandler(this, data_, forms_, &handler_, tooltip);
}

// Each refresh sets the remembered choice to "On", the value ResetCustomFormStateForNewForm reads
// on the platform that uses it. The call goes directly to CCtrlBase, past any refresh of
// CCheckBox.
LRESULT CCheckBox_ShareCustomForm::Refresh(CMsgInfo* record) {
  g_CustomFormShareChoice = "On";
  return CCtrlBase::Refresh(record);
}

}  // namespace Qvpf
