// The print-margins dialog's controls, by their layout item names.
#include "ctr_creator.h"
#include "feature_registration.h"
#include "margins_boxes.h"
#include "margins_entries.h"

namespace Qvpf {

void RegisterPrintMarginsControls() {
  CCtrCreator::RegisterControl("SPN_D071_MarginsEntry_Left", &CCtrCreator::MakeControl<CSpinEditBox_MarginLeft>);
  CCtrCreator::RegisterControl("SPN_D071_MarginsEntry_Right", &CCtrCreator::MakeControl<CSpinEditBox_MarginRight>);
  CCtrCreator::RegisterControl("SPN_D071_MarginsEntry_Top", &CCtrCreator::MakeControl<CSpinEditBox_MarginTop>);
  CCtrCreator::RegisterControl("SPN_D071_MarginsEntry_Bottom", &CCtrCreator::MakeControl<CSpinEditBox_MarginBottom>);
  CCtrCreator::RegisterControl("LST_D071_MarginsEntryList", &CCtrCreator::MakeControl<CListBox_MarginsEntry>);
  CCtrCreator::RegisterControl("CMB_D071_MarginsPaperSize", &CCtrCreator::MakeControl<CComboBox_MarginsPaperSize>);
}

}  // namespace Qvpf
