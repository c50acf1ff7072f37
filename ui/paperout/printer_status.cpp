// The status program, the printer's web page and the maker's site.
#include "printer_status.h"

#include "adc/adc_information_control.h"
#include "bidi_link.h"
#include "msg_info.h"
#include "velwin/process_start.h"
#include "velwin/window.h"
#include "web_address.h"

namespace Qvpf {
namespace {

constexpr UINT kTextMakerWebSite = 8311;

void OpenAddress(const std::u16string& url) {
  ShellExecuteW(nullptr, u"open", url.c_str(), u"", u"", SW_SHOW);
}

}  // namespace

void OpenMakerWebSite(IDataMgr* data) {
  std::u16string site;
  // Only a web address goes to the shell: never a path or a program.
  if (data->GetDescriptionResourceString(kTextMakerWebSite, &site) && IsWebSiteAddress(site)) OpenAddress(site);
}

LRESULT CButton_PrinterStatus::OnCommand(CMsgInfo* record) {
  if (GetFeatureName() == "InvokeBidi")
    RunStatusProgram();
  else
    OpenDeviceWebPage();
  SetFocus(window_);
  return CButton::OnCommand(record);
}

void CButton_PrinterStatus::RunStatusProgram() { RunPrinterStatusProgram(data_, true); }

void CButton_PrinterStatus::OpenDeviceWebPage() {
  CADCInfomationControl query(dialog_, data_, 0, true);
  if (query.IsLocalPort()) {
    query.LaunchLocalStatusMonitor();
    return;
  }
  std::string address;
  std::u16string url;
  // The device's answer opens a page only when it is a plain address.
  if (query.Execute(CADCInfomationControl::kModeAddressOnly, &address) == 0 && MakeDeviceWebPageUrl(address, &url))
    OpenAddress(url);
}

LRESULT CButton_ExecuteWebSite::OnCommand(CMsgInfo*) {
  OpenMakerWebSite(data_);
  return 1;
}

}  // namespace Qvpf
