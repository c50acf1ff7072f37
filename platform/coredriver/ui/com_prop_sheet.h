#pragma once
// The common property sheet the core driver shows its plug-in's pages in:
// the handle and callback a plug-in gets in PROPSHEETUI_INFO, answering
// CPSFUNC_ADD_PROPSHEETPAGEW and CPSFUNC_ADD_PCOMPROPSHEETUIW (the standard
// tree-view page over a plug-in's option items; coredriver/tree_page.h)
// with the page handle, CPSFUNC_GET_PAGECOUNT, and CPSFUNC_SET_RESULT
// (passed on to whoever owns the sheet: the core hands it to the plug-in
// as PROPSHEETUI_REASON_SET_RESULT), and the property sheet over the
// pages. Any other function answers 0 with ERROR_NOT_SUPPORTED.
#include <functional>
#include <string>
#include <vector>

#include "velwin/compstui.h"
#include "velwin/printoemui.h"
#include "velwin/prsht.h"

namespace velwin::coredriver {

class VELWIN_EXPORT ComPropSheet {
 public:
  // `onResult` gets each CPSFUNC_SET_RESULT (the page handle, the result)
  // and answers what the callback answers.
  explicit ComPropSheet(std::function<LONG_PTR(HANDLE page, LRESULT result)> onResult);
  ~ComPropSheet();
  ComPropSheet(const ComPropSheet&) = delete;
  ComPropSheet& operator=(const ComPropSheet&) = delete;

  HANDLE Handle() { return this; }
  static LONG_PTR Callback(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);

  // Shows the pages added so far in a modeless sheet with this caption,
  // runs `drive` on it (which should close it as a user would; a sheet
  // still open afterwards is cancelled), destroys it and answers how it
  // ended (1 OK, 0 Cancel, -1 when it could not be shown). The pages go
  // with the sheet.
  INT_PTR Show(HWND owner, const std::u16string& caption, const std::function<void(HWND sheet)>& drive);

 private:
  LONG_PTR Call(UINT function, LPARAM lParam1, LPARAM lParam2);

  std::function<LONG_PTR(HANDLE, LRESULT)> onResult_;
  std::vector<HPROPSHEETPAGE> pages_;  // every page added
  size_t given_ = 0;                   // how many of them a sheet took
};

}  // namespace velwin::coredriver
