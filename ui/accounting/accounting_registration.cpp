/*
 * Ties the names of the accounting dialogs and controls to the functions that create them, so that
 * the two factories can make them by name. Registration has to run before one of these names is
 * looked up, and a once flag lets callers ask for it repeatedly.
 */
#include "accounting_registration.h"

#include <mutex>

#include "accounting_combos.h"
#include "accounting_dialog.h"
#include "cac_password_dialog.h"
#include "ctr_creator.h"
#include "dsp_creator.h"
#include "job_owner_boxes.h"
#include "user_details.h"

namespace Qvpf {

void RegisterAccountingClasses() {
  static std::once_flag once;
  // A second thread arriving during the first call waits here until the lambda has finished, so on
  // return the names are registered for it too.
  std::call_once(once, [] {
    CDspCreator::RegisterDialog("CDlgAccounting", &CDspCreator::MakeTab<CDlgAccounting>);
    CDspCreator::RegisterDialog("CDlgEnterUserDetails", &CDspCreator::MakeTab<CDlgEnterUserDetails>);
    CDspCreator::RegisterDialog("CDlgCACPassword", &CDspCreator::MakeTab<CDlgCACPassword>);
    auto control = [](const char* name, CCtrCreator::ControlMaker make) { CCtrCreator::RegisterControl(name, make); };
    control("CMB_D001_AccountingSystem", &CCtrCreator::MakeControl<CComboBox_AccountingSystem>);
    control("CMB_D001_SpecifyJobOwnerName", &CCtrCreator::MakeControl<CComboBox_SpecifyJobOwnerName>);
    control("EDT_D001_JobOwnerName", &CCtrCreator::MakeControl<CEditBox_JobOwnerName_Init>);
    // The dialog's password box and its popup counterpart share one class, so a change to that
    // class affects both.
    for (const char* name : {"EDT_D001_JobOwnerNamePassword", "EDT_D030_JobOwnerNamePassword_Popup"})
      control(name, &CCtrCreator::MakeControl<CEditBox_JobOwnerNamePassword>);
    control("EDT_D001_BillingID", &CCtrCreator::MakeControl<CEditBox_BillingID>);
    for (const char* name : {"EDT_D001_BillingIDPassword", "EDT_D030_BillingIDPassword_Popup"})
      control(name, &CCtrCreator::MakeControl<CEditBox_BillingIDPassword>);
    control("BTN_D001_Defaults", &CCtrCreator::MakeControl<CButton_DefaultAccounting>);
    // The popup's name and ID boxes have classes of their own: they can mask their text on
    // activation, and the owner and billing ones also switch the OK button.
    control("EDT_D030_JobOwnerName_Popup", &CCtrCreator::MakeControl<CEditBox_JobOwnerName_Popup>);
    control("EDT_D030_AccountID_Popup", &CCtrCreator::MakeControl<CEditBox_AccountID_Popup>);
    control("EDT_D030_BillingID_Popup", &CCtrCreator::MakeControl<CEditBox_BillingID_Popup>);
    control("BTN_D030_OK", &CCtrCreator::MakeControl<CButton_EnterUserDetailsOk>);
  });
}

}  // namespace Qvpf
