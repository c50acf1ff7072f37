// The custom paper form dialog and its controls, by their layout names.
#include "customform_registration.h"

#include <mutex>

#include "ctr_creator.h"
#include "custom_form_dialog.h"
#include "dsp_creator.h"
#include "form_list.h"
#include "form_size_controls.h"
#include "form_store_controls.h"

namespace Qvpf {

// Calls after the first return without registering again, and a call made from another thread
// meanwhile waits until the first has finished. Should a registration throw, the flag stays unset
// and the next call runs the whole list again.
void RegisterCustomFormClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The dialog goes to the dialog factory and the controls below to the control factory. Each
    // string is a lookup key, so renaming a control means changing it here as well.
    CDspCreator::RegisterDialog("CDlgCustomForm", &CDspCreator::MakeTab<CDlgCustomForm>);
    CCtrCreator::RegisterControl("LST_D052_CustomFormListView", &CCtrCreator::MakeControl<CListView_FormList>);
    CCtrCreator::RegisterControl("BTN_D052_OK", &CCtrCreator::MakeControl<CButton_CustomFormOK>);
    CCtrCreator::RegisterControl("BTN_D052_Cancel", &CCtrCreator::MakeControl<CButton_CustomFormCancel>);
    CCtrCreator::RegisterControl("TXT_D052_CustomFormSizeInfo", &CCtrCreator::MakeControl<CStaticText_FormSizeInfo>);
    CCtrCreator::RegisterControl("BTN_D052_SaveCustomForm", &CCtrCreator::MakeControl<CButton_SaveCustomForm>);
    CCtrCreator::RegisterControl("BTN_D052_DeleteCustomForm", &CCtrCreator::MakeControl<CButton_DeleteCustomForm>);
    CCtrCreator::RegisterControl("CHK_D052_AddCustomForm", &CCtrCreator::MakeControl<CCheckBox_AddCustomForm>);
    CCtrCreator::RegisterControl("CHK_D052_ShareCustomForm", &CCtrCreator::MakeControl<CCheckBox_ShareCustomForm>);
    // Width and length share one class, so the name is the only thing in their registration that
    // tells the two apart.
    for (const char* name : {"SPN_D052_CustomFormWidth", "SPN_D052_CustomFormLength"})
      CCtrCreator::RegisterControl(name, &CCtrCreator::MakeControl<CSpinEditBox_Decimal_CustomForm>);
    CCtrCreator::RegisterControl("EDT_D052_CustomFormName", &CCtrCreator::MakeControl<CEditBox_CustomFormName>);
    CCtrCreator::RegisterControl("TXT_D052_CustomFormInfo", &CCtrCreator::MakeControl<CStaticText_FormInfo>);
    CCtrCreator::RegisterControl("BMP_D052_CustomFormPreview",
                                 &CCtrCreator::MakeControl<CBitmapCtrl_CustomFormPreview>);
  });
}

}  // namespace Qvpf
