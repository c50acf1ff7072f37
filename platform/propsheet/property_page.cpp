// Page handles: the sheet's own copy of each page block.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "propsheet/propsheet_internal.h"
#include "velwin/last_error.h"
#include "velwin/resource.h"

namespace velwin::propsheet {
namespace {

// Guards the set of live handles, not the contents of the pages.
std::mutex g_lock;
std::set<HPROPSHEETPAGE>& Live() {
  // Allocated once and never destroyed, so the set stays usable while other static objects are
  // torn down at exit.
  static auto* pages = new std::set<HPROPSHEETPAGE>;
  return *pages;
}

}  // namespace

// Looks up the handle's value without following it, so a handle already released can be asked
// about.
bool IsLivePage(HPROPSHEETPAGE page) {
  std::lock_guard lock(g_lock);
  return Live().count(page) != 0;
}

void ReleasePage(HPROPSHEETPAGE page) {
  {
    std::lock_guard lock(g_lock);
    // Erasing first lets only one caller go on to free the page; a second release returns here.
    // The lock ends with this block, so the page's callback may use page functions.
    if (!Live().erase(page)) return;
  }
  PROPSHEETPAGEW* p = page->Page();
  // The callback gets the block while it still exists; the page is deleted last.
  if ((p->dwFlags & PSP_USECALLBACK) && p->pfnCallback) p->pfnCallback(nullptr, PSPCB_RELEASE, p);
  if ((p->dwFlags & PSP_USEREFPARENT) && p->pcRefParent) --*p->pcRefParent;
  delete page;
}

bool PageTemplate(HPROPSHEETPAGE page, dialog::Template* out) {
  const PROPSHEETPAGEW* p = page->Page();
  if (p->dwFlags & PSP_DLGINDIRECT) return dialog::ReadIndirectTemplate(p->pResource, out);
  return dialog::LoadTemplate(p->hInstance, p->pszTemplate, out);
}

std::u16string StringOrResource(HINSTANCE instance, LPCWSTR text) {
  if (!text) return {};
  if (!IS_INTRESOURCE(text)) return text;
  WCHAR buffer[256] = {};
  // A resource string is cut to 255 characters, and a failed load gives an empty string.
  const int n = LoadStringW(instance, UINT(reinterpret_cast<ULONG_PTR>(text)), buffer, 256);
  return std::u16string(buffer, size_t(n > 0 ? n : 0));
}

std::u16string PageTitle(HPROPSHEETPAGE page, const dialog::Template& t) {
  const PROPSHEETPAGEW* p = page->Page();
  if (p->dwFlags & PSP_USETITLE) return StringOrResource(p->hInstance, p->pszTitle);
  return t.title;
}

}  // namespace velwin::propsheet

using namespace velwin;

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer) {
  const PROPSHEETPAGEW* given = constPropSheetPagePointer;
  if (!given || given->dwSize < PROPSHEETPAGEW_V1_SIZE) return Fail(ERROR_INVALID_PARAMETER, HPROPSHEETPAGE{});
  auto* page = new PSP;
  // Callers may put data of their own behind the block; it is kept.
  page->block.assign(std::max<size_t>(given->dwSize, sizeof(PROPSHEETPAGEW)), 0);
  // The copy is at least a full structure and starts zeroed, so fields beyond a shorter block read
  // as zero.
  std::memcpy(page->block.data(), given, given->dwSize);
  PROPSHEETPAGEW* p = page->Page();
  if ((p->dwFlags & PSP_USETITLE) && p->pszTitle && !IS_INTRESOURCE(p->pszTitle)) {
    // The page keeps its own title text, so the caller's buffer may go away. A resource identifier
    // is left as it is.
    page->title = p->pszTitle;
    p->pszTitle = page->title.c_str();
  }
  {
    std::lock_guard lock(propsheet::g_lock);
    propsheet::Live().insert(page);
  }
  if ((p->dwFlags & PSP_USEREFPARENT) && p->pcRefParent) ++*p->pcRefParent;
  if ((p->dwFlags & PSP_USECALLBACK) && p->pfnCallback) p->pfnCallback(nullptr, PSPCB_ADDREF, p);
  return page;
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) {
  if (!propsheet::IsLivePage(hPSPage)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  propsheet::ReleasePage(hPSPage);
  return TRUE;
}
