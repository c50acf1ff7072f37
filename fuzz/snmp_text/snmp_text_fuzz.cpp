// Value and address texts that users and configuration give the SNMP
// library: any text makes a value of the tag asked for or is refused, and
// a value's own text makes the same value again; an address text is
// classified and normalised without resolving a name, and its copy equals
// it.
//
// Input: one selector byte (even: a value, its tag from the next byte;
// odd: an address, its port from the next two bytes), then the text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/pmc_result.h"
#include "message/network_address.h"
#include "common/pmc_octets.h"
#include "transport/net_services.h"
#include "values/value.h"
#include "velwin/sysroot.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "snmp_text_fuzz: %s\n", what);
    std::abort();
  }
}

// Tags of every kind of value, and some that are none.
constexpr int kTags[] = {kPmsInteger,   kPmsOctetString, kPmsNull,        kPmsOid,        kPmsIpAddress,
                         kPmsCounter32, kPmsGauge32,     kPmsTimeTicks,   kPmsOpaque,     kPmsCounter64,
                         kPmsAddress16, kPmsNoSuchObject, kPmsNoSuchInstance, kPmsEndOfMibView, kPmsUdpAddress,
                         kPmsIpxAddress, 0x47,           0};

void Value(int tag, const std::string& text) {
  int result = 1;
  PmcOwned<IPmsValue> value(PmcCreateValueFromText(text.c_str(), tag, &result));
  if (!value) {
    Check(result < 0, "no value and no error");
    return;
  }
  Check(result == 0 && value->Tag() == tag, "a value of another tag");
  PmcOwned<PmcOctets> own(value->TextAsOctets(&result));
  if (!own) return;
  PmcOwned<IPmsValue> again(PmcCreateValueFromText(own->Text(), tag, &result));
  Check(again != nullptr, "a value's own text is refused");
  Check(again->Equals(value.get()), "a value's own text makes another value");
}

void Address(uint16_t port, const std::string& text) {
  int result = 1;
  CPmcNetworkAddress* address = PmcCreateNetworkAddressFromText(PmcNetworkLookup(), text.c_str(), port, &result);
  if (!address) {
    Check(result < 0, "no address and no error");
    return;
  }
  Check(address->GetPort() == port, "another port");
  address->IsNumeric();
  CPmcNetworkAddress* copy = nullptr;
  if (address->Clone(&copy) == 0 && copy) {
    Check(copy->Equals(address), "a copy unlike its address");
    copy->Normalise();
    copy->Destroy();
  }
  address->Destroy();
}

std::filesystem::path g_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Machine settings (the socket layer's) come from a root of our own.
  std::string folder = (std::filesystem::temp_directory_path() / "vel-snmp-text-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  velwin::SetSystemRoot(g_root);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  if (data[0] % 2 == 0) {
    Value(kTags[data[1] % (sizeof kTags / sizeof kTags[0])], text);
  } else {
    Address(static_cast<uint16_t>(data[1] | data[2] << 8), text);
  }
  return 0;
}
