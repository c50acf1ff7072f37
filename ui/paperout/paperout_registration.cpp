/*
 * Ties the control names of the paper/output tab, and the name of its mixed-size dialog, to
 * functions that build the matching classes. The dialog goes to CDspCreator and the controls go to
 * CCtrCreator, each as a name with a pointer to a maker template instance, so no control is built
 * here. Several names may share one class, which then serves more than one page. The whole list
 * runs once per process.
 */
#include "paperout_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "finisher_pictures.h"
#include "mix_bitmap.h"
#include "mix_dqz.h"
#include "mixed_size.h"
#include "output_controls.h"
#include "printer_status.h"
#include "status_pictures.h"
#include "summaries.h"

namespace Qvpf {

void RegisterPaperOutputClasses() {
  // Later calls return without registering again, and a call made at the same time from another
  // thread waits until the first has finished the list.
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterDialog("CDlgMixedSizeSettings", &CDspCreator::MakeTab<CDlgMixedSizeSettings>);
    CCtrCreator::RegisterControl("TXT_D010_MixPageSize", &CCtrCreator::MakeControl<CStaticText_MixPageSize>);
    CCtrCreator::RegisterControl("TXT_D010_MixSizeInfo", &CCtrCreator::MakeControl<CStaticText_MixPageInfo>);
    // The preview's three classes share its item name.
    CCtrCreator::RegisterControl("CBitmapCtrl_MixBitmap", &CCtrCreator::MakeControl<CBitmapCtrl_MixBitmap>);
    CCtrCreator::RegisterControl("CBitmapCtrl_MixBitmap_Second",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_MixBitmap_Second>);
    CCtrCreator::RegisterControl("CBitmapCtrl_MixBitmap_DQZ", &CCtrCreator::MakeControl<CBitmapCtrl_MixBitmap_DQZ>);
    // One class serves all three fields; it compares its own name to decide whether a menu opens,
    // so a renamed entry here also needs that comparison changed.
    for (const char* name : {"EDT_T003_PaperSummary", "EDT_D007_PaperSummary", "EDT_D009_PaperSummary"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CEditBox_PaperSummary>);
    CCtrCreator::RegisterControl("BMP_T003_SelectFinishingA",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_FinisherSummaryA>);
    CCtrCreator::RegisterControl("BMP_T003_SelectFinishingB",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_FinisherSummaryB>);
    // The name does not choose what these buttons do: CButton_PrinterStatus decides on each
    // command from its feature name.
    for (const char* name : {"BTN_T003_InvokeEWS", "BTN_T013_InvokeEWS", "BTN_T016_InvokeEWS"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_PrinterStatus>);
    CCtrCreator::RegisterControl("BTN_D029_ExecuteWebSite", &CCtrCreator::MakeControl<CButton_ExecuteWebSite>);
    for (const char* name : {"BMP_T003_Corporation", "BMP_D029_CORPORATELOGO2"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CActionBitmap_Corporation>);
    CCtrCreator::RegisterControl("BMP_T003_BidiLink", &CCtrCreator::MakeControl<CActionBitmap_BidiLink>);
    CCtrCreator::RegisterControl("EDT_T003_FinishingSummary", &CCtrCreator::MakeControl<CEditBox_FinishingSummary>);
    CCtrCreator::RegisterControl("BMP_T003_OutputColor", &CCtrCreator::MakeControl<CBitmapCtrl_OutputColor>);
    CCtrCreator::RegisterControl("CMB_T003_OutputColor", &CCtrCreator::MakeControl<CComboBox_OutputColor>);
    CCtrCreator::RegisterControl("CMB_T003_OutputMethod", &CCtrCreator::MakeControl<CComboBox_OutputMethod>);
    for (const char* name : {"BTN_PaperOutputDefaults", "BTN_T013_Defaults", "BTN_GeneralDefaults"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_DefaultPaperOutput>);
  });
}

}  // namespace Qvpf
