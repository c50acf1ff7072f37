// The device-address callback of the fax library's phone-book tool.
#include <algorithm>
#include <string>

#include "adc/adc_information_control.h"
#include "fax_handler_proxy.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// The data manager of the last registration; valid only while the call
// that registered it runs (the library calls back from within it).
IDataMgr* g_addressData = nullptr;

constexpr size_t kAddressChars = 48;

}  // namespace

bool CSvFaxHandlerProxy::RegisterDeviceAddressCallback() {
  if (!binding_.bound || !binding_.setupCallback) return false;
  g_addressData = data_;
  return binding_.setupCallback(SupplyFaxDeviceAddress) != 0;
}

BOOL SupplyFaxDeviceAddress(uint16_t* kind, char16_t* address) {
  if (!kind || !address || !g_addressData) return 0;
  CADCInfomationControl control(g_addressData);
  if (control.IsLocalPort()) {
    *kind = 0;
    return 1;
  }
  std::string found;
  if (control.Execute(CADCInfomationControl::kModeAddressOnly, &found) != 0) return 0;
  // The library's buffer holds 48 characters with the terminator.
  const std::u16string text = velwin::ToUtf16(found);
  const size_t n = std::min(text.size(), kAddressChars - 1);
  std::copy_n(text.begin(), n, address);
  address[n] = 0;
  *kind = 1;
  return 1;
}

}  // namespace Qvpf
