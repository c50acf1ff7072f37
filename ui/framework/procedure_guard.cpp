#include "procedure_guard.h"

#include <cstdio>
#include <string>

#include "description/layout/layout_name_error.h"
#include "velwin/debug.h"
#include "velwin/utf.h"

namespace Qvpf {

void ReportProcedureFailure(UINT message, const std::exception& failure) {
  char head[64];
  std::snprintf(head, sizeof head, "UI: message 0x%04X stopped: ", message);
  std::string text = head;
  if (const auto* missing = dynamic_cast<const CLayoutNameError*>(&failure))
    text += "the layout declares no \"" + missing->Name() + "\" (" + failure.what() + "); nothing was opened\n";
  else
    text += std::string(failure.what()) + "\n";
  OutputDebugStringW(velwin::ToUtf16(text).c_str());
}

}  // namespace Qvpf
