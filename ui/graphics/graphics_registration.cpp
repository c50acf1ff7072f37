#include "graphics_registration.h"

#include <mutex>

#include "colour_controls.h"
#include "ctr_creator.h"
#include "graphics_tab_controls.h"
#include "image_type_preview.h"
#include "profile_page.h"
#include "dsp_creator.h"

namespace Qvpf {

void RegisterGraphicsClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("EDT_T005_ImageShiftSummary",
                                 &CCtrCreator::MakeControl<CEditBox_ImageShiftSummary>);
    CCtrCreator::RegisterControl("SLD_T005_AppZoomValue", &CCtrCreator::MakeControl<CSliderCtrl_AppZoomValue>);
    CCtrCreator::RegisterControl("EDT_T005_AppZoomValue", &CCtrCreator::MakeControl<CEditBox_AppZoomValue>);
    CCtrCreator::RegisterControl("CHK_T005_TonerSave", &CCtrCreator::MakeControl<CCheckBox_TonerSave>);
    CCtrCreator::RegisterControl("CMB_T005_TonerSave", &CCtrCreator::MakeControl<CComboBox_TonerSave>);
    for (const char* name : {"LST_T009_RGBColorCorrection", "LST_T009_CMYKColorCorrection"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CListBox_GraphicsMode>);
    for (const char* name : {"CMB_D022_RGBColorCorrection", "CMB_D022_CMYKColorCorrection"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_RGBColorCorrection>);
    for (const char* name : {"BMP_T009_ImageTypePreview", "BMP_T011_ImageTypePreview"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CBitmapCtrl_ImageTypePreview>);
    CCtrCreator::RegisterControl("BTN_T006_Defaults", &CCtrCreator::MakeControl<CButton_DefaultLayoutWatermark>);
    CCtrCreator::RegisterControl("BTN_T011_Defaults", &CCtrCreator::MakeControl<CButton_DefaultColor>);
    CCtrCreator::RegisterControl("BTN_C002_Defaults", &CCtrCreator::MakeControl<CButton_DefaultProFile>);
    for (const char* name : {"BTN_C002_Pro_BrowseMonitor", "BTN_C002_InputImage"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_BrowseProFile>);
    for (const char* name : {"CMB_C002_PRO_MONITOR", "CMB_C002_PRO_INPUTIMAGE"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CComboBox_ProFile>);
    CCtrCreator::RegisterControl("RBN_C002_ProFileSettings", &CCtrCreator::MakeControl<CRadioButtons_ProFileSettings>);
    CDspCreator::RegisterPage("CDlgProFileSettings", &CDspCreator::MakePage<CDlgProFileSettings>);
  });
}

}  // namespace Qvpf
