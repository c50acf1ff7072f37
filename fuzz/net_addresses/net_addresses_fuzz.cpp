// The machine's "net.addresses" setting, as an administrator writes it:
// any text gives at most one address per comma-separated item, each an
// IPv4 or IPv6 address whose own text reads back as the same address.
#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "net/net_internal.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "net_addresses_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto addresses = velwin::net::ParseAddressList(text);
  Check(addresses.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1, "more than the items");
  for (const auto& a : addresses) {
    const bool v4 = a.family == WS_AF_INET;
    Check(v4 || a.family == WS_AF_INET6, "an address of no family");
    char own[INET6_ADDRSTRLEN];
    Check(inet_ntop(v4 ? AF_INET : AF_INET6, a.bytes, own, sizeof own) != nullptr, "no text for an address");
    const auto again = velwin::net::ParseAddressList(own);
    Check(again.size() == 1 && again[0].family == a.family && std::memcmp(again[0].bytes, a.bytes, 16) == 0,
          "an address's own text reads as another");
  }
  return 0;
}
