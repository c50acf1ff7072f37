#include "tab_registration.h"

#include <mutex>

#include "dsp_creator.h"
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
  });
}

}  // namespace Qvpf
