#pragma once
// The framework's address of a peer as the API gives it: a text, a protocol
// and a port. Texts keep their hexadecimal letters in lower case. What needs
// the network (a text's protocol, the normal form, comparison) goes through
// the name lookup the address was made with.
#include <cstdint>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "message/address_lookup.h"

class IPmcNetworkAddress {
 public:
  enum EProtocol : int32_t {
    kUnknown = 0,
    kIpv4 = 1,
    kIpx = 2,
    kNeverUsable = 3,
    kIpv6 = 4,
  };
};

class CPmcNetworkAddress : public IPmcNetworkAddress {
 public:
  explicit CPmcNetworkAddress(PmcAddressLookup& lookup) : lookup_(&lookup) {}
  CPmcNetworkAddress(const CPmcNetworkAddress&) = delete;
  CPmcNetworkAddress& operator=(const CPmcNetworkAddress&) = delete;

  void Destroy() { delete this; }
  int SetText(const char* text);
  int Set(const char* text, int32_t protocol, uint16_t port);
  PmcOctets* GetTextObject() { return &text_; }
  int Get(PmcOctets** text, int32_t* protocol, uint16_t* port) const;
  int SetProtocol(int32_t protocol) {
    protocol_ = protocol;
    return 0;
  }
  int SetPort(uint16_t port) {
    port_ = port;
    return 0;
  }
  int32_t GetProtocol() const { return protocol_; }
  uint16_t GetPort() const { return port_; }
  bool Equals(const CPmcNetworkAddress* other) const;
  int Clone(CPmcNetworkAddress** out) const;
  bool IsNumeric() const;
  int Normalise();
  const char* TextData() const { return text_.Text(); }

 private:
  ~CPmcNetworkAddress() = default;

  PmcAddressLookup* lookup_;
  PmcOctets text_;
  int32_t protocol_ = kUnknown;
  uint16_t port_ = 0;
};

// An empty address (result 0 or -3).
CPmcNetworkAddress* PmcCreateNetworkAddress(PmcAddressLookup& lookup, int* out);
// An address of a text whose protocol the lookup finds; nothing is made when
// it cannot.
CPmcNetworkAddress* PmcCreateNetworkAddressFromText(PmcAddressLookup& lookup, const char* text, uint16_t port,
                                                    int* out);

// Protocol numbers and the Windows address-family numbers.
inline constexpr int kPmcAfUnspec = 0;
inline constexpr int kPmcAfInet = 2;
inline constexpr int kPmcAfIpx = 6;
inline constexpr int kPmcAfInet6 = 23;
int32_t PmcProtocolOfFamily(int family);
int PmcFamilyOfProtocol(int32_t protocol);

// The text forms of addresses.
bool PmcIsIpv4Text(const char* text);
bool PmcIsIpxText(const char* text);
bool PmcIsLinkLocalIpv6Text(const char* text);
