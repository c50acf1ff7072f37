/*
 * Registers the address box and the OK button of the web address dialog under their control names,
 * once however often it is called.
 */
#include "urlctrls_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "url_controls.h"

namespace Qvpf {

void RegisterWebAddressClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("EDT_D075_SpecifyURL", &CCtrCreator::MakeControl<CEditBox_URL>);
    CCtrCreator::RegisterControl("BTN_D075_OK", &CCtrCreator::MakeControl<CButton_URLOk>);
  });
}

}  // namespace Qvpf
