// The printer's address as its device query answers it: any bytes are
// refused or give a plain web address, which holds the input unchanged
// between "http://" and "/", and only characters of host names, IP
// addresses and a port.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "web_address.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  std::u16string url;
  if (!Qvpf::MakeDeviceWebPageUrl(address, &url)) return 0;
  Check(url.size() == address.size() + 8);
  Check(url.substr(0, 7) == u"http://" && url.back() == u'/');
  for (size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    Check(url[7 + i] == char16_t(c));
    Check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
          c == ':' || c == '[' || c == ']');
  }
  return 0;
}
