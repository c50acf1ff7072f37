#include "watermark_list_box.h"

#include "constraint/message/message.h"
#include "constraint/message/numbered.h"
#include "msg_info.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "watermark_menus.h"

namespace Qvpf {

bool CListBox_WaterMark::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  // Bound to the item's feature at the first refresh, as every control is.
  SetDspInfo(std::make_unique<CDspInfo_WaterMarkList>(data_, nullptr));
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

unsigned CListBox_WaterMark::GetChangeFlags() {
  unsigned flags = CListBox::GetChangeFlags();
  // A watermark made, renamed or deleted changes the rows.
  if (auto* list = dynamic_cast<CDspInfo_WaterMarkList*>(info_.get()); list && list->IsListChanged())
    flags |= kChangeOptionStates;
  return flags;
}

LRESULT CListBox_WaterMark::OnCommand(CMsgInfo* record) {
  if (record && record->message == WM_COMMAND && HIWORD(record->wParam) == LBN_DBLCLK) return PressEditButton();
  const LRESULT result = CListBox::OnCommand(record);
  InitWatermarkPreviewSettings(data_);
  return result;
}

bool CListBox_WaterMark::PressEditButton() {
  std::u16string module;
  UINT id = 0;
  if (!data_->GetResource("BTN_T014_EditWatermark", "Resource", &module, &id)) return false;
  HWND edit = GetDlgItem(dialog_, int(id));
  if (!edit || !IsWindowEnabled(edit)) return false;
  PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(edit));
  return true;
}

void CListBox_WaterMark::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (info_ && CheckEmphasisConflict()) indexChanged = info_->UpdateCurrentIndex();
  CListBox::ApplyChangeFlags(flags, indexChanged);
}

bool CListBox_WaterMark::CheckEmphasisConflict() {
  std::u16string none;
  if (!data_->GetOptionDisplayName("Watermark", "None", &none)) none.clear();
  if (info_->GetOptionCount() == 0 || info_->GetOptionDisplayName(info_->GetCurrentIndex()) == none) return false;
  std::string emphasis;
  if (FAILED(data_->GetOption("Salientprint", &emphasis)) || emphasis == "None") return false;
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_08_WithCheck question(data_, strings, dialog_, kStyleYesNo);
  const MessagePairs causes = {{"wmName", "dummy"}, {"Salientprint", emphasis}};
  const MessagePairs solution = {{"Salientprint", "None"}};
  if (question.ShowWith("wmName", "dummy", causes, solution)) {
    data_->SetOption("Salientprint", "None");
    return false;
  }
  data_->SetOptionW("wmName", std::u16string());
  PostMessageW(dialog_, UIM_REFRESH, 0, 0);
  return true;
}

}  // namespace Qvpf
