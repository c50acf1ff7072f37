/*
 * Ties each header and footer control's name to the factory function that builds its class, so
 * CCtrCreator can make it by name; std::call_once lets repeated or concurrent calls register the
 * names a single time.
 */
#include "hfctrls_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "header_footer_controls.h"

namespace Qvpf {

void RegisterHeaderFooterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("LST_D056_HFPrintedItems", &CCtrCreator::MakeControl<CListBox_HFPrintedItems>);
    CCtrCreator::RegisterControl("CMB_D056_HFFont", &CCtrCreator::MakeControl<CComboBox_HFFont>);
    CCtrCreator::RegisterControl("CMB_D056_HFFontSize", &CCtrCreator::MakeControl<CEditComboBox_HFFontSize>);
    CCtrCreator::RegisterControl("CMB_D056_HFFontColor", &CCtrCreator::MakeControl<CComboBox_HFFontColor>);
  });
}

}  // namespace Qvpf
