#include "form_register_button.h"

#include "constraint/message/numbered_more.h"
#include "form_file_dialog.h"
#include "forms/form_register_command.h"
#include "msg_info.h"
#include "velwin/debug.h"

namespace Qvpf {

bool CButton_OpenRegisterForm::BrowseFormFile(std::u16string* path, std::u16string* fileName) {
  CCommOpenFileDlg_SubmitForm dialog(window_, data_);
  SetUpFormDialog(&dialog, data_, ExistingFormFlags());
  std::u16string folder;
  if (!dialog.Show(&folder, fileName)) return false;
  *path = folder + *fileName;
  return true;
}

int CButton_OpenRegisterForm::SendForm(const std::u16string& path) {
  return CUICmd_RegisterForm(data_, dialog_, path).Execute();
}

LRESULT CButton_OpenRegisterForm::OnCommand(CMsgInfo* record) {
  std::u16string path, fileName;
  if (BrowseFormFile(&path, &fileName) && SendForm(path) == 1) {
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    if (CCstMessage_Completed(data_, strings, dialog_).ShowWith(fileName) == IDOK) {
      // The name goes into the job's settings: one the overlay name cannot
      // hold is not stored.
      const std::u16string name = FormNameOfFile(fileName);
      // The overlay box, should it have the focus back, commits first.
      SetFocus(window_);
      if (IsAllowedFormText(data_, "FormOverlayName", name))
        data_->SetOptionW("FormOverlayName", name);
      else
        OutputDebugStringW(u"form: the registered file's name does not fit the overlay name; not stored");
      if (record) record->PostRefreshRequest();
    }
  }
  SetFocus(window_);
  return 0;
}

}  // namespace Qvpf
