#include "feature_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "feature_buttons.h"

namespace Qvpf {

void RegisterFeatureControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* name : {"BTN_T010_SpecialPagesEdit", "BTN_D045_SpecialPagesEdit"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_SP_Edit>);
    CCtrCreator::RegisterControl("BTN_T012_FaxExeTool", &CCtrCreator::MakeControl<CButton_FaxExeTool>);
    CCtrCreator::RegisterControl("BTN_T013_JobTypeSetup", &CCtrCreator::MakeControl<CButton_JobType>);
  });
}

}  // namespace Qvpf
