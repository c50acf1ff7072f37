#include "feedmap_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "feedmap_controls.h"

namespace Qvpf {

void RegisterFeedmapClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterDialog("CDlgFeedmap", &CDspCreator::MakeTab<CDlgFeedmap>);
    CCtrCreator::RegisterControl("BTN_D091_BACK", &CCtrCreator::MakeControl<CButton_FeedmapBack>);
    CCtrCreator::RegisterControl("BTN_D091_NEXT", &CCtrCreator::MakeControl<CButton_FeedmapNext>);
    CCtrCreator::RegisterControl("BTN_D091_FINISH", &CCtrCreator::MakeControl<CButton_FeedmapOk>);
    CCtrCreator::RegisterControl("RBN_D091_FeedmapObjectType", &CCtrCreator::MakeControl<CRadioButtons_ObjectType>);
    CCtrCreator::RegisterControl("BMP_D091_FeedmapObjectTypeBitmap",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_ObjectType>);
    CCtrCreator::RegisterControl("BMP_D091_FeedmapGuidanceBitmap",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_GuidanceBitmap>);
    for (const char* step : {"1", "2", "3"}) {
      CCtrCreator::RegisterControl(std::string("BMP_D091_FeedmapStatus_Step") + step,
                                   &CCtrCreator::MakeControl<CBitmapCtrl_StatusStep>);
      CCtrCreator::RegisterControl(std::string("TXT_D091_FeedmapStatus_Step") + step,
                                   &CCtrCreator::MakeControl<CStaticText_StatusStep>);
    }
    for (const char* name : {"TXT_D091_FeedmapStatus_InfoFrame", "TXT_D091_FeedmapStatus_Info"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CStaticText_StatusText>);
    for (const char* name : {"TXT_D091_FeedmapGuidance_InfoFrame", "TXT_D091_FeedmapGuidance_Info"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CStaticText_GuidanceText>);
  });
}

}  // namespace Qvpf
