/*
 * Registers the makers of the tree tabs, the about dialog and that dialog's controls with their
 * factories, each under its name. MakeTreeTab constructs a tab and builds its tree before
 * returning it, so whoever asks the factory gets a filled tab. A once flag guards the
 * registration, so repeated or concurrent calls add nothing.
 */
#include "treetabs_registration.h"

#include <mutex>

#include "about_dialog.h"
#include "ctr_creator.h"
#include "dsp_advanced.h"
#include "dsp_advanced_configuration.h"
#include "dsp_creator.h"

namespace Qvpf {
namespace {

// A tree tab builds its items as soon as it is made, before its page.
template <class Tab>
std::unique_ptr<CDspBase> MakeTreeTab(CSystemUIInfo* context, IDataMgr* data, const std::string& name,
                                      bool permission) {
  auto tab = std::make_unique<Tab>(context, data, name, permission);
  tab->BuildTree();
  return tab;
}

}  // namespace

void RegisterTreeTabClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterTab("CDspAdvanced", &MakeTreeTab<CDspAdvanced>);
    CDspCreator::RegisterTab("CDspAdvancedConfiguration", &MakeTreeTab<CDspAdvancedConfiguration>);
    CDspCreator::RegisterDialog("CDlgAbout", &CDspCreator::MakeTab<CDlgAbout>);
    // These four names share one control class.
    for (const char* name :
         {"TXT_D029_AboutModelName", "TXT_D029_VersionInfo", "TXT_D029_CommentInfo", "TXT_D029_CopyRightInfo"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CStaticText_VersionInfo>);
    CCtrCreator::RegisterControl("BMP_D029_CORPORATELOGO", &CCtrCreator::MakeControl<CBitmapCtrl_CorporationLogo>);
  });
}

}  // namespace Qvpf
