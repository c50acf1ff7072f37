#include "procedure_guard.h"

#include <cstdio>
#include <string>

#include "description/layout/layout_name_error.h"
#include "velwin/debug.h"
#include "velwin/utf.h"

namespace Qvpf {

void ReportProcedureFailure(UINT message, const std::exception& failure) {
  char head[32];
  std::snprintf(head, sizeof head, "message 0x%04X", message);
  ReportProcedureFailure(std::string(head), failure);
}

void ReportProcedureFailure(const std::string& what, const std::exception& failure) {
  std::string text = "UI: " + what + " stopped: ";
  if (const auto* missing = dynamic_cast<const CLayoutNameError*>(&failure))
    text += "the layout declares no \"" + missing->Name() + "\" (" + failure.what() + "); nothing was opened\n";
  else
    text += std::string(failure.what()) + "\n";
  OutputDebugStringW(velwin::ToUtf16(text).c_str());
}

}  // namespace Qvpf
