#include "formtab_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "watermark_buttons.h"
#include "watermark_form_tab.h"
#include "watermark_list_box.h"

namespace Qvpf {
namespace {

std::unique_ptr<CCtrlBase> MakeWatermarkList(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                             const std::string& name, const std::string&) {
  return std::make_unique<CListBox_WaterMark>(context, data, dialog, name);
}

}  // namespace

void RegisterWatermarkFormTabClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterTab("CTabWatermarkForm", &CDspCreator::MakeTab<CTabWatermarkForm>);
    CCtrCreator::RegisterControl("BTN_T014_NewWatermark", &CCtrCreator::MakeControl<CButton_NewWM>);
    CCtrCreator::RegisterControl("BTN_T014_EditWatermark", &CCtrCreator::MakeControl<CButton_EditWM>);
    CCtrCreator::RegisterControl("BTN_T014_DeleteWatermark", &CCtrCreator::MakeControl<CButton_DelWM>);
    CCtrCreator::RegisterControl("BTN_T014_Defaults", &CCtrCreator::MakeControl<CButton_DefaultT014>);
    CCtrCreator::RegisterControl("LST_T014_Watermark", &MakeWatermarkList);
    CCtrCreator::RegisterControl("BTN_T014_OpenSealvanSettings",
                                 &CCtrCreator::MakeControl<CButton_OpenSealvanSettings>);
  });
}

}  // namespace Qvpf
