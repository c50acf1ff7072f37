#pragma once
// A machine whose socket library or interfaces a test chooses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/local_interfaces.h"
#include "net/net_services.h"
#include "net/socket_api.h"

namespace pmc_test {

// The socket library without the named functions.
class SocketLibraryWithout {
 public:
  explicit SocketLibraryWithout(std::vector<std::string> missing) {
    for (const PmcNamedProc& proc : PmcBuiltinSocketFunctions()) {
      bool dropped = false;
      for (const auto& name : missing) dropped |= name == proc.name;
      if (!dropped) procs_.push_back(proc);
    }
    libraries_ = {{"ws2_32.dll", procs_}, {"iphlpapi.dll", PmcBuiltinIpHelperFunctions()}};
    Reset();
    PmcSetSystemLibrariesForTesting(libraries_);
  }
  ~SocketLibraryWithout() {
    PmcSetSystemLibrariesForTesting({});
    Reset();
  }
  static void Reset() {
    PmcResetTransportForTesting();
    PmcResetSocketApiForTesting();
  }

 private:
  std::vector<PmcNamedProc> procs_;
  std::vector<PmcSystemLibrary> libraries_;
};

// Interfaces of a made-up machine: loopback plus what a test adds.
inline std::vector<PmcLocalInterface>& FakeInterfaces() {
  static std::vector<PmcLocalInterface> interfaces;
  return interfaces;
}

inline PmcLocalAddress V4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  PmcLocalAddress address;
  address.family = 2;
  address.bytes[0] = a;
  address.bytes[1] = b;
  address.bytes[2] = c;
  address.bytes[3] = d;
  address.prefix_length = 24;
  return address;
}

inline PmcLocalAddress V6(std::initializer_list<uint8_t> bytes, uint32_t scope = 0) {
  PmcLocalAddress address;
  address.family = 23;
  std::copy(bytes.begin(), bytes.end(), address.bytes);
  address.scope_id = scope;
  address.prefix_length = 64;
  return address;
}

class FakeMachine {
 public:
  FakeMachine() {
    PmcLocalInterface lo;
    lo.name = "lo";
    lo.index = 1;
    lo.type = 24;
    lo.addresses = {V4(127, 0, 0, 1), V6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})};
    FakeInterfaces() = {lo};
    PmcSetLocalInterfaceQueryForTesting([] { return FakeInterfaces(); });
  }
  ~FakeMachine() { PmcSetLocalInterfaceQueryForTesting(nullptr); }
  void Add(PmcLocalInterface item) { FakeInterfaces().push_back(std::move(item)); }
};

}  // namespace pmc_test
