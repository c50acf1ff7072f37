#pragma once
// HTML Help of the system (HtmlHelpW of "hhctrl.ocx"), bound at the first
// call and kept loaded.
#include <string>

#include "velwin/htmlhelp.h"

namespace Qvpf {

// Null when the module or its entry cannot be found.
HWND CallHtmlHelp(HWND caller, const std::u16string& file, UINT command, DWORD_PTR data);

}  // namespace Qvpf
