// Until the document events are part of the module, their entry records
// each call in the debugger output and answers that the event is not
// supported, so the core driver handles it alone.
#include <string>

#include "document_event.h"
#include "velwin/debug.h"
#include "velwin/printoemui.h"
#include "velwin/utf.h"

int DocumentEventEntry(HANDLE, HDC, INT event, ULONG cbIn, PVOID, ULONG cbOut, PVOID, IPrintCoreHelper* helper,
                       int coreCode) {
  const std::string line = "UI DocumentEvent " + std::to_string(event) + " core " + std::to_string(coreCode) +
                           " in " + std::to_string(cbIn) + " out " + std::to_string(cbOut) +
                           (helper ? " helper\n" : " no helper\n");
  OutputDebugStringW(velwin::ToUtf16(line).c_str());
  return DOCUMENTEVENT_UNSUPPORTED;
}
