// Opening, OK and Cancel of the add dialogs of covers, inserts and
// exception pages.
#include "sp_add_dialogs.h"

#include "constraint/message/numbered_more.h"
#include "constraint/rule/cst_info.h"
#include "model/datamgr/data_mgr.h"
#include "sp_constraint_rules.h"
#include "sp_default_command.h"
#include "sp_list_model.h"
#include "system_ui_info.h"
#include "specialpages/summary_entry.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

CSP_ListViewDisplayInfo* Model(IDataMgr* data) { return CSP_ListViewDisplayInfo::GetInstance(data, 0); }

UINT EditTitleOf(SPDialog kind) {
  switch (kind) {
    case SPDialog::kCovers: return 54103;
    case SPDialog::kInserts: return 54122;
    default: return 54144;
  }
}

}  // namespace

CDlgAddSpecialPages::CDlgAddSpecialPages(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission,
                                         SPDialog kind)
    : CDspDlg(context, data, std::move(name), permission), kind_(kind) {}

void CDlgAddSpecialPages::ChangeSetting(const std::string& feature, const std::string& option) {
  CFinalSolutionsInfo solutions;
  if (!data_->ChangeOptionWithLockRules(0, 0, feature, option, &solutions)) return;
  bool self = false;
  for (const auto& record : solutions.GetSolutions()) {
    data_->SetOption(record->feature, record->option);
    self = self || record->feature == feature;
  }
  // The handler hands back what the change requires; the change itself
  // when nothing else is.
  if (!self) data_->SetOption(feature, option);
}

void CDlgAddSpecialPages::ChangeSettingNumber(const std::string& feature, int value) {
  ChangeSetting(feature, std::to_string(value));
}

bool CDlgAddSpecialPages::IsEditMode() { return Model(data_)->GetOpenMode() == kSPOpenEdit; }

bool CDlgAddSpecialPages::ShouldLoadFromElements() { return Qvpf::ShouldLoadFromElements(*Model(data_), kind_); }

void CDlgAddSpecialPages::LoadFromElements() { Qvpf::LoadFromElements(data_, *Model(data_), kind_); }

void CDlgAddSpecialPages::SetTitleFromString(UINT id) {
  std::u16string text;
  if (data_->GetDescriptionResourceString(id, &text)) title_ = text;
}

LRESULT CDlgAddSpecialPages::OnInitDialog(CMsgInfo* record) {
  const int origin = context_ ? context_->UiKind() : CSystemUIInfo::kDocumentProperties;
  OpenAddDialog(data_, Model(data_), kind_, [&] { CUICmd_Default_SP(data_, origin, layoutName_).Execute(); });
  if (IsEditMode()) SetTitleFromString(EditTitleOf(kind_));
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgAddSpecialPages::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  std::string limitFeature;
  const int result = ConfirmAddDialog(data_, Model(data_), kind_, &limitFeature);
  if (result == kSPDone) {
    if (parent_) PostMessageW(parent_, UIM_REFRESH, 0, 0);
    return EndDialog(record->window, IDOK);
  }
  if (!limitFeature.empty()) {
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    CCstMessage_90(data_, strings, window_, limitFeature).ShowWith(4049, 4050);
  }
  return 0;
}

LRESULT CDlgAddSpecialPages::OnCancel(CMsgInfo* record) {
  CancelAddDialog(data_, kind_);
  return CDspDlg::OnCancel(record);
}

LRESULT CDlgAddCovers::OnInitDialog(CMsgInfo* record) {
  openedSummary_.assign(kSpecialPagesSummarySize, 0);
  DWORD size = DWORD(openedSummary_.size());
  if (data_->GetBinaryValue(kSpecialPagesSummaryFeature, openedSummary_.data(), &size) != S_OK) size = 0;
  openedSummary_.resize(size);
  storedByOk_ = false;
  const int origin = context_ ? context_->UiKind() : CSystemUIInfo::kDocumentProperties;
  OpenAddDialog(data_, Model(data_), kind_, [&] { CUICmd_Default_SP(data_, origin, layoutName_).Execute(); });
  if (IsEditMode()) SetTitleFromString(EditTitleOf(kind_));
  if (parent_) PostMessageW(parent_, UIM_REFRESH, 0, 0);
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgAddCovers::OnOK(CMsgInfo* record) {
  if (ConfirmAddDialog(data_, Model(data_), kind_, nullptr) == kSPDone) storedByOk_ = true;
  if (parent_) PostMessageW(parent_, UIM_REFRESH, 0, 0);
  return CDspDlg::OnOK(record);
}

LRESULT CDlgAddCovers::OnCancel(CMsgInfo* record) {
  if (storedByOk_) {
    // The refused OK's list is not kept: the stored list and the model go
    // back to what the tab showed.
    data_->SetBinaryValue(kSpecialPagesSummaryFeature, openedSummary_.data(), DWORD(openedSummary_.size()));
    Model(data_)->ReadSummary(data_);
    storedByOk_ = false;
  }
  return CDlgAddSpecialPages::OnCancel(record);
}

LRESULT CDlgSepcialPage::OnInitDialog(CMsgInfo* record) {
  Model(data_)->ReadSummary(data_);
  return CDspDlg::OnInitDialog(record);
}

// The rules run before the controls are checked, so they have run even
// when the dialog stays open.
LRESULT CDlgSepcialPage::OnOK(CMsgInfo* record) {
  CSPConstraintRules(data_).Run();
  return CDspDlg::OnOK(record);
}

}  // namespace Qvpf
