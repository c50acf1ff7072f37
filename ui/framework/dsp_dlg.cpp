// Setting dialogs and dialog-run property sheets: opening from the layout
// item's template, the dialog procedure, OK and Cancel, the pages.
#include "dsp_dlg.h"

#include "dsp_creator.h"
#include "module_context.h"
#include "velwin/dialog.h"
#include "velwin/resource.h"

namespace Qvpf {

HMODULE CDspDlg::TemplateModule(UINT* id) {
  std::u16string modules;
  *id = 0;
  data_->GetResource(layoutName_, "Resource", &modules, id);
  return *id ? data_->FindModule(modules, WORD(*id), RT_DIALOG, 0) : nullptr;
}

INT_PTR CDspDlg::Open() {
  UINT id = 0;
  HMODULE module = TemplateModule(&id);
  CModuleContextScope scope;
  if (!scope.Active()) return -1;
  return DialogBoxParamW(module, MAKEINTRESOURCEW(id), parent_, &CDspDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDspDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CDspDlg* host = message == WM_INITDIALOG ? reinterpret_cast<CDspDlg*>(lParam) : nullptr;
  return DispatchToHost(host, window, message, wParam, lParam);
}

LRESULT CDspDlg::DispatchMessage(CMsgInfo* record) {
  if (record->message == WM_INITDIALOG) return OnInitDialog(record);
  return CDspBasic::DispatchMessage(record);
}

LRESULT CDspDlg::OnInitDialog(CMsgInfo* record) {
  data_->SetOption("CurrentDisplay", layoutName_);
  ResetUnitsToDefault(data_);
  SetWindowTextW(window_, title_.c_str());
  CreateControls();
  data_->RefreshFeaturesInfo();
  return SetInitialFocus(record);
}

LRESULT CDspDlg::OnCommand(CMsgInfo* record) {
  switch (LOWORD(record->wParam)) {
    case IDOK: return OnOK(record);
    case IDCANCEL: return OnCancel(record);
    case kDialogCancelItem:
      if (HIWORD(record->wParam) == BN_CLICKED) return OnCancel(record);
      [[fallthrough]];
    default: CDspBasic::OnCommand(record); return 0;
  }
}

LRESULT CDspDlg::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  return EndDialog(record->window, IDOK);
}

LRESULT CDspDlg::OnCancel(CMsgInfo* record) {
  LeaveControls(record);
  return EndDialog(record->window, IDCANCEL);
}

CDspPropSheet::~CDspPropSheet() {
  // In list order, before the dialog part.
  for (auto& page : pages_) page.reset();
  pages_.clear();
}

void CDspPropSheet::CreatePages() {
  startPage_ = 0;
  std::vector<std::string> names;
  data_->EnumHierarchy(layoutName_, &names, false);
  CDspCreator creator;
  for (const auto& name : names)
    if (auto page = creator.CreatePage(context_, data_, context_ && context_->Permission(), name))
      pages_.push_back(std::move(page));
}

void CDspPropSheet::SetStartPage(const std::string& pageName) {
  std::vector<std::string> names;
  data_->EnumHierarchy(layoutName_, &names, false);
  size_t at = 0;
  while (at < names.size() && names[at] != pageName) ++at;
  startPage_ = int(at);
}

INT_PTR CDspPropSheet::Open() {
  std::vector<PROPSHEETPAGEW> pages(pages_.size());
  for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->FillPropSheetPage(&pages[i]);
  UINT id = 0;
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = parent_;
  header.hInstance = TemplateModule(&id);
  header.pszCaption = title_.c_str();
  header.nPages = UINT(pages.size());
  header.nStartPage = UINT(startPage_);
  header.ppsp = pages.data();
  CModuleContextScope scope;
  if (!scope.Active()) return -1;
  // A sheet that could not be shown is no OK.
  const INT_PTR answer = PropertySheetW(&header);
  return answer < 0 ? -1 : answer ? IDOK : IDCANCEL;
}

}  // namespace Qvpf
