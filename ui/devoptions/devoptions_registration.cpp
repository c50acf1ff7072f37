/*
 * Ties layout names to the factories that build the matching dialog and control classes, so that a
 * layout can create them by name. The names are lookup keys and must match the layout's spelling
 * exactly, including odd ones.
 */
#include "devoptions_registration.h"

#include <mutex>

#include "bidi_setup.h"
#include "ctr_creator.h"
#include "dsp_creator.h"
#include "option_list.h"

namespace Qvpf {

void RegisterDeviceOptionsClasses() {
  static std::once_flag once;
  // Repeated calls register nothing twice, and a concurrent caller waits until the first has
  // finished. If a registration throws, the flag stays unset and the next call starts over.
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("LST_D032_InstallableOptionList", &CCtrCreator::MakeControl<CListBox_OptionList>);
    CCtrCreator::RegisterControl("ST_D032_ProductName", &CCtrCreator::MakeControl<CStaticText_ProductName>);
    CCtrCreator::RegisterControl("CMB_D032_SettingsToChange",
                                 &CCtrCreator::MakeControl<CComboBox_SettingsToChange>);
    CCtrCreator::RegisterControl("BTN_D032_OptionsDefault", &CCtrCreator::MakeControl<CButton_DefaultOptions>);
    // The bidirectional set-up dialog.
    CDspCreator::RegisterDialog("CDlgBiDirectionalSetup", &CDspCreator::MakeTab<CDlgBiDirectionalSetup>);
    CCtrCreator::RegisterControl("BTN_D038_GetPrinterInfomation",
                                 &CCtrCreator::MakeControl<CButton_GetprinterInfomation>);
    CCtrCreator::RegisterControl("RBN_D038_BiDirectionalCommunication",
                                 &CCtrCreator::MakeControl<CRadioButtons_BiDirectionalCommunication>);
    CCtrCreator::RegisterControl("EDT_D038_ADCResult", &CCtrCreator::MakeControl<CEdit_ADCResult>);
  });
}

}  // namespace Qvpf
