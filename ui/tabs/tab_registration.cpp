#include "tab_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "dsp_creator.h"
#include "layout_tab_controls.h"
#include "secure_print_dialog.h"
#include "setting_pages.h"
#include "tab_classes.h"

namespace Qvpf {

void RegisterTabClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterTab("CTabPaperOutput", &CDspCreator::MakeTab<CTabPaperOutput>);
    CDspCreator::RegisterTab("CTabSepcialPage", &CDspCreator::MakeTab<CTabSepcialPage>);
    CDspCreator::RegisterTab("CTabBasic", &CDspCreator::MakeTab<CTabBasic>);
    CDspCreator::RegisterTab("CTabFax", &CDspCreator::MakeTab<CTabFax>);
    CDspCreator::RegisterTab("CTabConfiguration", &CDspCreator::MakeTab<CTabConfiguration>);
    CDspCreator::RegisterTab("CTabTrayOutput", &CDspCreator::MakeTab<CTabTrayOutput>);
    // The layout tab's page layout and page order.
    CCtrCreator::RegisterControl("CMB_T006_ImageOrder", &CCtrCreator::MakeControl<CComboBox_ImageOrder>);
    CCtrCreator::RegisterControl("CMB_T013_ImageOrder", &CCtrCreator::MakeControl<CIconicComboBox_ImageOrder>);
    CCtrCreator::RegisterControl("RBN_T006_PageLayout", &CCtrCreator::MakeControl<CRadioButtons_PageLayout>);
    RegisterBookletDialogs();
    CDspCreator::RegisterDialog("CDlgSecurePrint", &CDspCreator::MakeTab<CDlgSecurePrint>);
    CDspCreator::RegisterDialog("CDlgSamplePrint", &CDspCreator::MakeTab<CDlgSamplePrint>);
    CDspCreator::RegisterDialog("CDlgPrivateMailbox", &CDspCreator::MakeTab<CDlgPrivateMailbox>);
    CDspCreator::RegisterDialog("CDlgPublicMailbox", &CDspCreator::MakeTab<CDlgPublicMailbox>);
    CDspCreator::RegisterDialog("CDlgAdvancedTraySelection", &CDspCreator::MakeTab<CDlgAdvancedTraySelection>);
    CDspCreator::RegisterPage("CPropPageEdgeErase", &CDspCreator::MakePage<CPropPageEdgeErase>);
    CDspCreator::RegisterPage("CDlgBodyFinishingSettings", &CDspCreator::MakePage<CDlgBodyFinishingSettings>);
  });
}

}  // namespace Qvpf
