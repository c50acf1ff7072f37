/*
 * Prepares open-file dialogs for form files and checks the names that come back. SetUpFormDialog
 * fills in filter, folder and title before a dialog is shown. The registering dialog also relabels
 * its OK button, through a hook procedure on the classic dialog and a direct call on the shell
 * one. IsAllowedFormText applies the length limit first and the character rules only to a text
 * that fits.
 */
#include "form_file_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "description/system/platform_queries.h"
#include "description/textcheck/check_string_code.h"
#include "velwin/dialog.h"

namespace Qvpf {

DWORD ExistingFormFlags() {
  return OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | (IsWindowsVistaOrLater() ? 0 : OFN_HIDEREADONLY);
}

void SetUpFormDialog(CCommOpenFileDlg* dialog, IDataMgr* data, DWORD flags) {
  dialog->SetFlags(flags);
  std::u16string pattern;
  if (!data->GetFeatureDisplayName("FormBrowseFilter", &pattern)) pattern.clear();
  dialog->AddFilter(FilterDescription(data, kTextFormFilter, pattern), pattern);
  std::u16string folder;
  if (FAILED(data->GetOptionW("FormFolder", &folder))) folder.clear();
  dialog->SetFolder(folder);
  std::u16string title;
  if (!data->GetFeatureDisplayName("FormBrowseTitle", &title)) title.clear();
  dialog->SetTitle(title);
}

std::u16string CCommOpenFileDlg_SubmitForm::OkLabel() { return DescriptionText(data_, kTextRegisterFormOk); }

bool CCommOpenFileDlg_SubmitForm::SetupClassic(OPENFILENAMEW* record) {
  if (!CCommOpenFileDlg::SetupClassic(record)) return false;
  record->Flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
  record->lpfnHook = &HookProc;
  // HookProc is static, so the object travels to it in lCustData and has to outlive the dialog.
  record->lCustData = reinterpret_cast<LPARAM>(this);
  return true;
}

UINT_PTR CALLBACK CCommOpenFileDlg_SubmitForm::HookProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    // Kept on the window because later WM_NOTIFY messages do not bring the OPENFILENAMEW record as
    // their lParam.
    SetWindowLongPtrW(window, DWLP_USER, record ? record->lCustData : 0);
    return 0;
  }
  if (message != WM_NOTIFY) return 0;
  const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
  if (!notice || notice->hdr.code != CDN_INITDONE) return 0;
  auto* self = reinterpret_cast<CCommOpenFileDlg_SubmitForm*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!self) return 0;
  const std::u16string label = self->OkLabel();
  // An Explorer-style hook receives a child window; the OK button belongs to its parent.
  if (!label.empty()) SetDlgItemTextW(GetParent(window), IDOK, label.c_str());
  return 0;
}

bool CCommOpenFileDlg_SubmitForm::SetupFileDialog(IFileDialog* dialog) {
  if (!CCommOpenFileDlg::SetupFileDialog(dialog)) return false;
  const std::u16string label = OkLabel();
  return label.empty() || SUCCEEDED(dialog->SetOkButtonLabel(label.c_str()));
}

std::u16string FormNameOfFile(const std::u16string& fileName) {
  // For "two.dots.frm" the last dot is at 8, giving "two.dots"; ".frm" gives an empty name.
  const size_t dot = fileName.rfind(u'.');
  return dot == std::u16string::npos ? fileName : fileName.substr(0, dot);
}

bool FitsMaxLength(IDataMgr* data, const std::string& feature, const std::u16string& text) {
  std::vector<std::string> limit;
  // A limit that is negative or not a number becomes 0, which only an empty text fits.
  return FAILED(data->GetFeatureAttribute(feature, "*MaxLength:", &limit)) || limit.empty() ||
         text.size() <= size_t(std::max(0L, std::strtol(limit.front().c_str(), nullptr, 10)));
}

bool IsAllowedFormText(IDataMgr* data, const std::string& feature, const std::u16string& text) {
  return FitsMaxLength(data, feature, text) && CCheckStringCode(data->GetDeviceModelMgr(), feature).CheckText(text.c_str(), false);
}

}  // namespace Qvpf
