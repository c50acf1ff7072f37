// The module "hhctrl.ocx": HtmlHelpW for code that binds it at run time.
#include "velwin/export.h"
#include "velwin/htmlhelp.h"

extern "C" VEL_EXPORT HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  return velwin::htmlhelp::Call(hwndCaller, pszFile, uCommand, dwData);
}
