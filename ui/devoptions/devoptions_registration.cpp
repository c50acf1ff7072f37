#include "devoptions_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "option_list.h"

namespace Qvpf {

void RegisterDeviceOptionsClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("LST_D032_InstallableOptionList", &CCtrCreator::MakeControl<CListBox_OptionList>);
    CCtrCreator::RegisterControl("ST_D032_ProductName", &CCtrCreator::MakeControl<CStaticText_ProductName>);
    CCtrCreator::RegisterControl("CMB_D032_SettingsToChange",
                                 &CCtrCreator::MakeControl<CComboBox_SettingsToChange>);
    CCtrCreator::RegisterControl("BTN_D032_OptionsDefault", &CCtrCreator::MakeControl<CButton_DefaultOptions>);
  });
}

}  // namespace Qvpf
