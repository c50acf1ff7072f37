/*
 * Ties control names to the functions that build them: buttons go through the factory's own
 * MakeControl, text boxes through the local MakeBox.
 */
#include "formctrls_registration.h"

#include <memory>
#include <mutex>

#include "ctr_creator.h"
#include "form_browse_button.h"
#include "form_name_boxes.h"
#include "form_register_button.h"
#include "sender_name_box.h"

namespace Qvpf {
namespace {

// Text boxes take no page name.
template <class Box>
std::unique_ptr<CCtrlBase> MakeBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                   const std::string&) {
  return std::make_unique<Box>(context, data, dialog, name);
}

}  // namespace

void RegisterFormControls() {
  static std::once_flag once;
  // Later calls do nothing, and a call from a second thread waits until the first has finished
  // registering.
  std::call_once(once, [] {
    // CButton_BrowseForm picks its feature by comparing these same names. A name added only here
    // would get an empty feature, and CheckFormPath would then refuse every file chosen.
    for (const char* name : {"BTN_D047_Browse", "BTN_D053_Browse", "BTN_T014_Browse"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CButton_BrowseForm>);
    CCtrCreator::RegisterControl("EDT_D047_FormName", &MakeBox<CEditBox_FormName>);
    for (const char* name : {"EDT_D053_FormOverlayName", "EDT_T014_FormOverlayName"})
      CCtrCreator::RegisterControl(name, &MakeBox<CEditBox_FormOverlayName>);
    for (const char* name : {"EDT_D047_Folder", "EDT_D053_Folder"})
      CCtrCreator::RegisterControl(name, &MakeBox<CEditBox_FormFolder>);
    CCtrCreator::RegisterControl("BTN_T014_RegisterForm", &CCtrCreator::MakeControl<CButton_OpenRegisterForm>);
    // Only the device platform's row of the sender name takes it; the
    // others make a single-byte box.
    CCtrCreator::RegisterControl("EDT_T012_SenderName", &MakeBox<CEditBox_SenderName>);
  });
}

}  // namespace Qvpf
