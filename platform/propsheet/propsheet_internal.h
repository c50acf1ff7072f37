#pragma once
// What the property sheet keeps of a page handle.
#include <string>
#include <vector>

#include "dialog/dialog_internal.h"
#include "velwin/prsht.h"

struct PSP {
  // The caller's block as given (dwSize bytes, at least the full layout),
  // its title pointing into `title` when it was a string.
  std::vector<BYTE> block;
  std::u16string title;
  PROPSHEETPAGEW* Page() { return reinterpret_cast<PROPSHEETPAGEW*>(block.data()); }
};

namespace velwin::propsheet {

// Whether the handle is one CreatePropertySheetPageW made and nobody
// destroyed yet.
bool IsLivePage(HPROPSHEETPAGE page);
// PSPCB_RELEASE, the parent's count, and the handle is gone.
void ReleasePage(HPROPSHEETPAGE page);
// The page's template, from its resource or its block; false with the
// last error set.
bool PageTemplate(HPROPSHEETPAGE page, dialog::Template* out);
// The tab's title: PSP_USETITLE's (a string, or a string resource of the
// page's module), else the template's caption.
std::u16string PageTitle(HPROPSHEETPAGE page, const dialog::Template& t);
// A string or a string resource's text.
std::u16string StringOrResource(HINSTANCE instance, LPCWSTR text);

}  // namespace velwin::propsheet
