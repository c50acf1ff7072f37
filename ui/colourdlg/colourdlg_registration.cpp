/*
 * Ties the layout names of the colour and image dialogs' items to the factory functions that build
 * their controls. Many names share one class: a control is handed its own name when it is made, so
 * the ten density, brightness, lightness, contrast and saturation boxes need no classes of their
 * own. A new item of a known kind needs just its name in the matching list.
 */
#include "colourdlg_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "density_indicator.h"
#include "font_size_box.h"
#include "image_settings_preview.h"

namespace Qvpf {

void RegisterColourDialogClasses() {
  // Later calls register nothing again, and a call that arrives during the first waits until the
  // names are in place.
  static std::once_flag once;
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("BMP_D023_INDICATOR", &CCtrCreator::MakeControl<CBitmapCtrl_Indicator>);
    for (const char* name : {"SPN_D023_LowDensity", "SPN_D023_MiddleDensity", "SPN_D023_HighDensity",
                             "SPN_T005_Brightness", "SPN_D049_Lightness", "SPN_D049_Contrast", "SPN_D049_Saturation",
                             "SPN_T017_Lightness", "SPN_T017_Contrast", "SPN_T017_Saturation"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CSpinEditBox_Density>);
    for (const char* name : {"BMP_D049_ImageSettingsPreview", "BMP_T017_ImageSettingsPreview"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CBitmapCtrl_ImageSettingsPreview>);
    for (const char* name : {"BMP_D049_Lightness", "BMP_D049_Contrast", "BMP_D049_Saturation", "BMP_T009_Brightness",
                             "BMP_T017_Lightness", "BMP_T017_Contrast"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CBitmapCtrl_Lightness>);
    CCtrCreator::RegisterControl("CMB_D054_FontSetupNotAppFontSize",
                                 &CCtrCreator::MakeControl<CEditComboBox_FontSize>);
  });
}

}  // namespace Qvpf
