#include "watermark_buttons.h"

#include "constraint/message/numbered_more.h"
#include "msg_info.h"
#include "system_ui_info.h"
#include "velwin/dialog.h"
#include "watermark_menus.h"

namespace Qvpf {
namespace {

std::u16string CurrentWatermark(IDataMgr* data) {
  std::u16string name;
  if (FAILED(data->GetOptionW("wmName", &name))) name.clear();
  return name;
}

}  // namespace

CButton_NewWM::CButton_NewWM(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
    : CButton(context, data, dialog, std::move(name), std::move(page)), list_(CWaterMarkList::GetInstance(data)) {}

LRESULT CButton_NewWM::OnCommand(CMsgInfo* record) {
  if (!list_ || !PrepareNewWatermark(data_, list_, dialog_)) return 1;
  return CButton::OnCommand(record);
}

LRESULT CButton_EditWM::OnCommand(CMsgInfo* record) {
  data_->SetOption("IsNewWatermark", "False");
  return CButton::OnCommand(record);
}

CButton_DelWM::CButton_DelWM(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
    : CButton(context, data, dialog, std::move(name), std::move(page)), list_(CWaterMarkList::GetInstance(data)) {}

void CButton_DelWM::SetDisplayState(DisplayState state, HWND window) {
  // Only a user watermark can be deleted: neither a model's one nor "None"
  // (no name), whose deletion would fail without a word.
  if (state != kDisplayDisabled && state != kDisplayHidden && list_ && !list_->IsUserDefined(CurrentWatermark(data_)))
    state = kDisplayDisabled;
  CButton::SetDisplayState(state, window);
}

LRESULT CButton_DelWM::OnCommand(CMsgInfo* record) {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  bool failed = false;
  if (list_ && CCstMessage_36(data_, strings, dialog_, "wmName").Show() == IDOK) {
    failed = FAILED(list_->Delete(data_, CurrentWatermark(data_)));
    std::u16string module;
    UINT id = 0;
    if (data_->GetResource("LST_T014_Watermark", "Resource", &module, &id))
      if (HWND watermarks = GetDlgItem(dialog_, int(id))) SetFocus(watermarks);
  }
  if (record) record->PostRefreshRequest();
  return failed ? 0 : 1;
}

CButton_OpenSealvanSettings::CButton_OpenSealvanSettings(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                         std::string name, std::string page)
    : CButton(context, data, dialog, std::move(name), std::move(page)),
      tmb_(std::make_unique<CTmbHandler>(context ? context->Printer() : nullptr, data)) {}

void CButton_OpenSealvanSettings::SetDisplayState(DisplayState state, HWND window) {
  if (state != kDisplayHidden && !tmb_->IsInteractionEnabled()) state = kDisplayHidden;
  CButton::SetDisplayState(state, window);
}

LRESULT CButton_OpenSealvanSettings::OnCommand(CMsgInfo*) {
  // No model takes part in the exchange: the button stays hidden and a
  // stray command does nothing.
  return 1;
}

}  // namespace Qvpf
