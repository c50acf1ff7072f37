#pragma once
// Writes one SNMPv1/v2c packet (target and PDU) as a message, back to
// front into the packet buffer: the target's accept leads to the community
// header, each value's accept to its encoding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "codec/ber.h"
#include "codec/codec_log.h"
#include "codec/raw_packet.h"
#include "codec/snmp_codec.h"
#include "message/pdu.h"
#include "message/snmp_target.h"
#include "values/value.h"

class PmcSnmpEncoder final : public IPmsSnmpCodec, public IPmsMessageCoder, public IPmsValueVisitor {
 public:
  explicit PmcSnmpEncoder(PmcRawPacket* buffer) : buffer_(buffer) {}

  int Run(PmcSnmpPacket* packet) override;
  void Release() override { delete this; }
  uint32_t VarBindsWritten() const override { return written_; }

  int CommunityTarget(PmcCommunityTarget* target) override {
    const char* community = target->GetCommunity();
    WriteOctets(0x04, community, community ? std::strlen(community) : 0);
    WriteSigned(version_);
    return writer_->Overflow() ? kPmcTooLarge : 0;
  }
  int OtherTarget(IPmsSnmpTarget*) override { return kPmcNotSupported; }

  int VisitOid(IPmsValue* value) override { return WriteOid(value->AsOid()); }
  int VisitOctets(IPmsValue* value) override { return WriteBytesOf(value); }
  int VisitInteger(IPmsValue* value) override { return Sized([&] { WriteSigned(value->GetSigned(nullptr)); }); }
  int VisitNull(IPmsValue* value) override { return WriteEmpty(value); }
  int VisitCounter(IPmsValue* value) override { return WriteUnsignedOf(value); }
  int VisitUnsigned(IPmsValue* value) override { return WriteUnsignedOf(value); }
  int VisitTimeTicks(IPmsValue* value) override { return WriteUnsignedOf(value); }
  int VisitCounter64(IPmsValue* value) override {
    return Sized([&] {
      const uint32_t high = value->GetHigh(nullptr);
      const uint32_t low = value->GetLow(nullptr);
      size_t n = 0;
      if (high == 0) {
        n = PutUnsignedContent(low);
      } else {
        for (int i = 0; i < 4; ++i) writer_->PutByte(static_cast<uint8_t>(low >> (8 * i)));
        n = 4 + PutUnsignedContent(high);
      }
      writer_->PutLength(n);
      writer_->PutByte(0x46);
    });
  }
  int VisitIpAddress(IPmsValue* value) override { return WriteBytesOf(value); }
  int VisitAddress16(IPmsValue* value) override { return WriteBytesOf(value); }
  int VisitUdpAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitIpxAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitException(IPmsValue* value) override { return WriteEmpty(value); }

 private:
  ~PmcSnmpEncoder() override = default;

  // Runs a write and records the size of the element it wrote.
  template <typename F>
  int Sized(F write) {
    const size_t before = writer_->WrittenSize();
    write();
    last_size_ = writer_->WrittenSize() - before;
    return 0;
  }

  // The fewest bytes of an unsigned number, with a leading zero byte when
  // the top bit of the first would be set.
  size_t PutUnsignedContent(uint32_t v) {
    size_t n = 0;
    do {
      writer_->PutByte(static_cast<uint8_t>(v));
      ++n;
      if (v < 0x80) return n;  // the byte just written has its top bit clear
      v >>= 8;
    } while (v);
    writer_->PutByte(0);
    return n + 1;
  }

  void WriteSigned(int32_t v) {
    size_t n = 1;
    uint32_t magnitude = static_cast<uint32_t>(v < 0 ? ~v : v);
    while (magnitude >= 0x80 && n < 4) {
      magnitude >>= 8;
      ++n;
    }
    const uint32_t bits = static_cast<uint32_t>(v);
    for (size_t i = 0; i < n; ++i) writer_->PutByte(static_cast<uint8_t>(bits >> (8 * i)));
    writer_->PutLength(n);
    writer_->PutByte(0x02);
  }

  void WriteOctets(uint8_t tag, const void* data, size_t n) {
    writer_->PutBytes(data, n);
    writer_->PutLength(n);
    writer_->PutByte(tag);
  }

  int WriteBytesOf(IPmsValue* value) {
    uint64_t length = 0;
    const uint8_t* data = value->GetBytes(&length, nullptr);
    return Sized([&] { WriteOctets(static_cast<uint8_t>(value->Tag()), data, length); });
  }

  int WriteUnsignedOf(IPmsValue* value) {
    return Sized([&] {
      writer_->PutLength(PutUnsignedContent(value->GetUnsigned(nullptr)));
      writer_->PutByte(static_cast<uint8_t>(value->Tag()));
    });
  }

  int WriteEmpty(IPmsValue* value) {
    return Sized([&] {
      writer_->PutByte(0);
      writer_->PutByte(static_cast<uint8_t>(value->Tag()));
    });
  }

  int WriteOid(const IPmsOid* oid);
  int WriteVarBinds(PmcVarBindList* list);
  int WriteTrapBody(PmcPdu* pdu);

  PmcRawPacket* buffer_;
  int32_t version_ = -1;
  uint32_t written_ = 0;
  BerWriter* writer_ = nullptr;
  size_t last_size_ = 0;
};
