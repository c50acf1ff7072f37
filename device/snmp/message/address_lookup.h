#pragma once
// The name lookup that an address asks of the network: the protocol of a
// text, its normal form, whether two texts name one peer. Addresses are
// values of the message layer; the network services below the sessions
// answer these questions (PmcNetworkLookup in transport/net_services.h) and
// are handed to each address when it is made.
#include <cstdint>

class PmcOctets;

class PmcAddressLookup {
 public:
  virtual int GetAddressProtocol(const char* text, int32_t* protocol) = 0;
  virtual int IsNumericAddress(const char* text, bool* numeric) = 0;
  virtual int NormalizeAddress(const char* text, PmcOctets** out) = 0;
  virtual int SameAddress(const char* a, const char* b, bool* same) = 0;

 protected:
  ~PmcAddressLookup() = default;
};
