#pragma once
// SNMPv1 and SNMPv2c messages to bytes and back, and the process-wide codec
// registry through which the sessions encode, decode and peek.
#include <cstdint>

#include "codec/raw_packet.h"
#include "message/pdu.h"
#include "message/snmp_target.h"

inline constexpr int kPmsVersion1 = 0;
inline constexpr int kPmsVersion2c = 1;

// A codec object: one encode or decode of one packet.
class IPmsSnmpCodec {
 public:
  virtual int Run(PmcSnmpPacket* packet) = 0;
  virtual void Release() = 0;
  // Varbinds written (encoders only; 0 for decoders).
  virtual uint32_t VarBindsWritten() const { return 0; }

 protected:
  virtual ~IPmsSnmpCodec() = default;
};

class IPmsCodecFactory {
 public:
  virtual const char* Name() const = 0;
  virtual IPmsSnmpCodec* CreateEncoder(PmcRawPacket* buffer, int* out) const = 0;
  virtual IPmsSnmpCodec* CreateDecoder(PmcRawPacket* buffer, int target_kind, bool header_only, int* out) const = 0;

 protected:
  ~IPmsCodecFactory() = default;
};

// The factory of the community-based coding, named "TransStream".
const IPmsCodecFactory* PmcTransStreamFactory();

class PmcCodecRegistry {
 public:
  int Register(const IPmsCodecFactory* factory);
  int Select(const char* name);
  const char* Name() const;
  int Encode(PmcPdu* pdu, IPmsSnmpTarget* target, PmcRawPacket* buffer, uint32_t* count);
  int EncodePacket(PmcSnmpPacket* packet, PmcRawPacket* buffer, uint32_t* count);
  int Decode(PmcRawPacket* buffer, PmcPdu* pdu, IPmsSnmpTarget* target, int target_kind);
  int DecodePacket(PmcRawPacket* buffer, PmcSnmpPacket* packet, int target_kind);
  int Peek(PmcRawPacket* buffer, int32_t* error_status, int32_t* request_id, int target_kind);

  PmcCodecRegistry();
  ~PmcCodecRegistry();

 private:
  struct Factories;
  Factories* factories_;
  const IPmsCodecFactory* selected_ = nullptr;
};

// The registry, made on first use; "TransStream" is registered and
// selected when the library loads.
PmcCodecRegistry* PmcGetCodecRegistry();
