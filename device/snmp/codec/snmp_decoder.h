#pragma once
// Reads one SNMPv1/v2c message into a packet (target and PDU), reusing the
// packet's objects where they fit; with the header-only flag it stops after
// request id, error status and error index.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "codec/ber.h"
#include "codec/codec_log.h"
#include "codec/raw_packet.h"
#include "codec/snmp_codec.h"
#include "message/pdu.h"
#include "message/snmp_target.h"
#include "values/value.h"

class PmcSnmpDecoder final : public IPmsSnmpCodec, public IPmsMessageCoder, public IPmsValueVisitor {
 public:
  PmcSnmpDecoder(PmcRawPacket* buffer, int target_kind, bool header_only)
      : buffer_(buffer), target_kind_(target_kind), header_only_(header_only) {}

  int Run(PmcSnmpPacket* packet) override;
  void Release() override { delete this; }

  int CommunityTarget(PmcCommunityTarget* target) override {
    uint32_t length = 0;
    uint32_t version = 0;
    if (reader_->Expect(0x02, &length) != 0 || reader_->GetIntegerContent(length, &version) != 0)
      return kPmcMalformed;
    if (version != kPmsVersion1 && version != kPmsVersion2c) {
      PmcCodecLog(kPmcLogError, "decode error: unsupported snmp version.");
      return kPmcMalformed;
    }
    version_ = static_cast<int32_t>(version);
    target->SetVersion(version_);
    const uint8_t* community = nullptr;
    if (reader_->Expect(0x04, &length) != 0) return kPmcMalformed;
    if (int r = reader_->TakeView(length, &community)) return r;
    // The text ends at the first zero byte of the received community.
    const std::string text(reinterpret_cast<const char*>(community),
                           strnlen(reinterpret_cast<const char*>(community), length));
    return target->SetCommunity(text.c_str());
  }
  int OtherTarget(IPmsSnmpTarget*) override { return kPmcNotSupported; }

  int VisitOid(IPmsValue* value) override;
  int VisitOctets(IPmsValue* value) override {
    uint32_t length = 0;
    if (reader_->Expect(static_cast<uint8_t>(value->Tag()), &length) != 0) return kPmcMalformed;
    const uint8_t* bytes = nullptr;
    if (int r = reader_->TakeView(length, &bytes)) return r;
    return value->SetBytes(length ? bytes : reinterpret_cast<const uint8_t*>(""), length);
  }
  int VisitInteger(IPmsValue* value) override {
    uint32_t length = 0;
    uint32_t n = 0;
    if (reader_->Expect(0x02, &length) != 0 || reader_->GetIntegerContent(length, &n) != 0) return kPmcMalformed;
    return value->SetSigned(static_cast<int32_t>(n));
  }
  int VisitNull(IPmsValue* value) override { return ReadEmpty(value); }
  int VisitCounter(IPmsValue* value) override { return ReadUnsigned(value); }
  int VisitUnsigned(IPmsValue* value) override { return ReadUnsigned(value); }
  int VisitTimeTicks(IPmsValue* value) override { return ReadUnsigned(value); }
  int VisitCounter64(IPmsValue* value) override {
    uint32_t length = 0;
    if (reader_->Expect(0x46, &length) != 0) return kPmcMalformed;
    uint64_t n = 0;
    for (uint32_t i = 0; i < length; ++i) {
      uint8_t b = 0;
      // Running out, and contents that a 64-bit number cannot hold.
      if (reader_->GetByte(&b) != 0 || (i == 0 && length > 8 && (length > 9 || b != 0))) {
        PmcCodecLog(kPmcLogError, "decode error: counter64 format is wrong.");
        return kPmcMalformed;
      }
      n = (n << 8) | b;
    }
    value->SetHigh(static_cast<uint32_t>(n >> 32));
    value->SetLow(static_cast<uint32_t>(n));
    return 0;
  }
  int VisitIpAddress(IPmsValue* value) override { return VisitOctets(value); }
  int VisitAddress16(IPmsValue* value) override { return VisitOctets(value); }
  int VisitUdpAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitIpxAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitException(IPmsValue* value) override { return ReadEmpty(value); }

 private:
  ~PmcSnmpDecoder() override = default;

  int ReadUnsigned(IPmsValue* value) {
    uint32_t length = 0;
    uint32_t n = 0;
    if (reader_->Expect(static_cast<uint8_t>(value->Tag()), &length) != 0 || reader_->GetIntegerContent(length, &n) != 0)
      return kPmcMalformed;
    return value->SetUnsigned(n);
  }
  int ReadEmpty(IPmsValue* value) {
    uint32_t length = 0;
    if (reader_->Expect(static_cast<uint8_t>(value->Tag()), &length) != 0 || length != 0) return kPmcMalformed;
    return 0;
  }
  int ReadInteger(int32_t* n) {
    uint32_t length = 0;
    uint32_t v = 0;
    if (reader_->Expect(0x02, &length) != 0 || reader_->GetIntegerContent(length, &v) != 0) return kPmcMalformed;
    *n = static_cast<int32_t>(v);
    return 0;
  }

  int ReadTrapBody(PmcPdu* pdu);
  int ReadVarBinds(PmcPdu* pdu);
  int ReadVarBind(PmcVarBind* varbind);

  PmcRawPacket* buffer_;
  int32_t version_ = -1;
  int target_kind_;
  bool header_only_;
  BerReader* reader_ = nullptr;
};
