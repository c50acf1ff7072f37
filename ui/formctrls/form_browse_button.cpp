#include "form_browse_button.h"

#include "constraint/message/numbered_more.h"
#include "form_file_dialog.h"
#include "msg_info.h"
#include "velwin/dialog.h"

namespace Qvpf {

std::string CButton_BrowseForm::GetNameFeature() {
  if (name_ == "BTN_D047_Browse") return "FormName";
  if (name_ == "BTN_D053_Browse" || name_ == "BTN_T014_Browse") return "FormOverlayName";
  return std::string();
}

LRESULT CButton_BrowseForm::OnCommand(CMsgInfo* record) {
  Browse();
  SetFocus(window_);
  if (record) record->PostRefreshRequest();
  return 1;
}

bool CButton_BrowseForm::CheckFormPath(const std::u16string& folder, const std::u16string& name) {
  if (folder.empty() && name.empty()) return true;
  const std::string nameFeature = GetNameFeature();
  // The folder's characters are the folder box's to check.
  return FitsMaxLength(data_, "FormFolder", folder) && !nameFeature.empty() && IsAllowedFormText(data_, nameFeature, name);
}

void CButton_BrowseForm::Browse() {
  CCommOpenFileDlg dialog(window_, data_);
  // The form dialog names a form to make: its file need not exist yet.
  const DWORD flags = name_ == "BTN_D047_Browse"
                          ? (ExistingFormFlags() & ~DWORD(OFN_FILEMUSTEXIST))
                          : ExistingFormFlags();
  SetUpFormDialog(&dialog, data_, flags);
  std::u16string folder, name;
  for (;;) {
    std::u16string chosenFolder, fileName;
    if (!dialog.Show(&chosenFolder, &fileName)) break;
    folder = chosenFolder;
    name = FormNameOfFile(fileName);
    if (CheckFormPath(folder, name)) break;
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    CCstMessage_48(data_, strings, window_).Show();
    folder.clear();
    name.clear();
  }
  if (folder.empty() && name.empty()) return;
  // A text box the closing file dialog gave the focus back to commits its
  // old text now, not over these writes.
  SetFocus(window_);
  data_->SetOptionW("FormFolder", folder);
  data_->SetOptionW(GetNameFeature(), name);
}

}  // namespace Qvpf
