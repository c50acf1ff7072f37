#include "html_help_call.h"

#include <mutex>

#include "velwin/module.h"

namespace Qvpf {

HWND CallHtmlHelp(HWND caller, const std::u16string& file, UINT command, DWORD_PTR data) {
  static std::once_flag once;
  static PFNHTMLHELPW entry = nullptr;
  std::call_once(once, [] {
    if (HMODULE module = LoadLibraryW(u"hhctrl.ocx"))
      entry = reinterpret_cast<PFNHTMLHELPW>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpW")));
  });
  return entry ? entry(caller, file.empty() ? nullptr : file.c_str(), command, data) : nullptr;
}

}  // namespace Qvpf
