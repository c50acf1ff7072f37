#include "wmtab_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "edit_watermark_dialog.h"
#include "watermark_dialog_controls.h"
#include "watermark_preview.h"
#include "watermark_tab.h"

namespace Qvpf {

void RegisterWatermarkTabClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterTab("CTabLayoutWatermark", &CDspCreator::MakeTab<CTabLayoutWatermark>);
    CCtrCreator::RegisterControl("EDT_T006_Watermark", &CCtrCreator::MakeControl<CEditBox_WatermarkSummary>);
    CCtrCreator::RegisterControl("BTN_T006_OpenBookletFinishing",
                                 &CCtrCreator::MakeControl<CButton_OpenBookletFinishing>);
    // The edit dialog and its controls.
    CDspCreator::RegisterDialog("CDlgEditWatermark", &CDspCreator::MakeTab<CDlgEditWatermark>);
    for (const char* name : {"EDT_D026_wmName", "EDT_D026_wmText"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBox_WmName>);
    CCtrCreator::RegisterControl("RBN_D026_wmPosition", &CCtrCreator::MakeControl<CRadioButtons_WmPosition>);
    CCtrCreator::RegisterControl("BTN_D026_wmOpenStampColor", &CCtrCreator::MakeControl<CButton_OpenStampColor>);
    CCtrCreator::RegisterControl("BTN_D026_wmOpenStampFont", &CCtrCreator::MakeControl<CButton_OpenStampFont>);
    CCtrCreator::RegisterControl("BTN_D026_wmOpenSelectBitmap",
                                 &CCtrCreator::MakeControl<CButton_OpenSelectBitmap>);
    for (const char* name : {"BMP_D026_wmPreviewBitmap", "BMP_T014_wmPreviewBitmap"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CBitmapCtrl_WatermarkPreview>);
    CCtrCreator::RegisterControl("BTN_D026_Defaults", &CCtrCreator::MakeControl<CButton_DefaultWatermark>);
  });
}

}  // namespace Qvpf
