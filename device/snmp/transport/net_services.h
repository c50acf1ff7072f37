#pragma once
// The process-wide network services: every question about address texts
// and local interfaces. Two variants share one operation table: the
// IPv6-capable one (protocol-independent resolver functions and the IP
// helper) and the legacy IPv4-only one; the first use picks one.
#include <cstdint>

#include "common/pmc_result.h"
#include "message/address_lookup.h"

class CPmcNetworkAddress;
class PmcOctets;
template <typename T>
class PmcPointerList;
using PmcAddressList = PmcPointerList<CPmcNetworkAddress>;

class PmcNetServices {
 public:
  virtual int NormalizeAddress(const char* text, PmcOctets** out) = 0;
  virtual int GetProtocol(const char* text, int32_t* protocol) = 0;
  virtual int ResolveName(const char* host, PmcAddressList** out) = 0;
  virtual int ReverseLookup(const char* text, PmcOctets** out) = 0;
  virtual int GetLocalAddress(int32_t protocol, CPmcNetworkAddress** out) = 0;
  virtual int GetServicePort(const char* service, int32_t protocol, uint16_t* port) = 0;
  virtual int GetLinkLocalSource(const CPmcNetworkAddress* target, CPmcNetworkAddress** out);
  virtual int HasInterface(int32_t protocol, bool* has);
  virtual int CountInterfaces(int32_t protocol, int* count);
  virtual int GetMacOfAddress(int32_t protocol, const char* text, PmcOctets** mac);
  virtual int IsLocalMac(const char* mac, bool* local);
  virtual ~PmcNetServices() = default;
};

// The variant of this process, chosen on first use (0, -3, or the failure).
int PmcSelectTransport(PmcNetServices** out);

// The five entry points the library uses.
int PmcNormalizeAddress(const char* text, PmcOctets** out);
int PmcIsNumericAddress(const char* text, bool* numeric);
int PmcGetAddressProtocol(const char* text, int32_t* protocol);
int PmcSameAddress(const char* a, const char* b, bool* same);
int PmcTransportAvailable(int32_t protocol, bool* available);

// The name lookup of this process's network services, for the addresses it
// makes and is handed (each question goes to the variant chosen then).
PmcAddressLookup& PmcNetworkLookup();

// For tests: forgets the chosen variant so that the next use chooses again.
void PmcResetTransportForTesting();
