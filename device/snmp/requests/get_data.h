#pragma once
// The two request objects that carry every exchange of the query library:
// PmcGetData (one unicast request to one device) and PmcFindDeviceSnmp
// (one GET to a broadcast or multicast address, every answer handed back).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/pmc_result.h"
#include "message/network_address.h"
#include "message/pdu.h"
#include "message/snmp_target.h"

// The SNMPv3 user as the API layer hands it to a request: texts are read
// with a bound (see PmcUsmTextBound) and copied into the target.
struct PmcUserFields {
  const char* user_name = nullptr;
  int32_t security_level = 0;
  int32_t auth_protocol = 0;
  int32_t priv_protocol = 0;
  const char* auth_pass_phrase = nullptr;
  const char* priv_pass_phrase = nullptr;
  const char* context = nullptr;
  // The bound device's SNMPv3 cache, shared by its requests; none for a
  // request of its own.
  std::shared_ptr<PmcV3Binding> binding;
  // The bound device's kept SNMPv1/v2c socket, shared by its requests;
  // none for a request of its own.
  std::shared_ptr<PmcBoundSocket> socket;
};

// The text buffers the API layer reads answers into, terminator included.
inline constexpr size_t kPmcDataBufferSize = 256;
// Largest community text (the fields hold it and a terminator).
inline constexpr size_t kPmcCommunityMax = 255;
// A walk stops after this many rows: no table the readers ask for comes
// near it, and an agent that never ends its table cannot grow the list
// without bound.
inline constexpr size_t kPmcWalkRowLimit = 1000;

// What both objects share: the PDU, the target of init and the community.
class PmcRequestBase {
 public:
  PmcRequestBase(const PmcRequestBase&) = delete;
  PmcRequestBase& operator=(const PmcRequestBase&) = delete;

  // Copies the community; -2 for none or one longer than 255 characters.
  int set_community(const char* community);
  int init(const char* address, int32_t protocol, uint16_t port, int32_t version, const PmcUserFields& user,
           uint32_t timeout, uint32_t retries, uint32_t max_size);
  // The network services' protocol of an address text.
  int resolve_protocol(const char* address, int32_t* protocol);

  // For tests: what init made.
  IPmsSnmpTarget* Target() const;
  PmcPdu* Pdu() const { return pdu_.get(); }
  const char* Community() const { return community_; }

 protected:
  PmcRequestBase();
  ~PmcRequestBase();
  int AddOid(const char* text, bool append_zero, IPmsValue* value);

  PmcOwned<PmcPdu> pdu_;
  PmcOwned<PmcCommunityTarget> community_target_;
  PmcOwned<PmcUsmTarget> user_target_;
  PmcOwned<CPmcNetworkAddress> address_;
  char community_[kPmcCommunityMax + 1];
  int32_t version_ = 0;
};

class PmcGetData final : public PmcRequestBase {
 public:
  PmcGetData() = default;
  void destroy() { delete this; }
  void Destroy() { destroy(); }

  // Appends ".0" when the low byte of the flag is non-zero.
  int add_oid_string(const char* oid, int flag);
  int add_oid_value(const char* oid, const char* suffix, int32_t value);
  // The first value as text into a buffer of size bytes (cut there and
  // terminated); an empty text leaves the buffer as it was. -7 when the
  // answer has no value, an error status, or a NULL or exception value.
  int get_data(char* buffer, size_t size = kPmcDataBufferSize);
  int get_integer(int32_t* value);
  int get_integers(int32_t* values, int count);
  // GETNEXT from the PDU's varbinds while the first answer OID lies under
  // root; every answer PDU is appended to list (the caller owns them).
  // kPmcWalkCutOff after kPmcWalkRowLimit rows, the rows kept in list.
  int walk(PmcPduList* list, const char* root);
  // A SET of the PDU's varbinds; the text is not used.
  int set_data(const char* ignored);

 private:
  ~PmcGetData() = default;
  int Exchange(int type);
};

class PmcFindDeviceSnmp final : public PmcRequestBase {
 public:
  PmcFindDeviceSnmp() = default;
  void destroy() { delete this; }
  void Destroy() { destroy(); }

  // Always appends ".0".
  int add_oid_string(const char* oid);
  // A GET to the address of init; the answers as a new packet list.
  int send_broad_cast(IPmsSnmpPacketList** list);

 private:
  ~PmcFindDeviceSnmp() = default;
};

PmcGetData* pmc_create_get_data(int* result);
PmcFindDeviceSnmp* pmc_create_find_device_snmp(int* result);

// Whether a value carries data: not missing, not NULL, not an exception.
bool PmcIsDataValue(const IPmsValue* value);
// The value as text into a fixed buffer, cut at it and terminated: 0, -7
// (no data), or the value's failure.
int PmcValueText(const IPmsValue* value, char* buffer, size_t size);
// The value as a signed 32-bit number (unsigned kinds keep their bits).
int PmcValueInteger(const IPmsValue* value, int32_t* out);
// Copies a text into a fixed field, cut at the field and terminated.
void PmcCopyField(char* field, size_t size, const char* text);
