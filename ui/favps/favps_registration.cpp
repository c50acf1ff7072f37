/*
 * Ties the layout names of the two dialogs and their controls to the classes behind them, by
 * giving the creators a factory for each name.
 */
#include "favps_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "favorite_ps_controls.h"
#include "favorite_ps_dialogs.h"

namespace Qvpf {

void RegisterFavoritePsClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterDialog("CDlgSaveSetting", &CDspCreator::MakeTab<CDlgSaveSetting>);
    CDspCreator::RegisterDialog("CDlgLoadSetting", &CDspCreator::MakeTab<CDlgLoadSetting>);
    // The dialogs' constructors use these two names to look up the name box's resource id, so a
    // rename must be made in both places.
    CCtrCreator::RegisterControl("CMB_D018_SaveSettingName", &CCtrCreator::MakeControl<CEditComboBox_Favorite_PS>);
    CCtrCreator::RegisterControl("CMB_D019_LoadSettingName", &CCtrCreator::MakeControl<CComboBox_Favorite_PS>);
    CCtrCreator::RegisterControl("BTN_D018_SaveSetting", &CCtrCreator::MakeControl<CButton_FavoriteOk_PS>);
    for (const char* name : {"BTN_D018_DeleteSetting", "BTN_D019_DeleteSetting"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_DeleteSetting>);
  });
}

}  // namespace Qvpf
