#include "paper_size_combo.h"

#include "paper_menus.h"
#include "poster_controls.h"
#include "velwin/controls.h"
#include "velwin/utf.h"

namespace Qvpf {

std::u16string CDspInfo_PaperSize::GetOptionDisplayName(unsigned index) {
  const std::u16string shown = CDspInfo_Select::GetOptionDisplayName(index);
  if (GetOptionKeyword(index) != "SpecifySize") return shown;
  customText_ = FillCustomSizeText(data_, shown);
  return customText_;
}

LRESULT CommitCustomPaperSize(CCtrlBase* control, CMsgInfo* record) {
  CDspInfo* info = control->GetDspInfo();
  const LRESULT sel = SendDlgItemMessageW(control->GetDialogWindow(), control->GetItemId(), CB_GETCURSEL, 0, 0);
  if (!info || sel < 0) return 0;
  const unsigned index = info->ListIndexToOptionIndex(unsigned(sel));
  if (index >= info->GetOptionCount() || info->GetOptionKeyword(index) != "SpecifySize") return 0;
  CWhyCstInfo why;
  if (!control->GetDataMgr()->ExplainAndReset(0, 0, "PaperSize", "SpecifySize", &why) ||
      why.GetResultCode() > kCstSelectionChange)
    return 0;
  // The dialog writes the size; until it does the paper stays as it was.
  info->SetCurrentIndex(index);
  control->RunOptionAction(index);
  if (record) record->PostRefreshRequest();
  return 1;
}

CComboBox_PaperSize::CComboBox_PaperSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                         const std::string&)
    : CComboBox(context, data, dialog, std::move(name)) {}

bool CComboBox_PaperSize::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  info_ = std::make_unique<CDspInfo_PaperSize>(data_, nullptr);
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  AttachToolTip(tooltip);
  return true;
}

LRESULT CComboBox_PaperSize::CommitSelection(CMsgInfo* record) {
  if (const LRESULT handled = CommitCustomPaperSize(this, record)) return handled;
  return CComboBox::CommitSelection(record);
}

CComboBox_PaperSizeDQZ::CComboBox_PaperSizeDQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                               std::string name, const std::string&)
    : CComboBox(context, data, dialog, std::move(name)) {}

// The display info holds the handler: it dies before it.
CComboBox_PaperSizeDQZ::~CComboBox_PaperSizeDQZ() { info_.reset(); }

bool CComboBox_PaperSizeDQZ::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  if (!CComboBox::Initialize(tooltip)) return false;
  InstallPosterHandler(this, &handler_);
  return true;
}

LRESULT CComboBox_PaperSizeDQZ::CommitSelection(CMsgInfo* record) {
  if (const LRESULT handled = CommitCustomPaperSize(this, record)) return handled;
  return CComboBox::CommitSelection(record);
}

}  // namespace Qvpf
