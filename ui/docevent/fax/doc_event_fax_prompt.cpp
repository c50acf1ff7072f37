// The fax prompt at STARTDOC: the fax library asked for the recipients,
// its answer split into the job information's fax fields.
#include <string>

#include "doc_event.h"
#include "doc_event_entry.h"
#include "fax_handler_proxy.h"
#include "module_state.h"

namespace {

// The text before the next line break, taken off `rest`; without one the
// whole text, which stays for the next field.
std::string TakeLine(std::string& rest) {
  const size_t end = rest.find('\n');
  if (end == std::string::npos) return rest;
  std::string line = rest.substr(0, end);
  rest.erase(0, end + 1);
  return line;
}

}  // namespace

std::unique_ptr<Qvpf::CSvFaxHandlerProxy> CDocEvent::MakeFaxProxy(Qvpf::CPrintingUIInfo* context,
                                                                  Qvpf::IDataMgr* data) {
  return std::make_unique<Qvpf::CSvFaxHandlerProxy>(context, data, velui::g_module);
}

bool CDocEvent::IsAioFaxDevice() {
  if (!OptionIs("pfsst_DevicePF", "Selvor") && !OptionIs("pfsst_OEM", "Tunmo")) return false;
  return IsModelCapabilityTrue(manager_.get(), "CapSupport_AIO");
}

bool CDocEvent::PromptFaxJob(Qvpf::IDataMgr* data, HWND parent, Qvpf::JobInfoRecord& record, bool* cancelled) {
  Qvpf::CPrintingUIInfo context(printer_);
  const std::unique_ptr<Qvpf::CSvFaxHandlerProxy> proxy = MakeFaxProxy(&context, data);
  if (proxy->Binding().bound && proxy->Binding().setupCallback) proxy->RegisterDeviceAddressCallback();
  std::string answer;
  int result = 0;
  if (IsAioFaxDevice())
    result = proxy->PromptAio(parent, &answer, cancelled);
  else if (IsModelCapabilityTrue(manager_.get(), "CapSupport_ENABLE_FAX_COVER_SHEET"))
    result = proxy->PromptWithCoverSheet(parent, &answer, cancelled, &faxCoverSheet_);
  else
    result = proxy->PromptClassic(parent, &answer, cancelled);
  if (result != 1) return false;
  record.SetStringA(Qvpf::kFaxRecipientText, TakeLine(answer));
  record.SetStringA(Qvpf::kFaxNumberText, TakeLine(answer));
  record.SetStringA(Qvpf::kFaxJobText, answer);
  return true;
}
