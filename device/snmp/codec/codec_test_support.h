#pragma once
// Small builders shared by the coding tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "codec/snmp_codec.h"
#include "common/pmc_result.h"
#include "message/pdu.h"
#include "message/snmp_target.h"
#include "values/value.h"

namespace pmc_test {

inline PmcOwned<PmcCommunityTarget> Target(int version, const char* community, int64_t max_size = 1400) {
  PmcOwned<PmcCommunityTarget> target(PmcCreateCommunityTarget(nullptr));
  target->SetVersion(version);
  target->SetCommunity(community);
  target->SetMaxMessageSize(max_size);
  return target;
}

inline IPmsOid* Oid(const char* text) { return PmcCreateOid(text, nullptr); }

inline IPmsValue* Value(int tag, const char* text) { return PmcCreateValueFromText(text, tag, nullptr); }

// Encodes and answers the message bytes, or the failure code in *result.
inline std::vector<uint8_t> Encode(PmcPdu* pdu, IPmsSnmpTarget* target, int* result, uint32_t* count = nullptr) {
  PmcRawPacket raw;
  *result = PmcGetCodecRegistry()->Encode(pdu, target, &raw, count);
  if (*result != 0) return {};
  return std::vector<uint8_t>(raw.Cursor(), raw.Cursor() + raw.MessageLength());
}

// A packet buffer holding a copy of the bytes, as the socket hands it over.
inline void Fill(PmcRawPacket* raw, const std::vector<uint8_t>& bytes) {
  raw->Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(raw->Buffer(), bytes.data(), bytes.size());
}

inline std::vector<uint8_t> Hex(const char* text) {
  std::vector<uint8_t> bytes;
  unsigned v = 0;
  int digits = 0;
  for (const char* p = text; *p; ++p) {
    int d = -1;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    if (d < 0) continue;
    v = v * 16 + static_cast<unsigned>(d);
    if (++digits == 2) {
      bytes.push_back(static_cast<uint8_t>(v));
      v = 0;
      digits = 0;
    }
  }
  return bytes;
}

}  // namespace pmc_test
