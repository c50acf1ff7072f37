// The core driver's common property sheet: pages added through its
// callback, results passed on, and the sheet over them.
#include "coredriver/ui/com_prop_sheet.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "coredriver/ui/tree_page.h"
#include "velwin/last_error.h"

namespace velwin::coredriver {
namespace {

std::mutex g_lock;
std::set<const ComPropSheet*>& Live() {
  static auto* sheets = new std::set<const ComPropSheet*>;
  return *sheets;
}

}  // namespace

ComPropSheet::ComPropSheet(std::function<LONG_PTR(HANDLE, LRESULT)> onResult) : onResult_(std::move(onResult)) {
  std::lock_guard lock(g_lock);
  Live().insert(this);
}

ComPropSheet::~ComPropSheet() {
  // Pages a sheet took went with it.
  for (size_t i = given_; i < pages_.size(); ++i) DestroyPropertySheetPage(pages_[i]);
  std::lock_guard lock(g_lock);
  Live().erase(this);
}

LONG_PTR ComPropSheet::Callback(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  auto* sheet = static_cast<ComPropSheet*>(hComPropSheet);
  {
    // A handle that is not a sheet of ours is never followed.
    std::lock_guard lock(g_lock);
    if (!Live().count(sheet)) return Fail(ERROR_INVALID_HANDLE, LONG_PTR{0});
  }
  return sheet->Call(function, lParam1, lParam2);
}

LONG_PTR ComPropSheet::Call(UINT function, LPARAM lParam1, LPARAM lParam2) {
  switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1));
      if (!page) return 0;
      pages_.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_ADD_PCOMPROPSHEETUIW: {
      // The result (pages added, or an error below zero) where the caller
      // asks for it; the answer is the page's handle.
      auto* result = reinterpret_cast<LONG*>(lParam2);
      HPROPSHEETPAGE page = CreateTreePage(reinterpret_cast<const COMPROPSHEETUI*>(lParam1));
      if (result) *result = page ? 1 : -1;
      if (!page) return 0;
      pages_.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_GET_PAGECOUNT:
      return LONG_PTR(pages_.size());
    case CPSFUNC_SET_RESULT: {
      auto* page = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
      if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) return Fail(ERROR_INVALID_HANDLE, LONG_PTR{0});
      return onResult_ ? onResult_(page, LRESULT(lParam2)) : 1;
    }
    default:
      return Fail(ERROR_NOT_SUPPORTED, LONG_PTR{0});
  }
}

INT_PTR ComPropSheet::Show(HWND owner, const std::u16string& caption, const std::function<void(HWND)>& drive) {
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_MODELESS;
  header.hwndParent = owner;
  header.pszCaption = caption.c_str();
  std::vector<HPROPSHEETPAGE> pages(pages_.begin() + std::ptrdiff_t(given_), pages_.end());
  header.nPages = UINT(pages.size());
  header.phpage = pages.data();
  const auto sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
  if (!sheet || reinterpret_cast<INT_PTR>(sheet) == -1) return -1;
  given_ = pages_.size();  // the sheet owns them now; their results still count
  if (drive) drive(sheet);
  if (SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0))
    SendMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  INT_PTR result = SendMessageW(sheet, PSM_GETRESULT, 0, 0);
  // A page that refused to let the sheet be cancelled leaves it open.
  if (SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) result = 0;
  DestroyWindow(sheet);
  return result;
}

}  // namespace velwin::coredriver
