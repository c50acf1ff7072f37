#pragma once
// A machine whose socket library or interfaces a test chooses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "transport/net_services.h"
#include "transport/socket_api.h"
#include "velwin/iphlpapi.h"
#include "velwin/last_error.h"
#include "velwin/module.h"

namespace pmc_test {

// The system's socket library as if it lacked the named functions.
class SocketLibraryWithout {
 public:
  explicit SocketLibraryWithout(std::vector<std::string> missing) {
    Reset();
    Missing() = std::move(missing);
    PmcSetProcLookupForTesting([](HMODULE module, const char* name) -> FARPROC {
      for (const std::string& gone : Missing())
        if (gone == name) {
          SetLastError(ERROR_PROC_NOT_FOUND);
          return nullptr;
        }
      return GetProcAddress(module, name);
    });
  }
  ~SocketLibraryWithout() {
    PmcSetProcLookupForTesting(nullptr);
    Missing().clear();
    Reset();
  }
  static void Reset() {
    PmcResetTransportForTesting();
    PmcResetSocketApiForTesting();
  }

 private:
  static std::vector<std::string>& Missing() {
    static std::vector<std::string> names;
    return names;
  }
};

// Interfaces of a made-up machine: loopback plus what a test adds.
inline std::vector<velwin::net::LocalInterface>& FakeInterfaces() {
  static std::vector<velwin::net::LocalInterface> interfaces;
  return interfaces;
}

inline velwin::net::LocalAddress V4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  velwin::net::LocalAddress address;
  address.family = 2;
  address.bytes[0] = a;
  address.bytes[1] = b;
  address.bytes[2] = c;
  address.bytes[3] = d;
  address.prefix_length = 24;
  return address;
}

inline velwin::net::LocalAddress V6(std::initializer_list<uint8_t> bytes, uint32_t scope = 0) {
  velwin::net::LocalAddress address;
  address.family = 23;
  std::copy(bytes.begin(), bytes.end(), address.bytes);
  address.scope_id = scope;
  address.prefix_length = 64;
  return address;
}

class FakeMachine {
 public:
  FakeMachine() {
    velwin::net::LocalInterface lo;
    lo.name = "lo";
    lo.index = 1;
    lo.type = 24;
    lo.addresses = {V4(127, 0, 0, 1), V6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})};
    FakeInterfaces() = {lo};
    velwin::net::SetLocalInterfaceQueryForTesting([] { return FakeInterfaces(); });
  }
  ~FakeMachine() { velwin::net::SetLocalInterfaceQueryForTesting(nullptr); }
  void Add(velwin::net::LocalInterface item) { FakeInterfaces().push_back(std::move(item)); }
};

}  // namespace pmc_test
