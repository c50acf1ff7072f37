// Tab pages: the page structure, the activation context, the page dialog
// procedure and the property-sheet notifications.
#include "dsp_tab.h"

#include "job_type_check.h"
#include "module_context.h"
#include "velwin/actctx.h"
#include "velwin/compstui.h"
#include "velwin/dialog.h"
#include "velwin/module.h"
#include "velwin/resource.h"

namespace Qvpf {
namespace {

// Runs display hosts as property sheet pages: it fills the page structure, hands it to the core
// driver's callback and answers the sheet's notifications. The host's address travels in the
// page's lParam, and PageProc passes it on at WM_INITDIALOG. A refusal has to be stored in
// DWLP_MSGRESULT together with a nonzero return, or the sheet would not see it. CDspPropPage
// shares all this but fills its page for a sheet other than the core's, so it leaves out the
// core's result report.
LRESULT Answer(HWND window, LONG_PTR result) {
  SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
  return 1;
}

}  // namespace

// The tab owns the activation context that CreatePage made; INVALID_HANDLE_VALUE means there is
// none to release.
CDspTab::~CDspTab() {
  if (activationContext_ != INVALID_HANDLE_VALUE) ReleaseActCtx(activationContext_);
}

// The structure borrows title_ and the tab's own address, so the tab must outlive the page made
// from it.
bool CDspTab::FillPage(PROPSHEETPAGEW* page) {
  std::u16string modules;
  UINT id = 0;
  data_->GetResource(layoutName_, "Resource", &modules, &id);
  *page = {};
  page->dwSize = sizeof(PROPSHEETPAGEW);
  page->dwFlags = PSP_USETITLE;
  // Without a resource id no module is searched, and the instance stays null.
  page->hInstance = id ? data_->FindModule(modules, WORD(id), RT_DIALOG, 0) : nullptr;
  page->pszTemplate = MAKEINTRESOURCEW(id);
  page->pszTitle = title_.c_str();
  page->pfnDlgProc = &CDspTab::PageProc;
  page->lParam = reinterpret_cast<LPARAM>(this);
  return true;
}

HANDLE CDspTab::CreatePage() {
  PROPSHEETPAGEW page;
  FillPage(&page);
  // Made once and kept for later calls. If creation fails the page goes without a context, and the
  // next call tries again.
  if (activationContext_ == INVALID_HANDLE_VALUE) {
    WCHAR path[259] = {};
    GetModuleFileNameW(ThisModule(), path, 259);
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path;
    context.lpResourceName = MAKEINTRESOURCEW(2);
    activationContext_ = CreateActCtxW(&context);
  }
  if (activationContext_ != INVALID_HANDLE_VALUE) {
    // The sheet reads hActCtx only when this flag is set.
    page.dwFlags |= PSP_USEFUSIONCONTEXT;
    page.hActCtx = activationContext_;
  }
  HANDLE handle = nullptr;
  if (PFNCOMPROPSHEET callback = context_ ? context_->Callback() : nullptr)
    handle = reinterpret_cast<HANDLE>(
        callback(context_->ComPropSheet(), CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0));
  // Without a context or callback this stores null, and no page is added.
  SetPageHandle(handle);
  return handle;
}

// Only WM_INITDIALOG carries a page structure in lParam; for other messages the host goes on as
// null, since lParam then means something else.
INT_PTR CALLBACK CDspTab::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // At WM_INITDIALOG the host rides in the page structure.
  const auto* page = message == WM_INITDIALOG ? reinterpret_cast<const PROPSHEETPAGEW*>(lParam) : nullptr;
  return DispatchToHost(page ? reinterpret_cast<CDspTab*>(page->lParam) : nullptr, window, message, wParam, lParam);
}

LRESULT CDspTab::DispatchMessage(CMsgInfo* record) {
  switch (record->message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(record->lParam);
      // A null header counts as code 0 and ends up with the base class.
      switch (header ? header->code : 0u) {
        case PSN_SETACTIVE: return OnSetActive(record);
        case PSN_KILLACTIVE: return OnKillActive(record);
        case PSN_APPLY: return OnApply(record);
        case PSN_RESET: return OnReset(record);
        case PSN_QUERYCANCEL: return OnQueryCancel(record);
        default: return CDspBasic::DispatchMessage(record);
      }
    }
    case WM_INITDIALOG: return OnInitDialog(record);
    case UIM_REFRESH: return OnChanged(record);
    case UIM_SHOWPENDINGMESSAGES: return OnShowPendingMessages(record);
    default: return CDspBasic::DispatchMessage(record);
  }
}

LRESULT CDspTab::OnInitDialog(CMsgInfo* record) {
  InitializeSession(true, record->window);
  CreateControls();
  // A nonzero answer lets Windows set the default keyboard focus.
  return 1;
}

// Writes only when the stored unit differs from the first default; without a default, or if the
// stored unit cannot be read, nothing is touched.
void ResetUnitsToDefault(IDataMgr* data) {
  std::vector<std::string> defaults;
  std::string current;
  if (FAILED(data->GetFeatureAttribute("Units", "DefaultOption", &defaults)) || defaults.empty()) return;
  if (SUCCEEDED(data->GetOption("Units", &current)) && current != defaults[0]) data->SetOption("Units", defaults[0]);
}

// The display name and the units are written before the refresh so that it works with the new
// values.
LRESULT CDspTab::OnSetActive(CMsgInfo* record) {
  data_->SetOption("CurrentDisplay", layoutName_);
  ResetUnitsToDefault(data_);
  data_->RefreshFeaturesInfo();
  return SetInitialFocus(record);
}

LRESULT CDspTab::OnKillActive(CMsgInfo* record) {
  // TRUE keeps the user on this page. The units and controls are then left as they are.
  if (!ValidateOnApply(record)) return Answer(record->window, TRUE);
  ResetUnitsToDefault(data_);
  LeaveControls(record);
  return 0;
}

LRESULT CDspTab::OnApply(CMsgInfo* record) {
  // Stored before the check so that the refusal is in place for the nonzero return. After a
  // success the 0 returned leaves this value unused, and the sheet goes on.
  SetWindowLongPtrW(record->window, DWLP_MSGRESULT, PSNRET_INVALID);
  if (!ValidateOnApply(record)) return 2;
  // Reported only after the controls passed, under the handle the callback gave for this page.
  if (PFNCOMPROPSHEET callback = context_ ? context_->Callback() : nullptr)
    callback(context_->ComPropSheet(), CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(GetPageHandle()), CPSUI_OK);
  return 0;
}

LRESULT CDspTab::OnQueryCancel(CMsgInfo* record) {
  LeaveControls(record);
  return 0;
}

LRESULT CDspTab::OnChanged(CMsgInfo* record) {
  data_->SetOption("CurrentDisplay", layoutName_);
  // PSM_CHANGED makes the sheet enable its Apply button.
  SendMessageW(GetParent(record->window), PSM_CHANGED, reinterpret_cast<WPARAM>(record->window), 0);
  return CDspBasic::DispatchMessage(record);
}

LRESULT CDspTab::OnShowPendingMessages(CMsgInfo* record) {
  ShowPendingMessages();
  // A job type kept without the entries it needs says so as soon as the
  // page is up, and opens the dialog of the missing entry.
  if (!ValidateJobTypeEntries(data_, context_, record->window)) record->PostRefreshRequest();
  return 1;
}

// Goes past the tab's version, so neither "CurrentDisplay" is written nor the sheet told of a
// change.
LRESULT CDspPropPage::OnChanged(CMsgInfo* record) { return CDspBasic::DispatchMessage(record); }

LRESULT CDspPropPage::OnApply(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return Answer(record->window, PSNRET_INVALID);
  return 0;
}

bool CDspPropPage::FillPropSheetPage(PROPSHEETPAGEW* page) { return FillPage(page); }

}  // namespace Qvpf
